// CombinedDeviceContents.cpp - primary device choices, contents rows and un-combining.
#include "design/dialogs/CombinedDeviceContents.h"

#include "design/model/ItemKind.h"
#include "design/model/ItemLabel.h"
#include "design/model/ModelContext.h"
#include "design/model/PicturePixels.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Settings.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

namespace kvdesign {

namespace {

QString joined(const kvf::FrameworkDevice &device) {
    return device.deviceIdentifier() + QLatin1Char(' ') +
           device.Member(QStringLiteral("ManufacturerTag")).toString() + QLatin1Char(' ') +
           device.DeviceName();
}

} // namespace

// Collects plain devices and the members of combined devices into one list, in selection order.
// When several combined devices are selected, Text1 is the identifier of the last one that has an
// aggregate.
AggOptsAnswer PrimaryDeviceChoices(const QList<cScreenObject *> &selected) {
    AggOptsAnswer choices;
    int position = 0;
    for (cScreenObject *item : selected) {
        // Counted before the null test, so positions refer to the selection as passed in: an empty
        // second entry still leaves the third item at position 3.
        ++position;
        if (!item)
            continue;
        if (item->intType() == sotDevice) {
            if (auto *device = dynamic_cast<cSurrogateDevice *>(item->objActual());
                device && device->KFWDevice())
                choices.List1.append({device->KFWDevice()->deviceIdentifier(), position});
        } else if (item->intType() == sotAggie) {
            auto *combined = dynamic_cast<cSurrogateAggie *>(item->objActual());
            const kvf::AggregatePtr aggregate = combined ? combined->KFWDevice() : nullptr;
            if (!aggregate)
                continue;
            choices.Text1 = aggregate->deviceIdentifier();
            const kvf::DevicePtr primary = combined->PrimaryDevice();
            const kvf::FrameworkObjectList members = aggregate->Objects(1);
            for (int i = 0; i < members.ObjectCount(); ++i) {
                const auto member = std::dynamic_pointer_cast<kvf::FrameworkDevice>(members.Item(i));
                if (!member)
                    continue;
                // The size before appending is the index this member is about to get. With one
                // plain device followed by a combined device whose second member is primary, two
                // entries exist by then and ListIndex becomes 2.
                if (primary && member == primary)
                    choices.ListIndex = int(choices.List1.size());
                // Members of one combined device share its position, so the position alone does
                // not tell them apart.
                choices.List1.append({member->deviceIdentifier(), position});
            }
        }
    }
    if (choices.List1.isEmpty())
        vb::raise(kNoDevicesInSelection, QStringLiteral("No devices."));
    return choices;
}

QString DescFromPort(const kvf::FrameworkPort &port) {
    const kvf::DevicePtr device = port.Device();
    const QString owner = device ? joined(*device) : QString();
    return owner + QLatin1Char(' ') + port.PortNumDisplayString(3);
}

// ItemData is the index in the aggregate's own lists, not the row number; an object that is
// skipped because its cast fails leaves a gap in the numbers.
QList<ContentsRow> CombinedDeviceRows(const kvf::FrameworkAggregate &aggregate) {
    QList<ContentsRow> rows;
    const kvf::FrameworkObjectList members = aggregate.Objects(1);
    for (int i = 0; i < members.ObjectCount(); ++i)
        if (const auto device = std::dynamic_pointer_cast<kvf::FrameworkDevice>(members.Item(i)))
            rows.append({ContentsRow::Member, joined(*device), i});
    rows.append({ContentsRow::Separator, QStringLiteral(" "), -1});
    const kvf::FrameworkObjectList media = aggregate.Objects(4);
    for (int j = 0; j < media.ObjectCount(); ++j) {
        const auto m = std::dynamic_pointer_cast<kvf::FrameworkMedia>(media.Item(j));
        if (!m)
            continue;
        rows.append({ContentsRow::Media, m->MediaTypeString(), j});
        const kvf::PortPtr ends[2] = {m->Connector1(), m->Connector2()};
        // An end without a port still gets its row, with nothing after the dashes, which keeps
        // three rows to each medium.
        for (const kvf::PortPtr &end : ends)
            rows.append(
                {ContentsRow::Media, QStringLiteral(" -- ") + (end ? DescFromPort(*end) : QString()), j});
    }
    return rows;
}

// Works in a fixed order: device items are made and outside media moved onto them, then internal
// media are drawn, and last the combined item and its aggregate are removed. The combined item has
// to stay until then because its position and its media ends are read throughout.
void UncombineAggregate(cSheetWindow &window, const std::shared_ptr<kvf::FrameworkAggregate> &aggregate) {
    cDesignSheet *design = window.DesignSheet();
    cScreenObject *combined = design ? design->GetScreenObject(aggregate) : nullptr;
    // Checked before anything is changed, so a missing combined item leaves both sheet and
    // aggregate untouched.
    if (!combined)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The combined device is not on this sheet."));
    const vb::Single zoom = combined->zoomFactor();
    const kvf::FrameworkObjectList members = aggregate->Objects(1);
    const int n = members.ObjectCount();
    // The distance from one item to the next in twips. At 15 twips per pixel and zoom 1 it is 480;
    // three members then span 1440 and stand at -720, -240 and +240 from the combined item's left
    // edge.
    const double step = 32.0 * zoom * win::TwipsPerPixelX();
    const double total = n * step;
    const ModelContext &model = window.context().model;

    // Runs from the last member down because the body removes members from the aggregate: taking
    // out member k does not shift the indexes still to be visited.
    for (int k = n - 1; k >= 0; --k) {
        const auto member = std::dynamic_pointer_cast<kvf::FrameworkDevice>(members.Item(k));
        if (!member)
            continue;
        const std::shared_ptr<cScreenObject> item = window.NewScreenDevice(nullptr, sotDevice);
        auto *surrogate = dynamic_cast<cSurrogateDevice *>(item->objActual());
        if (surrogate)
            surrogate->setKFWDevice(member);
        // Extra data and picture are each written under ResumeNext, so a failure in one of them
        // does not leave the device half taken apart.
        vb::ResumeNext([&] { member->setExtraData(item->ID); });
        vb::ResumeNext(
            [&] { item->setItemPicture(design->StoredPicture(member->DisplayIcon(), DefaultItemPixels())); });
        item->Move({combined->Left() + k * step - total / 2, combined->Top()});
        if (model.labels) {
            // Labels are serialized from the default setting only when the item has none yet;
            // labels that came with the device are kept and merely refreshed.
            if (item->SerialString().isEmpty())
                model.labels->SerializeLabels(*item, kv::settings().defaultDeviceLabel);
            model.labels->RefreshLabels(*item);
        }
        item->setZoomFactor(zoom);
        item->setVisible(true);
        aggregate->RemoveObject(member);
        // The media that reached this member through the combined item now end on it.
        for (cMediaSegment *segment : window.mediaSegments()) {
            const kvf::MediaPtr media = segment->Parent ? segment->Parent->kfwMedia() : nullptr;
            // Several members may have media ending on the same combined item, so the framework's
            // devices decide which member a segment belongs to.
            if (!media || (media->Device1() != member && media->Device2() != member))
                continue;
            bool moved = false;
            // Only an end that sits on the combined item is moved; a segment of the same medium
            // that touches other objects keeps its ends and is not redrawn.
            if (segment->ObjTerminus1() == combined) {
                segment->setObjTerminus1(*item);
                moved = true;
            } else if (segment->ObjTerminus2() == combined) {
                segment->setObjTerminus2(*item);
                moved = true;
            }
            if (moved)
                vb::ResumeNext([&] { segment->Redraw(false); });
        }
    }

    const kvf::FrameworkObjectList media = aggregate->Objects(4);
    // Runs backwards for the same reason as the member loop, and after it, so the members' items
    // exist before read_media is called for a medium between them.
    for (int j = media.ObjectCount() - 1; j >= 0; --j) {
        const auto m = std::dynamic_pointer_cast<kvf::FrameworkMedia>(media.Item(j));
        if (!m)
            continue;
        m->setNotOnScreen(false); // drawn again, also when the design is opened next
        aggregate->RemoveObject(m);
        design->read_media(m);
    }

    // The active item is let go before the combined item is removed, so that it does not go on
    // naming an item that has left the window. Destroy comes last, after the member devices and
    // media have been taken out of the aggregate.
    window.setObjActiveItem(nullptr);
    window.intAddToSelectedItems(nullptr, true);
    window.RemoveObject(combined, true);
    aggregate->Destroy();
}

} // namespace kvdesign
