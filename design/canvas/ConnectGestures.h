// ConnectGestures.h - the connection gestures of one drawing form: the commands that
// start a connection, an offpage connection or a group connection, the connect tool's
// press on a device, the line from the start device to the pointer while its target is
// sought, the hover test that colours candidate targets green or yellow,
// the press that completes the connection on a target (or opens the window of a
// collection or offpage icon on the way), and cancelling on the empty drawing area.
//
// Points are twips of the drawing area, or of the control the event arrived on.
#pragma once

#include "platform/vb/Conversions.h"

class QGraphicsLineItem;

namespace controls {
class Control;
}

namespace kvdesign {

class CanvasContext;
class SheetGestures;
class ShellServices;
class States;
class cScreenObject;
class cSheetWindow;
class frmChild;

class ConnectGestures {
public:
    ConnectGestures(frmChild &form, CanvasContext &canvas, SheetGestures &gestures);

    // Command methods (registered on the form by name).
    void miDeviceConnect_Click();
    void miDeviceConnectOffpage_Click();
    void miMarqueeGroupConnect_Click();

    // The mouse in the connection states (100, 106, 116, 133): control is the item's
    // picture the event arrived on, nullptr for the drawing area; formWasCurrent says
    // whether the form was the current sheet form before the press brought it forward.
    void MouseDown(controls::Control *control, int Button, int Shift, vb::Single X, vb::Single Y,
                   bool formWasCurrent = true);
    void MouseMove(controls::Control *control, int Button, int Shift, vb::Single X, vb::Single Y);

    // Where the pointer was last seen while a target is sought (twips of the area).
    vb::Single sngLastX = 0, sngLastY = 0;
    // The last hover test of a group target in this window.
    bool booGroupTargetOK = false;
    // "Don't show this message again." was ticked in this window's group failure message.
    bool booNoGroupFailMessage = false;
    // The line from the start item's centre to the pointer while a connection on this
    // window seeks its target; nullptr until the first one.
    const QGraphicsLineItem *rubberLine() const { return m_rubberLine; }

private:
    void startConnection(bool offpage);
    void seekTarget(controls::Control *control, int Button, int Shift, vb::Single X, vb::Single Y);
    // Draws the rubber line to sngLastX, sngLastY.
    void followPointer();
    void seekGroupTarget(controls::Control *control, vb::Single X, vb::Single Y);
    void complete(cScreenObject &item);
    void completeGroup(cScreenObject &item);
    void pressOnArea(bool formWasCurrent);
    // Shows the window of a collection or offpage icon; false for another kind.
    bool openWindowOf(cScreenObject &item);
    void groupFailed();
    void setPressToSelectionCentre();
    void status(int text, const QString &arg1 = {}, const QString &arg2 = {});
    void resetState();
    cSheetWindow *window() const;
    cScreenObject *start() const;
    bool sameDesignAsStart() const;
    States &states() const;
    ShellServices &shell() const;

    frmChild &m_form;
    CanvasContext &m_canvas;
    SheetGestures &m_gestures;
    QGraphicsLineItem *m_rubberLine = nullptr; // owned by the overlay
};

} // namespace kvdesign
