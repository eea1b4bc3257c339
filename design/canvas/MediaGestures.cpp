// MediaGestures.cpp - new bends dragged out of a media segment, bends moved by their
// handles, and bends dropped back into line removed.
#include "design/canvas/MediaGestures.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cLineSegment.h"
#include "design/model/cMediaSegment.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/Trig.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/PictureBox.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/ScreenTwips.h"

#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {

// Turns mouse events into changes to a media segment's shape: a bend pulled out of a line, a bend
// moved by its handle, and a bend removed when it lands in line with its neighbours. The shared
// state code tells the gestures apart: a new bend runs from ST_MediaDragStart to ST_MediaDrag, a
// handle drag under ST_DragNode together with booDraggingJunction. Both work on the window's
// active media segment, so that must be set before the first move. Moves shift only the handle and
// the drag lines owned by SheetGestures; the release decides whether the bend stays and stores the
// result through storeBends.
constexpr const char *kMediaGesturesName = "MediaGestures";
constexpr int kNewBendPixels = 5; // a segment must be dragged further than this to bend

// Dragged handles and their fixed neighbours are measured by this one calculation, so the drag
// lines and the in-line test in dropJunction work with comparable points.
kv::SinglePoint adjustedCentre(const controls::ControlRef &end) {
    const QRectF place = end.geometry();
    return {float(kv::AdjustedCenterX(place.left(), place.width())),
            float(kv::AdjustedCenterY(place.top(), place.height()))};
}

} // namespace

MediaGestures::MediaGestures(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    // This name is the key by which of() finds the object among the form's children. The form is
    // also its QObject parent and so deletes it.
    setObjectName(QLatin1String(kMediaGesturesName));
    using controls::ControlArrayBase;
    connect(form.imgJunction, &ControlArrayBase::MouseDown, this, &MediaGestures::imgJunction_MouseDown);
    connect(form.imgJunction, &ControlArrayBase::MouseMove, this, &MediaGestures::imgJunction_MouseMove);
    connect(form.imgJunction, &ControlArrayBase::MouseUp, this, &MediaGestures::imgJunction_MouseUp);
}

MediaGestures::~MediaGestures() = default;

MediaGestures *MediaGestures::of(const frmChild &form) {
    return form.findChild<MediaGestures *>(QLatin1String(kMediaGesturesName), Qt::FindDirectChildrenOnly);
}

// --- what the handlers share ---

cSheetWindow *MediaGestures::window() const {
    return m_form.SheetWindow;
}

ShellServices &MediaGestures::shell() const {
    return m_canvas.sheets.shell();
}

States &MediaGestures::states() const {
    return m_canvas.sheets.states();
}

vb::Integer MediaGestures::state() const {
    return states().st_state;
}

void MediaGestures::setState(vb::Integer code) {
    states().SetState(code);
}

// A missing window, no active media and an active media of another class all come out as nullptr,
// so one test covers the three cases.
cMediaSegment *MediaGestures::activeSegment() const {
    cSheetWindow *w = window();
    return w ? dynamic_cast<cMediaSegment *>(w->ActiveMedia()) : nullptr;
}

controls::Image *MediaGestures::junctionHandle(int Index) const {
    return m_form.imgJunction->Item(Index);
}

void MediaGestures::centreHandleAt(controls::Image &handle, vb::Single X, vb::Single Y) {
    const double w = handle.Width(), h = handle.Height();
    // With a handle 120 wide and an area 6000 wide, X = 30 gives -30 and is held at 0, and X =
    // 5990 gives 5930 and is held at 5880. The inner max keeps the upper bound from falling below
    // 0 when the area is smaller than the handle, since std::clamp is undefined for reversed
    // bounds.
    const double left =
        std::clamp(double(X) - w / 2, 0.0, std::max(0.0, m_form.picWorkarea->ScaleWidth() - w));
    const double top =
        std::clamp(double(Y) - h / 2, 0.0, std::max(0.0, m_form.picWorkarea->ScaleHeight() - h));
    handle.Move(left, top);
}

void MediaGestures::storeBends(cMediaSegment &segment) {
    // The highlight is off while the node string is set and the lines are redrawn, and comes back
    // last so that it is laid over the new lines.
    segment.setHighlight(false);
    segment.setNodeString(segment.NodeString());
    segment.Redraw(false);
    segment.setHighlight(true);
}

// --- the drag lines ---

void MediaGestures::addDragPoint(vb::Integer X, vb::Integer Y) {
    // On a form without SheetGestures the drag-line helpers do nothing.
    if (SheetGestures *gestures = SheetGestures::of(m_form))
        gestures->AddToDragPoints(X, Y);
}

void MediaGestures::pointDragLinesAt(double X, double Y) {
    if (SheetGestures *gestures = SheetGestures::of(m_form))
        gestures->pointDragLinesAt(X, Y);
}

void MediaGestures::unloadDragLines() {
    if (SheetGestures *gestures = SheetGestures::of(m_form))
        gestures->unloadDragLines();
}

void MediaGestures::takeMouse() {
    m_form.picWorkarea->takeMouse();
}

// --- a new bend ---

void MediaGestures::MediaDragMove(int Button, int, vb::Single X, vb::Single Y) {
    cMediaSegment *segment = activeSegment();
    if (!segment)
        return;
    // Until the mouse has gone far enough the gesture is only armed. Distance is measured from the
    // press point kept by SheetGestures, not from the previous move, so slow small steps add up.
    if (state() == ST_MediaDragStart) {
        kv::LogTrace(QStringLiteral("on sheet ") + m_form.windowTitle() +
                     QStringLiteral(" with booMediaDragStart true!"));
        const SheetGestures *gestures = SheetGestures::of(m_form);
        if (Button != controls::vbLeftButton || !gestures)
            return;
        // One axis is enough. At 15 twips to a pixel the limit is 75 twips: 80 across and 0 down
        // starts a bend, 70 across and 70 down does not.
        if (std::abs(X - gestures->sngPressX) > kNewBendPixels * win::TwipsPerPixelX() ||
            std::abs(Y - gestures->sngPressY) > kNewBendPixels * win::TwipsPerPixelY())
            startNewBend(*segment, X, Y);
        return;
    }
    if (state() == ST_MediaDrag)
        vb::ResumeNext([&] {
            if (controls::Image *handle = segment->ActiveHandle()) {
                centreHandleAt(*handle, X, Y);
                // Read back from the handle, because clamping may have kept it from following the
                // mouse; the drag lines must meet the handle, not the pointer.
                const kv::SinglePoint centre = adjustedCentre(handle);
                pointDragLinesAt(centre.X, centre.Y);
            }
        });
}

void MediaGestures::startNewBend(cMediaSegment &segment, vb::Single X, vb::Single Y) {
    // The state moves on before the line and the handle are looked up, so the distance is not
    // tested again on the next move. If either is missing nothing is drawn, and dropNewBend
    // repeats the check before it touches the bends.
    setState(ST_MediaDrag);
    unloadDragLines();
    takeMouse();
    vb::ResumeNext([&] {
        const std::shared_ptr<cLineSegment> line = segment.ActiveSegment;
        controls::Image *handle = segment.ActiveHandle();
        if (!line || !handle)
            return;
        centreHandleAt(*handle, X, Y);
        // The ends of the line become the fixed points of two drag lines, which pointDragLinesAt
        // below joins at the handle. They stand in for the line itself, hidden until the drop.
        addDragPoint(vb::CInt(line->X1()), vb::CInt(line->Y1()));
        addDragPoint(vb::CInt(line->X2()), vb::CInt(line->Y2()));
        // The highlight follows the lines as they were; the drop lays it again.
        segment.setHighlight(false);
        line->setVisible(false);
        handle->setVisible(true);
        const kv::SinglePoint centre = adjustedCentre(handle);
        pointDragLinesAt(centre.X, centre.Y);
    });
}

void MediaGestures::MediaDragUp(int, int, vb::Single X, vb::Single Y) {
    cMediaSegment *segment = activeSegment();
    // A release while the state is still ST_MediaDragStart was a plain click and makes no bend.
    if (state() == ST_MediaDrag && segment)
        dropNewBend(*segment, X, Y);
    unloadDragLines(); // the segment stays the window's active media
}

void MediaGestures::dropNewBend(cMediaSegment &segment, vb::Single X, vb::Single Y) {
    unloadDragLines();
    // The copied pointer keeps the line alive even if adding the junction replaces the segment's
    // active line.
    const std::shared_ptr<cLineSegment> line = segment.ActiveSegment;
    controls::Image *handle = segment.ActiveHandle();
    if (!line || !handle)
        return;
    // The bend lies where the handle was dropped, inside the drawing area.
    centreHandleAt(*handle, X, Y);
    // Taken from the handle after clamping rather than from X and Y, so a release outside the
    // drawing area still gives a bend within it.
    const double cx = handle->Left() + handle->Width() / 2, cy = handle->Top() + handle->Height() / 2;
    const kv::LineEnds ends{float(line->X1()), float(line->Y1()), float(line->X2()), float(line->Y2())};
    // A distance equal to the tolerance still counts as too close. If the tolerance were 60, a
    // drop at (2000, 1050) on a line from (0, 1000) to (4000, 1000) would be 50 away and make no
    // bend.
    if (kv::DistanceToLine({float(cx), float(cy)}, ends) <= shell().hitTolerance()) {
        kv::LogTrace(QStringLiteral("dropped too close... no cigar"));
        vb::ResumeNext([&] {
            // Nothing has been stored yet, so undoing the drag only takes showing the hidden line
            // and its highlight again.
            line->setVisible(true);
            line->Redraw(); // its handle back at its middle
            segment.setHighlight(true);
        });
        return;
    }
    vb::ResumeNext([&] {
        const std::shared_ptr<cJunction> junction = segment.AddJunction(line, vb::Single(cx), vb::Single(cy));
        // Snapping goes before storeBends, so that the bends are stored and drawn with the handle
        // already on the grid.
        if (kv::settings().snapGrid && junction && junction->Control)
            KVXMDPub::SnapToGrid(junction->Control, segment.zoomFactor());
        storeBends(segment);
    });
}

// --- moving a bend ---

void MediaGestures::imgJunction_MouseDown(int Index, int, int, vb::Single, vb::Single) {
    KV_TRACE(u"MDICHILD", u"+imgJunction_MouseDown");
    try {
        if (state() == ST_Draw || state() == ST_Validation)
            return;
        cSheetWindow *w = window();
        controls::Image *handle = junctionHandle(Index);
        // The handle's tag is the key of its media in the window; a handle whose tag matches no
        // media is ignored.
        if (!w || !handle || !w->Medias.Contains(handle->Tag()))
            return;
        // Must come before activeSegment(), which reads the active media set here.
        w->setActiveMedia(w->Medias.Item(handle->Tag()));
        if (cMediaSegment *segment = activeSegment()) {
            // Junctions are keyed by handle index as text, so handle 7 looks up "7". A miss clears
            // ActiveJunction, as a junction left from an earlier press would otherwise be the one
            // dragged.
            const QString key = QString::number(Index);
            segment->ActiveJunction =
                segment->Junctions.Contains(key) ? segment->Junctions.Item(key) : nullptr;
        }
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaGestures::imgJunction_MouseMove(int Index, int Button, int, vb::Single X, vb::Single Y) {
    KV_TRACE(u"MDICHILD", u"+imgJunction_MouseMove");
    try {
        if (state() == ST_Draw || state() == ST_Validation || Button != controls::vbLeftButton)
            return;
        cMediaSegment *segment = activeSegment();
        controls::Image *handle = junctionHandle(Index);
        if (!segment || !handle)
            return;
        if (!booDraggingJunction) {
            if (!segment->OKToDrag()) {
                booDraggingJunction = false;
                return;
            }
            // The handle's own rectangle is the threshold here: on a handle 120 wide, X = 120 is
            // still on it and X = 121 starts the drag. The test is skipped once dragging, when the
            // handle follows the mouse.
            if (X >= 0 && X <= handle->Width() && Y >= 0 && Y <= handle->Height())
                return; // still on the handle
            booDraggingJunction = true;
            startJunctionDrag(*handle);
        }
        moveJunction(*handle, X, Y);
    } catch (...) {
        kvTrace.handleError();
    }
}

void MediaGestures::startJunctionDrag(controls::Image &handle) {
    setState(ST_DragNode);
    unloadDragLines(); // lets go of the mouse that a drag held: before the handle takes it
    takeMouse();
    // Hidden only after the drawing area has taken the mouse; later events come back through
    // dragNodeMove and dragNodeUp.
    handle.setVisible(false);
    cMediaSegment *segment = activeSegment();
    const std::shared_ptr<cJunction> junction = segment ? segment->ActiveJunction : nullptr;
    if (junction) {
        // The far end of each line at the junction becomes a fixed point. A junction with one line
        // gets a single drag line.
        for (const std::shared_ptr<cLineSegment> &line : {junction->Segment1, junction->Segment2}) {
            if (!line)
                continue;
            if (const controls::ControlRef other = line->ctlOtherEnd(&handle)) {
                const kv::SinglePoint centre = adjustedCentre(other);
                addDragPoint(vb::CInt(centre.X), vb::CInt(centre.Y));
            }
        }
    }
    const kv::SinglePoint centre = adjustedCentre(&handle);
    pointDragLinesAt(centre.X, centre.Y);
}

void MediaGestures::moveJunction(controls::Image &handle, vb::Single X, vb::Single Y) {
    // A handle 120 wide at Left 1000 with X = 150 is centred on 1150, so its Left becomes 1090,
    // and the next X must be measured from there.
    vb::ResumeNext([&] {
        // X and Y are relative to the handle's place before this step.
        centreHandleAt(handle, vb::Single(handle.Left() + X), vb::Single(handle.Top() + Y));
        const kv::SinglePoint centre = adjustedCentre(&handle);
        pointDragLinesAt(centre.X, centre.Y);
    });
}

void MediaGestures::imgJunction_MouseUp(int Index, int Button, int, vb::Single, vb::Single) {
    KV_TRACE(u"MDICHILD", u"+imgJunction_MouseUp");
    try {
        if (state() == ST_Draw || state() == ST_Validation)
            return;
        controls::Image *handle = junctionHandle(Index);
        if (!handle)
            return;
        // A running drag ends on the release of whichever button; the menu opens only for a right
        // click that dragged nothing.
        if (booDraggingJunction) {
            dropJunction(*handle);
        } else if (Button == controls::vbRightButton) {
            shell().ShowRemoveJunctionItem(true);
            shell().Popup(PopupMenu::mnuMedia, &m_form, -1, 0);
        }
    } catch (...) {
        kvTrace.handleError();
        // Keeps drag lines from staying on the sheet when the drop fails. The dragging flag is
        // already down, as dropJunction clears it first.
        unloadDragLines();
    }
}

void MediaGestures::dragNodeMove(int Button, int Shift, vb::Single X, vb::Single Y) {
    cMediaSegment *segment = activeSegment();
    const std::shared_ptr<cJunction> junction = segment ? segment->ActiveJunction : nullptr;
    // Subtracting the handle's place gives the coordinates the handle's own events carry, and
    // moveJunction adds it back: X = 1150 with Left = 1000 is passed as 150 and becomes 1150
    // again.
    if (junction && junction->Control)
        imgJunction_MouseMove(junction->Control.Index(), Button, Shift,
                              vb::Single(X - junction->Control.Left()),
                              vb::Single(Y - junction->Control.Top()));
}

void MediaGestures::dragNodeUp(int Button, int Shift, vb::Single X, vb::Single Y) {
    cMediaSegment *segment = activeSegment();
    const std::shared_ptr<cJunction> junction = segment ? segment->ActiveJunction : nullptr;
    if (junction && junction->Control) {
        imgJunction_MouseUp(junction->Control.Index(), Button, Shift,
                            vb::Single(X - junction->Control.Left()),
                            vb::Single(Y - junction->Control.Top()));
    } else {
        // Without a junction the drag must still end, or the next move over a handle would count
        // as part of it and skip OKToDrag.
        booDraggingJunction = false;
        unloadDragLines();
    }
}

void MediaGestures::dropJunction(controls::Image &handle) {
    booDraggingJunction = false;
    unloadDragLines();
    // Shown before the checks below, so that the handle is visible again even when no junction is
    // found.
    handle.setVisible(true);
    cMediaSegment *segment = activeSegment();
    const std::shared_ptr<cJunction> junction = segment ? segment->ActiveJunction : nullptr;
    if (!segment || !junction) {
        states().ResetToBaseState();
        return;
    }
    QList<kv::SinglePoint> ends;
    for (const std::shared_ptr<cLineSegment> &line : {junction->Segment1, junction->Segment2})
        if (line)
            if (const controls::ControlRef other = line->ctlOtherEnd(&handle))
                ends.append(adjustedCentre(other));
    const kv::SinglePoint p = adjustedCentre(&handle);
    // Only a bend with two neighbours can be in line with them; one with a single far end stays.
    // The test uses the handle's place before snapping, as the grid applies only to a bend that is
    // kept.
    if (ends.size() == 2 && kv::DistanceToLineThrough(p, ends[0], ends[1]) <= shell().hitTolerance()) {
        shell().ShowStatusMessage(kv::GetResString(2497));
        vb::ResumeNext([&] { segment->RemoveJunction(junction); });
        // The removed junction must not remain the target of later drag events.
        segment->ActiveJunction.reset();
    } else {
        if (kv::settings().snapGrid)
            KVXMDPub::SnapToGrid(handle, segment->zoomFactor());
        shell().ShowStatusMessage(QString());
    }
    // Reached by both branches, so a removal is stored and redrawn just like a move.
    vb::ResumeNext([&] { storeBends(*segment); });
    states().ResetToBaseState();
}

} // namespace kvdesign
