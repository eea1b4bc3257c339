// SheetSchema.cpp - the tables of a design sheet file and the recognition of files.
#include "platform/framework/SheetSchema.h"

#include "platform/dao/Sqlite.h"
#include "platform/framework/DeviceSchema.h"
#include "platform/framework/SheetFileSchema.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace kvf::detail {

namespace {

// Defines the tables of a sheet file, makes them, and tells by a database's stamp and tables what
// kind of file it is. The device table comes from the kDeviceColumns array and the other sheet
// tables from this SQL text; createSheetTables runs both and then stamps the file with its
// application id and format version. The same function also fills a database in memory, once per
// program run, and that result answers which fields a file must have and which table names are
// taken. A column added here or in the array therefore reaches the checks without a second list.
const char *const kSheetTables = R"SQL(
CREATE TABLE IF NOT EXISTS mediaObjects (
    MediaID INTEGER PRIMARY KEY AUTOINCREMENT,
    ExtraData TEXT,
    Deleted INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS aggregateObjects (
    AggregateID INTEGER PRIMARY KEY AUTOINCREMENT,
    ExtraData TEXT,
    Deleted INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS collectionObjects (
    CollectionID INTEGER PRIMARY KEY AUTOINCREMENT,
    ExtraData TEXT,
    Deleted INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS objectTables (
    TableName TEXT PRIMARY KEY COLLATE NOCASE,
    KeyField TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS namedProperties (
    ObjectTable TEXT NOT NULL COLLATE NOCASE,
    ObjectID INTEGER NOT NULL,
    Name TEXT NOT NULL COLLATE NOCASE,
    Value TEXT NOT NULL,
    PRIMARY KEY (ObjectTable, ObjectID, Name)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS storedFiles (
    ObjectTable TEXT NOT NULL COLLATE NOCASE,
    ObjectID INTEGER NOT NULL,
    Name TEXT NOT NULL COLLATE NOCASE,
    Suffix TEXT,
    Data BLOB NOT NULL,
    PRIMARY KEY (ObjectTable, ObjectID, Name)
);
CREATE TABLE IF NOT EXISTS pictures (
    PictureID INTEGER PRIMARY KEY AUTOINCREMENT,
    Picture BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS workorders (
    WorkorderID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT NOT NULL COLLATE NOCASE,
    Engineer TEXT,
    Comment TEXT,
    Started DATETIME
);
CREATE TABLE IF NOT EXISTS workorderEntries (
    EntryID INTEGER PRIMARY KEY AUTOINCREMENT,
    WorkorderID INTEGER NOT NULL,
    Logged DATETIME,
    Kind TEXT NOT NULL,
    Device1 INTEGER,
    Device2 INTEGER,
    Media INTEGER,
    Text1 TEXT,
    Text2 TEXT
);
CREATE INDEX IF NOT EXISTS workorderEntries_Order ON workorderEntries (WorkorderID, EntryID);
CREATE TABLE IF NOT EXISTS sheetInfo (
    Name TEXT PRIMARY KEY COLLATE NOCASE,
    Value TEXT
);
)SQL";

// Looks the name up without regard to case, as SQLite itself treats table names, and counts tables
// only, so a view of that name is not found.
bool hasTable(const dao::ConnectionPtr &db, const char *name) {
    dao::Statement q(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    q.bind(1, QString::fromLatin1(name));
    return q.step();
}

int pragmaInt(const dao::ConnectionPtr &db, const char *sql) {
    dao::Statement q(db, sql);
    return q.step() ? int(q.int64(0)) : 0;
}

} // namespace

// The device database's fields of chassisObjects, in its order, then the fields that
// the search in sheet files on disk reads, then the framework's own. Text keys compare
// without regard to case, as in the device database.
const DeviceColumn kDeviceColumns[] = {
    {"ChassisID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"ManufacturerTag", "TEXT(20) COLLATE NOCASE"},
    {"PartNumber", "TEXT(50) COLLATE NOCASE"},
    {"DeviceName", "TEXT(100) COLLATE NOCASE"},
    {"SuggestedAccessories", "LONGTEXT"},
    {"SlotsDescription", "LONGTEXT"},
    {"CardsInstalled", "LONGTEXT"},
    {"Height", "TEXT(50) COLLATE NOCASE"},
    {"Width", "TEXT(50) COLLATE NOCASE"},
    {"Depth", "TEXT(50) COLLATE NOCASE"},
    {"Weight", "TEXT(50) COLLATE NOCASE"},
    {"EnvironmentNotes", "LONGTEXT"},
    {"PowerSupplies", "TEXT(50) COLLATE NOCASE"},
    {"SpecNotes", "LONGTEXT"},
    {"DeviceCategory", "TEXT(50) COLLATE NOCASE"},
    {"OperatingSystem", "TEXT(100) COLLATE NOCASE"},
    {"Nickname", "TEXT(50) COLLATE NOCASE"},
    {"DeviceDescriptor", "TEXT(255) COLLATE NOCASE"},
    {"RemedyCode", "INTEGER"},
    {"Manufacturer", "TEXT(100) COLLATE NOCASE"},
    {"EmbeddedLinks", "LONGTEXT"},
    {"FirstPortNumber", "SMALLINT"},
    {"ACPowerInput", "DOUBLE"},
    {"DCPowerInput", "DOUBLE"},
    {"Processor", "TEXT(50) COLLATE NOCASE"},
    {"ProcessorClock", "DOUBLE"},
    {"RAMInstalled", "DOUBLE"},
    {"RAMax", "DOUBLE"},
    {"DiskType", "TEXT(50) COLLATE NOCASE"},
    {"Receptacle", "TEXT(50) COLLATE NOCASE"},
    {"DiskSize", "DOUBLE"},
    {"MaxAltitude", "DOUBLE"},
    {"MinOpTemp", "DOUBLE"},
    {"MaxOpTemp", "DOUBLE"},
    {"MaxOpHumidity", "DOUBLE"},
    {"BtuConsumption", "DOUBLE"},
    {"RedundantPS", "BOOLEAN"},
    {"PowerLoadSharing", "BOOLEAN"},
    {"BatteryBackup", "BOOLEAN"},
    {"HotSwapPower", "BOOLEAN"},
    {"HotSwapComponents", "BOOLEAN"},
    {"FlashEprom", "BOOLEAN"},
    {"LocalConsoleManagement", "BOOLEAN"},
    {"TelnetAccess", "BOOLEAN"},
    {"BlackBox", "BOOLEAN"},
    {"FrontPanelPicture", "TEXT(255) COLLATE NOCASE"},
    {"AllowedComponents", "LONGTEXT"},
    {"InstalledComponents", "LONGTEXT"},
    {"ProtocolOverride", "TEXT(255) COLLATE NOCASE"},
    {"Firmware", "TEXT(50) COLLATE NOCASE"},
    {"FirstSlotNumber", "SMALLINT"},
    {"SizeOnScreen", "SMALLINT"},
    {"Record_Date", "DATETIME"},
    {"OwnedBy", "TEXT(50) COLLATE NOCASE"},
    {"SystemOID", "TEXT(255) COLLATE NOCASE"},
    {"DisplayIcon", "INTEGER"},
    {"PurchasePrice", "CURRENCY"},
    {"AlternateManufacturer", "TEXT(50) COLLATE NOCASE"},
    {"AlternatePartNumber", "TEXT(50) COLLATE NOCASE"},
    {"LabelTop", "TEXT COLLATE NOCASE"},
    {"SerialNumber", "TEXT COLLATE NOCASE"},
    {"WallJack", "TEXT COLLATE NOCASE"},
    {"Applications", "TEXT COLLATE NOCASE"},
    {"VendorForPurchase", "TEXT COLLATE NOCASE"},
    {"InternalReqNum", "TEXT COLLATE NOCASE"},
    {"PurchaseOrderNum", "TEXT COLLATE NOCASE"},
    {"CostCenter", "TEXT COLLATE NOCASE"},
    {"AssetTag", "TEXT COLLATE NOCASE"},
    {"UserField1", "TEXT COLLATE NOCASE"},
    {"UserField2", "TEXT COLLATE NOCASE"},
    {"UserField3", "TEXT COLLATE NOCASE"},
    {"UserField4", "TEXT COLLATE NOCASE"},
    {"UserField5", "TEXT COLLATE NOCASE"},
    {"UserField6", "TEXT COLLATE NOCASE"},
    {"UserField7", "TEXT COLLATE NOCASE"},
    {"UserField8", "TEXT COLLATE NOCASE"},
    {"UserField9", "TEXT COLLATE NOCASE"},
    {"UserField10", "TEXT COLLATE NOCASE"},
    {"TemplateChassisID", "INTEGER"},
    {"ExtraData", "TEXT"},
    {"Deleted", "INTEGER NOT NULL DEFAULT 0"},
};

// The span covers the static array, so it stays valid for the whole run, and its order is the
// column order of a newly made chassisObjects table.
std::span<const DeviceColumn> deviceColumns() {
    return kDeviceColumns;
}

// May be run on a file that already has its tables: IF NOT EXISTS leaves those of this file's SQL
// as they are. It therefore adds a missing table but never a missing column to an existing one;
// checkSheetFields finds the latter. The stamp comes last, so if an error ends the work earlier, a
// new file does not yet carry the sheet's id.
void createSheetTables(const dao::ConnectionPtr &db) {
    QStringList columns;
    // Each array entry becomes one line of the statement, the first being "ChassisID INTEGER
    // PRIMARY KEY AUTOINCREMENT". That exact type makes the column the rowid, from which new
    // devices get their numbers. Lengths as in TEXT(20) are not enforced by SQLite.
    for (const DeviceColumn &c : kDeviceColumns)
        columns.append(QStringLiteral("    %1 %2").arg(QLatin1String(c.name), QLatin1String(c.declaration)));
    db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS chassisObjects (\n%1\n)")
                    .arg(columns.join(QStringLiteral(",\n"))));
    db->execute(QString::fromLatin1(kSheetTables));
    createDeviceTables(db);
    // Set only where they differ: setting a value again still writes the file's first
    // page, which waits for a check of the file that another connection runs meanwhile.
    if (pragmaInt(db, "PRAGMA application_id") != kSheetApplicationId ||
        pragmaInt(db, "PRAGMA user_version") != kSheetFormatVersion)
        db->execute(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2")
                        .arg(kSheetApplicationId)
                        .arg(kSheetFormatVersion));
}

namespace {

// What createSheetTables makes, read once from a database in memory so that nothing
// falls behind it: the schema files are held against, and our tables' fields by name.
struct MadeSheet {
    // Both members are filled from the same made database, table by table in one loop, so they
    // describe the same set of tables.
    dao::OwnSchema schema;
    QList<std::pair<QString, QStringList>> fields;
};

// The static is built on the first call and shared from then on, also between threads. Its
// initializer calls createSheetTables, so that function must not come to use madeSheet or
// sheetSchema: it would enter the initialization again before it had finished.
const MadeSheet &madeSheet() {
    static const MadeSheet sheet = [] {
        const dao::ConnectionPtr made = dao::openMemoryConnection();
        createSheetTables(made);
        MadeSheet read{dao::OwnSchema(made, dao::OwnSchema::FileSql::LeftOut), {}};
        QStringList deviceFields;
        for (const DeviceColumn &c : kDeviceColumns)
            deviceFields.append(QLatin1String(c.name));
        // What stays in deviceFields is taken out of the number columns below. These three names
        // are removed from it first, so they keep their place there: ChassisID can remain a number
        // column, while RemedyCode, though declared INTEGER, cannot.
        for (const char *ours : {"ChassisID", "TemplateChassisID", "Deleted"})
            deviceFields.removeAll(QLatin1String(ours));
        // AUTOINCREMENT makes SQLite add its own sqlite_sequence table, which is not ours to
        // demand of a file. The underscore is escaped because a bare one in LIKE matches any
        // character.
        dao::Statement tables(made,
                              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (tables.step()) {
            const QString table = tables.text(0);
            QStringList numbers = dao::OwnSchema::numberColumns(made, table);
            if (table == QLatin1String(kDeviceTable))
                numbers.removeIf([&](const QString &c) { return deviceFields.contains(c); });
            read.schema.keepNumbersIn(table, numbers);
            QStringList fields;
            for (const dao::ColumnInfo &c : dao::tableColumns(made, table))
                fields.append(c.name);
            read.fields.append({table, fields});
        }
        return read;
    }();
    return sheet;
}

} // namespace

const dao::OwnSchema &sheetSchema() {
    return madeSheet().schema;
}

// Holds a file against the fields of the made tables and passes the first missing one to
// raiseDamaged, with the table and field named. Extra fields in the file are no error.
void checkSheetFields(const dao::ConnectionPtr &db, const QString &path) {
    // Every query names its fields: a table without one of them fails at the first read
    // or save, after the design seemed to open.
    for (const auto &[table, fields] : madeSheet().fields) {
        QStringList present;
        for (const dao::ColumnInfo &c : dao::tableColumns(db, dao::storedTableName(db, table)))
            present.append(c.name);
        // Compared without regard to case because SQLite resolves column names so: a file that
        // spells ExtraData as extradata still serves every query.
        for (const QString &field : fields)
            if (!present.contains(field, Qt::CaseInsensitive))
                dao::raiseDamaged(path,
                                  QStringLiteral("its table <%1> has no field <%2>.").arg(table, field));
    }
}

// Makes the table and enters it in objectTables, with the same three columns as the media,
// aggregate and collection tables: key, ExtraData and Deleted.
void createForeignTable(const dao::ConnectionPtr &db, const QString &table, const QString &keyField) {
    // Both names passed isPlainIdentifier, so quoting them is all that is needed.
    db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (\"%2\" INTEGER PRIMARY KEY "
                               "AUTOINCREMENT, ExtraData TEXT, Deleted INTEGER NOT NULL DEFAULT 0)")
                    .arg(table, keyField));
    // TableName is a primary key that ignores case, so a second call for the same table, even
    // spelled differently, is ignored and the key field entered first stays. The CREATE above
    // likewise leaves an existing table with the key it has.
    dao::Statement reg(db, "INSERT OR IGNORE INTO objectTables (TableName, KeyField) VALUES (?1, ?2)");
    reg.bind(1, table).bind(2, keyField).run();
}

// The application id decides first, because a current sheet also has chassisObjects and pictures
// and would otherwise pass for an older palette. Only without that id do the table names count,
// and each older kind needs both of its tables.
FileFormat classifyDatabase(const dao::ConnectionPtr &db) {
    FileFormat format;
    const int appId = pragmaInt(db, "PRAGMA application_id");
    format.version = pragmaInt(db, "PRAGMA user_version");
    if (appId == kSheetApplicationId) {
        // Only a version above our own counts as a later format; an equal or lower one is a sheet,
        // and the caller can tell them apart by format.version.
        format.kind = format.version > kSheetFormatVersion ? FileKind::LaterFormat : FileKind::Sheet;
        return format;
    }
    if (hasTable(db, "designObjectList") && hasTable(db, "sheetData"))
        format.kind = FileKind::Version2Sheet;
    else if (hasTable(db, "chassisObjects") && hasTable(db, "card_template"))
        format.kind = FileKind::DeviceDatabase;
    else if (hasTable(db, "ChassisObjects") && hasTable(db, "pictures"))
        format.kind = FileKind::Version2Palette;
    return format;
}

bool looksLikeSqlite(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The length 16 is given so that the closing zero byte counts as part of the header; without
    // it the array would end at 15 bytes and never equal the 16 read. A shorter file, an empty one
    // included, compares unequal.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The sqlite_ prefix is tested apart because SQLite reserves it and the made schema's table list
// leaves such names out.
bool isSheetTableName(const QString &name) {
    // Our tables as the schema itself makes them, so that no list falls behind it.
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || sheetSchema().holdsTable(name);
}

bool isPlainIdentifier(const QString &name) {
    // A letter, then up to 63 letters, digits or underscores. An empty name, "2ports" or one
    // holding a quote fails, which is what lets callers put a name between double quotes in SQL
    // without escaping it.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,63}$"));
    return plain.match(name).hasMatch();
}

} // namespace kvf::detail

const dao::OwnSchema &kvf::SheetFileSchema() {
    return detail::sheetSchema();
}
