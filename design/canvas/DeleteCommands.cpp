// DeleteCommands.cpp - deleting items of a drawing form into the undo store, and Undo.
#include "design/canvas/DeleteCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/DeletedItems.h"
#include "design/canvas/FormCommands.h"
#include "design/canvas/MediaCommands.h"
#include "design/model/ItemActual.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/ToolWindows.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// Deletes items, media and connectors from a drawing form and brings them back on Undo. The
// commands first purge the undo store, then hand the framework records of devices, texts and
// pictures to it before deleting them, so the store holds what the latest delete took. The helpers
// each remove one kind of item, and miEditDelete_Click picks among them by the type of each
// selected item. The object is a child of its form and is found again through this property, so it
// lives exactly as long as the form needs it.
constexpr const char *kDeleteCommandsProperty = "kvDeleteCommands";

// Whether a media ends at the device, or (for a combined device) at a member of it.
bool endsAt(const kvf::MediaPtr &media, const kvf::DevicePtr &device, const kvf::AggregatePtr &aggregate) {
    // Ends are compared by ID and not by pointer, so two objects for the same device match. The
    // caller passes a device or a combined device and leaves the other null; an end that is not
    // connected is skipped.
    for (const kvf::DevicePtr &end : {media->Device1(), media->Device2()}) {
        if (!end)
            continue;
        if (device && end->ID() == device->ID())
            return true;
        if (aggregate && aggregate->ObjectInCollection(end))
            return true;
    }
    return false;
}

} // namespace

DeleteCommands::DeleteCommands(frmChild &form, CanvasContext &canvas)
    : QObject(&form), m_form(form), m_canvas(canvas) {
    form.setProperty(kDeleteCommandsProperty, QVariant::fromValue<QObject *>(this));
    const FormCommand<DeleteCommands> commands[] = {
        {"miEditDelete_Click", &DeleteCommands::miEditDelete_Click},
        {"miEditClear_Click", &DeleteCommands::miEditClear_Click},
        {"miMarqueeDelete_Click", &DeleteCommands::miMarqueeDelete_Click},
        {"miDeviceDelete_Click", &DeleteCommands::miDeviceDelete_Click},
        {"miTextDelete_Click", &DeleteCommands::miTextDelete_Click},
        {"miOffpageRemove_Click", &DeleteCommands::miOffpageRemove_Click},
        {"miEditUndo_Click", &DeleteCommands::miEditUndo_Click},
    };
    addFormCommands(form, this, commands);
}

DeleteCommands *DeleteCommands::of(const frmChild &form) {
    // A form without the property gives a null object, and the cast then returns nullptr.
    return dynamic_cast<DeleteCommands *>(form.property(kDeleteCommandsProperty).value<QObject *>());
}

DeletedItems *DeleteCommands::store() const {
    // Null when the context has no store of this type; the helpers then delete without keeping
    // anything for Undo.
    return dynamic_cast<DeletedItems *>(m_canvas.sheets.undoStore);
}

void DeleteCommands::deleteDevice(cScreenObject &item) {
    cSheetWindow &window = *m_form.SheetWindow;
    cDesignSheet *design = window.DesignSheet();
    auto *device = dynamic_cast<cSurrogateDevice *>(item.objActual());
    auto *aggie = dynamic_cast<cSurrogateAggie *>(item.objActual());
    const kvf::DevicePtr kfwDevice = device ? device->KFWDevice() : nullptr;
    const kvf::AggregatePtr kfwAggregate = aggie ? aggie->KFWDevice() : nullptr;
    // Raised before anything is changed. miEditDelete_Click catches it for the single item and
    // goes on, while miDeviceDelete_Click lets it through to its caller.
    if (!design || (!kfwDevice && !kfwAggregate))
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The item shows no device."));
    DeletedItems *undo = store();
    // The record is stored while the device and its media still exist.
    if (undo)
        undo->AddDeletedItem(item.objActual()->frameworkRecord(), kfwDevice ? "Device" : "Aggie", design);

    // The media that end here go first, each whole (on every window it passes).
    QList<std::pair<std::shared_ptr<cMetaMedia>, QString>> media;
    // The media are gathered first and deleted in a second loop, because deleting one while
    // walking the window's segments would change the list being walked.
    for (cMediaSegment *segment : window.mediaSegments()) {
        const auto meta = segment->Parent
                              ? std::dynamic_pointer_cast<cMetaMedia>(
                                    design->MetaMedias.Find(segment->Parent->ID).value_or(nullptr))
                              : nullptr;
        if (!meta || !meta->kfwMedia() || !endsAt(meta->kfwMedia(), kfwDevice, kfwAggregate))
            continue;
        // A media can have several segments on this window. With two segments of one media the
        // list still gets one entry, so it is stored and deleted once.
        if (std::none_of(media.cbegin(), media.cend(), [&](const auto &m) { return m.first == meta; }))
            media.append({meta, segment->ID()});
    }
    for (auto &[meta, segmentId] : media) {
        if (undo)
            undo->AddDeletedItem(meta->kfwMedia(), QStringLiteral("Media"), design);
        // The segment's ID was copied into the list, so it can be logged without touching the
        // segment.
        kv::LogMessage(QStringLiteral("have to delete media ") + segmentId);
        design->DeleteMedia(meta);
    }
    // After the check at the top, an item that is no device must be a combined device, so aggie is
    // not null in the else branch.
    if (device)
        window.DeleteDevice(*device);
    else
        window.DeleteAggie(*aggie);
    // Comes last, because device and aggie were reached through the item and are used until here.
    window.RemoveObject(&item, true);
}

bool DeleteCommands::deleteFreeItem(cScreenObject &item, const char *type) {
    cSheetWindow &window = *m_form.SheetWindow;
    const std::shared_ptr<kvf::FrameworkRecord> record =
        item.objActual() ? item.objActual()->frameworkRecord() : nullptr;
    // Set back to 1 before the record is stored and deleted.
    item.setZoomFactor(1);
    if (record) {
        if (DeletedItems *undo = store())
            undo->AddDeletedItem(record, QLatin1String(type), window.DesignSheet());
        record->Delete();
    }
    // An item without a record still leaves the window, and the result is true either way, so the
    // caller counts it.
    window.RemoveObject(&item, true);
    return true;
}

bool DeleteCommands::deleteCollection(cScreenObject &item) {
    cSheetWindow &window = *m_form.SheetWindow;
    auto *collection = dynamic_cast<cSurrogateColl *>(item.objActual());
    ShellServices &shell = window.context().shell();
    const QString name = collection ? collection->deviceIdentifier() : QString();
    // Any answer but Yes leaves the collection untouched, and the false result keeps it out of the
    // caller's count.
    if (kv::MsgBox(kv::GetResString(2498, {name}), kv::vbYesNo + kv::vbQuestion) != kv::vbYes) {
        shell.ShowStatusMessage(kv::GetResString(2500));
        return false;
    }
    // Unlike the other helpers for devices, texts and pictures, this one hands no record to the
    // undo store.
    if (collection)
        window.DeleteCollection(*collection);
    window.RemoveObject(&item, true);
    shell.ShowStatusMessage(kv::GetResString(2499));
    return true;
}

void DeleteCommands::miEditDelete_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    SheetContext &context = window->context();
    // The command runs within one event, so the view repaints once, after it.
    if (window->SelectedItems.Count() > 0 || window->ActiveMedia()) {
        kv::LogMessage(QStringLiteral("in miEditDelete_Click -- clearing deleteditems collection"));
        context.undoStore->PurgeDeletedItems();
    }
    States &states = context.states();
    // In the drawing state the command applies to the current shape and not to the selected items.
    if (states.st_state == ST_Draw) {
        m_canvas.neighbours->DeleteCurrentShape(m_form);
        return;
    }
    if (states.st_state == ST_Validation) {
        kv::LogMessage(QStringLiteral("cannot delete while validation is loaded"));
        return;
    }
    // The quick look window lets go of its device first, so it does not go on showing one that is
    // about to be deleted.
    if (context.quickLook->loaded()) {
        context.quickLook->setSheetWindow(window);
        context.quickLook->setActiveDevice(nullptr);
    }
    // An active media goes before the selection: it is disconnected and the selected items stay.
    if (window->ActiveMedia()) {
        if (MediaCommands *media = MediaCommands::of(m_form))
            media->miMediaDisconnect_Click();
        return;
    }
    const int n = int(window->SelectedItems.Count());
    if (n == 0) {
        context.shell().ShowStatusMessage(QString());
        return;
    }
    int removed = 0;
    for (cScreenObject *item : window->SelectedItems.values()) {
        // Caught per item, so one that fails is logged and the rest are still deleted. The count
        // rises only after a helper succeeds: with a device, a collection answered No and a text
        // selected, removed ends at 2.
        try {
            switch (item->intType()) {
            case sotDevice:
            case sotAggie:
                deleteDevice(*item);
                ++removed;
                break;
            case sotCollection:
                removed += deleteCollection(*item) ? 1 : 0;
                break;
            case sotOffpage:
                // The selected connector itself, not whichever item is active.
                removed += removeOffpage(*item) ? 1 : 0;
                break;
            case sotText:
                removed += deleteFreeItem(*item, "Text") ? 1 : 0;
                break;
            case sotPicture:
                removed += deleteFreeItem(*item, "Picture") ? 1 : 0;
                break;
            default:
                break;
            }
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("miEditDelete_Click -- %1: %2").arg(e.number()).arg(e.description()));
        }
    }
    // The active item may be one of those just removed, so it is reset before the arranger is
    // updated.
    window->setObjActiveItem(nullptr);
    window->intAddToSelectedItems(nullptr, true, false, true);
    if (m_form.Arranger)
        m_form.Arranger->UpdateSelect();
    context.shell().ShowStatusMessage(kv::GetResString(2522, {removed}));
}

void DeleteCommands::miMarqueeDelete_Click() {
    kv::LogTrace(QStringLiteral("miMarqueeDelete_Click... passing control to miEditDelete_Click"));
    miEditDelete_Click();
    // miEditDelete_Click has several early returns that skip the arranger, so it is updated here
    // whichever way that call ended.
    if (m_form.Arranger)
        m_form.Arranger->UpdateSelect();
}

void DeleteCommands::miDeviceDelete_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item)
        return;
    window->context().undoStore->PurgeDeletedItems();
    // The active item and the selection are let go before the item is removed, so neither is left
    // pointing at it; the local pointer carries it on to deleteDevice.
    window->setObjActiveItem(nullptr);
    window->SelectedItems.Clear();
    deleteDevice(*item);
    window->context().shell().ShowStatusMessage(kv::GetResString(2517));
}

void DeleteCommands::miTextDelete_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item || item->intType() != sotText)
        return;
    window->context().undoStore->PurgeDeletedItems();
    deleteFreeItem(*item, "Text");
    window->intAddToSelectedItems(nullptr, true, false, true);
    if (m_form.Arranger)
        m_form.Arranger->UpdateSelect();
}

bool DeleteCommands::removeOffpage(cScreenObject &item) {
    cSheetWindow &window = *m_form.SheetWindow;
    // A connector where a media segment still ends is refused before anything changes, since
    // removing it would leave that segment without its end.
    for (cMediaSegment *segment : window.mediaSegments())
        if (segment->ObjTerminus1() == &item || segment->ObjTerminus2() == &item) {
            m_canvas.sheets.Beep();
            window.context().shell().ShowStatusMessage(kv::GetResString(2547));
            return false;
        }
    // Its record goes with it, so that the connector does not come back when the design
    // is opened again.
    const std::shared_ptr<kvf::FrameworkRecord> record =
        item.objActual() ? item.objActual()->frameworkRecord() : nullptr;
    window.RemoveObject(&item, true);
    if (record)
        record->Delete();
    return true;
}

void DeleteCommands::miOffpageRemove_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item || item->intType() != sotOffpage)
        return;
    // A refused connector stays the active item.
    if (removeOffpage(*item))
        window->setObjActiveItem(nullptr);
}

void DeleteCommands::miEditUndo_Click() {
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    States &states = window->context().states();
    states.SetState(ST_UndoInProgress);
    // One click undoes one thing. When the arranger and the store both have something, the
    // arranger's step goes first and the deleted items wait for a later click.
    if (m_form.Arranger && m_form.Arranger->CanUndo()) {
        m_form.Arranger->Undo();
        window->intAddToSelectedItems(nullptr, false, false, true);
        m_form.Arranger->Show(true);
    } else if (DeletedItems *undo = store(); undo && undo->HoldsItems()) {
        undo->Undelete(m_form);
    }
    states.ResetToBaseState();
    // The state's "please stand by" is over once the undo is done.
    window->context().shell().ShowStatusMessage(QString());
}

} // namespace kvdesign
