// PortRowKey.h - the key a port row of the spreadsheet carries: the position of the
// port's item in its sheet window's ScreenObjects (from 1) and the port's PortID. Both
// halves are 64-bit values read back exactly, so that no number of items or ports
// makes two rows share a key by accident (the two rows of a T-connector port share
// theirs on purpose).
#pragma once

#include <QtGlobal>

namespace kvdesign {

// Decimal, so that a key reads as position and port id: item 3, port 42 is
// 3'000'000'000'042. Port ids are row ids of the sheet's port table, far below the
// factor; positions up to 9 million items fit beside them.
constexpr qint64 kPortKeyFactor = 1'000'000'000'000LL;

struct PortRowKey {
    qint64 itemPosition = 0;
    qint64 portId = 0;

    qint64 value() const { return itemPosition * kPortKeyFactor + portId; }
    static PortRowKey fromValue(qint64 key) { return {key / kPortKeyFactor, key % kPortKeyFactor}; }
    friend bool operator==(const PortRowKey &, const PortRowKey &) = default;
};

} // namespace kvdesign
