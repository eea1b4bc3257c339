// ItemMove.cpp - moving the selection with the mouse and by a distance: the dotted drag
// lines from the moved item's bends, the outline markers that stand for the hidden items
// while they move, scrolling near the window's edge, dragging off the window, and a drop
// on a collection or offpage icon or, for a nexus, on another device.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/SheetDrops.h"
#include "design/canvas/SheetGestures.h"
#include "design/canvas/SheetOleDrags.h"
#include "design/canvas/kvKDFBackground.h"
#include "design/model/ItemActual.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cOffpage.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/WindowPlacement.h"
#include "foundation/frmAsk.h"
#include "foundation/modResource.h"
#include "platform/controls/Overlay.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kvdesign {

namespace {

// Upper limit on the dotted lines of one drag. prepareDragOutline tests it before each end of a
// medium, because a medium can add a point for both of its ends.
constexpr int kMostDragPoints = 10;
// Width of the band inside the visible edge where moveStep scrolls. It is in pixels and is
// converted to twips there.
constexpr int kScrollMarginPixels = 32;

// The borders don't count as inside: for an item at Left 100 with Width 50, X = 100 and X = 150
// miss and X = 101 hits.
bool strictlyInside(const cScreenObject &item, vb::Single X, vb::Single Y) {
    return item.Left() < X && X < item.Left() + item.Width() && item.Top() < Y &&
           Y < item.Top() + item.Height();
}

// Rounds before comparing, because the caller then converts with vb::CInt, which rounds too:
// 32767.4 passes as 32767, while 32767.6 would become 32768 and is turned down. NaN and infinities
// fail isfinite first.
bool fitsInInteger(vb::Single value) {
    return std::isfinite(value) && std::nearbyint(value) >= std::numeric_limits<vb::Integer>::min() &&
           std::nearbyint(value) <= std::numeric_limits<vb::Integer>::max();
}

// Null when the item has no actual object behind it or when its framework record isn't a device,
// so callers have to test the result.
kvf::DevicePtr deviceOf(const cScreenObject &item) {
    const ItemActual *actual = item.objActualPtr().get();
    return actual ? std::dynamic_pointer_cast<kvf::FrameworkDevice>(actual->frameworkRecord()) : nullptr;
}

} // namespace

// --- the outline of a move ---

void SheetGestures::prepareDragOutline(cScreenObject &item, int) {
    cSheetWindow &w = *window();
    // Clears whatever an earlier drag left. This also unloads the markers and gives up the mouse
    // grab, so this method has to run before startMove, which sets up both.
    removeDragOutline();
    const controls::Control *control = item.Control();
    // With several items selected there are no dotted lines: media that end at this item are
    // hidden whole and both drag lists stay empty.
    if (w.SelectedItems.Count() > 1) {
        for (cMediaSegment *segment : w.mediaSegments())
            if (segment->Terminus1() == control || segment->Terminus2() == control)
                segment->setVisible(false);
        return;
    }
    // With a single item, just the line touching it disappears. The rest of the medium stays
    // visible, and a dotted line from its nearest bend to the pointer replaces the hidden piece.
    auto hideLineAt = [control](cMediaSegment &segment) {
        for (const std::shared_ptr<cLineSegment> &line : segment.LineSegs)
            if (line->Terminus1() == control || line->Terminus2() == control)
                line->setVisible(false);
    };
    auto addPoint = [this](vb::Single x, vb::Single y) {
        // A point beyond the 16-bit numbers gets no line.
        if (fitsInInteger(x) && fitsInInteger(y))
            AddToDragPoints(vb::CInt(x), vb::CInt(y));
    };
    for (cMediaSegment *segment : w.mediaSegments()) {
        if (DragPoints.size() >= kMostDragPoints)
            break;
        if (segment->Terminus1() == control) {
            addPoint(segment->FirstJunctionX(), segment->FirstJunctionY());
            hideLineAt(*segment);
        }
        // A medium can begin and end at the same item, so this is a separate test and not an else.
        // The limit is checked again because the first end may just have used the last place.
        if (segment->Terminus2() == control && DragPoints.size() < kMostDragPoints) {
            addPoint(segment->LastJunctionX(), segment->LastJunctionY());
            hideLineAt(*segment);
        }
    }
    // The lines first meet at the item's adjusted centre. From the first moveStep on they run to
    // the pointer instead.
    m_form.sngLastX = vb::Single(kv::AdjustedCenterX(item.Left(), item.Width()));
    m_form.sngLastY = vb::Single(kv::AdjustedCenterY(item.Top(), item.Height()));
    pointDragLinesAt(m_form.sngLastX, m_form.sngLastY);
}

// Line i starts at DragPoints[i], so the two lists must keep the same length and order.
// AddToDragPoints appends to both and unloadDragLines empties both.
void SheetGestures::pointDragLinesAt(double X, double Y) {
    for (int i = 0; i < m_dragLines.size(); ++i) {
        m_dragLines[i]->setLine(DragPoints[i].x(), DragPoints[i].y(), X, Y);
        m_dragLines[i]->show();
    }
}

void SheetGestures::AddToDragPoints(vb::Integer X, vb::Integer Y) {
    const QPoint point(X, Y);
    if (DragPoints.contains(point))
        return; // media that share a bend share its line
    DragPoints.append(point);
    // The line is a child of the overlay and is created hidden, since it has no end point until
    // pointDragLinesAt sets one and shows it. Pen width 0 is cosmetic in Qt: one pixel wide at any
    // zoom.
    auto *line = new QGraphicsLineItem(m_overlay);
    line->setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::DotLine));
    line->hide();
    m_dragLines.append(line);
}

// Also gives back the mouse that startMove took for the drawing area. The grabber is checked first
// because Qt warns when an item that doesn't hold the mouse ungrabs it.
void SheetGestures::unloadDragLines() {
    if (QGraphicsScene *scene = m_form.picWorkarea->scene();
        scene && scene->mouseGrabberItem() == m_form.picWorkarea)
        m_form.picWorkarea->ungrabMouse();
    qDeleteAll(m_dragLines);
    m_dragLines.clear();
    DragPoints.clear();
}

// Removes lines and markers but doesn't show the hidden media or items again; callers that end a
// move do that themselves. The markers are QPointers, so one already destroyed elsewhere reads as
// null and is skipped.
void SheetGestures::removeDragOutline() {
    unloadDragLines();
    for (const QPointer<controls::Shape> &marker : std::as_const(m_markers))
        if (marker)
            vb::ResumeNext([&] { controls::UnloadControl(marker); });
    m_markers.clear();
}

void SheetGestures::showAllMedia() {
    if (cSheetWindow *w = window())
        for (cMediaSegment *segment : w->mediaSegments())
            vb::ResumeNext([&] { segment->setVisible(true); });
}

// Puts the window back in order from whatever point a gesture was left. Each step runs under its
// own ResumeNext, so an error in one doesn't keep the later ones from running.
void SheetGestures::leaveWindowWhole() {
    vb::ResumeNext([&] { removeDragOutline(); });
    vb::ResumeNext([&] { hideShapeOutline(); });
    booDrawingShape = false;
    vb::ResumeNext([&] {
        if (cSheetWindow *w = window()) {
            w->HideSelectedItems(false);
            w->intAddToSelectedItems(nullptr, false);
        }
    });
    showAllMedia();
    // The exchange clears sobMarkee before the item is touched, so the member is null afterwards
    // even if unmarking fails.
    vb::ResumeNext([&] { UnmarkItem(std::exchange(sobMarkee, nullptr)); });
    m_form.unlockUpdates();
}

// --- moving ---

void SheetGestures::startMove() {
    cSheetWindow &w = *window();
    // The rectangle is hidden but still in use: moveStep keeps moving it, and endMove reads the
    // total displacement from its position.
    m_form.shpSelected->setVisible(false);
    // One marker per selected item, made from the item's control before HideSelectedItems hides
    // the items.
    for (cScreenObject *item : w.SelectedItems) {
        controls::Shape *marker = m_form.NewMarker(*item->Control(), false);
        marker->setVisible(true);
        m_markers.append(marker);
    }
    w.HideSelectedItems(true);
    // The pressed picture is hidden now: the drawing area takes the mouse until the release.
    m_form.picWorkarea->takeMouse();
    if (m_form.Arranger)
        m_form.Arranger->Show(false);
    setState(ST_MovingBox);
}

// The part of the drawing area now showing in the view port, in the drawing area's own
// coordinates, so that moveStep can compare it directly with the pointer.
QRectF SheetGestures::visibleArea() const {
    const controls::TwipsView *view = m_form.vsViewPort1->view();
    const QRectF scene = view->mapToScene(view->viewport()->rect()).boundingRect();
    return m_form.picWorkarea->mapFromScene(scene).boundingRect();
}

void SheetGestures::moveStep(controls::Control &control, vb::Single X, vb::Single Y) {
    cSheetWindow &w = *window();
    controls::Shape &rect = *m_form.shpSelected;
    // X and Y are relative to the control that got the mouse event; adding its position gives
    // drawing-area coordinates.
    const vb::Single areaX = X + vb::Single(control.Left()), areaY = Y + vb::Single(control.Top());
    // The rectangle follows the pointer's displacement since the press, whichever
    // selected item was pressed.
    const vb::Single maxLeft =
        std::max(vb::Single(0), vb::Single(m_form.picWorkarea->Width() - rect.Width()));
    const vb::Single maxTop =
        std::max(vb::Single(0), vb::Single(m_form.picWorkarea->Height() - rect.Height()));
    // With sngSelLeft 1000, a press at 1200 and the pointer at 1500, left becomes 1300; with the
    // pointer at 100 it would be -100 and is held at 0. The upper limits are never below 0,
    // because std::clamp needs its low bound not to exceed its high one when the rectangle is
    // larger than the area.
    const vb::Single left = std::clamp(w.sngSelLeft + areaX - m_grabAreaX, vb::Single(0), maxLeft);
    const vb::Single top = std::clamp(w.sngSelTop + areaY - m_grabAreaY, vb::Single(0), maxTop);
    // The step since the last call, taken before the rectangle moves below. All markers shift by
    // this already limited step, so they keep their distances from each other when the rectangle
    // is stopped at a border.
    const double dx = left - rect.Left(), dy = top - rect.Top();
    for (const QPointer<controls::Shape> &marker : std::as_const(m_markers))
        if (marker)
            marker->Move(marker->Left() + dx, marker->Top() + dy);
    // Drag lines exist only for a single selected item. Their bend end stays fixed and the other
    // end follows the pointer itself, even where the rectangle is held back.
    if (w.SelectedItems.Count() == 1)
        for (QGraphicsLineItem *line : std::as_const(m_dragLines))
            line->setLine(QLineF(line->line().p1(), QPointF(areaX, areaY)));
    rect.Move(left, top);
    booScrolled = false;

    const QRectF visible = visibleArea();
    // At 15 twips per pixel the band is 32 * 15 = 480 twips wide.
    const double margin = kScrollMarginPixels * win::TwipsPerPixelX();
    controls::ViewPort &port = *m_form.vsViewPort1;
    // A pointer outside the visible part turns the move into a drag off the window. dragOffWindow
    // ends the move and removes the markers and lines, so nothing more may be done here
    // afterwards.
    if (areaY < visible.top() || areaY > visible.bottom()) {
        kv::LogTrace(areaY < visible.top() ? QStringLiteral("above the sheet! start an OLE drag!")
                                           : QStringLiteral("below the sheet! start an OLE drag!"));
        dragOffWindow(areaX, areaY);
        return;
    }
    // Each mouse move in the band scrolls by half a small change, stopping at 0: from ScrollTop 50
    // with a SmallChangeVert of 300, 50 - 150 gives 0.
    if (areaY < visible.top() + margin) {
        port.setScrollTop(std::max(0.0, port.ScrollTop() - port.SmallChangeVert() / 2));
        booScrolled = true;
    } else if (areaY > visible.bottom() - margin) {
        port.setScrollTop(std::min(port.VirtualHeight(), port.ScrollTop() + port.SmallChangeVert() / 2));
        booScrolled = true;
    }
    if (areaX < visible.left() || areaX > visible.right()) {
        kv::LogTrace(areaX < visible.left() ? QStringLiteral("left of the sheet! start an OLE drag!")
                                            : QStringLiteral("right of the sheet! start an OLE drag!"));
        dragOffWindow(areaX, areaY);
        return;
    }
    if (areaX < visible.left() + margin) {
        port.setScrollLeft(std::max(0.0, port.ScrollLeft() - port.SmallChangeHorz() / 2));
        booScrolled = true;
    } else if (areaX > visible.right() - margin) {
        port.setScrollLeft(std::min(port.VirtualWidth(), port.ScrollLeft() + port.SmallChangeHorz() / 2));
        booScrolled = true;
    }
    // A step that scrolled shows the scrolling message and cursor and skips the location text
    // below.
    if (booScrolled) {
        shell().ShowStatusMessage(kv::GetResString(2611));
        m_form.setCursor(Qt::SizeAllCursor);
        return;
    }
    QString status = kv::GetResString(2612);
    if (m_form.UseMapLocations)
        status = kv::GetResString(2597, {m_form.floorPlan->ReportLocation(areaX, areaY)}) + QLatin1Char(' ') +
                 status;
    shell().ShowStatusMessage(status);
    m_form.setCursor(Qt::ArrowCursor);
}

// Records where the pointer holds the rectangle, for example 1500 - 1300 = 200, and which form the
// items come from. Both must be set before StartDrag runs.
void SheetGestures::startDragOff(vb::Single X, vb::Single Y) {
    m_canvas.sngDragOffsetX = X - vb::Single(m_form.shpSelected->Left());
    m_canvas.sngDragOffsetY = Y - vb::Single(m_form.shpSelected->Top());
    m_canvas.DragSourceForm = &m_form;
    if (SheetOleDrags *drags = SheetOleDrags::of(m_form))
        drags->StartDrag();
}

void SheetGestures::dragOffWindow(vb::Single X, vb::Single Y) {
    shell().ShowStatusMessage(kv::GetResString(2610));
    // The outline goes and the items come back before the drag starts; this also releases the
    // drawing area's mouse grab. The media are shown again after startDragOff returns.
    removeDragOutline();
    window()->HideSelectedItems(false);
    UnmarkItem(std::exchange(sobMarkee, nullptr));
    startDragOff(X, Y);
    showAllMedia();
    // The drag took the release: the move is over, and the rectangle is the items' again.
    vb::ResumeNext([&] { window()->intAddToSelectedItems(nullptr, false); });
    states().ResetToBaseState();
}

void SheetGestures::lookForDropTarget(vb::Single X, vb::Single Y) {
    cSheetWindow &w = *window();
    const qsizetype count = w.SelectedItems.Count();
    if (count == 0)
        return;
    // Null here means that several items are selected. Such a selection may go to a collection or
    // offpage icon whatever its types, whereas a single item must be a device or an aggie.
    cScreenObject *moved = count == 1 ? firstSelected() : nullptr;
    cScreenObject *target = nullptr;
    if (!moved || moved->intType() == sotDevice || moved->intType() == sotAggie) {
        // The first match in the order of ScreenObjects wins when icons overlap.
        for (const std::shared_ptr<cScreenObject> &item : w.ScreenObjects) {
            const vb::Long kind = item->intType();
            if ((kind == sotCollection || kind == sotOffpage) && item->Visible() &&
                strictlyInside(*item, X, Y)) {
                target = item.get();
                break;
            }
        }
    }
    // Tried only when no icon lies under the pointer. If the part number can't be read, part stays
    // empty, doesn't contain "nexus", and the device gets no target.
    if (!target && moved && moved->intType() == sotDevice) {
        QString part;
        vb::ResumeNext([&] { part = moved->objActual()->Member(QStringLiteral("partNumber")).toString(); });
        if (part.contains(QLatin1String("nexus"), Qt::CaseInsensitive)) {
            for (const std::shared_ptr<cScreenObject> &item : w.ScreenObjects) {
                if (item.get() != moved && item->intType() == sotDevice && strictlyInside(*item, X, Y)) {
                    target = item.get();
                    break;
                }
            }
        }
    }
    if (!target) {
        UnmarkItem(sobMarkee); // it stays the markee until the release
        return;
    }
    // Moving straight from one target to another takes the mark off the old one, so that a single
    // item is marked at a time.
    if (sobMarkee && sobMarkee != target)
        UnmarkItem(sobMarkee);
    target->setMarked(true);
    sobMarkee = target;
}

void SheetGestures::UnmarkItem(cScreenObject *item) {
    if (item)
        item->setMarked(false);
}

// The nexus's media go over to the target device and the nexus goes; false when the
// framework refuses, and then both stay as they were.
static bool combineNexus(cSheetWindow &w, cScreenObject &nexus, cScreenObject &target, UndoStore &undo) {
    const kvf::DevicePtr from = deviceOf(nexus), to = deviceOf(target);
    if (!from || !to)
        return false;
    // Starts as a failure value, so an Uplift that throws is treated like one that refuses:
    // nothing on the sheet has been changed yet.
    int result = -1;
    try {
        result = from->Uplift(to);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("combining the nexus failed: %1: %2").arg(e.number()).arg(e.description()));
    }
    if (result != 0)
        return false;
    for (cMediaSegment *segment : w.mediaSegments()) {
        // Both ends are compared before either is changed. A medium with both ends on the nexus
        // gets both moved to the target and is redrawn once.
        const bool first = segment->Terminus1() == nexus.Control();
        const bool last = segment->Terminus2() == nexus.Control();
        if (first)
            segment->setObjTerminus1(target);
        if (last)
            segment->setObjTerminus2(target);
        if (first || last)
            vb::ResumeNext([&] { segment->Redraw(false); });
    }
    vb::ResumeNext([&] { from->Delete(); });
    // The holder keeps the object alive once the collection lets go of it; without it, the nexus
    // reference could dangle before Clear is called.
    const std::shared_ptr<cScreenObject> holder = w.ScreenObjects.Item(nexus.ID);
    w.intRemoveFromSelectedItems(&nexus);
    w.ScreenObjects.Remove(nexus.ID);
    holder->Clear();
    undo.PurgeDeletedItems();
    // The nexus was the active item, so the target takes its place.
    w.setObjActiveItem(&target);
    return true;
}

// Returns true when the drop has ended the move, with the display restored and the state reset. On
// false, endMove goes on and moves the items to where they were released.
bool SheetGestures::dropOnTarget() {
    cScreenObject *target = std::exchange(sobMarkee, nullptr);
    // lookForDropTarget unmarks a target the pointer has left but keeps it in sobMarkee, so the
    // mark decides whether the release was really over it.
    if (!target || !target->Marked()) {
        UnmarkItem(target);
        return false;
    }
    cSheetWindow &w = *window();
    switch (target->intType()) {
    case sotDevice: {
        cScreenObject *nexus = w.objActiveItem();
        // Answering no, or a refusal by the framework, leads past this block, and the device is
        // simply moved on top of the other one.
        if (nexus && kv::UserQuery(kv::GetResString(4082), kv::vbYesNo) == kv::vbYes &&
            combineNexus(w, *nexus, *target, *m_canvas.sheets.undoStore)) {
            // The nexus is gone: nothing is left to move.
            UnmarkItem(target);
            removeDragOutline();
            showAllMedia();
            w.HideSelectedItems(false);
            states().ResetToBaseState();
            return true;
        }
        break;
    }
    case sotCollection:
    case sotOffpage: {
        if (kv::UserQuery(kv::GetResString(4083), kv::vbYesNo) != kv::vbYes)
            break;
        // Stays null when the lookup fails or the icon has no sheet window. Then nothing is
        // dropped, but the move still ends and the items stay at their old places.
        cSheetWindow *targetWindow = nullptr;
        const bool collection = target->intType() == sotCollection;
        vb::ResumeNext([&] {
            if (collection) {
                targetWindow = sheetWindowOfCollection(*target);
            } else if (auto *offpage = dynamic_cast<cOffpage *>(target->objActual())) {
                targetWindow = dynamic_cast<cSheetWindow *>(offpage->AssociatedSheet);
            }
        });
        // This sheet is put back in order before DropItems takes the selection from it.
        UnmarkItem(target);
        w.HideSelectedItems(false);
        removeDragOutline();
        showAllMedia();
        if (targetWindow) {
            kv::LogMessage((collection ? QStringLiteral("ok, then move them to collection sheet ")
                                       : QStringLiteral("ok, then move them to offpage sheet ")) +
                           targetWindow->Title());
            if (SheetDrops *drops =
                    targetWindow->DesignForm() ? SheetDrops::of(*targetWindow->DesignForm()) : nullptr)
                drops->DropItems(w);
        }
        w.setObjActiveItem(nullptr);
        states().ResetToBaseState();
        return true;
    }
    default:
        kv::LogMessage(QStringLiteral("wha? how can the sobMarkee be type %1?").arg(target->intType()));
        break;
    }
    UnmarkItem(target);
    return false;
}

// Returns true only if a target took the drop. After an ordinary move it returns false with the
// state still at ST_Working, whereas the target path has already reset it.
bool SheetGestures::endMove() {
    if (dropOnTarget())
        return true;
    cSheetWindow &w = *window();
    setState(ST_Working);
    const bool locked = m_form.lockUpdates();
    // The distance the rectangle travelled, already limited to the area: from 1000 to 1300 gives
    // 300, and an item at 1100 goes to 1400. Both values must be read before intAddToSelectedItems
    // below works out the bounds anew.
    const vb::Single dx = vb::Single(m_form.shpSelected->Left()) - w.sngSelLeft;
    const vb::Single dy = vb::Single(m_form.shpSelected->Top()) - w.sngSelTop;
    for (cScreenObject *item : w.SelectedItems) {
        item->Move({item->Left() + dx, item->Top() + dy});
        const vb::Long kind = item->intType();
        if (kind == sotDevice || kind == sotAggie || kind == sotCollection) {
            // Looked up after the item has moved, so that the stored location belongs to the new
            // position. A failure to store it doesn't stop the remaining items.
            const QString location = kvKDFBackground::map_location_of(m_form, *item);
            vb::ResumeNext([&] { item->objActual()->SetMember(QStringLiteral("MapLocation"), location); });
        }
    }
    qDeleteAll(m_dragLines);
    m_dragLines.clear();
    DragPoints.clear();
    for (cMediaSegment *segment : w.mediaSegments()) {
        // The bends travel along only when both ends of the medium were moved. If one end stays
        // put, the medium's bends keep their places.
        if (segment->Junctions.Count() >= 3 && w.booCheckSelected(segment->ObjTerminus1()) &&
            w.booCheckSelected(segment->ObjTerminus2()))
            segment->Shift(dx, dy);
        // Undoes the hiding done by prepareDragOutline, for every medium, whether it was shifted
        // or not.
        segment->setVisible(true);
    }
    removeDragOutline();
    w.HideSelectedItems(false);
    if (locked)
        m_form.unlockUpdates();
    // With a null item nothing is added; the call refreshes the selection's bounds and returns the
    // count for the status message.
    const vb::Integer count = w.intAddToSelectedItems(nullptr, false);
    shell().ShowStatusMessage(kv::GetResString(2613, {QString::number(count)}));
    updateArranger(false);
    return false;
}

void SheetGestures::BulkMove(vb::Single dx, vb::Single dy) {
    cSheetWindow &w = *window();
    setState(ST_Working);
    // The result is kept so that updates are unlocked below only if this call reported locking
    // them.
    const bool locked = m_form.lockUpdates();
    const vb::Single width = vb::Single(m_form.picWorkarea->ScaleWidth());
    const vb::Single height = vb::Single(m_form.picWorkarea->ScaleHeight());
    // Each item is limited on its own, unlike in a mouse move, where the rectangle is. In an area
    // 10000 wide, an item 1000 wide at 8800 moved by 500 stops at 9000 and not 9300, while its
    // neighbours may move the full distance.
    for (cScreenObject *item : w.SelectedItems) {
        const vb::Single left =
            std::clamp(item->Left() + dx, vb::Single(0), std::max(vb::Single(0), width - item->Width()));
        const vb::Single top =
            std::clamp(item->Top() + dy, vb::Single(0), std::max(vb::Single(0), height - item->Height()));
        item->Move({left, top});
    }
    for (cMediaSegment *segment : w.mediaSegments())
        if (segment->Junctions.Count() > 2 && w.booCheckSelected(segment->ObjTerminus1()) &&
            w.booCheckSelected(segment->ObjTerminus2()))
            segment->Shift(dx, dy);
    // The bounds of the items as they now stand: an item held at the border moved less.
    w.intAddToSelectedItems(nullptr, false);
    updateArranger(false);
    if (m_form.Arranger)
        m_form.Arranger->Show(true);
    if (locked)
        m_form.unlockUpdates();
    states().ResetToBaseState();
    vb::ResumeNext([&] { m_form.picWorkarea->setFocus(); });
}

} // namespace kvdesign
