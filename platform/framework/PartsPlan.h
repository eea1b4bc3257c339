// PartsPlan.h - the ports and slots a device gets from its description texts: read and
// checked whole first (a plan), then written. Private to the framework.
#pragma once

#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/DeviceStore.h"
#include "platform/framework/PortText.h"

#include <QVariantMap>

namespace kvf::detail {

struct FittedCard {
    int slot; // index into the plan's slots
    CardRecord card;
    QList<PortGroup> ports;
};

struct PartsPlan {
    int firstPortNumber = 1; // of the device's own ports
    QList<PortGroup> ports;
    QList<SlotRow> slotKeys;
    QList<FittedCard> cards;
};

// Reads and checks every text before anything is written, so that a device is made
// whole or not at all; error 5 names what cannot be used. device names the device in
// that message, and a first port or slot number outside the 16-bit range of the
// device database's fields.
PartsPlan planParts(const QString &device, const QString &embeddedLinks, const QString &slotsDescription,
                    const QString &cardsInstalled, qint64 firstSlotNumber, qint64 firstPortNumber);
// The plan's cards in slot order, the order in which AnyPort lists their ports.
QList<FittedCard> cardsBySlot(const PartsPlan &plan);
// Adds the plan's ordinary ports and slots to the device, cards fitted.
void buildFromPlan(DeviceStore &s, qint64 device, const PartsPlan &plan);

// "TAG PART" of a device database row, for messages.
QString describeRow(const QVariantMap &row);
// A whole number field of a row, fallback when it is empty.
qint64 wholeOr(const QVariant &v, qint64 fallback);

} // namespace kvf::detail
