// DesignPopulate.cpp - the screen layer of an opened design rebuilt from the framework
// objects that carry it as named properties: the windows from the collection records,
// then the items of each kind on the window named by their "CollectionKey", then the
// logical media, then the stored stacking order. Each object that cannot be read is
// logged and skipped; it stays in the file as it was.
#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/PicturePixels.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cFreePic.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLabel.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cShape.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/sheet/ExtendedMedia.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/LoggedPictureOpen.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/modResource.h"
#include "platform/controls/Image.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <QScopeGuard>

namespace kvdesign {

namespace {

// The BatchGetProperty lists, one per kind of record.
const QString kCollectionProperties = QStringLiteral(
    "SheetKey,CollectionKey,SheetTitle,SheetNotes,ScreenLeft,ScreenTop,ScreenWidth,ScreenHeight,"
    "SheetTypeIdent,LabelString,DisplayIcon,SheetHeight,SheetWidth,ZIndex");
const QString kDeviceProperties =
    QStringLiteral("CollectionKey,ScreenLeft,ScreenTop,ScreenWidth,ScreenHeight,LabelString,ZIndex");
const QString kAggregateProperties = QStringLiteral(
    "CollectionKey,ScreenLeft,ScreenTop,ScreenWidth,ScreenHeight,LabelString,PrimaryDevice,ZIndex");
const QString kDrawingProperties =
    QStringLiteral("CollectionKey,Left,Top,Width,Height,Type,LineStyle,LineWidth,Caption,LineColor,UseFill,"
                   "FillColor,FontName,"
                   "FontBold,FontSize,FontItalic,FontUnderline,TextAlignment,Outline,X1,X2,Y1,Y2,ZIndex");
const QString kChildMediaProperties = QStringLiteral("CollectionKey,MediaID,FreeNodeString");
const QString kFreePictureProperties =
    QStringLiteral("CollectionKey,ScreenLeft,ScreenTop,ScreenWidth,ScreenHeight,DisplayIcon,ZIndex");

// The leading number of a stored text, 0 when there is none.
double leadingNumber(const QString &text) {
    // Val reads as far as the text is numeric, so "12abc" gives 12 and an empty text 0; a text it
    // raises an error for gives 0 as well. A record without a readable key thus passes a Seed of 0
    // and fails any higher one.
    try {
        return vb::Val(text);
    } catch (const vb::VbError &) {
        return 0;
    }
}

// For an item this is the key of the window it lies on; for a collection record it is the key of
// the parent window, while its own key is "SheetKey".
QString collectionKey(const kvf::FrameworkRecord &record) {
    return record.GetProperty(QStringLiteral("CollectionKey"));
}

// The stored z-order place of an item, 0 when there is none.
vb::Long storedZIndex(const kvf::FrameworkRecord &record) {
    // The range is tested on the double, before the cast, because converting a value the integer
    // type cannot hold is undefined in C++. Negative numbers and anything below 1 give 0, and 3.7
    // gives 3.
    const double z = leadingNumber(record.GetProperty(QStringLiteral("ZIndex")));
    return z >= 1 && z <= 2147483647.0 ? vb::Long(z) : 0;
}

// Whether window is parent or one of parent's own parents: window placed under parent
// would then be its own ancestor, and every walk up from it would go round for ever.
bool isAncestorOrSelf(const cSheetWindow *window, const cSheetWindow *parent) {
    // With window 4 under 1 and window 7 under 4, placing 4 under 7 walks 7, then 4, and answers
    // true. Placing 7 under 1 looks at 1 alone and answers false.
    for (const cSheetWindow *w = parent; w; w = w->ParentWindow())
        if (w == window)
            return true;
    return false;
}

// The error VB's Collection gives for a key it does not hold.
vb::VbError missingWindow(const QString &key) {
    // The error is built, not thrown: the callers take its number and text for a log line and go
    // on with the top sheet.
    return vb::VbError(vb::Err::InvalidCall, QStringLiteral("No sheet window has the key <%1>.").arg(key));
}

} // namespace

// --- the look-up of a window ---

cSheetWindow *cDesignSheet::windowOfKey(const QString &key) const {
    // An unknown key gives nullptr rather than an error, so that each caller chooses what follows:
    // read_collection and itemWindow turn to the top sheet, read_childmedia does nothing.
    const auto found = SheetWindows.Find(key);
    return found ? found->get() : nullptr;
}

// --- Populate ---

bool cDesignSheet::Populate(vb::Long Seed) {
    // Seed is the lowest sheet key to read. 0 takes the whole design; with a Seed of 5 a device on
    // sheet 4 is passed over and one on sheet 5 is read, so content that was there before stays
    // untouched.
    ShellServices &shell = m_context.shell();
    m_context.states().SetState(ST_LoadingFile);
    if (!KFWCollies || KFWCollies->Count() == 0) {
        kv::MsgBox(kv::GetResString(2983));
        return false;
    }
    // The windows made here count as sheets: each window shown deactivates the one before,
    // which then leaves the sheet menus up for the next.
    m_context.populating = this;
    // The guard resets the pointer on every way out from here, including the early return for a
    // missing top window and an error that leaves the function.
    const auto notPopulating = qScopeGuard([this] { m_context.populating = nullptr; });
    // The window answers within about a second; pictures past that are drawn later.
    m_later.setName(QStringLiteral("Design ") + m_fileName);
    // A named object, not a temporary: it has to live until Populate returns to cover the pictures
    // that the readers below ask for.
    const kv::LoggedPictureOpen opening(QStringLiteral("Design ") + m_fileName,
                                        pictures::PictureOpen::Waits::ForAnAnswer, m_later.account());
    // Each set may be null, which counts as no records; the loops below test for the same.
    const auto count = [](auto *set) { return set ? set->Count() : 0; };
    const int total = count(KFWCollies) + count(KFWDevices) + count(KFWAggies) + count(KFWMedias) +
                      count(KFWDrawies) + count(KFWPixies);
    int handled = 0;
    // The tenth record handled out of 50 shows 20 percent. Records passed over by Seed, or not
    // shown on screen, are in total but never get here, so the bar may end below 100. A record
    // whose reader failed does count.
    const auto progress = [&] {
        ++handled;
        shell.ShowProgress(int(vb::CLng(handled * 100.0 / std::max(total, 1))));
    };
    // Collections are tested by their own "SheetKey" and everything else by the "CollectionKey" of
    // its window, so a window and the items on it are taken or left together.
    const auto seeded = [Seed](const kvf::FrameworkRecord &record, const char *keyProperty) {
        return leadingNumber(record.GetProperty(QLatin1String(keyProperty))) >= Seed;
    };

    // Every window exists before any item is read.
    // A window that exists already (an imported collection's own, made before its content
    // is read) is not made a second time.
    QList<kvf::CollectionRecordPtr> records;
    // GetFirst and GetNext keep their position in the set itself, so the records are listed before
    // any work begins that might walk the same set.
    for (kvf::CollectionRecordPtr r = KFWCollies->GetFirst(); r; r = KFWCollies->GetNext())
        records.append(r);
    // Only these records go on to read_collection; a window that existed before keeps its state. A
    // record is listed even if its window could not be made, since read_collection looks the
    // window up again and returns nullptr without one.
    QList<kvf::CollectionRecordPtr> reloaded;
    for (const kvf::CollectionRecordPtr &record : records) {
        record->BatchGetProperty(kCollectionProperties);
        if (seeded(*record, "SheetKey") &&
            !SheetWindows.Contains(record->GetProperty(QStringLiteral("SheetKey")))) {
            ReloadCollectionWindow(record);
            reloaded.append(record);
        }
    }
    // An opened design shows its top window, and the items of a missing window go there:
    // without it nothing read could be shown.
    if (Seed == 0 && !SheetWindows.Contains(QStringLiteral("1"))) {
        // This stands after the windows and before the first item, so a damaged design is given up
        // while there is no item to take back.
        const QString reason = QStringLiteral("The design sheet is damaged: its top window is missing.");
        kv::LogMessage(QStringLiteral("Populate for sheet %1: %2").arg(m_fileName, reason));
        kv::MsgBox(kv::GetResString(2996, {kv::GetResString(2502, {m_fileName, reason})}), kv::vbOKOnly);
        return false;
    }
    // A second pass is needed because a record may come before that of its parent: window 3 inside
    // window 5 finds its parent here in whatever order the file holds them.
    for (const kvf::CollectionRecordPtr &record : reloaded) {
        read_collection(record);
        progress();
    }
    // The tree follows CollectionWindows, which read_collection has just filled. Called before
    // that loop, it would show the top sheet without the windows below it.
    Update_Navigator();

    if (KFWDevices) {
        for (kvf::DevicePtr device = KFWDevices->GetFirst(); device; device = KFWDevices->GetNext()) {
            // A member of a combined device is shown by the combined device alone.
            if (device->NotOnScreen() || device->InAggregate())
                continue;
            device->BatchGetProperty(kDeviceProperties);
            if (seeded(*device, "CollectionKey")) {
                read_device(device);
                progress();
            }
        }
    }
    if (KFWAggies) {
        for (kvf::AggregatePtr aggregate = KFWAggies->GetFirst(); aggregate;
             aggregate = KFWAggies->GetNext()) {
            aggregate->BatchGetProperty(kAggregateProperties);
            if (seeded(*aggregate, "CollectionKey")) {
                read_aggie(aggregate);
                progress();
            }
        }
    }
    if (KFWOffies) {
        // Offpage connectors come back through the media that end at them.
        int n = 0;
        for (kvf::ForeignObjectPtr r = KFWOffies->GetFirst(); r; r = KFWOffies->GetNext())
            kv::LogTrace(QStringLiteral("there are offpage connectors serialized here! -- %1").arg(++n));
    }
    // The devices' rows are in the windows, and what setting them right wrote (a
    // device's window name) is committed before the media take the room of its pages.
    if (m_sheet)
        m_sheet->commitReadEdits();
    // Media must follow the devices and combined devices: drawMedia looks up the item at each end,
    // and a media whose end has no item yet would stay undrawn.
    populateMedia(Seed, progress);
    if (KFWDrawies) {
        for (kvf::ForeignObjectPtr drawing = KFWDrawies->GetFirst(); drawing;
             drawing = KFWDrawies->GetNext()) {
            drawing->BatchGetProperty(kDrawingProperties);
            if (!seeded(*drawing, "CollectionKey"))
                continue;
            const QString type = drawing->GetProperty(QStringLiteral("Type"));
            // The type -2 is a free text; read_shape takes -1 for a line and 0 to 5 for the
            // shapes. An empty type counts as 0 here and so goes to read_shape, which logs and
            // refuses it because it is not a single digit.
            if (leadingNumber(type) == -2)
                read_text(drawing);
            else
                read_shape(drawing, type);
            progress();
        }
    }
    if (KFWPixies) {
        for (kvf::ForeignObjectPtr picture = KFWPixies->GetFirst(); picture; picture = KFWPixies->GetNext()) {
            picture->BatchGetProperty(kFreePictureProperties);
            if (seeded(*picture, "CollectionKey")) {
                read_freepic(picture);
                progress();
            }
        }
    }
    // The stacking order comes last because the readers only note each place in lngRestoreZIndex.
    // Restored earlier, it would lack the items still to be made. Windows below Seed keep the
    // order they have.
    for (const std::shared_ptr<cSheetWindow> &window : SheetWindows)
        if (leadingNumber(window->ID()) >= Seed)
            window->RestoreZOrder();
    if (Seed == 0 && m_sheet->NeedsUpgrade() == 0)
        m_sheet->Checkpoint();
    // A failure here is only logged: everything has been read by now, and Populate still reports
    // success.
    try {
        m_sheet->ClosePictureTable();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("ClosePictureTable -- %1: %2").arg(e.number()).arg(e.description()));
    }
    shell.ShowProgress(0);
    return true;
}

// --- windows ---

std::shared_ptr<cSheetWindow> cDesignSheet::ReloadCollectionWindow(const kvf::CollectionRecordPtr &record) {
    // Makes the window and its form only. Parent, size, background and the item on the parent
    // window wait for read_collection, which needs the other windows to exist.
    const QString key = record->GetProperty(QStringLiteral("SheetKey"));
    // The key is the window's name in SheetWindows and what the items refer to, so nothing could
    // ever be placed on a window without one.
    if (key.isEmpty()) {
        kv::LogMessage(QStringLiteral("invalid sheet key -- throwing away"));
        return nullptr;
    }
    try {
        auto window = std::make_shared<cSheetWindow>(m_context);
        window->setID(key);
        SheetWindows.Add(window, key);
        window->setDesignSheet(this);
        window->KFWDevice = record;
        // Key "1" is the top sheet. Its title is the design's file name, whereas any other window
        // gets the title stored in its record.
        if (key != QLatin1String("1")) {
            window->InitForm(key, 1);
            window->setTitle(record->GetProperty(QStringLiteral("SheetTitle")));
        } else {
            window->InitForm(key, 0);
            window->setTitle(m_fileName);
        }
        return window;
    } catch (const vb::VbError &e) {
        const QString text = kv::GetResString(2208, {e.number(), e.description()});
        kv::LogMessage(QStringLiteral("reloadcollectionwindow ") + text);
        kv::MsgBox(text);
        return nullptr;
    }
}

std::shared_ptr<cSheetWindow> cDesignSheet::read_collection(const kvf::CollectionRecordPtr &record,
                                                            bool Importing) {
    // Counted before the look-up, so a record whose window is missing uses up a number too.
    ++intWindowCounter;
    const QString key = record->GetProperty(QStringLiteral("SheetKey"));
    std::shared_ptr<cSheetWindow> window = SheetWindows.Find(key).value_or(nullptr);
    if (!window)
        return nullptr;
    try {
        // Stays nullptr for the top sheet, and this is where the upward walk of isAncestorOrSelf
        // ends.
        cSheetWindow *parent = nullptr;
        if (key != QLatin1String("1")) {
            // An imported collection goes under the sheet in front instead of the parent its
            // record names. If the active form is no frmChild, the cast gives nullptr and the top
            // sheet is used below.
            if (Importing) {
                auto *active = qobject_cast<frmChild *>(m_context.shell().ActiveForm());
                parent = active ? active->SheetWindow : nullptr;
            } else {
                parent = windowOfKey(collectionKey(*record));
            }
            // A window inside itself, or inside a window inside it, would never be reached
            // from the top sheet.
            if (!parent || isAncestorOrSelf(window.get(), parent)) {
                const vb::VbError e = missingWindow(collectionKey(*record));
                kv::LogMessage(
                    QStringLiteral("unable to find parent collection, resetting to top level -- %1: %2")
                        .arg(e.number())
                        .arg(e.description()));
                // This can still be nullptr when no window has the key "1"; the window then gets
                // neither a parent nor an item that shows it.
                parent = windowOfKey(QStringLiteral("1"));
            }
            // The test keeps a window that its parent already lists from being added a second time
            // under the same key.
            if (parent && !parent->CollectionWindows.Contains(key))
                parent->CollectionWindows.Add(window, key);
        }
        window->setParentWindow(parent);
        window->RestoreSize();
        window->RestoreBackground();
        window->RestorePrintSettings();
        window->RestoreScale();
        frmChild *form = window->DesignForm();
        form->Form_Resize();
        form->imgNotes->setVisible(!record->GetProperty(QStringLiteral("SheetNotes")).isEmpty());

        // A collection appears on its parent's window as an item, which is why the top sheet has
        // none. The lines below tie the parts together: record to item by ID, record to form, by
        // which the window of a collection item is found, and window to item by a plain pointer.
        if (key != QLatin1String("1") && parent) {
            std::shared_ptr<cScreenObject> item = parent->NewScreenDevice(nullptr, sotCollection);
            // The cast is unchecked and relies on NewScreenDevice giving an item of kind
            // sotCollection a cSurrogateColl; another class here would be undefined behaviour.
            static_cast<cSurrogateColl *>(item->objActual())->setKFWDevice(record);
            record->setExtraData(item->ID);
            record->setAssociatedForm(form);
            item->lngRestoreZIndex = storedZIndex(*record);
            window->AssociatedScreenObject = item.get();
            // For an import the item is left without its stored picture, place and labels, and is
            // not shown here; whoever imports must see to that.
            if (!Importing) {
                applyItemPicture(*item);
                ItemActual &actual = *item->objActual();
                item->Move({actual.RestoreLeft(), actual.RestoreTop(), actual.RestoreWidth(),
                            actual.RestoreHeight()});
                restoreLabels(*item);
                item->setVisible(true);
            }
        }
    } catch (const vb::VbError &e) {
        const QString text = kv::GetResString(2208, {e.number(), e.description()});
        kv::LogMessage(QStringLiteral("read_collection ") + text);
        kv::MsgBox(text);
    }
    // Returned after a caught error as well: the window is still in SheetWindows, and items can be
    // read onto it.
    return window;
}

// --- items ---

void cDesignSheet::applyItemPicture(cScreenObject &item) {
    // Only a picture that was read returns early. An icon number of 0 and a picture that fails to
    // load both run on to the last line, which sets an empty picture.
    const vb::Long icon = item.objActual()->DisplayIcon();
    if (icon != 0) {
        try {
            // Read no larger than the item shows it at the largest zoom.
            const ItemActual &actual = *item.objActual();
            const QSize shown = SheetItemPixels(QSizeF(actual.RestoreWidth(), actual.RestoreHeight()));
            item.setItemPicture(StoredPicture(icon, shown));
            return;
        } catch (const vb::VbError &e) {
            // A picture the table lacks or cannot give back: the item shows the default.
            kv::LogMessage(QStringLiteral("picture %1 of design sheet unreadable -- %2")
                               .arg(icon)
                               .arg(kv::RefusalLogText(e)));
        }
    } else {
        kv::LogMessage(QStringLiteral("no picture found in design sheet... displayIcon property is 0"));
    }
    item.setItemPicture(TakePicture({}));
}

void cDesignSheet::restoreLabels(cScreenObject &item) {
    // An item without stored labels is left as it was made. The label service may be absent, and
    // then the stored text is not applied.
    const QString labels = item.objActual()->RestoreSerialString();
    if (!labels.isEmpty() && m_context.model.labels)
        m_context.model.labels->SerializeLabels(item, labels);
}

// misplaced is called only when the key is unknown, so the log text costs nothing in the normal
// case. An item with key 9 and no such window is logged and goes to window "1"; nullptr comes back
// only if that is missing too, and the readers turn it into an error.
cSheetWindow *cDesignSheet::itemWindow(const kvf::FrameworkRecord &record,
                                       const std::function<QString(const vb::VbError &)> &misplaced) {
    const QString key = collectionKey(record);
    if (cSheetWindow *window = windowOfKey(key))
        return window;
    kv::LogMessage(misplaced(missingWindow(key)));
    return windowOfKey(QStringLiteral("1"));
}

// The record has to be attached first, because back reference, picture, place and labels are all
// read through the item's objActual(). Showing the item comes last, once these are set.
cScreenObject *cDesignSheet::read_device(const kvf::DevicePtr &device) {
    try {
        cSheetWindow *window = itemWindow(*device, [&](const vb::VbError &e) {
            return QStringLiteral(
                       "Error creating device <%1 %2>... device was saved on non-existing sheet <%3> "
                       "creating on top-level sheet. Error code %4: %5")
                .arg(device->Member(QStringLiteral("ManufacturerTag")).toString(), device->partNumber(),
                     collectionKey(*device))
                .arg(e.number())
                .arg(e.description());
        });
        // Raised inside the try, so a missing top sheet ends like any other failure of this
        // reader: a log line and nullptr, and Populate goes on to the next device.
        if (!window)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no top sheet."));
        std::shared_ptr<cScreenObject> item = window->NewScreenDevice(nullptr, sotDevice);
        const vb::Single zoom = window->zoomFactor();
        static_cast<cSurrogateDevice *>(item->objActual())->setKFWDevice(device);
        pointBackAt(*item);
        applyItemPicture(*item);
        item->lngRestoreZIndex = storedZIndex(*device);
        placeRestored(*item, zoom);
        item->FontSizeChangeEnabled = true;
        restoreLabels(*item);
        item->FontSizeChangeEnabled = false;
        item->setVisible(true);
        return item.get();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("read_device -- %1: %2").arg(e.number()).arg(e.description()));
        return nullptr;
    }
}

void cDesignSheet::pointBackAt(cScreenObject &item) {
    // The back reference names the new item, so that the look-ups of the media read next
    // find it at once; written before the opened design is marked unchanged.
    const std::shared_ptr<kvf::FrameworkRecord> record = item.objActual()->frameworkRecord();
    // Written only when it differs, so a design whose references already fit is not written to. An
    // item may also have no framework record, and then there is nothing to point back.
    if (record && record->ExtraData() != item.ID)
        record->setExtraData(item.ID);
}

void cDesignSheet::placeRestored(cScreenObject &item, vb::Single zoom) {
    const ItemActual &actual = *item.objActual();
    // Places are stored unzoomed: at a zoom of 1.5 a stored left of 200 becomes 300, and width and
    // height grow in the same way.
    item.Move({actual.RestoreLeft() * zoom, actual.RestoreTop() * zoom, actual.RestoreWidth() * zoom,
               actual.RestoreHeight() * zoom});
}

cScreenObject *cDesignSheet::read_aggie(const kvf::AggregatePtr &aggregate) {
    try {
        cSheetWindow *window = itemWindow(*aggregate, [](const vb::VbError &e) {
            return QStringLiteral(
                       "error identifying device... creating on top-level sheet. Error code %1: %2")
                .arg(e.number())
                .arg(e.description());
        });
        if (!window)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no top sheet."));
        std::shared_ptr<cScreenObject> item = window->NewScreenDevice(nullptr, sotAggie);
        const vb::Single zoom = window->zoomFactor();
        auto *surrogate = static_cast<cSurrogateAggie *>(item->objActual());
        surrogate->setKFWDevice(aggregate);
        pointBackAt(*item);
        // The text "12" selects the device with ID 12. An empty or unreadable text gives 0, and
        // the combined device is then left without a primary device being set.
        const double primary = leadingNumber(aggregate->GetProperty(QStringLiteral("PrimaryDevice")));
        if (KFWDevices && primary >= 1)
            surrogate->setPrimaryDevice(KFWDevices->FindByID(qint64(primary)));
        applyItemPicture(*item);
        item->lngRestoreZIndex = storedZIndex(*aggregate);
        placeRestored(*item, zoom);
        restoreLabels(*item);
        item->setVisible(true);
        return item.get();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("read_aggie -- %1: %2").arg(e.number()).arg(e.description()));
        return nullptr;
    }
}

cScreenObject *cDesignSheet::read_text(const kvf::ForeignObjectPtr &record) {
    try {
        cSheetWindow *window = itemWindow(*record, [](const vb::VbError &e) {
            return QStringLiteral("error restoring text %1: %2").arg(e.number()).arg(e.description());
        });
        if (!window)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no top sheet."));
        std::shared_ptr<cScreenObject> item = window->NewLabel();
        // This cast is checked, so an item of the wrong kind becomes a logged error before its
        // record is touched.
        auto *text = dynamic_cast<cLabel *>(item->objActual());
        if (!text)
            vb::raise(vb::Err::TypeMismatch, QStringLiteral("A free text item has no free text."));
        text->setKFWDevice(record);
        // Hidden while Restore fills in what the record holds, so that the text is not seen half
        // restored; the record must be set before Restore is called.
        item->setVisible(false);
        text->Restore();
        item->lngRestoreZIndex = storedZIndex(*record);
        item->setVisible(true);
        return item.get();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("error restoring text %1: %2").arg(e.number()).arg(e.description()));
        return nullptr;
    }
}

void cDesignSheet::populateMedia(vb::Long Seed, const std::function<void()> &progress) {
    if (!KFWMedias)
        return;
    // Drawing media adds offpage connectors but no device items: the index of the first
    // item of each device holds until the media are drawn.
    indexFirstItems();
    // The index holds plain window pointers and describes the items of this moment only, so it
    // must not outlive the loop, not even when an error ends it.
    const auto unindex = qScopeGuard([this] {
        m_firstItems.clear();
        m_firstItemsIndexed = false;
    });
    for (kvf::MediaPtr media = KFWMedias->GetFirst(); media; media = KFWMedias->GetNext()) {
        if (media->NotOnScreen() || leadingNumber(collectionKey(*media)) < Seed)
            continue;
        read_media(media);
        progress();
    }
    // Once for all media rather than after each: the same connectors go, in one pass.
    clear_offpage_icons();
}

void cDesignSheet::read_media(const kvf::MediaPtr &media) {
    try {
        auto meta = std::make_shared<cMetaMedia>(m_context.model);
        meta->setKfwMedia(media);
        meta->ID = QString::number(media->ID());
        // The ID of the media, as text, is both the key here and the back reference: media 17 is
        // found under "17". The entry is added before drawing and stays if drawing fails, so
        // GetMediaObject finds undrawn media too.
        MetaMedias.Add(meta, meta->ID);
        // The back reference of the look-up, written before the opened design is marked
        // unchanged.
        if (media->ExtraData() != meta->ID)
            media->setExtraData(meta->ID);
        drawMedia(*meta);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("read_media -- %1: %2").arg(e.number()).arg(e.description()));
    }
}

void cDesignSheet::drawMedia(cMetaMedia &meta) {
    const kvf::MediaPtr media = meta.kfwMedia();
    cScreenObject *end1 = GetScreenObject(media->Device1());
    cScreenObject *end2 = GetScreenObject(media->Device2());
    // A media whose end is not shown keeps its record in the file, undrawn.
    if (!end1 || !end2) {
        kv::LogMessage(QStringLiteral("media %1 has an end that no window shows").arg(meta.ID));
        return;
    }
    // The two ends may lie on different windows, so the drawing starts from one they have in
    // common. Having none is raised as an error, which read_media and redraw_media both catch and
    // log.
    cSheetWindow *common = ExtendedMedia::shtCommonParent(*end1, *end2);
    if (!common)
        vb::raise(vb::Err::ObjectNotSet,
                  QStringLiteral("The ends of media %1 share no window.").arg(meta.ID));
    common->CreateMediaSegment(*end1, *end2, meta, *end1, *end2);
}

void cDesignSheet::redraw_media(cMetaMedia &meta, bool clearOffpages) {
    // The loop runs over the list that values() returns, and ChildMedias is emptied only
    // afterwards. A segment is taken out of its window's Medias only if it is still listed there
    // after Bye.
    for (const std::shared_ptr<cMediaSegment> &segment : meta.ChildMedias.values()) {
        segment->Bye();
        if (auto *window = dynamic_cast<cSheetWindow *>(segment->SheetWindow());
            window && window->Medias.Contains(segment->ID()))
            window->Medias.Remove(segment->ID());
    }
    meta.ChildMedias.Clear();
    // The old segments are gone by now, so an error leaves the media undrawn; it is caught here so
    // that the offpage connectors are still cleared below.
    try {
        drawMedia(meta);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("redraw_media -- %1: %2").arg(e.number()).arg(e.description()));
    }
    // A caller that passes false has to call clear_offpage_icons itself. One call after many media
    // is cheaper, since each one goes through every window, and populateMedia does it that way.
    if (clearOffpages)
        clear_offpage_icons();
}

void cDesignSheet::read_childmedia(const kvf::ForeignObjectPtr &record) {
    record->BatchGetProperty(kChildMediaProperties);
    cSheetWindow *window = windowOfKey(collectionKey(*record));
    if (!window)
        return;
    const QString media = record->GetProperty(QStringLiteral("MediaID"));
    // A media can have several segments on one window, and each of them takes the stored string.
    // The match is by the ID of the parent media, without regard to case.
    for (cMediaSegment *segment : window->mediaSegments()) {
        if (segment->Parent && segment->Parent->ID.compare(media, Qt::CaseInsensitive) == 0) {
            segment->setNodeString(record->GetProperty(QStringLiteral("FreeNodeString")));
            segment->Redraw(false);
        }
    }
}

cMetaMedia *cDesignSheet::GetMediaObject(const kvf::MediaPtr &media) {
    if (!media)
        return nullptr;
    const auto metaOf = [](const std::shared_ptr<DesignMedia> &entry) {
        return dynamic_cast<cMetaMedia *>(entry.get());
    };
    // The back reference is only a hint. It counts if the entry found under it holds this very
    // media; a stale one falls through to the search below.
    if (const auto fast = MetaMedias.Find(media->ExtraData()); fast && (*fast)->kfwMedia() == media)
        return metaOf(*fast);
    for (const std::shared_ptr<DesignMedia> &entry : MetaMedias) {
        cMetaMedia *meta = metaOf(entry);
        if (!meta || meta->kfwMedia() != media)
            continue;
        // Setting the reference right makes the next look-up direct. If that fails, the media has
        // been found all the same and is returned.
        try {
            media->setExtraData(meta->ID);
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("MEDIA: unable to set backwards reference -- %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
        }
        return meta;
    }
    kv::LogMessage(QStringLiteral("GetMediaObject returned media not found"));
    return nullptr;
}

void cDesignSheet::read_shape(const kvf::ForeignObjectPtr &record, const QString &TypeText) {
    const bool isLine = TypeText.compare(QLatin1String("-1"), Qt::CaseInsensitive) == 0;
    // The length test matters because texts are compared by character: "10" sorts between "0" and
    // "5" and would otherwise pass as a shape.
    const bool isShape =
        TypeText.size() == 1 && TypeText >= QLatin1String("0") && TypeText <= QLatin1String("5");
    // Refused before any control is loaded, so there is nothing to undo.
    if (!isLine && !isShape) {
        kv::LogMessage(
            QStringLiteral("restoring an unexpected type of shape object... type <%1>").arg(TypeText));
        return;
    }
    // Declared outside the try so that the catch block can see how far the work got and unload a
    // control that was already made.
    controls::Control *control = nullptr;
    frmChild *form = nullptr;
    try {
        cSheetWindow *window = itemWindow(*record, [](const vb::VbError &e) {
            return QStringLiteral("error restoring shape... %1: %2").arg(e.number()).arg(e.description());
        });
        if (!window)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no top sheet."));
        form = window->DesignForm();
        if (!form)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The window has no drawing form."));
        // NewLine and NewShape return different pointer types, and the conditional needs the cast
        // to find their common base.
        control = isLine ? static_cast<controls::Control *>(form->NewLine()) : form->NewShape();
        auto shape = std::make_shared<cShape>();
        shape->setMyShape(control, window);
        shape->setKfwShape(record);
        // Restore needs both the control and the record in place. The ID comes from the control as
        // well, and it is the key under which ShapesCollection holds the shape.
        shape->Restore();
        shape->Index = control->Index();
        shape->ID = cShape::keyOf(*control);
        // Stored unzoomed: a window already at another zoom shows it at its own.
        shape->setZoomFactor(window->zoomFactor());
        form->Load_Handles(*control);
        window->ShapesCollection.Add(shape, shape->ID);
        shape->lngRestoreZIndex = storedZIndex(*record);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("error restoring shape... %1: %2").arg(e.number()).arg(e.description()));
        // The record stays in the file as it is; what was loaded for it goes.
        if (form && control)
            vb::ResumeNext([&] { form->unloadShapeControls(*control); });
    }
}

cScreenObject *cDesignSheet::read_freepic(const kvf::ForeignObjectPtr &record) {
    // Window and item are declared outside the try because the catch block needs both to remove a
    // half-made item.
    cSheetWindow *window = nullptr;
    std::shared_ptr<cScreenObject> item;
    try {
        window = itemWindow(*record, [](const vb::VbError &e) {
            return QStringLiteral("error restoring free picture %1: %2").arg(e.number()).arg(e.description());
        });
        if (!window)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no top sheet."));
        item = window->NewPicture();
        auto *picture = dynamic_cast<cFreePic *>(item->objActual());
        if (!picture)
            vb::raise(vb::Err::TypeMismatch, QStringLiteral("A free picture item has no free picture."));
        const vb::Single zoom = window->zoomFactor();
        picture->setKFWDevice(record);
        item->setVisible(false);
        picture->Restore();
        item->lngRestoreZIndex = storedZIndex(*record);
        item->setVisible(true);
        // The window's zoom is applied once Restore has run, so that a window at another zoom
        // shows the picture at its own.
        item->setZoomFactor(zoom);
        return item.get();
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("error restoring free picture %1: %2").arg(e.number()).arg(e.description()));
        // The record stays in the file as it is; the half-made item goes.
        if (window && item)
            vb::ResumeNext([&] { window->RemoveObject(item.get()); });
        return nullptr;
    }
}

} // namespace kvdesign
