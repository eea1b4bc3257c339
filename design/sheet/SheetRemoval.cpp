// SheetRemoval.cpp - taking items off a sheet window and deleting their framework
// objects: one item, a device, a combined device, a media, and a whole collection with
// everything inside it (its windows, media, records of segments and connectors), and
// copies of items onto this window.
#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/cLabel.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cOffpage.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/ForeignRecordIndex.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "platform/controls/Label.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <QSet>

namespace kvdesign {

namespace {

// Deletes a framework record, logging a failure with what it was.
void deleteRecordLogged(const std::shared_ptr<kvf::FrameworkRecord> &record, const char *what) {
    if (!record)
        return;
    // The error ends here, so a caller deleting a list of records goes on with the next one.
    try {
        record->Delete();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error deleting %1 during collection delete -- %2: %3")
                           .arg(QLatin1String(what))
                           .arg(e.number())
                           .arg(e.description()));
    }
}

// Deletes the records of a foreign table in which one of the named properties holds key
// (a window's, or a media's).
void deleteRecordsOfWindow(kvf::KFWForeignTable *table, const QStringList &keyProperties, const QString &key,
                           const char *what) {
    if (!table)
        return;
    // The matches are gathered first and deleted afterwards, because GetFirst and GetNext walk the
    // table by a position it keeps itself, and a delete in the middle could upset that walk.
    QList<kvf::ForeignObjectPtr> doomed;
    for (kvf::ForeignObjectPtr r = table->GetFirst(); r; r = table->GetNext())
        for (const QString &property : keyProperties)
            if (r->GetProperty(property) == key) {
                doomed.append(r);
                // One match is enough. A record whose two named properties both hold the key would
                // otherwise be listed, and deleted, twice.
                break;
            }
    for (const kvf::ForeignObjectPtr &r : doomed)
        deleteRecordLogged(r, what);
}

} // namespace

// Runs the item's edit and returns the item only if it is still on the window afterwards; nullptr
// tells the caller that its reference may no longer be used.
cScreenObject *cSheetWindow::editItem(cScreenObject &item) {
    // Copied, since the item itself may be gone once ObjectEdit returns.
    const QString id = item.ID;
    // A weak reference, so that this method does not keep alive an item which the edit removes.
    const std::weak_ptr<cScreenObject> held = ScreenObjects.Find(id).value_or(nullptr);
    item.ObjectEdit();
    const std::shared_ptr<cScreenObject> now = ScreenObjects.Find(id).value_or(nullptr);
    // Comparing the objects and not just the ID means that another item now standing under the
    // same ID does not count as the one that was edited.
    return now && now == held.lock() ? now.get() : nullptr;
}

// Clears the item first, while it is still in the collection, then takes it out of ScreenObjects,
// the selection and the active item. RemoveActual is handed on to Clear. A type without a case of
// its own below is cleared, but its entry in ScreenObjects is not touched here.
void cSheetWindow::RemoveObject(cScreenObject *objWhatever, bool RemoveActual) {
    if (!objWhatever)
        return;
    // Holds the item to the end of the method. Without it, Remove could drop the last reference
    // while objWhatever is still in use.
    const std::shared_ptr<cScreenObject> keep = ScreenObjects.Find(objWhatever->ID).value_or(nullptr);
    objWhatever->Clear(false, RemoveActual);
    const QString id = objWhatever->ID;
    switch (objWhatever->intType()) {
    case sotDevice:
        kv::LogTrace(QStringLiteral("cSheetWindow... removing device image %1 from ScreenObjects collection.")
                         .arg(id));
        // An error from Remove is passed over for a device; in the other cases it reaches the
        // caller.
        vb::ResumeNext([&] { ScreenObjects.Remove(id); });
        break;
    case sotText:
        kv::LogTrace(QStringLiteral("removing a freeform label"));
        ScreenObjects.Remove(id);
        break;
    case sotCollection:
    case sotOffpage:
        ScreenObjects.Remove(id);
        break;
    case sotAggie:
        kv::LogTrace(QStringLiteral("cSheetWindow... removing aggregate %1 from ScreenObjects.").arg(id));
        kv::LogTrace(QStringLiteral("removing an aggregate!"));
        ScreenObjects.Remove(id);
        break;
    case sotPicture:
        kv::LogTrace(QStringLiteral("removing a free picture!"));
        ScreenObjects.Remove(id);
        break;
    default:
        break;
    }
    if (SelectedItems.Contains(id))
        SelectedItems.Remove(id);
    // Keeps the window from pointing at an item that may be destroyed when this method returns.
    if (m_activeItem == objWhatever)
        m_activeItem = nullptr;
}

void cSheetWindow::DeleteDevice(cSurrogateDevice &dvc) {
    const kvf::DevicePtr device = dvc.KFWDevice();
    if (!device)
        return;
    // The log entry is made before the delete, while the device can still be read.
    if (m_design && m_design->KFWLog)
        m_design->KFWLog->DeleteDevice(device.get(), QString());
    device->Delete();
    // The surrogate lets go of the deleted record, so that later calls do not work on it.
    dvc.setKFWDevice(nullptr);
}

void cSheetWindow::DeleteAggie(cSurrogateAggie &agg) {
    if (const kvf::AggregatePtr aggregate = agg.KFWDevice())
        aggregate->Delete();
    agg.setKFWDevice(nullptr);
}

// Deletes the whole media the segment belongs to, not just this segment. The segment knows its
// parent only by a bare pointer, so the owning reference is looked up in the design by ID; a media
// the design does not hold is left alone.
void cSheetWindow::DeleteMedia(cMediaSegment &med) {
    if (!m_design || !med.Parent)
        return;
    std::shared_ptr<cMetaMedia> meta =
        std::dynamic_pointer_cast<cMetaMedia>(m_design->MetaMedias.Find(med.Parent->ID).value_or(nullptr));
    if (meta)
        m_design->DeleteMedia(meta);
}

// Works from the inside out: the media, the items (collections inside call this method again on
// their own window), the records left over, then the window itself, and last the connectors on
// other windows that lead to it.
void cSheetWindow::DeleteCollection(cSurrogateColl &coll) {
    const kvf::CollectionRecordPtr record = coll.KFWDevice();
    cSheetWindow *window = sheetWindowOfRecord(record);
    // This reference keeps the window alive after it leaves SheetWindows below, where it is still
    // unloaded and compared with.
    const std::shared_ptr<cSheetWindow> w =
        window && m_design ? m_design->SheetWindows.Find(window->ID()).value_or(nullptr) : nullptr;
    // For a collection inside another one, this error is caught by the item loop of the outer
    // call, which logs it and goes on.
    if (!w)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The collection has no window."));
    // A copy, because the key is needed after the window has been taken out of the design.
    const QString key = w->ID();
    if (CollectionWindows.Contains(key))
        CollectionWindows.Remove(key);

    // Media that leave the collection are deleted on every window.
    QList<std::shared_ptr<cMetaMedia>> media;
    // All media are gathered before the first is deleted, since deleting one can destroy segments
    // that the list still points to.
    for (cMediaSegment *segment : w->mediaSegments()) {
        const auto meta = segment->Parent
                              ? std::dynamic_pointer_cast<cMetaMedia>(
                                    m_design->MetaMedias.Find(segment->Parent->ID).value_or(nullptr))
                              : nullptr;
        // Two segments of one media on this window lead to the same object, which must be deleted
        // only once.
        if (meta && !media.contains(meta))
            media.append(meta);
    }
    QStringList mediaIds;
    for (std::shared_ptr<cMetaMedia> meta : media) {
        // Noted before the delete; the IDs are needed further down to find the remaining segment
        // records.
        mediaIds.append(meta->ID);
        m_design->DeleteMedia(meta);
    }

    // Goes through a copy of the items, so changes to the collection during the loop do not
    // disturb it.
    for (const std::shared_ptr<cScreenObject> &item : w->ScreenObjects.values()) {
        // Each item has its own try, so one that fails is logged and the rest are still deleted.
        try {
            ItemActual *actual = item->objActual();
            switch (item->intType()) {
            case sotDevice:
                // The casts in this switch rely on intType matching the class of the actual
                // object; a new type needs its own case with the right class.
                w->DeleteDevice(*static_cast<cSurrogateDevice *>(actual));
                break;
            case sotCollection:
                w->DeleteCollection(*static_cast<cSurrogateColl *>(actual));
                break;
            case sotText:
                deleteRecordLogged(actual ? actual->frameworkRecord() : nullptr, "text");
                break;
            case sotAggie:
                w->DeleteAggie(*static_cast<cSurrogateAggie *>(actual));
                break;
            case sotPicture:
                deleteRecordLogged(actual ? actual->frameworkRecord() : nullptr, "free picture");
                break;
            case sotOffpage:
                // Its record goes too, so that no connector of a gone window stays in the file.
                deleteRecordLogged(actual ? actual->frameworkRecord() : nullptr, "offpage connector");
                break;
            default:
                kv::LogMessage(
                    QStringLiteral("don't know how to delete screenobject of type: %1").arg(item->intType()));
            }
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("DeleteCollection -- %1: %2").arg(e.number()).arg(e.description()));
        }
    }
    // What the window's records hold beyond its items: its drawing objects and free
    // pictures (also those no part of the program shows yet), the records of its media
    // segments, and the connectors on it or leading to it.
    deleteRecordsOfWindow(m_design->KFWDrawies, {QStringLiteral("CollectionKey")}, key, "drawing element");
    deleteRecordsOfWindow(m_design->KFWPixies, {QStringLiteral("CollectionKey")}, key, "free picture");
    deleteRecordsOfWindow(m_design->KFWKiddies, {QStringLiteral("CollectionKey")}, key, "child media");
    for (const QString &id : mediaIds) // their segments on the windows outside, too
        deleteRecordsOfWindow(m_design->KFWKiddies, {QStringLiteral("MediaID")}, id, "child media");
    // Two properties are compared: CollectionKey finds the connectors placed on this window,
    // AssociatedSheetKey those on other windows that lead to it.
    deleteRecordsOfWindow(m_design->KFWOffies,
                          {QStringLiteral("CollectionKey"), QStringLiteral("AssociatedSheetKey")}, key,
                          "offpage connector");
    // The deletes above went straight to the tables, so both indexes must be dropped before the
    // next search, or they could still answer with deleted records.
    m_design->childMediaRecords().invalidate();
    m_design->offpageRecords().invalidate();

    // The steps share one try: when one fails, those after it are skipped and the error is logged,
    // but the clean-up of connectors below still runs.
    try {
        // The record lets go of its window before it is deleted and before the window is unloaded.
        record->setAssociatedForm(nullptr);
        record->Delete();
        m_design->SheetWindows.Remove(key);
        w->UnloadSheet();
        m_design->Update_Navigator();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("DeleteCollection -- %1: %2").arg(e.number()).arg(e.description()));
    }
    for (const std::shared_ptr<cSheetWindow> &window : m_design->SheetWindows) {
        // RemoveObject changes ScreenObjects, so the loop runs over a copy, from the last item to
        // the first.
        const QList<std::shared_ptr<cScreenObject>> items = window->ScreenObjects.values();
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            const auto *offpage = dynamic_cast<const cOffpage *>((*it)->objActualPtr().get());
            // The addresses can be compared because w still holds the window, so no other window
            // can have taken its place in memory.
            if ((*it)->intType() == sotOffpage && offpage && offpage->AssociatedSheet == w.get())
                vb::ResumeNext([&] { window->RemoveObject(it->get(), true); });
        }
    }
    // Items deleted earlier could belong to the window or the media that are now gone, so none is
    // kept for undo.
    m_context.undoStore->PurgeDeletedItems();
}

// Copies an item onto this window with its centre at sngX, sngY. Devices and aggregates go through
// CloneDevice and the shared steps at the end; a text is built here in full and returns early.
// Other types give nullptr, so callers must test the result.
cScreenObject *cSheetWindow::CloneScreenObject(cScreenObject &Source, vb::Single sngX, vb::Single sngY,
                                               bool booMove) {
    cScreenObject *item = nullptr;
    switch (Source.intType()) {
    case sotDevice:
    case sotAggie: {
        // The flag is passed on reversed: a move calls CloneDevice with false, a plain copy with
        // true.
        ItemActual *actual = Source.objActual() ? CloneDevice(*Source.objActual(), !booMove, false) : nullptr;
        item = actual ? actual->objScreenObject : nullptr;
        // An aggregate is assigned to this window's collection here; for a device no such step is
        // taken in this method.
        if (item && Source.intType() == sotAggie)
            item->objActual()->setCollection(ID());
        break;
    }
    case sotText: {
        std::shared_ptr<cScreenObject> text = NewLabel();
        auto *to = dynamic_cast<cLabel *>(text->objActual());
        const auto *from = dynamic_cast<const cLabel *>(Source.objActual());
        if (to && from) {
            to->setCaption(from->Caption());
            to->setAlignment(from->Alignment());
            to->setBackStyle(from->BackStyle());
            to->setBackColor(from->BackColor());
            to->setForeColor(from->ForeColor());
            to->setFontName(from->FontName());
            // The size is set through the screen object, not through the label object like the
            // other properties.
            text->setFontSize(from->FontSize());
            if (controls::Label *label = to->labelControl()) {
                // Switched off first, so that switching it on again is a real change and the
                // control measures itself anew.
                label->setAutoSize(false);
                label->setAutoSize(true); // fits the copied text
            }
        }
        // Centred only after caption, font and size are settled, since the position depends on the
        // final size; Save comes last so that it sees all of this.
        text->Center(sngX, sngY);
        text->setVisible(true);
        text->objActual()->Save();
        // The local reference ends here, so the pointer is good only as long as the window or
        // another owner holds the item.
        return text.get();
    }
    case sotOLE:
    case sotMedia:
        kv::LogMessage(QStringLiteral("how did THIS happen?"));
        return nullptr;
    case sotPicture:
        kv::LogMessage(QStringLiteral("cloning of freeform pictures is done another way..."));
        return nullptr;
    default:
        return nullptr;
    }
    if (!item)
        return nullptr;
    item->Center(sngX, sngY);
    // Changes of font size are let through just while the labels are taken over from the source's
    // serial string, then blocked again.
    item->FontSizeChangeEnabled = true;
    if (m_context.model.labels)
        m_context.model.labels->SerializeLabels(*item, Source.SerialString());
    item->FontSizeChangeEnabled = false;
    item->setVisible(true);
    return item;
}

} // namespace kvdesign
