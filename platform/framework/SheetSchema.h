// SheetSchema.h - the layout of a design sheet file (.kds) and of a device palette
// (.kdp, the same layout): its tables, its format version, and how a file is told apart
// from a version-2 sheet, a device database or anything else.
//
// A sheet file is a SQLite database whose header carries application id kSheetApplicationId
// and user version kSheetFormatVersion. Its tables:
//   chassisObjects     devices: the device database's fields, the fields that searches in
//                      sheet files on disk and the static field editor use, and the
//                      framework's own ExtraData and Deleted
//   mediaObjects, aggregateObjects, collectionObjects
//                      media, combined devices, collection records (one per sheet window)
//   objectTables       the foreign tables that callers made (name and key field)
//   namedProperties    the named text properties of every object
//   storedFiles        files kept with a record (a sheet background)
//   pictures           the picture table (PNG)
//   workorders, workorderEntries, sheetInfo   the work-order log and sheet-wide values
// Every object table has an INTEGER PRIMARY KEY AUTOINCREMENT key (keys are never reused,
// so references to removed objects never find a newcomer), ExtraData and Deleted.
#pragma once

#include "platform/dao/SchemaCheck.h"
#include "platform/dao/Sqlite.h"

#include <QString>
#include <span>

namespace kvf::detail {

inline constexpr int kSheetApplicationId = 0x4B564453; // "KVDS"
inline constexpr int kSheetFormatVersion = 3;          // version 2 was the Jet format

// The object tables the sheet always has.
inline constexpr const char *kDeviceTable = "chassisObjects";
inline constexpr const char *kMediaTable = "mediaObjects";
inline constexpr const char *kAggregateTable = "aggregateObjects";
inline constexpr const char *kCollectionTable = "collectionObjects";

// One field of the sheet's device table: its name and declared type.
struct DeviceColumn {
    const char *name;
    const char *declaration;
};
// The fields of chassisObjects in table order (the key ChassisID first).
std::span<const DeviceColumn> deviceColumns();

// Creates every table of a sheet that is missing and stamps the header.
void createSheetTables(const dao::ConnectionPtr &db);

// The schema createSheetTables makes, against which every sheet file is held before it is
// read: the framework's own number columns hold numbers only; the device database's
// fields of chassisObjects hold what callers and device databases give them.
const dao::OwnSchema &sheetSchema();

// Reads outside input: raises error 321 naming path when one of the sheet's own tables
// lacks a field that createSheetTables gives it (run after createSheetTables, which makes
// the tables a file lacks whole).
void checkSheetFields(const dao::ConnectionPtr &db, const QString &path);

// Creates a caller's foreign table (table and key names checked by the caller).
void createForeignTable(const dao::ConnectionPtr &db, const QString &table, const QString &keyField);

enum class FileKind {
    Sheet,          // a sheet of this format or an older one of ours
    LaterFormat,    // a sheet written by a later format version
    Version2Sheet,  // the Jet-era layout (designObjectList, sheetData)
    Version2Palette, // the Jet-era palette: its devices in ChassisObjects, pictures beside them
    DeviceDatabase, // chassisObjects and card_template without a sheet header
    Foreign,        // some other SQLite database
};

struct FileFormat {
    FileKind kind = FileKind::Foreign;
    int version = 0;
};

// Looks at an open database's header and tables.
FileFormat classifyDatabase(const dao::ConnectionPtr &db);

// Reads outside input: whether path starts like a SQLite database (the 16-byte magic).
bool looksLikeSqlite(const QString &path);

// A value as a sheet file stores it: a null text is Null, as the reads give Null back as
// a null text.
inline QVariant storedValue(const QVariant &value) {
    return value.typeId() == QMetaType::QString && value.toString().isNull() ? QVariant() : value;
}

// A name for a table or a field that callers hand in: letters, digits and "_", starting
// with a letter, at most 64 characters. Names are only ever spliced after this check.
bool isPlainIdentifier(const QString &name);

// Whether name (without regard to case) is one of the sheet's own tables or SQLite's,
// which a foreign table may not take: its rows have no Deleted column, and every save
// of the sheet would fail on it.
bool isSheetTableName(const QString &name);

} // namespace kvf::detail
