// DXF.h - the automation class DXF ("KVDXFImport.DXF"): a client names a DXF file,
// shows the viewer modally with ShowDialog, and reads strBmpFileName, the path of a
// new temporary bitmap of the view the user left, or "" when the import was cancelled.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QString>
#include <QVariant>

namespace kvdxf {

class ImportServer;

class DXF : public automation::Dispatch {
public:
    explicit DXF(ImportServer &server);
    ~DXF() override;

    // Members, in interface order.
    QVariant CallerName() const { return m_callerName; }
    void setCallerName(const QVariant &value) { m_callerName = value; }
    // Answers through `reply` when the viewer is hidden again; at once when no file
    // was named. Refused (error 440) while the viewer is already shown for a caller;
    // a file that cannot be read raises 53 or 75 naming it, before anything is shown.
    void ShowDialog(automation::DeferredReply reply);
    // Writes a new bitmap and returns its path, or "" when this object's ShowDialog
    // showed no drawing or the user cancelled. Never loads the viewer.
    QString strBmpFileName();
    void strDXFFileName(const QString &name) { m_dxfFileName = name; }

    // Unloads the program's windows when this object's ShowDialog showed them last.
    void Class_Terminate() override;

private:
    ImportServer &m_server;
    QString m_dxfFileName;
    QString m_bmpFileName;
    QVariant m_callerName; // kept for the caller, never read here
};

} // namespace kvdxf
