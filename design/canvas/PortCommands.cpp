// PortCommands.cpp - grey ports mapped onto their media, one item or the whole sheet.
#include "design/canvas/PortCommands.h"

#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// Maps grey ports one framework device at a time and brings the drawn media up to date with the
// result. Both commands turn a screen object into framework devices, a combined item by way of
// membersOf, and pass them to mapDevice, whose true result ends the run. The single-item command
// finishes with a refresh of the whole design's media, while the batch command relies on the
// refresh inside mapDevice. A VbError ends the mapping and is logged and shown.
constexpr const char *kPortCommandsProperty = "kvPortCommands";

// Objects of the aggregate that are not devices are left out by the cast; an item without an
// aggregate gives an empty list.
QList<kvf::DevicePtr> membersOf(const cSurrogateAggie &aggie) {
    QList<kvf::DevicePtr> members;
    if (const kvf::AggregatePtr aggregate = aggie.KFWDevice()) {
        const kvf::FrameworkObjectList list = aggregate->Objects(1);
        for (int i = 0; i < list.ObjectCount(); ++i)
            if (auto device = std::dynamic_pointer_cast<kvf::FrameworkDevice>(list.Item(i)))
                members.append(device);
    }
    return members;
}

void showLoggedText(const QString &text) {
    kv::LogMessage(text);
    kv::MsgBox(text);
}

} // namespace

PortCommands::PortCommands(frmChild &form) : QObject(&form), m_form(form) {
    // The property holds a plain QObject pointer, which of() casts back; on a form where it was
    // never set, of() gives nullptr.
    form.setProperty(kPortCommandsProperty, QVariant::fromValue<QObject *>(this));
    form.addCommand(QStringLiteral("miDevicePortMgt_Click"), [this] { miDevicePortMgt_Click(); });
    form.addCommand(QStringLiteral("miToolsBatchReconcile_Click"), [this] { miToolsBatchReconcile_Click(); });
}

PortCommands *PortCommands::of(const frmChild &form) {
    return dynamic_cast<PortCommands *>(form.property(kPortCommandsProperty).value<QObject *>());
}

bool PortCommands::mapDevice(cDesignSheet &design, kvf::FrameworkDevice &device, bool member) {
    const kvf::FrameworkDevice::GreyPortMapping list = device.MapGreyPorts(member);
    // Logical media are keyed by ID as text, so media 42 is looked up as "42". A null entry and a
    // failed lookup both end as a null meta.
    for (const kvf::MediaPtr &media : list.media) {
        // A media inside a combined device has no logical media on any sheet.
        const auto meta = media ? std::dynamic_pointer_cast<cMetaMedia>(
                                      design.MetaMedias.Find(QString::number(media->ID())).value_or(nullptr))
                                : nullptr;
        if (!meta)
            continue;
        meta->Highlight(false);
        meta->Refresh();
    }
    // Returned only after the loop, so media already mapped are refreshed even when the mapping
    // asks to stop.
    return list.stop;
}

// Works by segment, so a logical media that is the parent of several segments is refreshed once
// for each.
void PortCommands::refreshAllMedia(cDesignSheet &design) {
    for (const std::shared_ptr<cSheetWindow> &window : design.SheetWindows)
        for (cMediaSegment *segment : window->mediaSegments())
            vb::ResumeNext([&] {
                if (cMetaMedia *meta = segment->Parent) {
                    meta->Highlight(false);
                    meta->Refresh();
                }
            });
}

void PortCommands::miDevicePortMgt_Click() {
    KV_TRACE(u"MDICHILD", u"+miDevicePortMgt_Click");
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    if (!item || !design)
        return;
    const bool combined = item->intType() == sotAggie;
    const QString kind = kv::GetResString(combined ? 2518 : 2125);
    try {
        if (auto *device = dynamic_cast<cSurrogateDevice *>(item->objActual());
            device && device->KFWDevice()) {
            mapDevice(*design, *device->KFWDevice(), false);
        } else if (auto *aggie = dynamic_cast<cSurrogateAggie *>(item->objActual())) {
            for (const kvf::DevicePtr &member : membersOf(*aggie))
                if (mapDevice(*design, *member, true))
                    break;
        }
    } catch (const vb::VbError &e) {
        // The error number is given in decimal and in hexadecimal: 481 appears as 481 and 1E1. The
        // unsigned cast makes a negative number show as its 32-bit pattern, -1 as FFFFFFFF.
        showLoggedText(kv::GetResString(
            2519, {kind, e.number(), QString::number(unsigned(e.number()), 16).toUpper(), e.description()}));
    }
    // Also runs after a caught error, since some members may have been mapped before it.
    refreshAllMedia(*design);
}

void PortCommands::miToolsBatchReconcile_Click() {
    KV_TRACE(u"MDICHILD", u"+miToolsBatchReconcile_Click");
    cSheetWindow *window = m_form.SheetWindow;
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    if (!design)
        return;
    try {
        // A copy of the list, so the loop is not disturbed if mapping changes the window's
        // objects.
        const auto items = window->ScreenObjects.values();
        for (const std::shared_ptr<cScreenObject> &item : items) {
            QList<kvf::DevicePtr> devices;
            if (auto *device = dynamic_cast<cSurrogateDevice *>(item->objActual());
                device && device->KFWDevice())
                devices.append(device->KFWDevice());
            else if (auto *aggie = dynamic_cast<cSurrogateAggie *>(item->objActual()))
                devices = membersOf(*aggie);
            // The count is tested first, so devices without grey ports are never mapped. A stop
            // leaves the whole command, not just the current item.
            for (const kvf::DevicePtr &device : devices)
                if (device->GreyPortCount() > 0 && mapDevice(*design, *device, true))
                    return;
        }
    } catch (const vb::VbError &e) {
        showLoggedText(kv::GetResString(2557, {e.number(), e.description()}));
    }
}

} // namespace kvdesign
