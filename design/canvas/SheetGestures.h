// SheetGestures.h - the mouse and key handling of one drawing form: presses, moves and
// releases on the empty drawing area (rubber-band selection, picking a media segment,
// text, scale bar and shape placement), on item pictures and labels (selection with
// Shift, moving the selection with outline markers and dotted drag lines, auto-scroll,
// drops on a collection or offpage icon, combining a nexus), double-clicks, and the
// keyboard (Tab cycling, arrow moves, keypad resizing, order, menus, clipboard keys).
// The interaction state decides what each event means.
//
// Points are single-precision twips of the drawing area, or of the control an event
// arrived on. Rubber bands and drag lines are overlay items above the controls, so a
// move step moves only them.
#pragma once

#include "platform/vb/Conversions.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <memory>

class QGraphicsLineItem;
class QKeyEvent;

namespace controls {
class Control;
class Label;
class OverlayLayer;
class RubberBand;
class Shape;
} // namespace controls

namespace kvdesign {

enum class PopupMenu;
class CanvasContext;
class ConnectGestures;
class ShellServices;
class States;
class cScreenObject;
class cSheetWindow;
class frmChild;

class SheetGestures : public QObject {
public:
    SheetGestures(frmChild &form, CanvasContext &canvas);
    ~SheetGestures() override;

    // The gestures of a form (nullptr for a form without).
    static SheetGestures *of(const frmChild &form);

    // --- the drawing area ---
    void picWorkarea_MouseDown(int Button, int Shift, vb::Single X, vb::Single Y);
    void picWorkarea_MouseMove(int Button, int Shift, vb::Single X, vb::Single Y);
    void picWorkarea_MouseUp(int Button, int Shift, vb::Single X, vb::Single Y);
    void picWorkarea_DblClick();
    void miEditSelectAll_Click();

    // --- items ---
    void imgDevice_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void imgDevice_MouseMove(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void imgDevice_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void imgDevice_DblClick(int Index);
    void lblLocked_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void lblLocked_MouseMove(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void lblLocked_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void lblLocked_DblClick(int Index);
    // Moves the selection by a distance, keeping every item inside the drawing area.
    void BulkMove(vb::Single dx, vb::Single dy);
    void UnmarkItem(cScreenObject *item);

    // --- keyboard (KeyCode as the language numbers keys; Shift 1, Ctrl 2, Alt 4) ---
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);
    void picWorkarea_KeyUp(int KeyCode, int Shift);

    // The connection gestures of the form.
    ConnectGestures &connections() const { return *m_connect; }
    // The layer above the controls that carries rubber bands and drag lines.
    controls::OverlayLayer &overlay() const { return *m_overlay; }

    // --- gesture state ---
    vb::Single sngPressX = 0, sngPressY = 0; // press point of a rubber band or media drag
    vb::Single sngGrabX = 0, sngGrabY = 0;   // press point within the pressed item
    QList<QPoint> DragPoints;                // fixed ends of the drag lines
    cScreenObject *sobMarkee = nullptr;      // the drop target marked while moving
    bool booScrolled = false;
    vb::Integer intNextDevice = 0, intNextMedia = 0; // reached last with Tab, Shift+Tab
    // The drag lines, the outline markers of a move, and the rubber band now shown.
    QList<QGraphicsLineItem *> dragLines() const;
    // A drag line from a fixed point, hidden until pointed (media that share a bend share
    // its line); every drag line from its point to (X, Y), shown; all of them unloaded,
    // and the mouse that the drawing area held for the drag let go.
    void AddToDragPoints(vb::Integer X, vb::Integer Y);
    void pointDragLinesAt(double X, double Y);
    void unloadDragLines();
    int outlineMarkerCount() const { return int(m_markers.size()); }
    const controls::RubberBand *rubberBand() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Item gestures on an item's control (X, Y relative to it).
    void ScreenObject_MouseDown(controls::Control &control, int Button, int Shift, vb::Single X,
                                vb::Single Y);
    void ScreenObject_MouseMove(controls::Control &control, int Button, int Shift, vb::Single X,
                                vb::Single Y);
    void ScreenObject_MouseUp(controls::Control &control, int Button, int Shift, vb::Single X, vb::Single Y);
    void NextDevice();
    void NextMedia();

    // Parts of the handlers.
    void selectPress(int Button, int Shift, vb::Single X, vb::Single Y);
    void marqueeMove(vb::Single X, vb::Single Y);
    void marqueeEnd();
    void scaleMove(vb::Single X);
    // Ends the scale bar; true when it was too short and is placed again from the point.
    bool scaleRelease(int Button, int Shift, vb::Single X, vb::Single Y);
    void scalePress(vb::Single X, vb::Single Y);
    // A press in the draw state: on the current shape it starts moving it, elsewhere it
    // lets it go; true when the press moved it and ends there.
    bool currentShapePress(vb::Single X, vb::Single Y);
    // The current shape when it lies on this form and is no line; nullptr otherwise.
    controls::Control *movableCurrentShape() const;
    void shapeMove(vb::Single X, vb::Single Y);
    void shapeRelease(vb::Single X, vb::Single Y);
    void showShapeOutline();
    void hideShapeOutline();
    void prepareDragOutline(cScreenObject &item, int Button);
    void startMove();
    // Hands the selection to a drag off the window, the pointer given in the drawing area.
    void startDragOff(vb::Single X, vb::Single Y);
    // The drawing area's part now visible in the view port.
    QRectF visibleArea() const;
    void moveStep(controls::Control &control, vb::Single X, vb::Single Y);
    void dragOffWindow(vb::Single X, vb::Single Y);
    void lookForDropTarget(vb::Single X, vb::Single Y);
    // The end of a move: true when the items went to another window.
    bool endMove();
    bool dropOnTarget();
    void removeDragOutline();
    // After an error: no outline, marker or hidden item stays, and drawing resumes.
    void leaveWindowWhole();
    void showAllMedia();
    void itemMenus(controls::Control &control, int Button, vb::Single X, vb::Single Y, bool onLabel);
    void keyMenu();
    // The pop-up menu of an item kind (device, collection, offpage, text); false for a
    // kind without one.
    static bool menuOfKind(vb::Long kind, PopupMenu &menu);
    void resizeSelection(vb::Single factor, int statusText);
    void showSelectionCount();
    // A point of the drawing area in whole twips of the form, where pop-up menus open.
    QPointF formTwips(vb::Single X, vb::Single Y) const;
    void updateArranger(bool attach);
    void activate();

    // The item of a picture or an item label's owner; nullptr for none.
    cScreenObject *itemOfControl(const controls::Control *control) const;
    cScreenObject *firstSelected() const;
    // The owner of a label: the item its Tag names, or the free text it shows.
    cScreenObject *labelOwner(const controls::Label &label) const;
    cSheetWindow *window() const;
    ShellServices &shell() const;
    States &states() const;
    vb::Integer state() const;
    void setState(vb::Integer code);

    frmChild &m_form;
    CanvasContext &m_canvas;
    std::unique_ptr<ConnectGestures> m_connect;
    controls::OverlayLayer *m_overlay;
    controls::RubberBand *m_band = nullptr;   // rubber band and shape outline
    QGraphicsLineItem *m_shapeLine = nullptr; // outline of the line tool
    QList<QGraphicsLineItem *> m_dragLines;
    QList<QPointer<controls::Shape>> m_markers;
    vb::Single m_grabAreaX = 0, m_grabAreaY = 0; // the press point in the drawing area
    vb::Single m_shapeX1 = 0, m_shapeY1 = 0, m_shapeX2 = 0, m_shapeY2 = 0;
    bool booDrawingShape = false;
    bool booMovingShape = false; // the current shape follows the pointer
    QString m_lastLocation;      // the floor-plan location last shown
    qint64 m_tabStarted = -1;    // the Tab throttle runs from here for 100 ms
};

} // namespace kvdesign
