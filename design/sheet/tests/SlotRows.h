// SlotRows.h - slot rows written straight into a saved design file, for the tests of what
// shows and exports the slots of a device: daughter-card slots under a chassis's slots.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QString>

namespace kvsheettest {

// The SlotID of the chassis's first slot of its own (not a daughter slot); 0 for none.
inline qint64 firstSlotRow(const dao::ConnectionPtr &db, qint64 chassisId) {
    dao::Statement first(db, QStringLiteral("SELECT SlotID FROM slotObjects WHERE ChassisID = ?1 AND "
                                            "ParentSlot IS NULL ORDER BY Position LIMIT 1"));
    first.bind(1, chassisId);
    const qint64 id = first.step() ? first.int64(0) : 0;
    first.reset();
    return id;
}

// A daughter slot numbered number on the bus "DBUS" under the slot parent, holding card
// (with one 10BASET port) or, for an empty card name, no card; its SlotID.
inline qint64 addDaughterSlotRow(const dao::ConnectionPtr &db, qint64 chassisId, qint64 parent, int number,
                                 const QString &card) {
    dao::Statement slot(
        db, QStringLiteral("INSERT INTO slotObjects (ChassisID, ParentSlot, Position, SlotNumber, "
                           "BusName, CardName, PartNumber, Price) SELECT ?1, ?2, max(Position) + 1, "
                           "?3, 'DBUS', ?4, 'D-1', 10 FROM slotObjects WHERE ChassisID = ?1"));
    slot.run({chassisId, parent, number, card});
    const qint64 id = db->lastInsertId();
    if (!card.isEmpty()) {
        dao::Statement port(
            db, QStringLiteral("INSERT INTO portObjects (ChassisID, SlotID, Position, PortNumber, "
                               "PhysicalProtocol, ConnectorType) SELECT ?1, ?2, max(Position) + 1, "
                               "1, '10BASET', 'RJ-45' FROM portObjects WHERE ChassisID = ?1"));
        port.run({chassisId, id});
    }
    return id;
}

} // namespace kvsheettest
