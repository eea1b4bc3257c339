// ConnectGestures.cpp - starting, seeking and completing single and offpage connections
// (group connections: GroupConnectGestures.cpp).
#include "design/canvas/ConnectGestures.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cOffpage.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/controls/Control.h"
#include "platform/controls/Overlay.h"
#include "platform/framework/SheetRecords.h"

#include <QGraphicsLineItem>
#include <QPen>

namespace kvdesign {

namespace {

// Carries a connection from its start item to its target, steered by the state that States holds.
// A command, or a press with the connect tool, makes the active item the start and sets
// ST_LineDrawMode or ST_ConnectOffpage; that state then decides what MouseMove and MouseDown do.
// Moves test the devices and combined devices under the pointer, and a press completes the
// connection, opens another window on the way or cancels. The start item is kept in States and not
// in this object, so the gestures of another window of the same design can finish what this one
// began.
bool connectsItems(const cScreenObject &item) {
    return item.intType() == sotDevice || item.intType() == sotAggie;
}

QString trueOrFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The labels of an item rebuilt from its own label string.
void rebuildItemLabels(ModelContext &model, cScreenObject &item) {
    // Without a label service the item keeps the labels it has.
    if (model.labels)
        model.labels->SerializeLabels(item, item.SerialString());
}

} // namespace

ConnectGestures::ConnectGestures(frmChild &form, CanvasContext &canvas, SheetGestures &gestures)
    : m_form(form), m_canvas(canvas), m_gestures(gestures) {
    // The callbacks capture this, so the object has to live as long as the form can run its
    // commands.
    form.addCommand(QStringLiteral("miDeviceConnect_Click"), [this] { miDeviceConnect_Click(); });
    form.addCommand(QStringLiteral("miDeviceConnectOffpage_Click"),
                    [this] { miDeviceConnectOffpage_Click(); });
    form.addCommand(QStringLiteral("miMarqueeGroupConnect_Click"), [this] { miMarqueeGroupConnect_Click(); });
    // However the connection ends (completed, cancelled, another tool, offpage), the
    // rubber line goes with it.
    states().whenStateChanges(&gestures, [this] {
        // The line is null until followPointer first runs, and it is only hidden here so that the
        // next connection can use it again.
        if (m_rubberLine && states().st_state != ST_LineDrawMode)
            m_rubberLine->hide();
    });
}

cSheetWindow *ConnectGestures::window() const {
    return m_form.SheetWindow;
}
cScreenObject *ConnectGestures::start() const {
    return states().objConnectionStart;
}
States &ConnectGestures::states() const {
    return m_canvas.sheets.states();
}
ShellServices &ConnectGestures::shell() const {
    return m_canvas.sheets.shell();
}

bool ConnectGestures::sameDesignAsStart() const {
    // No start item, a start whose parent is no sheet window, or a form without a window all count
    // as a different design, so callers need no null checks of their own before asking.
    const auto *startWindow = start() ? dynamic_cast<const cSheetWindow *>(start()->Parent()) : nullptr;
    return startWindow && window() && startWindow->DesignSheet() == window()->DesignSheet();
}

void ConnectGestures::status(int text, const QString &arg1, const QString &arg2) {
    QVariantList args;
    // Only a null text is left out; an empty text that is not null still takes its place among the
    // arguments.
    if (!arg1.isNull())
        args.append(arg1);
    if (!arg2.isNull())
        args.append(arg2);
    shell().ShowStatusMessage(kv::GetResString(text, args));
}

void ConnectGestures::resetState() {
    states().ResetToBaseState();
}

// --- starting ---

void ConnectGestures::miDeviceConnect_Click() {
    startConnection(false);
}

void ConnectGestures::miDeviceConnectOffpage_Click() {
    startConnection(true);
}

void ConnectGestures::startConnection(bool offpage) {
    cSheetWindow *w = window();
    cScreenObject *item = w ? w->objActiveItem() : nullptr;
    if (!item)
        return;
    ModelContext &model = m_canvas.sheets.model;
    const vb::Integer type = model.Media.GetCurrentMedia();
    // The item itself decides whether it can start with the current media type and subtype. When
    // it refuses, only the message appears: neither the state nor the start item has changed yet.
    if (!item->StartConnection(type, model.Media.CurrentSubtype(type))) {
        status(2515);
        return;
    }
    w->setObjActiveItem(item);
    rebuildItemLabels(model, *item);
    status(offpage ? 2516 : 2514,
           item->objActivePort ? item->objActivePort->PortNumDisplayString(3) : QString(),
           modMedia::MediaShortNameOf(item->ActiveMedia));
    // Set before either SetState below, so that whatever reacts to the new state already finds the
    // start item.
    states().objConnectionStart = item;
    if (offpage) {
        // An offpage connection draws no rubber line, so it needs no press point.
        states().SetState(ST_ConnectOffpage);
        return;
    }
    // Both ends of the line begin at the item's centre, so it has no length until the first move
    // changes sngLastX and sngLastY.
    m_gestures.sngPressX = sngLastX = item->CenterX();
    m_gestures.sngPressY = sngLastY = item->CenterY();
    states().SetState(ST_LineDrawMode);
}

void ConnectGestures::followPointer() {
    if (!m_rubberLine) {
        m_rubberLine = new QGraphicsLineItem(&m_gestures.overlay());
        // A pen of width 0 is cosmetic in Qt: the line stays one pixel wide at any zoom.
        m_rubberLine->setPen(QPen(Qt::black, 0, Qt::DotLine));
    }
    m_rubberLine->setLine(m_gestures.sngPressX, m_gestures.sngPressY, sngLastX, sngLastY);
    m_rubberLine->show();
}

// --- the mouse ---

void ConnectGestures::MouseDown(controls::Control *control, int, int, vb::Single, vb::Single,
                                bool formWasCurrent) {
    // A press on the empty area, or on a control that belongs to no item, gives nullptr and is
    // handled as a press on the area.
    cSheetWindow *w = window();
    cScreenObject *item = w && control ? w->itemOfControl(control) : nullptr;
    switch (states().st_state) {
    case ST_Connect: // the connect tool: a press on a device starts from it
        if (item && connectsItems(*item)) {
            // miDeviceConnect_Click takes its start from the window's active item, so the pressed
            // item has to become active first.
            w->setObjActiveItem(item);
            miDeviceConnect_Click();
        }
        return;
    case ST_LineDrawMode:
    case ST_ConnectOffpage:
        if (item)
            complete(*item);
        else
            pressOnArea(formWasCurrent);
        return;
    case ST_GroupConnect:
        if (item)
            completeGroup(*item);
        else
            pressOnArea(formWasCurrent);
        return;
    default:
        return;
    }
}

void ConnectGestures::MouseMove(controls::Control *control, int Button, int Shift, vb::Single X,
                                vb::Single Y) {
    switch (states().st_state) {
    case ST_LineDrawMode:
    case ST_ConnectOffpage:
        seekTarget(control, Button, Shift, X, Y);
        return;
    case ST_GroupConnect:
        seekGroupTarget(control, X, Y);
        return;
    default:
        return;
    }
}

void ConnectGestures::seekTarget(controls::Control *control, int Button, int Shift, vb::Single X,
                                 vb::Single Y) {
    cScreenObject *from = start();
    if (!from)
        return;
    const bool offpage = states().st_state == ST_ConnectOffpage;
    const bool startsHere = from->Parent() == window();
    // The design is checked before the window, because a target in another design is refused in
    // both states, while another window of the same design is refused only in line mode.
    if (!sameDesignAsStart()) {
        status(offpage ? 2487 : 2599);
        return;
    }
    if (!offpage && !startsHere) {
        status(2598);
        return;
    }
    // Over a control the event's point counts from the control's corner. With Left at 1200 and X
    // at 150, the point on the area is 1350.
    const vb::Single areaX = control ? X + vb::Single(control->Left()) : X;
    const vb::Single areaY = control ? Y + vb::Single(control->Top()) : Y;
    if (startsHere && !offpage) {
        sngLastX = areaX;
        sngLastY = areaY;
        followPointer();
    }
    if (!control)
        return;
    cScreenObject *item = window()->itemOfControl(control);
    // A candidate is tested once: its tool tip says it was until the marks are cleared.
    if (item && item != from && connectsItems(*item) && control->ToolTipText().isEmpty()) {
        // The result is only traced; a press does not rely on it, since complete asks the item
        // again through CompleteConnection.
        const bool r = item->TestEndConnection(from->objActivePort, from->ActiveMedia, true);
        kv::LogTrace(QStringLiteral("this one returned ") + trueOrFalse(r));
    }
    // The area gets the move in its own coordinates, as the event arrived on the item's control.
    if (offpage)
        m_gestures.picWorkarea_MouseMove(Button, Shift, areaX, areaY);
}

bool ConnectGestures::openWindowOf(cScreenObject &item) {
    cSheetWindow *target = nullptr;
    if (item.intType() == sotCollection) {
        target = sheetWindowOfCollection(item);
    } else if (item.intType() == sotOffpage) {
        const auto *offpage = dynamic_cast<const cOffpage *>(item.objActualPtr().get());
        target = offpage ? dynamic_cast<cSheetWindow *>(offpage->AssociatedSheet) : nullptr;
    } else {
        return false;
    }
    // Both icon kinds return true even when no window was found, so complete never tries to end a
    // connection on the icon itself.
    if (target)
        target->Show();
    return true;
}

void ConnectGestures::complete(cScreenObject &item) {
    const bool offpage = states().st_state == ST_ConnectOffpage;
    cScreenObject *from = start();
    if (!from || !sameDesignAsStart()) {
        m_canvas.sheets.Beep();
        status(2487);
        resetState();
        return;
    }
    // An interim message, replaced by the later ones when the press ends the connection. An
    // offpage press on an icon or a picture skips it.
    if (!offpage || connectsItems(item))
        status(2601);
    if (&item == from) {
        m_canvas.sheets.Beep();
        status(item.intType() == sotAggie ? 2605 : 2606);
        resetState();
        return;
    }
    if (openWindowOf(item)) {
        // The user completes the connection in the window shown.
        if (!offpage) {
            // Leaving line mode also hides the rubber line through the callback set in the
            // constructor. The start item stays, so the press in the opened window can complete
            // the connection.
            states().SetState(ST_ConnectOffpage);
            status(2602);
        }
        return;
    }
    if (offpage && !connectsItems(item)) {
        if (item.intType() == sotPicture) {
            m_canvas.sheets.Beep();
            status(2609);
        }
        resetState();
        return;
    }
    // Set before CompleteConnection runs, so the target is already known during the call.
    m_canvas.objGroupTarget = &item;
    const bool made = item.CompleteConnection(*from);
    if (made)
        rebuildItemLabels(m_canvas.sheets.model, item);
    status(offpage ? (made ? 2607 : 2608) : (made ? 2603 : 2604));
    resetState(); // clears the marks, and the start port a failed connection left unused
}

void ConnectGestures::pressOnArea(bool formWasCurrent) {
    const vb::Integer s = states().st_state;
    // In line mode a press on the empty area cancels at once, whether or not the form was current.
    if (s == ST_LineDrawMode) {
        resetState();
        return;
    }
    if (formWasCurrent) {
        kv::LogTrace(QStringLiteral("offpage connect... clicked on the active form background..."));
        if (s == ST_GroupConnect)
            m_form.picWorkarea->update();
        resetState();
        return;
    }
    // A first press in another window only brings it forward; the connection goes on.
    kv::LogTrace(
        s == ST_GroupConnect
            ? QStringLiteral("allow them to click on the background ONCE during offpage group connect")
            : QStringLiteral("allow them to click on the background ONCE during offpage connect"));
    if (s == ST_GroupConnect)
        if (const auto *startWindow = start() ? dynamic_cast<cSheetWindow *>(start()->Parent()) : nullptr;
            startWindow && startWindow->DesignForm())
            startWindow->DesignForm()->picWorkarea->update();
    window()->Show();
}

} // namespace kvdesign
