// HelperEntry.h - a single-instance helper window's place in the main window's list of
// helper windows: registered at its load, taken out at its unload, told when the window
// is activated.
#pragma once

#include <functional>

class QWidget;

namespace kvdesign {

class HelperCaption;
class HelperForm;
class cHelperWindow;
class colHelperWindows;

class HelperEntry {
public:
    HelperEntry() = default;
    ~HelperEntry() { remove(); }
    HelperEntry(const HelperEntry &) = delete;
    HelperEntry &operator=(const HelperEntry &) = delete;

    // Registers the form under its name (ObjHelper); unpinned.
    void add(colHelperWindows &helpers, HelperForm &form);
    // Registers one of several windows of a kind under its name and number, stepped aside
    // from a helper window at the same place.
    cHelperWindow &addNumbered(colHelperWindows &helpers, HelperForm &form, int index);
    void remove();
    cHelperWindow *helper() const { return m_helper; }
    // A caption strip on form: its close image closes the window, its pushpin pins or
    // frees it, its roll-up image rolls it up or down.
    HelperCaption *addCaption(QWidget &form, HelperForm &helperForm);

    // Activation and deactivation go on to the entry.
    void activationChanged(const QWidget &form);
    // The common end of an unload: out of the list, the place saved, the program told
    // (onUnload, once), the focus on to the first helper window or the main window.
    void unloaded(const QWidget &form, std::function<void()> &onUnload,
                  const std::function<void(QWidget *)> &focusOnNext);

private:
    colHelperWindows *m_helpers = nullptr;
    cHelperWindow *m_helper = nullptr;
};

} // namespace kvdesign
