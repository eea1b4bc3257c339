// cTracker.h - the eight sizing handles around the one selected item of a sheet window.
// The item makes its tracker on first use, shows it while it is the single selection,
// has it follow every change of its geometry and drops it when the highlight goes; the
// handles are picHandle controls that the drawing form hands out (NewHandle) and takes
// back. Pressing and dragging a handle is the canvas's.
#pragma once

#include "design/model/ItemParent.h"

#include <QPointer>
#include <QString>
#include <array>

namespace controls {
class Control;
class Image;
} // namespace controls

namespace kvdesign {

class ShellServices;
class frmChild;

class cTracker : public ItemTracker {
public:
    explicit cTracker(ShellServices &shell);
    // Gives the handles back to their form while it is loaded.
    ~cTracker() override;

    QString ID;
    // Remembers the item, its control and that control's form.
    void setScreenObject(cScreenObject &item);
    void setVisible(bool visible) override;
    // Handles of a selection of several items show the disabled picture and take no
    // mouse.
    void setMultiplesSelected(bool multiples) override;
    void Position() override;
    // Makes the handles on first use (nothing shows while the form cannot give all
    // eight), places them and shows them.
    void Show() override;
    void Hide() override;

    // Handle 1 to 8 (nullptr before Show made it).
    controls::Image *handle(int number) const;

private:
    bool createHandles();
    void applyLook(controls::Image &handle) const;

    ShellServices &m_shell;
    cScreenObject *m_item = nullptr;
    QPointer<controls::Control> m_control;
    QPointer<frmChild> m_form;
    std::array<QPointer<controls::Image>, 8> m_handles;
    int m_made = 0; // handles made so far
    bool m_visible = false;
    bool m_multiples = false;
};

} // namespace kvdesign
