// MediaDrawing.cpp - media between two items of one window.
#include "design/sheet/fakes/MediaDrawing.h"

#include "design/model/ModelContext.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "platform/framework/KFWCollection.h"

namespace kvdesign::fakes {

namespace {

// The cast is unchecked, so the item must be one whose objActual() really is a cSurrogateDevice;
// any other kind of item is undefined behaviour here.
kvf::DevicePtr frameworkDevice(cScreenObject &item) {
    return static_cast<cSurrogateDevice *>(item.objActual())->KFWDevice();
}

// Takes the lowest-numbered unconnected port and does not reserve it: until something is connected
// there, a second call returns the same port.
kvf::PortPtr freePort(const kvf::DevicePtr &device) {
    for (int i = 0; i < device->GetCountOfEveryPort(); ++i)
        if (!device->AnyPort(i)->IsConnected())
            return device->AnyPort(i);
    return nullptr;
}

// The number AddGreyPort returns is shifted by GetAllPortCount to get the index for AnyPort: 0
// returned with a count of 4 reads AnyPort(4).
kvf::PortPtr newUnconfiguredPort(const kvf::DevicePtr &device) {
    return device->AnyPort(device->AddGreyPort(true) + device->GetAllPortCount());
}

} // namespace

kvf::PortPtr freePortOf(cScreenObject &item) {
    return freePort(frameworkDevice(item));
}

// Both ports are picked before Connect runs. With realized set, a and b must therefore be
// different devices, or both ends get the same port, and each needs a free port, since a nullptr
// from freePort is passed on unchecked.
kvf::MediaPtr joinDevices(cDesignSheet &design, cScreenObject &a, cScreenObject &b, bool realized, int type) {
    const kvf::DevicePtr da = frameworkDevice(a), db = frameworkDevice(b);
    const kvf::PortPtr pa = realized ? freePort(da) : newUnconfiguredPort(da);
    const kvf::PortPtr pb = realized ? freePort(db) : newUnconfiguredPort(db);
    kvf::MediaPtr media = design.KFWMedias->Connect(pa, pb, type, 0);
    media->setUseScaleForLength(true);
    return media;
}

// Draw a media once: a second call makes another cMetaMedia and adds it under the same media ID.
// The result is a plain pointer into a shared segment, valid only while a collection it was added
// to still holds it.
cMediaSegment *drawMedia(ModelContext &model, cSheetWindow &window, cScreenObject &a, cScreenObject &b,
                         const kvf::MediaPtr &media, const QString &nodes) {
    cDesignSheet &design = *window.DesignSheet();
    auto meta = std::make_shared<cMetaMedia>(model);
    meta->setKfwMedia(media);
    meta->ID = QString::number(media->ID());
    design.MetaMedias.Add(meta, meta->ID);
    const kvf::ForeignObjectPtr record = design.KFWKiddies->Create();
    record->SetProperty(QStringLiteral("CollectionKey"), window.ID());
    record->SetProperty(QStringLiteral("FreeNodeString"), nodes);
    auto segment = std::make_shared<cMediaSegment>(model, window);
    segment->setKFWChildMedia(record);
    // The record's key becomes the segment's ID, and it has to be set before window.Medias.Add
    // below, which files the segment under ID().
    segment->setID(QString::number(record->RecordKey()));
    const vb::Integer type = vb::Integer(media->MediaTypeIndex());
    segment->setLineStyle(model.MediaPalette.intLineStyle(type));
    segment->setLineColor(model.MediaPalette.lngLineColor(type));
    segment->NewLine(a, b);
    window.Medias.Add(segment, segment->ID());
    meta->ChildMedias.Add(segment, QStringLiteral("1"));
    segment->Parent = meta.get();
    // The bends are read back from the record rather than taken from nodes, and before Redraw so
    // that the drawn line has them.
    segment->setNodeString(record->GetProperty(QStringLiteral("FreeNodeString")));
    segment->Redraw(false);
    segment->setHighlight(false);
    return segment.get();
}

} // namespace kvdesign::fakes
