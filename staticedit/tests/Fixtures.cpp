// Fixtures.cpp - test databases written with plain SQL.
#include "staticedit/tests/Fixtures.h"

#include "staticedit/EditorDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvstatic::fixtures {

namespace {

// Writes database files from scratch with plain SQL and reads single values or column names back.
// A file is made in two stages: create() runs the schema on a new file, then fillDevices() opens
// it again and inserts the rows. Tags are dealt out by row number modulo four, and their mixed
// case makes a case-sensitive order differ from a case-blind one. The readers open a connection of
// their own on each call, so tests see what the file holds rather than what a model remembers.
const char *const kTags[] = {"Cisco", "hp", "3Com", "bay"};

// An existing file is removed first, since CREATE TABLE would fail on a table left from an earlier
// call. The local connection handle is gone on return, before callers open the path again.
void create(const QString &path, const QStringList &statements) {
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const dao::ConnectionPtr db = dao::openConnection(path, false, true);
    for (const QString &sql : statements)
        db->execute(sql);
}

// The table must already exist, and alternates may be true only if it has both alternate columns,
// because the INSERT names them.
void fillDevices(const QString &path, const QString &table, int devices, bool alternates) {
    dao::ConnectionPtr db = OpenDatabaseFile(path, false);
    // One transaction for all rows, so thousands of inserts are committed once instead of one by
    // one.
    Exec(db, QStringLiteral("BEGIN"));
    const QString sql =
        alternates
            ? QStringLiteral("INSERT INTO %1 (ManufacturerTag, PartNumber, DeviceName, DeviceDescriptor, "
                             "SpecNotes, PurchasePrice, AlternateManufacturer, AlternatePartNumber) "
                             "VALUES (?,?,?,?,?,?,?,?)")
            : QStringLiteral("INSERT INTO %1 (ManufacturerTag, PartNumber, DeviceName, DeviceDescriptor, "
                             "SpecNotes, PurchasePrice) VALUES (?,?,?,?,?,?)");
    // The table name goes in as text because a placeholder can stand only for a value.
    dao::Statement st(db, sql.arg(table));
    for (int i = 0; i < devices; ++i) {
        // With 5 devices, row 0 gets P000005 and row 4 gets P000001. The zero padding makes text
        // order agree with number order.
        const QString part = QStringLiteral("P%1").arg(devices - i, 6, 10, QLatin1Char('0'));
        // Same order as the columns in the INSERT. The notes come to 240 characters a row, which
        // gives the file some bulk.
        QVariantList values{
            QString::fromLatin1(kTags[i % 4]),     part,
            QStringLiteral("Device %1").arg(i),    QStringLiteral("Descriptor of device %1").arg(i),
            QStringLiteral("Notes ").repeated(40), 100.0 + i};
        if (alternates)
            values << QVariant() << QVariant();
        // Makes the one prepared statement ready to be bound and run again for the next row.
        st.reset();
        st.bindAll(values);
        st.step();
    }
    Exec(db, QStringLiteral("COMMIT"));
}

} // namespace

void writeDeviceDatabase(const QString &path, int devices, int cards) {
    create(
        path,
        {QStringLiteral(
             "CREATE TABLE card_template (CardID INTEGER PRIMARY KEY AUTOINCREMENT, CardName "
             "TEXT(50) COLLATE NOCASE, PartNumber TEXT(50) COLLATE NOCASE, ManufacturerTag TEXT(20) "
             "COLLATE NOCASE, CardDescriptor TEXT(255) COLLATE NOCASE, Record_Date DATETIME, Price "
             "CURRENCY, AlternateManufacturer TEXT(50) COLLATE NOCASE, AlternatePartNumber TEXT(50) "
             "COLLATE NOCASE)"),
         QStringLiteral("CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "ManufacturerTag TEXT(20) COLLATE NOCASE, PartNumber TEXT(50) COLLATE NOCASE, "
                        "DeviceName TEXT(100) COLLATE NOCASE, DeviceDescriptor TEXT(255) COLLATE NOCASE, "
                        "SpecNotes LONGTEXT, Record_Date DATETIME, PurchasePrice CURRENCY, "
                        "AlternateManufacturer TEXT(50) COLLATE NOCASE, AlternatePartNumber TEXT(50) COLLATE "
                        "NOCASE)"),
         QStringLiteral("CREATE INDEX chassisObjects_Key ON chassisObjects (ManufacturerTag, PartNumber)"),
         QStringLiteral("CREATE INDEX card_template_Key ON card_template (ManufacturerTag, PartNumber)")});
    fillDevices(path, QStringLiteral("chassisObjects"), devices, true);
    dao::ConnectionPtr db = OpenDatabaseFile(path, false);
    for (int i = 0; i < cards; ++i) {
        dao::Statement st(db,
                          QStringLiteral("INSERT INTO card_template (CardName, PartNumber, ManufacturerTag, "
                                         "CardDescriptor, Price) VALUES (?,?,?,?,?)"));
        // With 3 cards the parts run C0003, C0002, C0001 and the prices 50, 51, 52.
        st.bindAll(
            {QStringLiteral("Card %1").arg(i), QStringLiteral("C%1").arg(cards - i, 4, 10, QLatin1Char('0')),
             QString::fromLatin1(kTags[i % 4]), QStringLiteral("Card descriptor %1").arg(i), 50.0 + i});
        st.step();
    }
}

void writePalette(const QString &path, int devices, bool withAlternateFields) {
    // The parenthesis stays open so that the alternate columns can be appended before create()
    // gets the statement. Unlike the device database, these key columns have no NOCASE collation
    // and no index.
    QString table = QStringLiteral(
        "CREATE TABLE ChassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT(20), "
        "PartNumber TEXT(50), DeviceName TEXT(100), DeviceDescriptor TEXT(255), SpecNotes "
        "LONGTEXT, PurchasePrice CURRENCY");
    if (withAlternateFields)
        table += QStringLiteral(", AlternateManufacturer TEXT(50), AlternatePartNumber TEXT(50)");
    create(path, {table + QLatin1Char(')'), QStringLiteral("CREATE TABLE PaletteInfo (Name TEXT)")});
    fillDevices(path, QStringLiteral("ChassisObjects"), devices, withAlternateFields);
}

QVariant readValue(const QString &path, const QString &sql, const QVariantList &args) {
    dao::ConnectionPtr db = OpenDatabaseFile(path, true);
    return Scalar(db, sql, args);
}

QStringList columnsOf(const QString &path, const QString &table) {
    dao::ConnectionPtr db = OpenDatabaseFile(path, true);
    return Columns(db, table);
}

// Must be constructed before the connections it is to affect are opened.
NoLockWait::NoLockWait() {
    dao::setBusyTimeout(0);
}

NoLockWait::~NoLockWait() {
    // Sets a fixed 2000, not the value found at construction, so an inner guard would also end the
    // effect of an outer one.
    dao::setBusyTimeout(2000);
}

} // namespace kvstatic::fixtures
