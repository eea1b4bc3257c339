// SurrogateCommon.h - what the device and combined-device surrogates compute alike:
// port counts by bit mask, the first network address of the ports, the screen fields
// written for their item, and the collection name their item's window gives them.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>

namespace kvf {
class FrameworkDevice;
class FrameworkRecord;
} // namespace kvf

namespace kvdesign {

class cScreenObject;

// Whether a name given by a caller is member (names compare without regard to case).
inline bool isNamed(const QString &name, const char *member) {
    return name.compare(QLatin1String(member), Qt::CaseInsensitive) == 0;
}

// The user fields 1 to 10 of a device (its UData list from 0); error 9 for any other
// index. Without a device the field reads as "".
QString userField(const kvf::FrameworkDevice *device, int index);
void setUserField(kvf::FrameworkDevice &device, int index, const QString &value);

// The bits of a port count: 1 embedded ports, 2 ports on cards, 4 whiteboard ports,
// 8 every port of a black box (0 for any other device), 16 used ports, 32 free ones.
// Record is a framework device or combined device.
template <class Record> vb::Integer portCount(vb::Integer bits, const Record &r, bool blackBox) {
    if (bits & 8)
        return blackBox ? vb::CInt(r.GetAllPortCount()) : vb::Integer(0);
    if (bits & 16)
        return vb::CInt(r.UsedPortCount());
    if (bits & 32)
        return vb::CInt(r.AvailablePortCount());
    double total = 0;
    if (bits & 1)
        total += r.EmbeddedPortCount();
    if (bits & 2)
        total += double(r.GetAllPortCount()) - r.EmbeddedPortCount();
    if (bits & 4)
        total += r.WhiteboardPortCount();
    return vb::CInt(total);
}

// The first non-empty address of kind which (1 IP, 2 IPX, 3 Mac, 4 SubnetMask) among
// the device's ports; "" for another kind or when no port has one.
QString firstAddress(vb::Integer which, const kvf::FrameworkDevice &device);

// The item's place and size at zoom 1 and its window, written to the record's screen
// fields (only where they changed); the zoom is the item's (0 when it cannot be had).
// Error 91 without an item or without its control.
void writeItemPosition(kvf::FrameworkRecord &record, cScreenObject *item);

// The collection name of an item on a sheet window: "Top Level" (text 4036) on the top
// window, else the window's title. False (and name untouched) for an item on no sheet window.
bool collectionNameOf(const cScreenObject &item, QString &name);

} // namespace kvdesign
