// DeviceSchema.h - the tables of a sheet file that hold what hangs on its devices and
// media: ports, slots with their cards, the ends and values of each media, and the
// member lists of combined devices and collection records. Private to the framework.
//
//   portObjects        one row per port of a device: embedded (SlotID null), of a card
//                      (SlotID set) or grey (PortKind 1 or 2); MediaID/MediaID2 the media
//                      at its first and second (T-connector) end
//   slotObjects        the slots of a device and the card fitted in each (CardName empty:
//                      no card); ParentSlot set for a daughter-card slot
//   mediaDetails       per media: its two ports and devices, type, length and texts
//   protocolBindings   a protocol bound to a device, combined device, port or
//                      collection record, with its values in bindingValues
//   memberObjects      ordered members of a combined device (list 1 devices, list 4
//                      media) and of a collection record (list 1 devices, list 4 media)
// Triggers keep them consistent with the object tables: removing a device removes its
// ports and slots and every media that ends on it; removing any object removes its
// memberships. Removed here means the row is gone (a purge, or the copy written at a
// save without deleted objects), so a saved file never holds a dangling reference.
#pragma once

#include "platform/dao/Sqlite.h"

namespace kvf::detail {

// Creates the tables and triggers above where missing.
void createDeviceTables(const dao::ConnectionPtr &db);

// Reads outside input: raises 321 for the sheet file path when db holds a port or slot
// that no sheet of ours holds: a key that is not a positive whole number or is held
// twice, or a row whose device, card or parent slot is missing. Every port handed out
// later is then a real one.
void checkDeviceParts(const dao::ConnectionPtr &db, const QString &path, const QString &kind);

} // namespace kvf::detail
