// DeviceSchema.cpp - the port, slot, media and membership tables of a sheet file.
#include "platform/framework/DeviceSchema.h"

#include "platform/dao/SchemaCheck.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkError.h"

namespace kvf::detail {

namespace {

// Sets up the device tables of a sheet file and checks the ports and slots of one read from
// outside. The script runs whole each time and adds only what is missing; its triggers sit on
// object tables such as chassisObjects, which must exist first. Deleting a device cascades: its
// media go first, while mediaDetails still tells which end on it, and each media's own trigger
// then clears the ports' media keys; ports, slots and memberships follow. Bindings go with their
// object and take their values along. AUTOINCREMENT keeps a deleted port's or slot's key from
// being given again.
const char *const kDeviceTables = R"SQL(
CREATE TABLE IF NOT EXISTS portObjects (
    PortID INTEGER PRIMARY KEY AUTOINCREMENT,
    ChassisID INTEGER NOT NULL,
    SlotID INTEGER,
    Position INTEGER NOT NULL,
    PortKind INTEGER NOT NULL DEFAULT 0,
    GroupLabel TEXT,
    PortNumber INTEGER NOT NULL DEFAULT 1,
    PhysicalProtocol TEXT,
    LogicalProtocol TEXT,
    LogicalProtocolPending TEXT,
    ConnectorType TEXT,
    HasTConnector INTEGER NOT NULL DEFAULT 0,
    Multipersonality INTEGER NOT NULL DEFAULT 0,
    MediaID INTEGER,
    MediaID2 INTEGER,
    Notes TEXT,
    IP TEXT, IPX TEXT, DECnet TEXT, Netbios TEXT, Mac TEXT, SubnetMask TEXT,
    DLCI TEXT, X25Address TEXT, AppleTalk TEXT, BehaviorCurrent TEXT
);
CREATE INDEX IF NOT EXISTS portObjects_Device ON portObjects (ChassisID, Position);
CREATE TABLE IF NOT EXISTS slotObjects (
    SlotID INTEGER PRIMARY KEY AUTOINCREMENT,
    ChassisID INTEGER NOT NULL,
    ParentSlot INTEGER,
    Position INTEGER NOT NULL,
    SlotNumber INTEGER NOT NULL,
    BusName TEXT,
    CardName TEXT,
    ManufacturerTag TEXT,
    PartNumber TEXT,
    Price REAL,
    LinkModules TEXT,
    FirstPortNumber INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS slotObjects_Device ON slotObjects (ChassisID, Position);
CREATE TABLE IF NOT EXISTS mediaDetails (
    MediaID INTEGER PRIMARY KEY,
    Device1 INTEGER, Port1 INTEGER, Device2 INTEGER, Port2 INTEGER,
    MediaType INTEGER NOT NULL DEFAULT 0,
    MediaSubtype INTEGER NOT NULL DEFAULT 0,
    MediaSpeed REAL NOT NULL DEFAULT 0,
    MediaLength REAL NOT NULL DEFAULT 0,
    MediaUnits INTEGER NOT NULL DEFAULT 0,
    UseScaleForLength INTEGER NOT NULL DEFAULT 0,
    Caption TEXT, Notes TEXT, CircuitIDInternal TEXT, CircuitIDExternal TEXT,
    LEC TEXT, IEC TEXT, Carriers TEXT
);
CREATE INDEX IF NOT EXISTS mediaDetails_Device1 ON mediaDetails (Device1);
CREATE INDEX IF NOT EXISTS mediaDetails_Device2 ON mediaDetails (Device2);
CREATE TABLE IF NOT EXISTS memberObjects (
    OwnerTable TEXT NOT NULL COLLATE NOCASE,
    OwnerID INTEGER NOT NULL,
    List INTEGER NOT NULL,
    Position INTEGER NOT NULL,
    MemberID INTEGER NOT NULL,
    UNIQUE (OwnerTable, OwnerID, List, MemberID)
);
CREATE INDEX IF NOT EXISTS memberObjects_Member ON memberObjects (List, MemberID);

CREATE TABLE IF NOT EXISTS protocolBindings (
    BindingID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProtocolID INTEGER NOT NULL,
    ObjectTable TEXT NOT NULL COLLATE NOCASE,
    ObjectID INTEGER NOT NULL,
    GroupName TEXT
);
CREATE INDEX IF NOT EXISTS protocolBindings_Object ON protocolBindings (ObjectTable, ObjectID);
CREATE TABLE IF NOT EXISTS bindingValues (
    BindingID INTEGER NOT NULL,
    AttributeID INTEGER NOT NULL,
    Idx INTEGER NOT NULL,
    Value TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS bindingValues_Binding ON bindingValues (BindingID, AttributeID, Idx);
CREATE TRIGGER IF NOT EXISTS protocolBindings_Values AFTER DELETE ON protocolBindings BEGIN
    DELETE FROM bindingValues WHERE BindingID = old.BindingID;
END;
CREATE TRIGGER IF NOT EXISTS portObjects_Bindings AFTER DELETE ON portObjects BEGIN
    DELETE FROM protocolBindings WHERE ObjectTable = 'portObjects' AND ObjectID = old.PortID;
END;
CREATE TRIGGER IF NOT EXISTS chassisObjects_Bindings AFTER DELETE ON chassisObjects BEGIN
    DELETE FROM protocolBindings WHERE ObjectTable = 'chassisObjects' AND ObjectID = old.ChassisID;
END;
CREATE TRIGGER IF NOT EXISTS aggregateObjects_Bindings AFTER DELETE ON aggregateObjects BEGIN
    DELETE FROM protocolBindings WHERE ObjectTable = 'aggregateObjects' AND ObjectID = old.AggregateID;
END;
CREATE TRIGGER IF NOT EXISTS collectionObjects_Bindings AFTER DELETE ON collectionObjects BEGIN
    DELETE FROM protocolBindings WHERE ObjectTable = 'collectionObjects' AND ObjectID = old.CollectionID;
END;

CREATE TRIGGER IF NOT EXISTS chassisObjects_Parts AFTER DELETE ON chassisObjects BEGIN
    DELETE FROM mediaObjects WHERE MediaID IN
        (SELECT MediaID FROM mediaDetails WHERE Device1 = old.ChassisID OR Device2 = old.ChassisID);
    DELETE FROM portObjects WHERE ChassisID = old.ChassisID;
    DELETE FROM slotObjects WHERE ChassisID = old.ChassisID;
    DELETE FROM memberObjects WHERE List = 1 AND MemberID = old.ChassisID;
    DELETE FROM memberObjects WHERE OwnerTable = 'chassisObjects' AND OwnerID = old.ChassisID;
END;
CREATE TRIGGER IF NOT EXISTS mediaObjects_Parts AFTER DELETE ON mediaObjects BEGIN
    UPDATE portObjects SET MediaID = NULL WHERE MediaID = old.MediaID;
    UPDATE portObjects SET MediaID2 = NULL WHERE MediaID2 = old.MediaID;
    DELETE FROM mediaDetails WHERE MediaID = old.MediaID;
    DELETE FROM memberObjects WHERE List = 4 AND MemberID = old.MediaID;
    DELETE FROM namedProperties WHERE ObjectTable = 'mediaObjects' AND ObjectID = old.MediaID;
END;
CREATE TRIGGER IF NOT EXISTS aggregateObjects_Parts AFTER DELETE ON aggregateObjects BEGIN
    DELETE FROM memberObjects WHERE OwnerTable = 'aggregateObjects' AND OwnerID = old.AggregateID;
END;
CREATE TRIGGER IF NOT EXISTS collectionObjects_Parts AFTER DELETE ON collectionObjects BEGIN
    DELETE FROM memberObjects WHERE OwnerTable = 'collectionObjects' AND OwnerID = old.CollectionID;
END;
)SQL";

} // namespace

// Only reads, and stops at the first bad row, so the error names one port or slot and not all of
// them. Both tables and chassisObjects must be there, since the queries name them. The constraints
// in the script above are no help here: a table that already exists in a file keeps whatever
// definition it came with.
void checkDeviceParts(const dao::ConnectionPtr &db, const QString &path, const QString &kind) {
    // Despite its name, belongs holds the condition that is true for a row belonging to nothing.
    // Null is tested apart because NULL NOT IN (...) gives Null, which WHERE takes as false, and
    // the row would slip through. A SlotID or ParentSlot of Null or 0 is fine: both are read as 0,
    // meaning an embedded port or a slot that is not on a card.
    const struct {
        const char *what, *table, *key, *belongs;
    } checks[] = {
        {"port", "portObjects", "PortID",
         "ChassisID IS NULL OR ChassisID NOT IN (SELECT ChassisID FROM chassisObjects) "
         "OR (SlotID IS NOT NULL AND SlotID <> 0 AND SlotID NOT IN (SELECT SlotID FROM slotObjects))"},
        {"slot", "slotObjects", "SlotID",
         "ChassisID IS NULL OR ChassisID NOT IN (SELECT ChassisID FROM chassisObjects) "
         "OR (ParentSlot IS NOT NULL AND ParentSlot <> 0 "
         "AND ParentSlot NOT IN (SELECT SlotID FROM slotObjects))"},
    };
    // Ports are looked at before slots, so a file with both damaged is reported for its port.
    for (const auto &c : checks) {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the list above, never from the file.
        const QString table = QLatin1String(c.table), key = QLatin1String(c.key);
        // A key that is the table's row number is a whole number in one row only; any
        // other is looked at row by row, and all of them sorted for one used twice.
        const QString keyKind =
            dao::isRowNumberKey(db, table, key)
                ? QString()
                : QStringLiteral("typeof(%2) <> 'integer' OR %2 IN (SELECT %2 FROM %1 GROUP BY %2 "
                                 "HAVING count(*) > 1) OR ")
                      .arg(table, key);
        // The test for 0 or less applies to both sorts of key, as a row number may be negative
        // too. For ports with a row-number key the text becomes SELECT PortID FROM portObjects
        // WHERE PortID <= 0 OR ChassisID IS NULL OR ... LIMIT 1. Otherwise keyKind comes in front:
        // a key stored as text or Null fails the typeof test, and a key 7 held by two rows is
        // found by the grouping.
        dao::Statement q(db, QStringLiteral("SELECT %2 FROM %1 WHERE %3%2 <= 0 OR %4 LIMIT 1")
                                 .arg(table, key, keyKind, QLatin1String(c.belongs)));
        // A row found means damage; no row means the table passed. The four texts go in with one
        // arg call, so a percent sign in the path is not taken for a place to fill.
        if (q.step())
            raiseFramework(
                errNotASheet,
                QStringLiteral("The %1 %2 is damaged: it holds a %3 (%4) that belongs to nothing in "
                               "it, or whose number is not one a %3 can have.")
                    .arg(kind, path, QLatin1String(c.what), q.text(0)));
    }
}

// Can be run again on a file that has the tables already: existing rows stay, and the second step
// finds nothing to add.
void createDeviceTables(const dao::ConnectionPtr &db) {
    // Has to come before the columns are looked at, since ALTER TABLE needs its table. CREATE
    // TABLE IF NOT EXISTS leaves an existing table exactly as it is, which is why new columns need
    // a step of their own.
    db->execute(kDeviceTables);
    // Columns that came after the tables did, added to the working copy of an older file.
    const struct {
        // A column listed here belongs in the CREATE TABLE text as well, so that new and older
        // files end up alike. Rows already there read Null in it; SQLite refuses to add a NOT NULL
        // column without a default that is not Null.
        const char *table, *column, *type;
    } later[] = {{"portObjects", "BehaviorCurrent", "TEXT"}};
    for (const auto &c : later) {
        // ADD COLUMN has no IF NOT EXISTS and fails on a column that is there, so the table is
        // asked first. One row comes back when it has the column, none when it lacks it.
        dao::Statement has(db, QStringLiteral("SELECT 1 FROM pragma_table_info('%1') WHERE name = ?1")
                                   .arg(QLatin1String(c.table)));
        has.bind(1, QString::fromLatin1(c.column));
        // In a file just created the column came with the table and this is skipped. In an older
        // one it has to be added before any port is read, because DeviceStore names
        // BehaviorCurrent in its port queries and they would fail without it.
        if (!has.step())
            db->execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.type)));
    }
}

} // namespace kvf::detail
