// SheetCollections.cpp - nested collections of a sheet window: a new collection made of
// the selected items (the collapse), an empty one for automation clients, a design
// sheet file imported as a collection, and a collection written to a file of its own.
#include "design/model/ItemActual.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateColl.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/DesignFileNames.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/RecentFiles.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/controls/Shape.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

namespace kvdesign {

namespace {

// Text 2208 for an error, logged and shown.
void reportCollectionError(int number, const QString &description) {
    const QString text = kv::GetResString(2208, {number, description});
    kv::LogMessage(text);
    kv::MsgBox(text);
}

// The framework devices an item stands for: a device's own, a combined device's members.
QList<std::shared_ptr<kvf::FrameworkRecord>> devicesOfItem(cScreenObject &item) {
    QList<std::shared_ptr<kvf::FrameworkRecord>> devices;
    // An item without an object or a framework record yields an empty list, and so does a record
    // that is neither a device's nor an aggregate, such as a collection's.
    ItemActual *actual = item.objActual();
    const std::shared_ptr<kvf::FrameworkRecord> record = actual ? actual->frameworkRecord() : nullptr;
    if (!record)
        return devices;
    if (item.intType() == sotDevice) {
        devices.append(record);
    } else if (const auto aggregate = std::dynamic_pointer_cast<kvf::FrameworkAggregate>(record)) {
        const kvf::FrameworkObjectList members = aggregate->Objects(1);
        // The framework's list counts from 0, unlike the item collections here, whose first entry
        // is Item(1).
        for (int i = 0; i < members.ObjectCount(); ++i)
            devices.append(members.Item(i));
    }
    return devices;
}

} // namespace

// Redraws the noted media, or all of them, and records on each the window it now lies on. The set
// is used just to compare pointers with the design's present media, so an entry that has left the
// design is never followed.
void cSheetWindow::redrawNotedMedia(const QSet<cMetaMedia *> &media, bool all) {
    if (!m_design)
        return;
    // The media are gathered first so that no redraw runs while MetaMedias is being walked.
    QList<cMetaMedia *> redraw;
    for (const std::shared_ptr<DesignMedia> &meta : m_design->MetaMedias)
        if (auto *m = dynamic_cast<cMetaMedia *>(meta.get()); m && (all || media.contains(m)))
            redraw.append(m);
    for (cMetaMedia *m : redraw) {
        m_design->redraw_media(*m, false);
        // The media lies on the window of its first segment now, the common parent of
        // its ends: an export of a collection takes the media that lie inside it.
        const std::shared_ptr<cMediaSegment> first =
            m->ChildMedias.Count() > 0 ? m->ChildMedias.Item(1) : nullptr;
        const kvf::MediaPtr media = m->kfwMedia();
        if (first && media && first->SheetWindow())
            vb::ResumeNext([&] {
                const QString key = first->SheetWindow()->ID();
                // The property is written only when the window has changed, which spares media
                // that stayed where they were an unneeded write.
                if (media->GetProperty(QStringLiteral("CollectionKey")) != key)
                    media->SetProperty(QStringLiteral("CollectionKey"), key);
            });
    }
    m_design->clear_offpage_icons();
}

// Builds an index from device ID to the media ending there, so that moving many items needs one
// pass over the media. A media between devices 5 and 9 is entered under both IDs.
QMultiHash<qint64, cMetaMedia *> cSheetWindow::mediaByEndDevice() const {
    QMultiHash<qint64, cMetaMedia *> ends;
    if (!m_design)
        return ends;
    for (const std::shared_ptr<DesignMedia> &meta : m_design->MetaMedias) {
        auto *m = dynamic_cast<cMetaMedia *>(meta.get());
        const kvf::MediaPtr media = m ? m->kfwMedia() : nullptr;
        if (!media)
            continue;
        vb::ResumeNext([&] {
            for (const kvf::DevicePtr &end : {media->Device1(), media->Device2()})
                if (end)
                    ends.insert(end->ID(), m);
        });
    }
    return ends;
}

// Looks up the item's devices in the index and collects their media. Entries with an equal key lie
// next to each other in the hash, so the walk stops at the first other key. The set keeps a media
// whose two ends both move from being noted twice.
void cSheetWindow::noteMediaOf(cScreenObject &item, const QMultiHash<qint64, cMetaMedia *> &ends,
                               QSet<cMetaMedia *> &noted) const {
    for (const auto &device : devicesOfItem(item))
        for (auto it = ends.constFind(device->ID()); it != ends.cend() && it.key() == device->ID(); ++it)
            noted.insert(it.value());
}

// Moves a nested collection by making a new item in the target window and handing it the old
// item's framework record, with the window that belongs to it. Nothing inside the collection is
// copied. The old item remains on this window without a record until the caller removes it.
cScreenObject *cSheetWindow::moveCollectionItem(cScreenObject &source, cSheetWindow &into, vb::Single left,
                                                vb::Single top) {
    auto *from = dynamic_cast<cSurrogateColl *>(source.objActual());
    const kvf::CollectionRecordPtr record = from ? from->KFWDevice() : nullptr;
    std::shared_ptr<cScreenObject> item = into.NewScreenDevice(nullptr, sotCollection);
    item->setItemPicture(source.ItemPicture());
    item->Move({left, top, source.Width(), source.Height()});
    item->setVisible(true);
    // Without a record there is no window to hand over, so the new item has just the picture,
    // place and size.
    if (!record)
        return item.get();
    // The old item lets go of the record first: it would otherwise take the window away
    // from the record when it is released.
    from->setKFWDevice(nullptr);
    static_cast<cSurrogateColl *>(item->objActual())->setKFWDevice(record);
    // The record names its item by ID, so it has to be pointed at the new item.
    record->setExtraData(item->ID);
    if (m_context.model.labels)
        m_context.model.labels->SerializeLabels(*item, source.SerialString());
    if (cSheetWindow *child = sheetWindowOfRecord(record)) {
        // This shared pointer keeps the window alive between its removal from one list and its
        // entry in the other.
        const std::shared_ptr<cSheetWindow> keep = CollectionWindows.Find(child->ID()).value_or(nullptr);
        if (keep) {
            CollectionWindows.Remove(child->ID());
            into.CollectionWindows.Add(keep, child->ID());
        }
        // The parent and the item are set again even if the window was not found in the list,
        // since both still refer to the old place.
        child->setParentWindow(&into);
        child->AssociatedScreenObject = item.get();
    }
    if (m_design)
        m_design->Update_Navigator();
    return item.get();
}

// Works in two passes: first everything is copied or moved into w, then the originals are removed.
// Along the way it collects the media whose ends moved, for the caller to redraw once the new
// collection has its item. A nested collection sets allMedia instead.
void cSheetWindow::moveSelectionInto(cSheetWindow &w, const QList<cScreenObject *> &selected, QPointF box,
                                     QSet<cMetaMedia *> &noted, bool &allMedia) {
    ShellServices &shell = m_context.shell();
    shell.ShowStatusMessage(kv::GetResString(2207));
    // An item counts twice, once for each pass, and two steps are left over for the work that
    // follows. Three items give a step of 12.5, and the bar stands at 75 after the second pass.
    const double step = 100.0 / (2.0 * double(selected.size()) + 2);
    double done = 0;
    const auto advance = [&] {
        done += step;
        shell.ShowProgress(int(vb::CLng(done)));
    };
    w.intAddToSelectedItems(nullptr, true);
    const QMultiHash<qint64, cMetaMedia *> ends = mediaByEndDevice();
    const vb::Single boxLeft = vb::Single(box.x()), boxTop = vb::Single(box.y());
    for (cScreenObject *s : selected) {
        kv::LogTrace(QStringLiteral("moving an entry with type %1 and ID %2").arg(s->intType()).arg(s->ID));
        // Items keep their places relative to one another, with the corner of the selection box
        // landing at 1000, 1000. An item at 3400 in a box starting at 3000 goes to 1400.
        const vb::Single dx = 1000 + s->Left() - boxLeft, dy = 1000 + s->Top() - boxTop;
        switch (s->intType()) {
        case sotCollection:
            moveCollectionItem(*s, w, dx, dy);
            allMedia = true; // the ends inside it are reached through another window now
            break;
        case sotDevice:
        case sotAggie:
            // The media are looked up by the devices of the original item, before it is cloned.
            noteMediaOf(*s, ends, noted);
            w.CloneScreenObject(*s, dx, dy, true);
            break;
        case sotText:
            w.CloneScreenObject(*s, dx, dy, true);
            break;
        case sotPicture: {
            std::shared_ptr<cScreenObject> picture = w.NewPicture();
            // The picture goes through TakePicture of the target window's design, so the new item
            // does not share the old item's picture entry directly.
            if (s->ItemPicture() && w.m_design)
                picture->setItemPicture(w.m_design->TakePicture(s->ItemPicture()->Picture()));
            picture->Move({dx, dy, s->Width(), s->Height()});
            picture->setVisible(true);
            break;
        }
        default: // media segments and offpage connectors stay
            break;
        }
        advance();
    }
    w.intAddToSelectedItems(nullptr, true);
    // Removal waits until the whole selection has been carried over. Collections are removed with
    // a different flag from the cloned kinds, as their record and window already belong to the new
    // item.
    for (cScreenObject *s : selected) {
        switch (s->intType()) {
        case sotDevice:
        case sotText:
        case sotAggie:
        case sotPicture:
            RemoveObject(s, true);
            break;
        case sotCollection:
            RemoveObject(s, false);
            break;
        default:
            break;
        }
        advance();
    }
    // The selection is emptied before the arranger is brought up to date with it.
    intAddToSelectedItems(nullptr, true);
    if (frmChild *f = DesignForm(); f && f->Arranger)
        f->Arranger->UpdateSelect();
}

// Finds a place for a new collection, starting from the form's last point, or 0, 0 without a form.
// Whenever an item's centre is within 16 pixels on both axes, the point shifts 32 pixels right and
// down. At 15 twips a pixel, a point at 1000 near a centre at 1100 moves to 1480.
QPointF cSheetWindow::freeCollectionPoint(const cScreenObject &newItem) const {
    const frmChild *form = DesignForm();
    vb::Single x = form ? form->sngLastX : 0, y = form ? form->sngLastY : 0;
    const vb::Single nearX = 16 * vb::Single(win::TwipsPerPixelX());
    const vb::Single nearY = 16 * vb::Single(win::TwipsPerPixelY());
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects) {
        // The new item is already among the screen objects and would otherwise count as an
        // obstacle to itself.
        if (item.get() == &newItem)
            continue;
        if (std::abs(item->CenterX() - x) < nearX && std::abs(item->CenterY() - y) < nearY) {
            x += 2 * nearX;
            y += 2 * nearY;
        }
    }
    return {x, y};
}

// Makes a window and an item for a new collection, moves the selection into it when this is a
// collapse, and links the two. A VbError raised in the work is shown here and not passed on, so
// the result may be null or a window without an item. The returned pointer does not own the
// window; CollectionWindows holds it.
cSheetWindow *cSheetWindow::newCollectionWindow(const QString &strName, const QString &strType,
                                                const QString &strNotes, vb::Integer intIconIndex,
                                                std::optional<QPointF> at) {
    States &states = m_context.states();
    ShellServices &shell = m_context.shell();
    std::shared_ptr<cSheetWindow> w;
    QSet<cMetaMedia *> noted;
    bool allMedia = false;
    std::optional<vb::VbError> failure;
    // The sheet shows the change in one repaint at the end.
    frmChild *drawing = DesignForm();
    const bool locked = drawing && drawing->lockUpdates();
    try {
        // While a file is loading or the program is working, the state is left alone. The
        // selection is moved only in the collapse state, so in those cases the new collection
        // starts empty.
        if (states.st_state != ST_LoadingFile && states.st_state != ST_Working)
            states.SetState(ST_CollapseInProgress);
        const bool collapsing = states.st_state == ST_CollapseInProgress;
        if (!m_design)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The window has no design."));
        // The selection as it stands: the new window's form takes the focus from this one.
        const QList<cScreenObject *> selected = SelectedItems.values();
        const frmChild *form = DesignForm();
        // The corner of the selection box is read now, because the rectangle changes with the
        // selection later on.
        const QPointF box = form ? QPointF(form->shpSelected->Left(), form->shpSelected->Top()) : QPointF();
        ++m_design->intWindowCounter;
        w = m_design->NewWindow(1);
        if (!w)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("No window could be made for the collection."));
        // The new window's form, activated on the way, put the tool back in its base state.
        if (collapsing && states.st_state != ST_CollapseInProgress)
            states.SetState(ST_CollapseInProgress);
        w->setParentWindow(this);
        CollectionWindows.Add(w, w->ID());
        w->setTitle(strName);
        m_design->Update_Navigator();
        if (states.st_state == ST_CollapseInProgress && !selected.isEmpty())
            moveSelectionInto(*w, selected, box, noted, allMedia);

        w->setStrSheetNotes(strNotes);
        std::shared_ptr<cScreenObject> item = NewScreenDevice(nullptr, sotCollection);
        auto *surrogate = static_cast<cSurrogateColl *>(item->objActual());
        // The links run both ways: the item's object holds the record, the record knows the item's
        // ID and the window's form, and the window knows its item. sheetWindowOfRecord finds the
        // window through that form, so leaving it out would cut the item off from its contents.
        surrogate->setKFWDevice(w->KFWDevice);
        w->KFWDevice->setExtraData(item->ID);
        w->KFWDevice->setAssociatedForm(w->DesignForm());
        w->AssociatedScreenObject = item.get();
        item->setItemPicture(m_design->TakePicture(m_context.model.dialogs.CollapseIcon(intIconIndex)));
        surrogate->setDeviceIdentifier(strName);
        surrogate->setDeviceCategory(strType);
        item->ResetAspectRatio();
        // A point given by the caller is used exactly as the centre. Otherwise a free place is
        // sought and, if the setting asks for it, snapped to the grid.
        const QPointF centre = at ? *at : freeCollectionPoint(*item);
        item->Center(vb::Single(centre.x()), vb::Single(centre.y()));
        if (!at && kv::settings().snapGrid)
            KVXMDPub::SnapToGrid(*item->Control(), zoomFactor());
        if (m_context.model.labels)
            m_context.model.labels->SerializeLabels(*item, kv::settings().defaultCollectionLabel);
        item->setVisible(true);
        // The redraw comes last because the media now have to be drawn with the collection's item
        // in place and linked to its record.
        if (allMedia || !noted.isEmpty())
            redrawNotedMedia(noted, allMedia);
    } catch (const vb::VbError &e) {
        // The error is kept until repainting is allowed again, so the message does not appear over
        // a locked sheet.
        failure = e;
    }
    if (locked)
        drawing->unlockUpdates();
    if (failure)
        reportCollectionError(failure->number(), failure->description());
    // Only the collapse state is ended here; a loading or working state belongs to the caller and
    // stays.
    if (states.st_state == ST_CollapseInProgress) {
        states.ResetToBaseState();
        shell.ShowStatusMessage(kv::GetResString(2209));
        shell.ShowProgress(0);
    }
    return w.get();
}

// Gives null for an item that is not a collection, and for a collection whose record has no
// drawing form.
cSheetWindow *sheetWindowOfCollection(const cScreenObject &item) {
    const auto *collection = dynamic_cast<const cSurrogateColl *>(item.objActualPtr().get());
    return collection ? sheetWindowOfRecord(collection->KFWDevice()) : nullptr;
}

cSheetWindow *sheetWindowOfRecord(const kvf::CollectionRecordPtr &record) {
    const auto *form = record ? qobject_cast<frmChild *>(record->AssociatedForm()) : nullptr;
    return form ? form->SheetWindow : nullptr;
}

// Makes an empty or collapsed collection centred at X, Y and returns its item, or null when the
// program is locked or the work fails.
cScreenObject *cSheetWindow::AddNewCollection(const QString &strCollName, vb::Single X, vb::Single Y) {
    if (m_context.shell().GetLocked()) {
        kv::LogMessage(QStringLiteral("Application has been locked by OLE Automation."));
        return nullptr;
    }
    cSheetWindow *w = nullptr;
    try {
        w = newCollectionWindow(strCollName, kv::GetResString(2198), QString(), 0, QPointF(X, Y));
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("error creating collection... %1: %2").arg(e.number()).arg(e.description()));
        return nullptr;
    }
    // newCollectionWindow deals with its own errors and may return a window that never got its
    // item, so the item is tested apart from the window.
    cScreenObject *item = w ? w->AssociatedScreenObject : nullptr;
    if (!item)
        kv::LogMessage(QStringLiteral("error creating collection... 0: "));
    return item;
}

bool cSheetWindow::Import() {
    States &states = m_context.states();
    SaveAsRequest request;
    request.title = kv::GetResString(2984);
    request.folder = kv::settings().sheetFolder;
    request.nameFilters = designSheetNameFilters();
    request.defaultSuffix = QStringLiteral("kds");
    request.mustExist = true;
    const std::optional<QString> chosen = m_context.saveAsDialog->chooseFile(request, ActiveForm());
    // A cancelled dialog puts the tool back in its base state and counts as not imported.
    if (!chosen || chosen->isEmpty()) {
        states.ResetToBaseState();
        return false;
    }
    bool imported = false;
    states.SetState(ST_SheetImport);
    try {
        kvf::CollectionRecordPtr record;
        {
            // The framework's import may ask the program things that only the select state
            // allows.
            StateOverride selecting(states, ST_Select);
            record = m_design ? m_design->KVDesignSheet()->ImportCollection(*chosen) : nullptr;
        }
        // A null record is a failure without an exception, so there is no error number or
        // description to report.
        if (!record) {
            kv::MsgBox(kv::GetResString(2208, {0, QString()}));
            kv::LogMessage(QStringLiteral("Importing collection failed... no reason given."));
        } else {
            importCollectionWindow(QFileInfo(*chosen).fileName(), record);
            imported = true;
        }
    } catch (const vb::VbError &e) {
        reportCollectionError(e.number(), e.description());
    }
    states.ResetToBaseState();
    return imported;
}

// Reads the imported record into a window, then dresses and places its item on this sheet. It
// needs a design, which is used without a test; Import gets a record only when there is one.
cSheetWindow *cSheetWindow::importCollectionWindow(const QString &strName,
                                                   const kvf::CollectionRecordPtr &myKFWCollie) {
    std::shared_ptr<cSheetWindow> w;
    try {
        ++m_design->intWindowCounter;
        m_design->ReloadCollectionWindow(myKFWCollie);
        w = m_design->read_collection(myKFWCollie, true);
        // Here read_collection supplies the window together with its item, so no links are made by
        // hand as in newCollectionWindow. If either is absent, the steps below are skipped.
        cScreenObject *item = w ? w->AssociatedScreenObject : nullptr;
        if (w && item) {
            item->setItemPicture(m_design->TakePicture(m_context.model.dialogs.CollapseIcon(0)));
            auto *surrogate = static_cast<cSurrogateColl *>(item->objActual());
            surrogate->setDeviceIdentifier(strName);
            surrogate->setDeviceCategory(QStringLiteral("Imported"));
            item->ResetAspectRatio();
            const frmChild *form = DesignForm();
            // The item is centred on the form's last point without looking for a free place, so it
            // may cover another item.
            item->Center(form ? form->sngLastX : 0, form ? form->sngLastY : 0);
            if (kv::settings().snapGrid)
                KVXMDPub::SnapToGrid(*item->Control(), zoomFactor());
            if (m_context.model.labels)
                m_context.model.labels->SerializeLabels(*item, kv::settings().defaultCollectionLabel);
            item->setZoomFactor(zoomFactor());
            item->setVisible(true);
            m_design->Populate(w->ID().toLong());
            m_design->Update_Navigator();
        }
    } catch (const vb::VbError &e) {
        reportCollectionError(e.number(), e.description());
    }
    // This runs after a failure too, so the import state does not outlast the call.
    m_context.states().ResetToBaseState();
    return w.get();
}

// Writes this window's collection to a file chosen by the user and returns whether that succeeded.
// Deleted items are purged and all windows of the design, not just this one, are notified before
// the dialog opens, so this happens even if the user then cancels.
bool cSheetWindow::Export() {
    ShellServices &shell = m_context.shell();
    States &states = m_context.states();
    m_context.undoStore->PurgeDeletedItems();
    if (m_design)
        for (const std::shared_ptr<cSheetWindow> &window : m_design->SheetWindows) {
            window->booFirstSaveComplete = true;
            window->NotifySize();
        }
    SaveAsRequest request;
    request.title = kv::GetResString(2985);
    request.folder = kv::settings().sheetFolder;
    request.nameFilters = designSheetNameFilters();
    request.defaultSuffix = QStringLiteral("kds");
    // A nested collection opens the dialog over its parent's form, a window without a parent over
    // its own.
    cSheetWindow *parent = ParentWindow();
    const std::optional<QString> chosen =
        m_context.saveAsDialog->chooseFile(request, parent ? parent->ActiveForm() : ActiveForm());
    // Cancelling returns before the saving state is set, so there is no state to undo.
    if (!chosen || chosen->isEmpty()) {
        shell.ShowStatusMessage(kv::GetResString(3187));
        return false;
    }
    // An existing file is replaced by the framework once the new one is complete: a failed
    // export leaves it as it was.
    states.SetState(ST_SavingFile);
    shell.ShowStatusMessage(kv::GetResString(2986));
    bool ok = false;
    try {
        // The select state holds only inside the try block and ends before the handler shows its
        // message.
        StateOverride selecting(states, ST_Select);
        ok = m_design && m_design->KVDesignSheet()->ExportCollection(*chosen, int(ID().toLong()));
    } catch (const vb::VbError &e) {
        const QString text = kv::GetResString(2992, {e.number(), e.description()});
        kv::LogMessage(text);
        kv::MsgBox(text);
        return false;
    }
    // The framework can also fail by returning false, and a window without a design ends here as
    // well. Neither gives a reason, so a fixed text is shown.
    if (!ok) {
        const QString text = kv::GetResString(3183);
        kv::LogMessage(text);
        kv::MsgBox(text, kv::vbCritical);
        shell.ShowStatusMessage(kv::GetResString(3184));
        return false;
    }
    shell.ShowStatusMessage(kv::GetResString(3182));
    // The file joins the recent ones only after a complete export.
    kv::MoveToFront(*chosen, kv::settings().strRecentFiles);
    shell.ShowRecentFiles();
    return true;
}

} // namespace kvdesign
