// InspectionAid.h - a developer's aid for looking into the design application's windows
// and controls while it runs. It exists only in builds configured with
// -DKV_DEVELOPER_INSPECTION=ON and starts only when asked (KV_INSPECT=1 or an inspector
// installed by code); it never loads outside code and never ends the program. In every
// other build these calls do nothing.
#pragma once

#include <QString>

class QObject;
class QWidget;

namespace kv {

// What receives the windows and controls to inspect.
class InspectionBackend {
public:
    virtual ~InspectionBackend() = default;
    // The inspection window; false refuses it.
    virtual bool acceptWindow(QWidget *window) = 0;
    // One window (owner nullptr, its number of controls) or one control of it.
    virtual bool registerObject(QObject *object, QWidget *owner, int controls) = 0;
    virtual void finishRefresh(int windows) = 0;
    virtual void removeAll() = 0;
};

// Installs the inspector (nullptr: the built-in one that writes to the log, if asked for).
void SetInspectionBackend(InspectionBackend *backend);

bool SpyAvailable();
void StartSpy(); // while the main window loads
void StopSpy();  // while the main window unloads: lets events run for 1.5 seconds
void SpyAddForm(QWidget *form);
void SpyAddAllForms();
void SpyRemoveAll();

} // namespace kv
