// SheetCombine.cpp - the selected devices and combined devices of a sheet window made
// into one combined device, with the media between them moved inside it.
#include "design/model/ItemActual.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/controls/Shape.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

// Folds the selection into one combined device. CreateAggieFromSelected picks the target, which is
// the first combined device it finds or a new one, and then walks the selection twice. The first
// walk hands contents over: absorbDevice adds a single device to the target and ties its media to
// it, and mergeAggregate empties another combined device into it. The second walk removes the old
// items. The order matters, because absorbDevice finds a device's media by comparing their ends
// with its control, so that item must still be on the sheet.
void cSheetWindow::absorbDevice(cSurrogateAggie &into, cScreenObject &device) {
    auto *surrogate = dynamic_cast<cSurrogateDevice *>(device.objActual());
    const kvf::AggregatePtr aggregate = into.KFWDevice();
    if (!surrogate || !aggregate || !into.objScreenObject)
        return;
    aggregate->AddObject(surrogate->KFWDevice());
    controls::Control *was = device.Control();
    cScreenObject &combined = *into.objScreenObject;
    for (cMediaSegment *segment : mediaSegments()) {
        // Both ends are tested separately, since a segment may start and end at the same control;
        // one redraw then covers both changes.
        bool moved = false;
        if (segment->Terminus1() == was) {
            segment->setObjTerminus1(combined);
            moved = true;
        }
        if (segment->Terminus2() == was) {
            segment->setObjTerminus2(combined);
            moved = true;
        }
        if (moved)
            vb::ResumeNext([&] { segment->Redraw(false); });
    }
    // A media between two members now runs inside the combined device.
    for (cMediaSegment *segment : mediaSegments()) {
        // Only a media with both ends on the combined device goes inside. With a media between A
        // and B, absorbing A moves one end and the segment stays on the sheet; absorbing B moves
        // the other end, and the segment is taken in during that call.
        if (segment->ObjTerminus1() != &combined || segment->ObjTerminus2() != &combined)
            continue;
        const QString segmentId = segment->ID();
        // Holds a share of the segment across Medias.Remove, so that the raw pointer is still good
        // for Bye().
        const std::shared_ptr<SheetSegment> keep = Medias.Find(segmentId).value_or(nullptr);
        if (cMetaMedia *meta = segment->Parent) {
            if (const kvf::MediaPtr media = meta->kfwMedia()) {
                aggregate->AddObject(media);
                // Drawn on no sheet from now on, also when the design is opened again.
                media->setNotOnScreen(true);
            }
            if (m_design && m_design->MetaMedias.Contains(meta->ID))
                m_design->MetaMedias.Remove(meta->ID);
        }
        Medias.Remove(segmentId);
        segment->Bye();
    }
}

void cSheetWindow::mergeAggregate(cSurrogateAggie &into, cSurrogateAggie &other) {
    const kvf::AggregatePtr to = into.KFWDevice(), from = other.KFWDevice();
    if (!to || !from)
        return;
    // Stays empty when the target has no item; the moved objects then name no item.
    const QString intoId = into.objScreenObject ? into.objScreenObject->ID : QString();
    for (const int list : {1, 4}) {
        const kvf::FrameworkObjectList objects = from->Objects(list);
        for (int i = 0; i < objects.ObjectCount(); ++i) {
            const std::shared_ptr<kvf::FrameworkRecord> object = objects.Item(i);
            // Each object leaves its old aggregate before it joins the new one, and its back
            // reference then names the target's item. A failure to write that reference does not
            // stop the move.
            from->RemoveObject(object);
            to->AddObject(object);
            vb::ResumeNext([&] { object->setExtraData(intoId); });
        }
    }
    // The primary device was one of the members just handed over, so the emptied aggregate lets go
    // of it before CreateAggieFromSelected deletes it.
    other.setPrimaryDevice(nullptr);
    vb::ResumeNext([&] { from->setExtraData(QString()); });
}

void cSheetWindow::CreateAggieFromSelected(const AggOptsAnswer &answer) {
    // A list of its own, so both walks below see the same items although RemoveObject runs during
    // the second.
    const QList<cScreenObject *> selected = SelectedItems.values();
    // ItemData counts from 1 in the order of this list: 3 means selected[2]. No chosen row gives
    // 0, which is refused below along with a number beyond the selection.
    const int chosen = answer.ListIndex >= 0 && answer.ListIndex < answer.List1.size()
                           ? answer.List1[answer.ListIndex].ItemData
                           : 0;
    if (chosen < 1 || chosen > selected.size())
        vb::raise(vb::Err::Subscript, QStringLiteral("No primary device was chosen."));
    cScreenObject &primary = *selected[chosen - 1];
    const controls::Shape &box = *form().shpSelected;
    // Left and Width are rounded to whole numbers first, but the half is kept: a left of 1200.4
    // and a width of 601 give 1200 + 300.5 = 1500.5.
    const vb::Single centreX = vb::Single(vb::CLng(box.Left()) + vb::CLng(box.Width()) / 2.0);
    const vb::Single centreY = vb::Single(vb::CLng(box.Top()) + vb::CLng(box.Height()) / 2.0);

    cSurrogateAggie *a = nullptr;
    // The first combined device in the selection becomes the target; further ones are merged into
    // it.
    for (cScreenObject *item : selected)
        if (item->intType() == sotAggie) {
            a = dynamic_cast<cSurrogateAggie *>(item->objActual());
            break;
        }
    if (a) {
        cScreenObject &item = *a->objScreenObject;
        item.setItemPicture(primary.ItemPicture());
        a->SetMember(QStringLiteral("deviceIdentifier"), answer.Text1);
        // Refreshed after the identifier is set, so the labels can take up the new one.
        if (m_context.model.labels)
            m_context.model.labels->RefreshLabels(item);
        item.Center(centreX, centreY);
    } else {
        // Made hidden and shown only after its picture, labels and place are set.
        a = CreateAggregate(false);
        cScreenObject &item = *a->objScreenObject;
        // The chosen item may be something other than a device, such as a text; the new aggregate
        // then gets no primary device here.
        if (auto *device = dynamic_cast<cSurrogateDevice *>(primary.objActual()))
            a->setPrimaryDevice(device->KFWDevice());
        item.setItemPicture(primary.ItemPicture());
        item.ResetAspectRatio();
        a->SetMember(QStringLiteral("deviceIdentifier"), answer.Text1);
        if (m_context.model.labels)
            m_context.model.labels->SerializeLabels(item, kv::settings().defaultDeviceLabel);
        item.Center(centreX, centreY);
        item.setVisible(true);
    }
    cScreenObject *combined = a->objScreenObject;
    for (cScreenObject *item : selected) {
        if (item->intType() == sotDevice)
            absorbDevice(*a, *item);
        else if (item->intType() == sotAggie && item != combined)
            if (auto *other = dynamic_cast<cSurrogateAggie *>(item->objActual()))
                mergeAggregate(*a, *other);
    }
    for (cScreenObject *item : selected) {
        if (item->intType() == sotDevice) {
            RemoveObject(item, true);
        } else if (item->intType() == sotAggie && item != combined) {
            if (auto *other = dynamic_cast<cSurrogateAggie *>(item->objActual()))
                DeleteAggie(*other);
            RemoveObject(item, true);
        }
    }
    intAddToSelectedItems(combined, true);
    setObjActiveItem(combined);
    // The absorbed devices' lines now end at this item, so they are brought up to date once it has
    // its final place and the old items are gone.
    combined->Refresh_Connected_Lines();
    a->notify_position();
}

} // namespace kvdesign
