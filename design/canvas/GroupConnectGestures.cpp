// GroupConnectGestures.cpp - a group connection: every selected device or combined
// device to one target, through the same port where the group is configured alike.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/ConnectGestures.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/Settings.h"
#include "foundation/WindowPlacement.h"
#include "foundation/frmAsk.h"
#include "foundation/modResource.h"
#include "platform/controls/Control.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvdesign {

namespace {

constexpr vb::Long kGroupFailColour = 0xFFFF; // yellow

// The one test for both sides of a group connection: it filters the selection at the start, the
// item under the pointer while seeking, and the item clicked at the end.
bool joinsGroups(const cScreenObject &item) {
    return item.intType() == sotDevice || item.intType() == sotAggie;
}

// What makes two members of a group alike: the nick name, the start port's place and
// the number of ports.
struct GroupLikeness {
    QString nickName;
    int port = -1;
    vb::Integer portCount = 0;
};

// Call this only after the item's start port has been chosen, because the port index is part of
// the comparison. An item without an actual object gives the empty defaults, with port -1 and no
// ports.
GroupLikeness likenessOf(cScreenObject &item) {
    GroupLikeness l;
    ItemActual *actual = item.objActual();
    if (!actual)
        return l;
    // An object that cannot give a nick name keeps an empty one. Two such members therefore count
    // as alike in name and are told apart only by port and port count.
    try {
        l.nickName = actual->Member(QStringLiteral("NickName")).toString();
    } catch (const vb::VbError &) {
    }
    if (const auto *device = dynamic_cast<const cSurrogateDevice *>(actual))
        l.portCount = device->PortCount(32);
    else if (const auto *aggie = dynamic_cast<const cSurrogateAggie *>(actual))
        l.portCount = aggie->PortCount(32);
    l.port = item.objActivePort ? item.objActivePort->PortIndex() : -1;
    return l;
}

} // namespace

// A group has no single pressed point, so the centre of the selection's bounds stands for it.
// Press point and last pointer position are set to the same values, and so start out with no
// distance between them.
void ConnectGestures::setPressToSelectionCentre() {
    const cSheetWindow &w = *window();
    m_gestures.sngPressX = sngLastX =
        vb::Single(kv::AdjustedCenterX(w.sngSelLeft, double(w.sngSelRight) - w.sngSelLeft));
    m_gestures.sngPressY = sngLastY =
        vb::Single(kv::AdjustedCenterY(w.sngSelTop, double(w.sngSelBottom) - w.sngSelTop));
}

// Starts a group connection in two passes. The first picks a start port for each selected device
// without asking and compares the members. The second depends on the outcome: a member without a
// port ends the command, like members share one chosen port, and unlike members go on only if the
// user agrees. ST_GroupConnect is set only when the group is ready for a target.
void ConnectGestures::miMarqueeGroupConnect_Click() {
    cSheetWindow *w = window();
    if (!w)
        return;
    ModelContext &model = m_canvas.sheets.model;
    ObjectDialogs &dialogs = model.dialogs;
    const vb::Integer type = model.Media.GetCurrentMedia(), subtype = model.Media.CurrentSubtype(type);
    // Type and subtype are packed into one number: type 2 with subtype 5 gives 2005. The same
    // packing is used when a target is tested, so the two must stay in step.
    const vb::Long code = vb::Long(type) * 1000 + subtype;
    setPressToSelectionCentre();
    states().SetState(ST_GroupConnectStarting);

    // The start ports, chosen silently; the last device of the selection starts.
    bool failing = false, identical = true, first = true;
    GroupLikeness model1;
    for (cScreenObject *item : w->SelectedItems.values()) {
        if (!joinsGroups(*item)) {
            kv::LogMessage(
                QStringLiteral("this item is neither a device nor an aggie... removing from selection"));
            w->intRemoveFromSelectedItems(item);
            w->intAddToSelectedItems(nullptr, false); // the bounds again
            continue;
        }
        // The last argument, true, asks for a port without showing a choice. The call further down
        // passes false for the start device alone.
        item->objActivePort =
            item->objActualPtr() ? dialogs.DisplayStart(*item->objActual(), type, subtype, true) : nullptr;
        // The loop goes on after a failure, so that every member without a suitable port is
        // coloured and not just the first one.
        if (!item->objActivePort) {
            item->setColor(kGroupFailColour);
            failing = true;
        } else if (first) {
            // The first member that has a port becomes the pattern, and each later one is compared
            // with it rather than with its neighbour.
            model1 = likenessOf(*item);
            first = false;
        } else {
            const GroupLikeness l = likenessOf(*item);
            // Once false, this stays false. With a pattern on port 1 of 24, a member on port 1 of
            // 48 makes the group unlike, whatever follows it.
            identical = identical && l.nickName.compare(model1.nickName, Qt::CaseInsensitive) == 0 &&
                        l.port == model1.port && l.portCount == model1.portCount;
        }
        // Each member overwrites the one before, which is how the last of the selection ends up as
        // the start.
        states().objConnectionStart = item;
    }
    cScreenObject *from = start();
    // A selection without any device sets no start in the loop above, so the start is also checked
    // for being present and on this window.
    if (failing || !from || from->Parent() != w) {
        kv::MsgBox(kv::GetResString(3621, {modMedia::GetMediaShortName(type, subtype)}), kv::vbInformation,
                   kv::GetResString(2841));
        for (cScreenObject *item : w->SelectedItems.values())
            item->setColor(0);
        m_form.picWorkarea->update();
        resetState();
    } else if (identical) {
        states().SetState(ST_GroupConnectStarting);
        // The port chosen here replaces the silent choice, and having none afterwards ends the
        // command. In whiteboard mode nothing is asked and the silent choice stands.
        if (!shell().whiteboardMode())
            from->objActivePort = dialogs.DisplayStart(*from->objActual(), type, subtype, false);
        if (!from->objActivePort) {
            resetState();
        } else {
            try {
                for (cScreenObject *item : w->SelectedItems.values()) {
                    if (item != from) {
                        // The other members follow the start's port. A combined device looks for
                        // the port congruent to it, and a plain device takes its own port with the
                        // same index: if the start uses index 3, so does each device. A device
                        // without a framework device gets no port.
                        if (item->intType() == sotAggie) {
                            item->objActivePort = item->CongruentPort(from->objActivePort);
                        } else {
                            const auto *device = dynamic_cast<const cSurrogateDevice *>(item->objActual());
                            item->objActivePort =
                                device && device->KFWDevice()
                                    ? device->KFWDevice()->AnyPort(from->objActivePort->PortIndex())
                                    : nullptr;
                        }
                    }
                    item->ActiveMedia = code;
                }
                // Set again because items taken out of the selection in the first pass may have
                // changed its bounds since the first call.
                setPressToSelectionCentre();
                states().SetState(ST_GroupConnect);
            } catch (const vb::VbError &e) {
                kv::LogMessage(
                    QStringLiteral("error attempting to set activeport for group connect... %1: %2")
                        .arg(e.number())
                        .arg(e.description()));
                m_canvas.sheets.Beep();
                resetState();
            }
        }
    } else if (kv::MsgBox(kv::GetResString(3622), kv::vbOKCancel) == kv::vbOK) {
        // An empty start port marks the group as unlike: seekGroupTarget then tests the target
        // against the group instead of one port. The media code is needed on the start only, since
        // completeGroup copies it to the others.
        from->objActivePort = nullptr;
        from->ActiveMedia = code;
        setPressToSelectionCentre();
        states().SetState(ST_GroupConnect);
    } else {
        status(3623);
        resetState();
    }
    dialogs.UnloadConnOptions();
}

// Runs as the pointer moves, and leaves its verdict in booGroupTargetOK for completeGroup to act
// on. Over another window than the start's it only updates the status text.
void ConnectGestures::seekGroupTarget(controls::Control *control, vb::Single X, vb::Single Y) {
    cScreenObject *from = start();
    if (!from)
        return;
    status(sameDesignAsStart() ? 2841 : 2599);
    const bool startsHere = from->Parent() == window();
    if (!startsHere)
        return;
    // Over a control, X and Y count from that control's corner, so its position is added: X 90 on
    // a control at 1200 gives 1290 on the drawing area.
    sngLastX = control ? X + vb::Single(control->Left()) : X;
    sngLastY = control ? Y + vb::Single(control->Top()) : Y;
    cScreenObject *item = control ? window()->itemOfControl(control) : nullptr;
    if (!item || !joinsGroups(*item) || window()->booCheckSelected(item) || !control->ToolTipText().isEmpty())
        return;
    ModelContext &model = m_canvas.sheets.model;
    const vb::Integer type = model.Media.GetCurrentMedia();
    const vb::Long code = vb::Long(type) * 1000 + model.Media.CurrentSubtype(type);
    if (!from->objActivePort) {
        kv::LogMessage(QStringLiteral("testing group connect with media type %1").arg(code));
        booGroupTargetOK = item->TestGroupConnection(*from, code, true);
    } else {
        booGroupTargetOK = item->TestEndConnection(from->objActivePort, code, true);
    }
    kv::LogTrace(QStringLiteral("this one returned ") +
                 (booGroupTargetOK ? QStringLiteral("True") : QStringLiteral("False")));
}

void ConnectGestures::groupFailed() {
    // The beep and the status text come with every failure. Only the message can be turned off: a
    // negative answer sets the flag that suppresses it from then on.
    m_canvas.sheets.Beep();
    if (!booNoGroupFailMessage && kv::CustomQuery(kv::GetResString(4026), 1, kv::applicationTitle(), true,
                                                  QStringLiteral("OK"), {}, {}, kv::GetResString(4027)) < 0) {
        kv::LogTrace(QStringLiteral("okay, i won't show failed group connect message again."));
        booNoGroupFailMessage = true;
    }
    status(4028);
}

// Connects each selected member to the clicked item in turn. The start's own window supplies the
// members, since the click may come from another window of the same design.
void ConnectGestures::completeGroup(cScreenObject &item) {
    cScreenObject *from = start();
    auto *startWindow = from ? dynamic_cast<cSheetWindow *>(from->Parent()) : nullptr;
    const auto recomputeBounds = [&] {
        if (startWindow)
            startWindow->intAddToSelectedItems(nullptr, false);
    };
    // In whiteboard mode the verdict of the pointer test is ignored, and the connection is tried
    // regardless.
    if (!booGroupTargetOK && !shell().whiteboardMode()) {
        groupFailed();
        resetState();
        recomputeBounds();
        return;
    }
    // A member of the group cannot be its target. The selection is checked only when the click is
    // on the start's window, because that is where the group is selected.
    if (!startWindow || !sameDesignAsStart() ||
        (window() == startWindow && window()->booCheckSelected(&item))) {
        resetState();
        return;
    }
    if (joinsGroups(item)) {
        status(2601);
        m_canvas.objGroupTarget = &item;
        ModelContext &model = m_canvas.sheets.model;
        bool &acceptDefaults = kv::settings().booAcceptDefaults;
        // Defaults are accepted while the group is connected, and the user's setting is put back
        // after the loop. A caught error also passes through that restore, so keep it below the
        // catch.
        const bool previous = std::exchange(acceptDefaults, true);
        states().SetState(ST_GroupCompletionInProgress);
        // The list is held apart from the selection, so a connection that changes the selection
        // does not disturb the loop or the progress count.
        const QList<cScreenObject *> members = startWindow->SelectedItems.values();
        int n = 0;
        try {
            for (cScreenObject *member : members) {
                // The count is raised before it is used, so four members show 25, 50, 75 and 100.
                shell().ShowProgress(int(++n * (100.0 / double(members.size()))));
                if (member != from)
                    member->ActiveMedia = from->ActiveMedia;
                // The first member that cannot be connected stops the group. Members connected
                // before it keep their connections, as nothing here takes them back.
                if (!item.CompleteConnection(*member)) {
                    groupFailed();
                    break;
                }
                status(4025);
                if (model.labels)
                    model.labels->RefreshLabels(*member);
            }
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("error in group connection -- %1: %2").arg(e.number()).arg(e.description()));
        }
        model.dialogs.UnloadConnOptions();
        acceptDefaults = previous;
        if (model.labels)
            model.labels->RefreshLabels(item);
        shell().ShowProgress(0);
        resetState();
        recomputeBounds();
        return;
    }
    // This return skips resetState, so the start and the group state survive into the window just
    // opened.
    if (openWindowOf(item))
        return; // the group is completed in that window
    if (item.intType() == sotPicture) {
        m_canvas.sheets.Beep();
        status(2609);
    }
    resetState();
}

} // namespace kvdesign
