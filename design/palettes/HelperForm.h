// HelperForm.h - what a helper window (a palette, the navigator, a device database
// window...) offers the helper-window framework, and what the main window offers it.
#pragma once

#include <QString>

class QWidget;

namespace kvdesign {

class HelperCaption;

class HelperForm {
public:
    virtual ~HelperForm() = default;
    virtual QWidget *widget() = 0;
    virtual bool booRolledUp() const { return false; }
    virtual void setRolledUp(bool) {}
    virtual void Form_Resize() {}
    // What follows the common fields of its layout string: a palette's file, a database
    // window's WHERE text.
    virtual QString layoutTail() const { return {}; }
    // Its caption strip, when it draws one; nullptr otherwise.
    virtual HelperCaption *captionStrip() const { return nullptr; }
    // Its pushpin shows pinned or free; its caption strip the active or inactive colours.
    virtual void showPinned(bool pinned);
    virtual void showCaptionActive(bool active);
    // The button that shows the caption while the window is docked.
    virtual void showDockedName(bool) {}
    virtual int dockedNameTop() const { return 0; }
};

// The main window's side: the left dock area and the status line.
class HelperHost {
public:
    virtual ~HelperHost() = default;
    // A new holder in the dock area, or nullptr when no more windows may dock.
    virtual QWidget *DockLeftPosition() = 0;
    virtual void releaseDockPosition(QWidget *holder) = 0;
    virtual void ShowStatusMessage(const QString &text) = 0;
    // F6 in a helper window: the next helper window of the cycle after form, else the
    // active sheet window.
    virtual void focusOnNext(QWidget * /*form*/) {}
    // A closed device database window gives the focus back to the main window.
    virtual void focusMainWindow() {}
};

} // namespace kvdesign
