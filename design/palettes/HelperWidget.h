// HelperWidget.h - what every helper window is besides its own contents: a frameless
// tool window with a caption strip, its entry in the main window's helper windows (which
// activation reaches), the rolled-up state, what the program does when it unloads, and
// its opening in view.
#pragma once

#include "design/palettes/HelperEntry.h"
#include "design/palettes/HelperForm.h"

#include <QWidget>
#include <functional>

namespace kvdesign {

class HelperWidget : public QWidget, public HelperForm {
public:
    explicit HelperWidget(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {}
    ~HelperWidget() override { m_entry.remove(); }

    // Its entry in the main window's helper windows; nullptr before it is registered.
    cHelperWindow *ObjHelper() const { return m_entry.helper(); }
    // Told once when the window unloads.
    std::function<void()> onUnload;

    // --- HelperForm
    QWidget *widget() override { return this; }
    bool booRolledUp() const override { return m_rolledUp; }
    HelperCaption *captionStrip() const override { return Shape1; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    HelperEntry m_entry;
    HelperCaption *Shape1 = nullptr; // the caption strip
    bool m_rolledUp = false;
};

} // namespace kvdesign
