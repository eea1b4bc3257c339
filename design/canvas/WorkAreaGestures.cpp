// WorkAreaGestures.cpp - the mouse on the empty drawing area: the rubber band that
// selects the items whose centres it holds, clicks that clear the selection or pick a
// media segment, the drawing area's menus, placing free text, the scale bar and the
// outline of a new shape, moving the current shape, and "select all".
#include "design/canvas/CanvasContext.h"
#include "design/canvas/ConnectGestures.h"
#include "design/canvas/DrawingValues.h"
#include "design/canvas/MediaGestures.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/NearestMedia.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Line.h"
#include "platform/controls/Overlay.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/ScreenTwips.h"

#include <QGraphicsLineItem>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {

constexpr vb::Single kMarqueeStartTwips = 3;  // the press point must be left by more
constexpr int kMarqueeMinimumPixels = 10;     // a smaller band selects nothing
constexpr vb::Single kShapeMinimumTwips = 90; // a smaller shape is not made
constexpr vb::Single kScaleMinimumTwips = 50; // a shorter scale bar is placed again
constexpr int kLineTool = 6;

// Whether a point lies inside the control, not on its edge.
bool strictlyWithin(const controls::Control &control, vb::Single X, vb::Single Y) {
    // Strict comparisons on all four sides: for a control from 100 to 300, X = 100 and X = 300 are
    // both outside.
    return X > control.Left() && X < control.Left() + control.Width() && Y > control.Top() &&
           Y < control.Top() + control.Height();
}

// Squares the corner (x2, y2) about (x1, y1): the shorter side sets both.
void squareIt(vb::Single x1, vb::Single y1, vb::Single &x2, vb::Single &y2) {
    // frmChild::SquareIt takes the moving corner first and the fixed one second, the reverse of
    // this function's order.
    const QPointF squared = frmChild::SquareIt(x2, y2, x1, y1);
    x2 = vb::Single(squared.x());
    y2 = vb::Single(squared.y());
}

} // namespace

// Starts a gesture or hands the press on, depending on the interaction state. The states set here
// decide which branches of picWorkarea_MouseMove and picWorkarea_MouseUp handle what follows.
void SheetGestures::picWorkarea_MouseDown(int Button, int Shift, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_MouseDown");
    try {
        // Must be read before activate(), because the connect gesture is told whether this form
        // was already current when the press arrived.
        const bool wasCurrent = m_canvas.sheets.currentDrawingForm == &m_form;
        activate();
        if (m_form.UseMapLocations && Button == controls::vbLeftButton)
            shell().ShowStatusMessage(kv::GetResString(2597, {m_form.floorPlan->ReportLocation(X, Y)}));
        switch (state()) {
        case ST_Select:
            selectPress(Button, Shift, X, Y);
            break;
        case ST_AddScaleStarting:
            scalePress(X, Y);
            break;
        case ST_AddScaleInProgress: // a second press ends the bar as a release would
            scaleRelease(Button, Shift, X, Y);
            break;
        case ST_Draw:
            // A press inside the movable current shape starts moving it and ends here. Any other
            // press goes on to start a new outline, unless the draw tool is 0.
            if (currentShapePress(X, Y))
                break;
            if (m_canvas.drawing.intDrawTool != 0) {
                booDrawingShape = true;
                // Both corners start at the press point, so the outline begins empty and shapeMove
                // only has to set the second corner.
                m_shapeX1 = m_shapeX2 = X;
                m_shapeY1 = m_shapeY2 = Y;
                showShapeOutline();
            }
            break;
        case ST_Validation:
            kv::LogMessage(QStringLiteral("cannot leave validation while results window is loaded."));
            break;
        default:
            if (isConnectState(state()))
                m_connect->MouseDown(nullptr, Button, Shift, X, Y, wasCurrent);
            break;
        }
    } catch (...) {
        kvTrace.handleError();
    }
}

// Handles a press in the select state in three steps: a right press settles the active media, then
// the item selection is kept or cleared, then a left press picks a media segment or prepares a
// rubber band.
void SheetGestures::selectPress(int Button, int Shift, vb::Single X, vb::Single Y) {
    cSheetWindow &w = *window();
    if (Button == controls::vbRightButton && w.ActiveMedia()) {
        // A right press near the active segment keeps it, so that the release finds it and opens
        // the media menu. Elsewhere it is cleared, and the release chooses between the marquee and
        // screen menus.
        if (Trig::NearestMediaSegment(w, X, Y) == w.ActiveMedia()) {
            kv::LogTrace(QStringLiteral("button2: found a line that was already selected!"));
            return; // its menu opens on the release
        }
        w.setActiveMedia(nullptr);
    }
    const bool shiftHeld = (Shift & controls::vbShiftMask) != 0;
    if (w.SelectedItems.Count() > 1) {
        // Inside the bounds of a multiple selection the press counts as one on the first selected
        // item, in that item's coordinates: with its Left at 1000, X = 1300 is passed as 300. The
        // selection therefore survives and can be dragged as a group.
        if (w.sngSelLeft < X && X < w.sngSelRight && w.sngSelTop < Y && Y < w.sngSelBottom) {
            cScreenObject &first = *firstSelected();
            ScreenObject_MouseDown(*first.Control(), Button, Shift, X - first.Left(), Y - first.Top());
            return;
        }
        if (shiftHeld) {
            kv::LogTrace(QStringLiteral("outside marquee area... shift is down"));
        } else {
            w.setObjActiveItem(nullptr);
            updateArranger(false);
            shell().ShowStatusMessage(QString());
        }
    } else if (!shiftHeld) {
        w.setObjActiveItem(nullptr);
        shell().ShowStatusMessage(QString());
    }
    // Bands and media drags start with the left button only; a right press has done its part by
    // now.
    if (Button != controls::vbLeftButton)
        return;
    cMediaSegment *segment = Trig::NearestMediaSegment(w, X, Y);
    if (!segment) {
        // The press point stays fixed as the band's anchor; marqueeMove and marqueeEnd measure
        // from it.
        sngPressX = X;
        sngPressY = Y;
        setState(ST_MarqueeStart);
        return;
    }
    w.setActiveMedia(w.Medias.Item(segment->ID()));
    kv::LogTrace(QStringLiteral("found a line... testing: can we drag it?"));
    // A segment that may not be dragged is still made active, but the state stays ST_Select, so
    // moving the mouse does not drag it.
    if (segment->OKToDrag()) {
        sngPressX = X;
        sngPressY = Y;
        setState(ST_MediaDragStart);
    }
}

void SheetGestures::picWorkarea_MouseMove(int Button, int Shift, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_MouseMove");
    try {
        if (m_form.UseMapLocations) {
            const QString location = kv::GetResString(2597, {m_form.floorPlan->ReportLocation(X, Y)});
            // With the left button down the location is shown and remembered. Moving without a
            // button clears the line once the location differs from the remembered one, so the
            // text stays while the mouse remains in the same place.
            if (Button == controls::vbLeftButton && state() != ST_MovingBox) {
                shell().ShowStatusMessage(location);
                m_lastLocation = location;
            } else if (Button == 0 && location != m_lastLocation) {
                shell().ShowStatusMessage(QString());
            }
        }
        switch (state()) {
        case ST_MarqueeStart:
        case ST_MarqueeDrag:
            marqueeMove(X, Y);
            break;
        case ST_AddScaleInProgress:
            if (Button == controls::vbLeftButton)
                scaleMove(X);
            break;
        case ST_Draw:
            shapeMove(X, Y);
            break;
        case ST_Select:
        case ST_MovingBoxStart:
        case ST_MovingBox:
            // Item moves are driven through the first selected item, whose handler expects
            // coordinates relative to the item. Without a selection there is nothing to move.
            if (cScreenObject *first = firstSelected()) {
                ScreenObject_MouseMove(*first->Control(), Button, Shift, X - first->Left(), Y - first->Top());
                // The state is read again because the item's handler may have changed it. The drop
                // target search takes the drawing area's coordinates, not the item's.
                if (state() == ST_MovingBox)
                    lookForDropTarget(X, Y);
            }
            break;
        case ST_MediaDrag:
        case ST_MediaDragStart:
            if (MediaGestures *media = MediaGestures::of(m_form))
                media->MediaDragMove(Button, Shift, X, Y);
            break;
        case ST_DragNode:
            if (MediaGestures *media = MediaGestures::of(m_form))
                media->dragNodeMove(Button, Shift, X, Y);
            break;
        default:
            // Plain ST_Connect is left out here, although a press in that state is passed on; the
            // other connect states follow the mouse.
            if (state() != ST_Connect && isConnectState(state()))
                m_connect->MouseMove(nullptr, Button, Shift, X, Y);
            break;
        }
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

void SheetGestures::marqueeMove(vb::Single X, vb::Single Y) {
    if (state() == ST_MarqueeStart) {
        // Leaving the press point on one axis is enough: 2 twips across and 4 down starts the
        // band. A release before that falls to the default branch of picWorkarea_MouseUp and
        // selects nothing.
        if (std::abs(X - sngPressX) <= kMarqueeStartTwips && std::abs(Y - sngPressY) <= kMarqueeStartTwips)
            return;
        // The band is created once and reused; showShapeOutline draws with the same one.
        if (!m_band)
            m_band = m_overlay->newRubberBand();
        setState(ST_MarqueeDrag);
        if (m_form.Arranger)
            m_form.Arranger->setSheetWindow(window());
    }
    // marqueeEnd takes the band's far corner from these fields, not from the release point, so
    // they must be set on each move that redraws the band.
    m_form.sngLastX = X;
    m_form.sngLastY = Y;
    // Dragging left or up gives a rectangle of negative width or height; marqueeEnd sorts the
    // edges itself.
    m_band->setRect(QRectF(QPointF(sngPressX, sngPressY), QPointF(X, Y)));
    m_band->show();
}

// Finishes the gesture the state stands for. Branches that break go on to refresh the menus and
// return to the base state; those that return keep the current state, because their gesture or
// mode continues after the release.
void SheetGestures::picWorkarea_MouseUp(int Button, int Shift, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+picWorkarea_MouseUp");
    try {
        cSheetWindow &w = *window();
        switch (state()) {
        case ST_MarqueeDrag:
            marqueeEnd();
            break;
        case ST_Select:
            // The menu depends on what selectPress left behind: no active media gives the marquee
            // menu inside a multiple selection and the screen menu elsewhere, while active media
            // gives the media menu.
            if (Button == controls::vbRightButton && !w.ActiveMedia()) {
                shell().RefreshMenuState();
                if (w.SelectedItems.Count() > 1 && w.sngSelLeft < X && X < w.sngSelRight && w.sngSelTop < Y &&
                    Y < w.sngSelBottom) {
                    shell().Popup(PopupMenu::mnuMarquee, &m_form, -1, 0);
                } else {
                    // The point is stored before the popup, so it is already in the form while the
                    // menu is open.
                    m_form.sngLastX = X;
                    m_form.sngLastY = Y;
                    shell().Popup(PopupMenu::mnuScreen, &m_form, -1, 0);
                }
            } else if (Button == controls::vbRightButton) {
                shell().ShowRemoveJunctionItem(false);
                shell().Popup(PopupMenu::mnuMedia, &m_form, -1, 0);
            } else if (Button == controls::vbLeftButton && w.SelectedItems.Count() > 0) {
                cScreenObject &first = *firstSelected();
                ScreenObject_MouseUp(*first.Control(), Button, Shift, X - first.Left(), Y - first.Top());
            }
            break;
        case ST_Text:
            if (Button == controls::vbLeftButton) {
                m_form.sngLastX = X;
                m_form.sngLastY = Y;
                shell().RefreshMenuState();
                m_canvas.neighbours->NewText(m_form, X, Y);
            }
            break;
        case ST_AddScaleInProgress:
            // True means that scaleRelease has started a new bar. Going on to the reset below
            // would cancel it at once.
            if (scaleRelease(Button, Shift, X, Y))
                return; // placed again from this point
            break;
        case ST_MovingBoxStart:
        case ST_MovingBox:
            // The selection can be empty by the time of the release; then no item can finish the
            // move and the window is only tidied up.
            if (cScreenObject *first = firstSelected())
                ScreenObject_MouseUp(*first->Control(), Button, Shift, X - first->Left(), Y - first->Top());
            else
                leaveWindowWhole();
            break;
        case ST_Draw:
            shapeRelease(X, Y);
            break;
        case ST_Validation:
            kv::LogMessage(QStringLiteral("cannot leave validation while results window is loaded."));
            return;
        case ST_GroupConnect:
        case ST_ConnectOffpage:
            kv::LogTrace(QStringLiteral("offpage connect... ignore background_mouseup!"));
            return;
        case ST_MediaDrag:
        case ST_MediaDragStart:
            if (MediaGestures *media = MediaGestures::of(m_form))
                media->MediaDragUp(Button, Shift, X, Y);
            break;
        case ST_DragNode:
            if (MediaGestures *media = MediaGestures::of(m_form))
                media->dragNodeUp(Button, Shift, X, Y);
            break;
        default:
            break;
        }
        shell().RefreshMenuState();
        // While the scale bar still waits for its first press, a release must not drop that state,
        // or the press would no longer place the bar.
        if (state() != ST_AddScaleStarting)
            states().ResetToBaseState();
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

// Turns the finished band into a selection: items whose centre pixel lies in the band are added to
// what is already selected. selectPress has cleared the earlier selection unless Shift was held.
void SheetGestures::marqueeEnd() {
    cSheetWindow &w = *window();
    if (m_band)
        m_band->hide();
    const vb::Single tppX = vb::Single(win::TwipsPerPixelX());
    const vb::Single tppY = vb::Single(win::TwipsPerPixelY());
    const vb::Single lastX = m_form.sngLastX, lastY = m_form.sngLastY;
    // Both sides must be over the minimum. At 15 twips to the pixel that is more than 150 twips
    // each way, so a band of 400 by 100 selects nothing.
    if (std::abs(lastX - sngPressX) > kMarqueeMinimumPixels * tppX &&
        std::abs(lastY - sngPressY) > kMarqueeMinimumPixels * tppY) {
        setState(ST_Working);
        const bool locked = m_form.lockUpdates();
        // The region in whole pixels; its right and bottom edges lie outside it.
        const vb::Long left = vb::CLng(std::min(sngPressX, lastX) / tppX);
        const vb::Long right = vb::CLng(std::max(sngPressX, lastX) / tppX);
        const vb::Long top = vb::CLng(std::min(sngPressY, lastY) / tppY);
        const vb::Long bottom = vb::CLng(std::max(sngPressY, lastY) / tppY);
        const qsizetype count = w.ScreenObjects.Count();
        qsizetype ordinal = 0;
        int added = 0;
        for (const std::shared_ptr<cScreenObject> &item : w.ScreenObjects) {
            // The ordinal is raised before the division, so three items report 33, 66 and 100. An
            // empty sheet never enters the loop, so count is not zero here.
            shell().ShowProgress(int(++ordinal * 100 / count));
            const vb::Long cx = vb::CLng(item->CenterX() / tppX);
            const vb::Long cy = vb::CLng(item->CenterY() / tppY);
            // At 15 twips to the pixel, a band from 300 to 900 covers pixels 20 to 59: a centre at
            // 300 is taken and one at 900 is not.
            if (cx >= left && cx < right && cy >= top && cy < bottom) {
                w.intAddToSelectedItems(item.get(), false, false, false);
                ++added;
            }
        }
        // One call without an item follows the loop, as in miEditSelectAll_Click, where its result
        // is the number of selected items.
        w.intAddToSelectedItems(nullptr, false);
        shell().ShowProgress(0);
        // A band that caught nothing leaves the active item alone, which matters when Shift kept
        // the earlier selection.
        if (added > 0)
            w.setObjActiveItem(firstSelected());
        updateArranger(true);
        if (locked)
            m_form.unlockUpdates();
        // When map locations are in use and nothing was caught, the status line keeps the location
        // shown during the drag.
        if (added > 0 || !m_form.UseMapLocations)
            showSelectionCount();
    }
    kv::LogTrace(QStringLiteral("end of marqueeDrag"));
}

void SheetGestures::picWorkarea_DblClick() {
    KV_TRACE(u"MDICHILD", u"-picWorkarea_DblClick");
    vb::ResumeNext([&] {
        cSheetWindow *w = window();
        if (state() != ST_Select || !w || !w->ActiveMedia())
            return;
        // The cast gives null for media of another kind; editing is then skipped, but the state is
        // still reset.
        if (auto *media = dynamic_cast<cMetaMedia *>(w->ActiveMedia()->MetaMedia())) {
            media->kfwMedia()->EditMedia();
            media->Refresh();
        }
        states().ResetToBaseState();
    });
}

// Works as a toggle: while some item is unselected it selects all of them, otherwise it clears the
// selection. An empty sheet takes the clearing branch, since 0 < 0 is false, so Item(1) is only
// asked for when an item exists.
void SheetGestures::miEditSelectAll_Click() {
    KV_TRACE(u"MDICHILD", u"+miEditSelectAll_Click");
    try {
        cSheetWindow &w = *window();
        const qsizetype count = w.ScreenObjects.Count();
        if (w.SelectedItems.Count() < count) {
            setState(ST_Working);
            const bool locked = m_form.lockUpdates();
            // The collection counts from 1. The first item becomes the active one before the loop
            // adds every item, including this one.
            w.setObjActiveItem(w.ScreenObjects.Item(1).get());
            qsizetype ordinal = 0;
            for (const std::shared_ptr<cScreenObject> &item : w.ScreenObjects) {
                shell().ShowProgress(int(++ordinal * 100 / count));
                w.intAddToSelectedItems(item.get(), false, false, false);
            }
            const vb::Integer selected = w.intAddToSelectedItems(nullptr, false);
            updateArranger(false);
            if (locked)
                m_form.unlockUpdates();
            if (selected > 0)
                shell().ShowStatusMessage(kv::GetResString(2527, {QString::number(selected)}));
            shell().ShowProgress(0);
        } else {
            // Everything was selected: the command clears the selection.
            w.intAddToSelectedItems(nullptr, true);
            updateArranger(false);
            shell().ShowStatusMessage(QString());
        }
        states().ResetToBaseState();
        // Setting the focus has its own guard, apart from the handler below, which would call
        // leaveWindowWhole after a finished selection.
        vb::ResumeNext([&] { m_form.setFocus(); });
    } catch (...) {
        kvTrace.handleError();
        leaveWindowWhole();
    }
}

// --- the scale bar ---

void SheetGestures::scalePress(vb::Single X, vb::Single Y) {
    // Both markers are centred on the press point; scaleMove later shifts only the second, so the
    // first marks where the bar began.
    for (int i = 0; i < 2; ++i) {
        controls::Shape &marker = *(*m_form.shpScaleMarker)[i];
        marker.Move(X - marker.Width() / 2, Y - marker.Height() / 2);
        marker.setVisible(true);
    }
    const controls::Shape &first = *(*m_form.shpScaleMarker)[0];
    controls::Shape &box = *m_form.scaleBox;
    // The box stands on the markers' bottom edge: a marker at top 500, 120 high, puts a box 20
    // high at 600. Its width of 0 makes a release without any movement count as too short.
    box.Move(X, first.Top() + first.Height() - box.Height(), 0);
    box.setVisible(true);
    m_form.lblScale->setVisible(false);
    shell().ShowStatusMessage(kv::GetResString(2596));
    setState(ST_AddScaleInProgress);
}

void SheetGestures::scaleMove(vb::Single X) {
    const controls::Shape &first = *(*m_form.shpScaleMarker)[0];
    controls::Shape &second = *(*m_form.shpScaleMarker)[1];
    // The second marker takes the first one's Top, so the bar stays level however the mouse moves.
    second.Move(X - second.Width() / 2, first.Top());
    const double c1 = first.Left() + first.Width() / 2, c2 = second.Left() + second.Width() / 2;
    // The smaller centre is the box's left edge, so the bar can be drawn either way: with markers
    // of equal width centred at 1000 and 400, the box starts at 400 and is 600 wide.
    m_form.scaleBox->Move(std::min(c1, c2), m_form.scaleBox->Top(), std::abs(second.Left() - first.Left()));
}

// Ends the bar or, when it is too short, starts it again at this point. Returns true only in the
// second case, where the caller must leave the state alone.
bool SheetGestures::scaleRelease(int Button, int Shift, vb::Single X, vb::Single Y) {
    if (m_form.scaleBox->Width() < kScaleMinimumTwips) {
        // The state has to change before the press handler is called: in ST_AddScaleInProgress
        // that handler would come straight back here. From ST_AddScaleStarting it reaches
        // scalePress, which places the markers anew.
        setState(ST_AddScaleStarting);
        picWorkarea_MouseDown(Button, Shift, X, Y);
        return true;
    }
    states().ResetToBaseState();
    m_canvas.neighbours->Add_Scale(m_form);
    return false;
}

// --- the outline of a new shape ---

void SheetGestures::showShapeOutline() {
    const bool line = m_canvas.drawing.intDrawTool == kLineTool;
    if (line) {
        if (!m_shapeLine) {
            // The overlay is the parent item and so owns the line. Pen width 0 is cosmetic in Qt:
            // one pixel wide at any zoom.
            m_shapeLine = new QGraphicsLineItem(m_overlay);
            m_shapeLine->setPen(QPen(Qt::black, 0, Qt::DotLine));
        }
        m_shapeLine->setLine(m_shapeX1, m_shapeY1, m_shapeX2, m_shapeY2);
        m_shapeLine->show();
    } else {
        if (!m_band)
            m_band = m_overlay->newRubberBand();
        m_band->setRect(QRectF(QPointF(m_shapeX1, m_shapeY1), QPointF(m_shapeX2, m_shapeY2)));
        m_band->show();
    }
}

// Hides both outlines without asking for the tool; either may not have been created yet.
void SheetGestures::hideShapeOutline() {
    if (m_band)
        m_band->hide();
    if (m_shapeLine)
        m_shapeLine->hide();
}

// Returns the current shape only if it lies on this form and is not a line; lines can be current
// but are not moved by dragging here.
controls::Control *SheetGestures::movableCurrentShape() const {
    controls::Control *current = m_canvas.drawing.objCurrentShape;
    if (!current || frmChild::fromControl(current) != &m_form || qobject_cast<controls::Line *>(current))
        return nullptr;
    return current;
}

// Returns true when the press begins a move. A press elsewhere, or with a line as the current
// shape, drops the current shape and returns false, so the same press can start a new one. A
// current shape on another form is left untouched.
bool SheetGestures::currentShapePress(vb::Single X, vb::Single Y) {
    controls::Control *current = m_canvas.drawing.objCurrentShape;
    if (!current || frmChild::fromControl(current) != &m_form)
        return false;
    if (controls::Control *shape = movableCurrentShape(); shape && strictlyWithin(*shape, X, Y)) {
        m_form.picWorkarea->setCursor(Qt::SizeAllCursor);
        m_shapeX1 = X;
        m_shapeY1 = Y;
        booMovingShape = true;
        return true;
    }
    kv::LogTrace(QStringLiteral("in picture1_mousedown, unshowing shapeHandles!"));
    m_form.Unshow_ShapeHandles();
    m_canvas.drawing.objCurrentShape = nullptr;
    shell().RefreshDrawTools();
    return false;
}

void SheetGestures::shapeMove(vb::Single X, vb::Single Y) {
    const vb::Single width = vb::Single(m_form.picWorkarea->ScaleWidth());
    const vb::Single height = vb::Single(m_form.picWorkarea->ScaleHeight());
    if (booMovingShape) {
        controls::Control *shape = movableCurrentShape();
        if (!shape)
            return;
        const double w = shape->Width(), h = shape->Height();
        // A shape that already reaches over an edge of the drawing area is not moved at all.
        if (shape->Left() < 0 || shape->Top() < 0 || shape->Left() + w > width || shape->Top() + h > height)
            return;
        // The step since the last move is added and then limited to the area: in a width of 5000,
        // a shape 1000 wide at 3900 moved by 300 stops at 4000, not 4200.
        shape->Move(std::clamp(shape->Left() + (X - m_shapeX1), 0.0, std::max(0.0, width - w)),
                    std::clamp(shape->Top() + (Y - m_shapeY1), 0.0, std::max(0.0, height - h)));
        // The reference point follows the mouse, so the next move adds only the new distance.
        m_shapeX1 = X;
        m_shapeY1 = Y;
        return;
    }
    if (!booDrawingShape) {
        controls::Control *shape = movableCurrentShape();
        // With no gesture under way, moving the mouse only sets the cursor, showing whether a
        // press here would move the current shape or draw a new one.
        m_form.picWorkarea->setCursor(shape && strictlyWithin(*shape, X, Y) ? Qt::SizeAllCursor
                                                                            : Qt::CrossCursor);
        return;
    }
    // Points outside the area are ignored, so the outline stays at the last corner inside.
    if (X < 0 || X > width || Y < 0 || Y > height)
        return;
    m_shapeX2 = X;
    m_shapeY2 = Y;
    const int tool = m_canvas.drawing.intDrawTool;
    if (toolSquaresCorner(tool))
        squareIt(m_shapeX1, m_shapeY1, m_shapeX2, m_shapeY2);
    showShapeOutline();
}

void SheetGestures::shapeRelease(vb::Single X, vb::Single Y) {
    if (booMovingShape) {
        booMovingShape = false;
        // shapeMove shifts the shape alone; its handles are brought to the new place only here, at
        // the end of the move.
        if (controls::Control *shape = movableCurrentShape())
            m_form.Move_ShapeHandles(*shape);
        return;
    }
    if (!booDrawingShape)
        return;
    booDrawingShape = false;
    hideShapeOutline();
    if (std::abs(X - m_shapeX1) <= kShapeMinimumTwips && std::abs(Y - m_shapeY1) <= kShapeMinimumTwips)
        return;
    // The release can lie outside the area, where shapeMove ignored the mouse, so the corner is
    // limited to the area here.
    m_shapeX2 = std::clamp(X, vb::Single(0), vb::Single(m_form.picWorkarea->ScaleWidth()));
    m_shapeY2 = std::clamp(Y, vb::Single(0), vb::Single(m_form.picWorkarea->ScaleHeight()));
    const int tool = m_canvas.drawing.intDrawTool;
    // Squaring is repeated because the corner was just set afresh from the release point,
    // replacing the one shapeMove had squared.
    if (toolSquaresCorner(tool))
        squareIt(m_shapeX1, m_shapeY1, m_shapeX2, m_shapeY2);
    m_canvas.neighbours->Create_Shape(m_form, tool, m_shapeX1, m_shapeY1, m_shapeX2, m_shapeY2);
    shell().RefreshDrawTools();
}

} // namespace kvdesign
