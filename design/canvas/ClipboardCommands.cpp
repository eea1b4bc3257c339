// ClipboardCommands.cpp - copying the selection into the internal clipboard and pasting
// it as new items with new framework objects.
#include "design/canvas/ClipboardCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/DeleteCommands.h"
#include "design/canvas/FormCommands.h"
#include "design/canvas/cClipboard.h"
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/WholeAction.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <cmath>

namespace kvdesign {

namespace {

constexpr const char *kClipboardCommandsProperty = "kvClipboardCommands";
constexpr int kPasteTakenBack = 4270; // "Nothing was pasted, because a picture could not be stored ..."

} // namespace

// The form is the QObject parent and so owns this object. The property lets of() find it again
// from the form, and the table binds each command name to its method.
ClipboardCommands::ClipboardCommands(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    form.setProperty(kClipboardCommandsProperty, QVariant::fromValue<QObject *>(this));
    const FormCommand<ClipboardCommands> commands[] = {
        {"miEditCopy_Click", &ClipboardCommands::miEditCopy_Click},
        {"miEditCut_Click", &ClipboardCommands::miEditCut_Click},
        {"miEditPaste_Click", &ClipboardCommands::miEditPaste_Click},
        {"Paste", &ClipboardCommands::Paste},
    };
    addFormCommands(form, this, commands);
}

// A form without the property yields a null pointer, which the cast passes on as nullptr; callers
// such as miEditCut_Click test for that.
ClipboardCommands *ClipboardCommands::of(const frmChild &form) {
    return dynamic_cast<ClipboardCommands *>(form.property(kClipboardCommandsProperty).value<QObject *>());
}

// Does nothing without a sheet window or a clipboard. The state is ST_Working during the copying
// and goes back to the tool's base state at the end.
void ClipboardCommands::miEditCopy_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cClipboard *clipboard = m_canvas.clipboard;
    if (!window || !clipboard)
        return;
    States &states = window->context().states();
    states.SetState(ST_Working);
    // Takes the count from a call without an item, so that the message below has a number even
    // when the selection is empty.
    vb::Integer count = clipboard->ClipScreenObject(nullptr, true);
    const vb::Single zoom = m_form.sngZoomFactor();
    // Offsets and sizes are taken at zoom 1, against the selection rectangle as shown.
    for (cScreenObject *item : window->SelectedItems.values()) {
        item->setZoomFactor(1);
        try {
            // An item that cannot be copied is logged and passed over; the count then keeps the
            // answer of the last call that succeeded.
            count = clipboard->ClipScreenObject(item, false);
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("miEditCopy_Click -- %1: %2").arg(e.number()).arg(e.description()));
        }
        // Puts the form's zoom back after a logged failure as well, since otherwise the item would
        // stay drawn at zoom 1.
        item->setZoomFactor(zoom);
    }
    window->context().shell().ShowStatusMessage(kv::GetResString(2520, {count}));
    states.ResetToBaseState();
}

// Copies first, because the copy reads the selection that the deletion then removes.
void ClipboardCommands::miEditCut_Click() {
    cClipboard *clipboard = m_canvas.clipboard;
    cSheetWindow *window = m_form.SheetWindow;
    if (!window || !clipboard)
        return;
    kv::LogMessage(QStringLiteral("Cut!"));
    miEditCopy_Click();
    if (DeleteCommands *deletes = DeleteCommands::of(m_form))
        deletes->miEditDelete_Click();
    // Replaces the message of the copy. The number comes from the clipboard, as the selection may
    // be gone by now.
    window->context().shell().ShowStatusMessage(kv::GetResString(2521, {clipboard->Count()}));
}

// Half the visible size in pixels is turned into twips and added to the scroll position. At 15
// twips per pixel, a view 800 pixels wide that is scrolled by 3000 gives 6000 + 3000 = 9000. The
// point goes into sngLastX and sngLastY, which Paste reads.
void ClipboardCommands::miEditPaste_Click() {
    const QWidget *inner = m_form.vsViewPort1->view()->viewport();
    m_form.sngLastX = vb::Single(std::round(inner->width() * win::TwipsPerPixelX() / 2.0) +
                                 m_form.vsViewPort1->ScrollLeft());
    m_form.sngLastY = vb::Single(std::round(inner->height() * win::TwipsPerPixelY() / 2.0) +
                                 m_form.vsViewPort1->ScrollTop());
    Paste();
}

// Makes the screen item first, without a framework object, then copies the framework object and
// hands it to the item's surrogate. The caller gets a bare pointer, so the item must have another
// owner than the shared pointer here. Placing, labels and selection are left to pasteItem.
cScreenObject *ClipboardCommands::pasteDevice(const cClipItem &clip, WholeAction &action) {
    cSheetWindow &window = *m_form.SheetWindow;
    cDesignSheet &design = *window.DesignSheet();
    std::shared_ptr<cScreenObject> item = window.NewScreenDevice(nullptr, sotType(clip.intType));
    // Noted with the action at once, before any step that can fail, so that a paste taken back
    // finds the item.
    action.made(*item);
    std::shared_ptr<kvf::FrameworkRecord> copy;
    if (clip.intType == sotDevice) {
        const auto source = std::dynamic_pointer_cast<kvf::FrameworkDevice>(clip.KFWDevice);
        kvf::DevicePtr device = source ? design.KFWDevices->CopyDevice(source) : nullptr;
        static_cast<cSurrogateDevice *>(item->objActual())->setKFWDevice(device);
        copy = device;
    } else {
        auto &aggie = *static_cast<cSurrogateAggie *>(item->objActual());
        kvf::AggregatePtr aggregate;
        {
            // The inner block limits the select state to the copying of the aggregate; the paste
            // state is back before the code goes on.
            StateOverride selecting(window.context().states(), ST_Select);
            try {
                const auto source = std::dynamic_pointer_cast<kvf::FrameworkAggregate>(clip.KFWDevice);
                if (!source)
                    vb::raise(vb::Err::ObjectNotSet,
                              QStringLiteral("The clip item holds no combined device."));
                aggregate = design.KFWAggies->CopyAggregate(source);
            } catch (const vb::VbError &e) {
                // A failed copy is only logged here. The aggregate stays null, and the next step
                // gives the item a newly created one.
                kv::LogMessage(
                    QStringLiteral("error cloning aggie. %1: %2").arg(e.number()).arg(e.description()));
            }
        }
        if (!aggregate) {
            aggie.setKFWDevice(design.KFWAggies->Create());
        } else {
            aggie.setKFWDevice(aggregate);
            // The member that was primary when copied, by its place among the members.
            const kvf::FrameworkObjectList members = aggregate->Objects(1);
            // Places count from 0: with three members, 0 to 2 are taken, and a higher place leaves
            // the primary device as the copy set it.
            if (clip.primaryMember < members.ObjectCount())
                aggie.setPrimaryDevice(
                    std::static_pointer_cast<kvf::FrameworkDevice>(members.Item(clip.primaryMember)));
        }
        // Read back from the surrogate, so that it is right for the copied and for the newly
        // created aggregate.
        copy = aggie.KFWDevice();
    }
    // Writes the new item's ID into the framework object's extra data, which ties the two
    // together. It is skipped when there is no object.
    if (copy)
        copy->setExtraData(item->ID);
    action.givePicture(*item, clip.ItemPicture);
    return item.get();
}

cScreenObject *ClipboardCommands::pasteItem(const cClipItem &clip, vb::Single x, vb::Single y,
                                            vb::Single zoom, WholeAction &action) {
    cSheetWindow &window = *m_form.SheetWindow;
    const auto place = [&](cScreenObject &item) {
        // The clip holds offsets and sizes at zoom 1, so both are scaled before the paste point is
        // added. At zoom 0.5 and x = 1000, an offset of 300 and a width of 1200 give left 1150 and
        // width 600.
        item.Move({x + clip.sngX * zoom, y + clip.sngY * zoom, clip.sngWidth * zoom, clip.sngHeight * zoom});
    };
    switch (clip.intType) {
    case sotDevice:
    case sotAggie: {
        cScreenObject *item = pasteDevice(clip, action);
        place(*item);
        // Labels are restored only if the model has a label service; the item is pasted either
        // way.
        if (ModelContext &model = window.context().model; model.labels)
            model.labels->SerializeLabels(*item, clip.SerialString);
        item->setVisible(true);
        item->setZoomFactor(zoom);
        window.intAddToSelectedItems(item, false, false, false, false);
        return item;
    }
    case sotPicture: {
        std::shared_ptr<cScreenObject> item = window.NewPicture();
        action.made(*item);
        action.givePicture(*item, clip.ItemPicture);
        place(*item);
        item->setVisible(true);
        item->setZoomFactor(zoom);
        window.intAddToSelectedItems(item.get(), false, false, false, false);
        return item.get();
    }
    case sotText: {
        std::shared_ptr<cScreenObject> item = window.NewLabel();
        action.made(*item);
        // The text is restored at zoom 1, the zoom at which it was copied, and the form's zoom is
        // applied afterwards.
        item->setZoomFactor(1);
        clip.RestoreText(*item);
        item->setZoomFactor(zoom);
        item->Move({x + clip.sngX, y + clip.sngY, clip.sngWidth, clip.sngHeight});
        if (auto *text = dynamic_cast<cLabel *>(item->objActual())) {
            if (controls::Label *label = text->labelControl()) {
                // On fits the label to its text, off then holds that size, so this must come after
                // the Move.
                label->setAutoSize(true);
                label->setAutoSize(false);
            }
            item->setVisible(true);
            text->Save();
        }
        window.intAddToSelectedItems(item.get(), false, false, false, false);
        return item.get();
    }
    // Other kinds in the clipboard are left out without an error, and pasteAll keeps the active
    // item it had.
    default:
        return nullptr;
    }
}

void ClipboardCommands::Paste() {
    KV_TRACE(u"MDICHILD", u"+Paste");
    cSheetWindow *window = m_form.SheetWindow;
    cClipboard *clipboard = m_canvas.clipboard;
    // The design sheet is tested here because pasteDevice uses it without a check.
    if (!window || !clipboard || !window->DesignSheet())
        return;
    States &states = window->context().states();
    ShellServices &shell = window->context().shell();
    try {
        states.SetState(ST_PasteInProgress);
        shell.ShowStatusMessage(kv::GetResString(2523));
        window->intAddToSelectedItems(nullptr, true, false, true, false);
        if (m_form.Arranger)
            m_form.Arranger->UpdateSelect();
        // Returns normally also when a picture could not be stored and the paste was taken back;
        // the lines below then still run. Any other error that ends the paste goes to the handler
        // at the end.
        pasteAll(*window, *clipboard);
        // Adds no item; the call is made for its answer, the count in the message.
        const vb::Integer count = window->intAddToSelectedItems(nullptr, false, false, true, false);
        if (m_form.Arranger)
            m_form.Arranger->UpdateSelect();
        shell.ShowStatusMessage(kv::GetResString(2526, {count}));
        states.ResetToBaseState();
    } catch (...) {
        // Taken back whole as the error left it: nothing was pasted, and no count is told.
        kvTrace.handleError();
        shell.ShowStatusMessage(QString());
        states.ResetToBaseState();
    }
}

void ClipboardCommands::pasteAll(cSheetWindow &window, cClipboard &clipboard) {
    const vb::Single zoom = m_form.sngZoomFactor();
    const vb::Single sheetWidth = vb::Single(m_form.picWorkarea->Width());
    const vb::Single sheetHeight = vb::Single(m_form.picWorkarea->Height());
    bool passOverErrors = false; // from the first combined device on
    // One action spans the whole loop, so that a failure at the fifth item can also take back the
    // four before it.
    WholeAction action(window, kPasteTakenBack);
    for (const cClipItem &clip : clipboard.ClipboardContents()) {
        // On a sheet 10000 wide, a group 4000 wide at 7000 moves to 6000; one 12000 wide moves to
        // 0. The shifted point is stored in the form, and the same test for the next items leaves
        // it unchanged, so the group keeps its arrangement.
        if (clipboard.sngClipboardExtentsX + m_form.sngLastX > sheetWidth)
            m_form.sngLastX = std::max(vb::Single(0), sheetWidth - clipboard.sngClipboardExtentsX);
        if (clipboard.sngClipboardExtentsY + m_form.sngLastY > sheetHeight)
            m_form.sngLastY = std::max(vb::Single(0), sheetHeight - clipboard.sngClipboardExtentsY);
        // Once set, this stays set: with a device, a combined device and another device, an error
        // in the first ends the paste, while one in the third is logged and skipped.
        passOverErrors = passOverErrors || clip.intType == sotAggie;
        try {
            const WholeAction::Part part(action); // an item passed over leaves nothing half made
            // Each pasted item becomes the active one in turn, so the last one remains so.
            if (cScreenObject *item = pasteItem(clip, m_form.sngLastX, m_form.sngLastY, zoom, action))
                window.setObjActiveItem(item);
        } catch (const PictureNotStored &e) {
            // Takes back the whole paste, earlier items included, and leaves without an error for
            // Paste to handle.
            action.takeBack(e);
            return;
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("Paste -- %1: %2").arg(e.number()).arg(e.description()));
            // Comes before the test of passOverErrors: once the action has been rolled back, going
            // on with the next item is no longer possible, even where errors are passed over.
            action.raiseIfRolledBack();
            if (!passOverErrors)
                throw;
        }
        // Also after an error passed over within the item (a combined device not copied).
        action.raiseIfRolledBack();
    }
}

} // namespace kvdesign
