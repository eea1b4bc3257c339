// SheetDropParts.cpp - the picture questions, item pictures and items leaving a window
// that both kinds of drop share.
#include "design/canvas/SheetDropParts.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/kvKDFBackground.h"
#include "design/model/ItemActual.h"
#include "design/model/cItemPicture.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/CollectionWindow.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/frmAsk.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <QImage>
#include <QSet>

namespace kvdesign {

namespace {

// Another item of the same kind in any window of the design that shows the item's
// framework object; nullptr for none.
cScreenObject *otherItemShowing(const cDesignSheet &design, const cScreenObject &item) {
    const std::shared_ptr<kvf::FrameworkRecord> record =
        item.objActualPtr() ? item.objActualPtr()->frameworkRecord() : nullptr;
    // Without this test two items that both lack a record would compare equal, null with null, and
    // pass for the same object.
    if (!record)
        return nullptr;
    // The item's own window is searched too; only the item itself is left out, by its address.
    for (const std::shared_ptr<cSheetWindow> &window : design.SheetWindows)
        for (const std::shared_ptr<cScreenObject> &other : window->ScreenObjects)
            if (other.get() != &item && other->intType() == item.intType() && other->objActualPtr() &&
                other->objActualPtr()->frameworkRecord() == record)
                return other.get();
    return nullptr;
}

} // namespace

// A negative answer from UserQuery means that the box was ticked. With -6, remembered becomes 6
// and 6 is returned, and the next call returns 6 without asking. An unticked 7 is returned but not
// kept, so the question comes again.
int askRemembered(vb::Integer &remembered, int text) {
    if (remembered != 0)
        return remembered;
    const int answer = kv::UserQuery(kv::GetResString(text), kv::vbYesNo, QString(), true);
    if (answer < 0) {
        remembered = vb::Integer(-answer);
        return -answer;
    }
    return answer;
}

void giveItemPicture(cSheetWindow &window, cScreenObject &item, const pictures::ShownPicture &picture) {
    cDesignSheet *design = window.DesignSheet();
    // Raises an error instead of returning quietly, so a caller must have a window with a design
    // or handle the error.
    if (!design)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The window has no design."));
    item.setItemPicture(design->TakePicture(picture));
}

cScreenObject *makeFreePicture(cSheetWindow &window, const pictures::ShownPicture &picture) {
    // Tested before NewPicture, so that no empty item is left on the window when free pictures
    // cannot be made.
    if (!window.context().model.newFreePicture) {
        kv::LogMessage(QStringLiteral("free pictures cannot be made in this program yet"));
        return nullptr;
    }
    const std::shared_ptr<cScreenObject> item = window.NewPicture();
    giveItemPicture(window, *item, picture);
    // The caller gets a plain pointer and does not own the item; the window has to keep it.
    return item.get();
}

cSheetWindow *collectionWindow(cScreenObject &collection) {
    cSheetWindow *window = sheetWindowOfCollection(collection);
    if (!window)
        kv::LogMessage(QStringLiteral("the collection has no window to bind"));
    return window;
}

// The list is filled with the whole selection even when the result is false, so callers must go by
// the result. Two texts and one device selected give false, as only one device counts; two devices
// with the target among them give true.
bool bindsSelection(cSheetWindow &window, cScreenObject &target, QList<cScreenObject *> &selection) {
    selection.clear();
    int devices = 0;
    for (cScreenObject *item : window.SelectedItems) {
        selection.append(item);
        if (item->intType() == sotDevice || item->intType() == sotAggie)
            ++devices;
    }
    return selection.size() >= 2 && devices > 1 && window.booCheckSelected(&target);
}

void setMapLocation(frmChild &form, cScreenObject &item) {
    // Worked out outside the guarded block: an error here reaches the caller, while an item that
    // does not take the member is passed over.
    const QString location = kvKDFBackground::map_location_of(form, item);
    vb::ResumeNext([&] { item.objActual()->SetMember(QStringLiteral("MapLocation"), location); });
}

void takeMovedItemsOff(cSheetWindow &shtFrom, const QList<cScreenObject *> &moved) {
    cDesignSheet *design = shtFrom.DesignSheet();
    QSet<const cScreenObject *> arrived;
    for (cScreenObject *item : moved) {
        const vb::Long kind = item->intType();
        // No other item is looked for here. The loop goes on at once, because the item must not be
        // used after its removal.
        if (kind == sotPicture || kind == sotText) {
            shtFrom.RemoveObject(item, true);
            continue;
        }
        // A device leaves only once another item shows its framework object: it is never
        // lost on the way.
        cScreenObject *shown = design ? otherItemShowing(*design, *item) : nullptr;
        if (!shown) {
            kv::LogMessage(QStringLiteral("someone is trying to drag-delete us... no effin way!"));
            continue;
        }
        // The set holds the items that stay, not those that leave, because the media ends are
        // looked up among the items still in the design.
        arrived.insert(shown);
        shtFrom.RemoveObject(item, true); // the new item holds the surrogate now
    }
    // Done after the removals, so the selection is cleared once for them all.
    shtFrom.intAddToSelectedItems(nullptr, true, false, true);
    if (frmChild *form = shtFrom.DesignForm(); form && form->Arranger)
        form->Arranger->UpdateSelect();
    // This also covers a window without a design: no other item can be found then, the set stays
    // empty and design is not used below.
    if (arrived.isEmpty())
        return;
    // The media of the devices that left are drawn again from where their ends are now.
    QList<std::shared_ptr<cMetaMedia>> media;
    // The media are gathered first and redrawn in a second loop, so redrawing cannot disturb the
    // list being walked. A medium with both ends among the arrived devices is still taken once.
    for (const std::shared_ptr<DesignMedia> &designMedia : design->MetaMedias) {
        const auto meta = std::dynamic_pointer_cast<cMetaMedia>(designMedia);
        const kvf::MediaPtr frameworkMedia = meta ? meta->kfwMedia() : nullptr;
        if (frameworkMedia && (arrived.contains(design->GetScreenObject(frameworkMedia->Device1())) ||
                               arrived.contains(design->GetScreenObject(frameworkMedia->Device2()))))
            media.append(meta);
    }
    for (const std::shared_ptr<cMetaMedia> &meta : media)
        design->redraw_media(*meta);
}

} // namespace kvdesign
