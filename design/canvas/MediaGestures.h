// MediaGestures.h - shaping the media segments of one drawing form with the mouse: a new
// bend made by dragging a segment away from its line (states 160 and 159), a bend moved
// by dragging its junction handle (state 140), and a bend dropped back onto the line
// between its neighbours taken out again. The form's drag lines run from the fixed
// neighbours to the dragged handle.
//
// Points are single-precision twips of the drawing area, or of the junction handle an
// event arrived on.
#pragma once

#include "platform/vb/Conversions.h"

#include <QObject>

namespace controls {
class Image;
}

namespace kvdesign {

class CanvasContext;
class ShellServices;
class States;
class cMediaSegment;
class cSheetWindow;
class frmChild;

class MediaGestures : public QObject {
public:
    MediaGestures(frmChild &form, CanvasContext &canvas);
    ~MediaGestures() override;

    // The gestures of a form (nullptr for a form without).
    static MediaGestures *of(const frmChild &form);

    // --- junction handles ---
    void imgJunction_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void imgJunction_MouseMove(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void imgJunction_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    // The drawing area's events while a handle is dragged (the hidden handle has given
    // up the mouse), in twips of the drawing area.
    void dragNodeMove(int Button, int Shift, vb::Single X, vb::Single Y);
    void dragNodeUp(int Button, int Shift, vb::Single X, vb::Single Y);

    // --- a new bend, on the drawing area in states 160 and 159 ---
    void MediaDragMove(int Button, int Shift, vb::Single X, vb::Single Y);
    void MediaDragUp(int Button, int Shift, vb::Single X, vb::Single Y);

    // --- gesture state ---
    bool booDraggingJunction = false;

private:
    // The handle of a junction by its index; nullptr for none.
    controls::Image *junctionHandle(int Index) const;
    // The window's active segment when it is a drawn media segment.
    cMediaSegment *activeSegment() const;
    // Moves handle so that its centre is at the point, kept inside the drawing area.
    void centreHandleAt(controls::Image &handle, vb::Single X, vb::Single Y);
    void startJunctionDrag(controls::Image &handle);
    void moveJunction(controls::Image &handle, vb::Single X, vb::Single Y);
    void dropJunction(controls::Image &handle);
    void startNewBend(cMediaSegment &segment, vb::Single X, vb::Single Y);
    void dropNewBend(cMediaSegment &segment, vb::Single X, vb::Single Y);
    // The segment stored and drawn again with its new bends.
    static void storeBends(cMediaSegment &segment);

    // The form's drag lines (SheetGestures), which this shares with the other drags.
    void addDragPoint(vb::Integer X, vb::Integer Y);
    void pointDragLinesAt(double X, double Y);
    void unloadDragLines();
    // A control that is hidden gives up the mouse: the drawing area holds it until the
    // release.
    void takeMouse();

    cSheetWindow *window() const;
    ShellServices &shell() const;
    States &states() const;
    vb::Integer state() const;
    void setState(vb::Integer code);

    frmChild &m_form;
    CanvasContext &m_canvas;
};

} // namespace kvdesign
