// Validation.h - checking the network a device belongs to against the segment limits,
// one network kind at a time (1 Ethernet, 2 Token Ring, 3 FDDI): the routines the design
// application calls. VColl collects the messages of one check under a handle; VNextErr
// hands them out one by one, each with the devices and media it concerns.
#pragma once

#include "platform/framework/SheetRecords.h"
#include "platform/rules/RuleBook.h"

#include <QList>
#include <QString>
#include <memory>

namespace kvrule {

// The devices and media a message concerns (a segment, or the whole network).
class SegmentResult {
public:
    int DeviceCount() const { return int(devices.size()); }
    kvf::DevicePtr Devices(int index) const { return devices.value(index); }
    int MediaCount() const { return int(media.size()); }
    kvf::MediaPtr Media(int index) const { return media.value(index); }

    QList<kvf::DevicePtr> devices;
    QList<kvf::MediaPtr> media;
};

// The kinds (bit 1 << (kind - 1)) whose media reach the device or whose logical
// protocols its ports speak; bit 8 when its category routes (layer 3).
int VMatchingSubsystem(const kvf::DevicePtr &device, const RuleBook &book = RuleBook::standard());

// Checks the network of kind around device; at most maxMessages messages. Returns the
// handle (also stored in handle); the last argument is not used.
qint64 VColl(const kvf::DevicePtr &device, int kind, int maxMessages, qint64 &handle, int unused,
             const RuleBook &book = RuleBook::standard());
// The next message of handle into buffer (cut to bufferSize characters) and its result:
// 1 while there was one, 0 at the end (the handle is then released), -1 for an unknown
// handle. A network without media of the kind gives one message starting "20".
int VNextErr(qint64 handle, QString &buffer, int bufferSize, std::shared_ptr<SegmentResult> &result);

} // namespace kvrule
