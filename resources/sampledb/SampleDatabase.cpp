/*
 * Builds the sample device database from tab-separated catalogue files. The text files are read
 * into memory first; then one transaction loads vendors, card buses, cards, filter values and
 * devices, adds the pictures the devices share, and fills the device table up to the wanted number
 * with variants. Cards and devices name their vendor by a tag, which is resolved through tables
 * built from the vendor file. The work goes into a part file that takes the target's place only
 * once it is complete.
 */
#include "resources/sampledb/SampleDatabase.h"

#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/VbError.h"
#include "resources/sampledb/DevicePictures.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QStringList>

namespace sampledb {

namespace {

// One text file of the catalogue: a header line of field names, then one row a line,
// fields separated by tabs. Names starting with "@" are for the generator, not fields.
struct TextTable {
    // Kept for error messages, which name the file and line at fault.
    QString file;
    QStringList header;
    // A row may have fewer cells than the header; readers have to check the length.
    QList<QStringList> rows;

    // Gives an empty string both for an unknown column and for a row that ends before it. The row
    // number itself is not checked.
    QString cell(int row, const QString &name) const {
        const int column = int(header.indexOf(name));
        return column >= 0 && column < rows[row].size() ? rows[row][column] : QString();
    }
    [[noreturn]] void fail(int row, const vb::VbError &e) const {
        vb::raise(e.number(), QStringLiteral("%1 line %2: %3").arg(file).arg(row + 2).arg(e.description()),
                  e.source());
    }
};

TextTable readTable(const QString &dataDir, const QString &name) {
    TextTable table;
    table.file = name;
    QFile file(dataDir + '/' + name);
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(vb::Err::FileNotFound,
                  QStringLiteral("The catalogue file %1 is missing.").arg(file.fileName()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const QString &line : lines) {
        // Also drops the empty piece after the final line break. Trimming serves this test only;
        // the cells keep their blanks.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = line.split('\t');
        if (table.header.isEmpty())
            table.header = cells;
        else
            table.rows.append(cells);
    }
    return table;
}

// Adds every row of the table; extra fills what the text does not hold.
void loadRows(dao::Database &db, const QString &tableName, const TextTable &table,
              const std::function<void(dao::Recordset &, int)> &extra = {}) {
    dao::Recordset rs = db.OpenRecordset(tableName);
    for (int r = 0; r < table.rows.size(); ++r) {
        try {
            rs.AddNew();
            for (int c = 0; c < table.header.size(); ++c) {
                const QString &name = table.header[c];
                const QString value = c < table.rows[r].size() ? table.rows[r][c] : QString();
                // An empty cell is not written, so the field keeps what the new record gave it.
                if (!name.startsWith('@') && !value.isEmpty())
                    rs[name].setValue(value);
            }
            // Runs after the text cells and before the record is stored, so extra can replace a
            // value taken from the file.
            if (extra)
                extra(rs, r);
            rs.Update();
        } catch (const vb::VbError &e) {
            table.fail(r, e);
        }
    }
}

// Finds a field by its exact name, case included. It raises an error instead of returning -1, so
// callers can use the result as an index unchecked.
int indexOf(const dao::Recordset &rs, const QString &name) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
        if (rs.Fields(i).Name() == name)
            return i;
    }
    vb::raise(vb::Err::InvalidPropertyValue, QStringLiteral("The device table has no field %1.").arg(name));
}

// Long binary values go in as the engine wrote them: in pieces of 32,000 bytes.
void appendInChunks(dao::Field field, const QByteArray &bytes) {
    // 70,000 bytes go in as 32,000, 32,000 and 6,000; empty data makes no call.
    for (qsizetype at = 0; at < bytes.size(); at += 32000)
        field.AppendChunk(bytes.mid(at, 32000));
}

// Fills the device table up to deviceCount by repeating the catalogue's devices with changed part
// number, name and date. The catalogue is copied to memory first, so the added rows never become a
// base themselves.
void addVariants(dao::Database &db, int deviceCount) {
    dao::Recordset source =
        db.OpenRecordset("SELECT * FROM chassisObjects ORDER BY ChassisID", dao::dbOpenSnapshot);
    QList<QVector<QVariant>> catalogue;
    for (; !source.Eof(); source.MoveNext()) {
        QVector<QVariant> row;
        for (int i = 0; i < source.FieldCount(); ++i)
            row.append(source.Fields(i).Value());
        catalogue.append(row);
    }
    // Without devices there is nothing to repeat, and the remainder below would divide by zero.
    if (catalogue.isEmpty())
        return;
    // The snapshot and the table list the same fields in the same order.
    dao::Recordset rs = db.OpenRecordset("chassisObjects");
    const int partNumber = indexOf(source, "PartNumber");
    const int deviceName = indexOf(source, "DeviceName");
    const int recordDate = indexOf(source, "Record_Date");
    // With 40 catalogue devices and a count of 100, n runs from 40 to 99; n = 85 copies device 5
    // in series 2, so its part number ends in -2 and its name in S2. A count no larger than the
    // catalogue adds nothing and removes nothing.
    for (int n = int(catalogue.size()); n < deviceCount; ++n) {
        const QVector<QVariant> &base = catalogue[n % catalogue.size()];
        const int series = n / int(catalogue.size());
        rs.AddNew();
        for (int i = 0; i < rs.FieldCount(); ++i) {
            // Counter fields are left to the engine; copying them would repeat the base device's
            // number.
            if (!rs.Fields(i).isCounter())
                rs.Fields(i).setValue(base[i]);
        }
        rs.Fields(partNumber).setValue(QStringLiteral("%1-%2").arg(base[partNumber].toString()).arg(series));
        rs.Fields(deviceName).setValue(QStringLiteral("%1 S%2").arg(base[deviceName].toString()).arg(series));
        // The shift wraps after a year: series 364 is 364 days later, series 365 has the base date
        // again.
        rs.Fields(recordDate).setValue(base[recordDate].toDateTime().addDays(series % 365));
        rs.Update();
    }
}

} // namespace

void buildSampleDatabase(const QString &path, const QString &dataDir, int deviceCount) {
    // All files are read before the database is created, so a missing one leaves no part file
    // behind.
    const TextTable vendors = readTable(dataDir, "vendors.tsv");
    const TextTable cardBuses = readTable(dataDir, "cardbuses.tsv");
    const TextTable cards = readTable(dataDir, "cards.tsv");
    const TextTable devices = readTable(dataDir, "devices.tsv");
    const TextTable filters = readTable(dataDir, "filters.tsv");
    const TextTable revision = readTable(dataDir, "revision.tsv");

    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    dao::Database db = dao::CreateDeviceDatabase(part);
    try {
        db.BeginTrans();
        QHash<QString, QString> vendorNames;
        QHash<QString, QColor> vendorColours;
        for (int r = 0; r < vendors.rows.size(); ++r) {
            // Tags are stored and looked up in upper case, so the files may differ in how they
            // write them.
            const QString tag = vendors.cell(r, "ManufacturerTag").toUpper();
            vendorNames[tag] = vendors.cell(r, "ManufacturerName");
            vendorColours[tag] = QColor(vendors.cell(r, "@Colour"));
        }
        // Returns the row's vendor tag once it is known to exist. The check matters because
        // QHash's index operator would quietly insert an empty name for an unknown tag.
        auto vendorOf = [&](const TextTable &table, int r) {
            const QString tag = table.cell(r, "ManufacturerTag").toUpper();
            if (!vendorNames.contains(tag))
                vb::raise(vb::Err::InvalidPropertyValue,
                          QStringLiteral("%1 line %2: no vendor has the tag %3.")
                              .arg(table.file)
                              .arg(r + 2)
                              .arg(tag));
            return tag;
        };
        loadRows(db, "product_family", vendors);
        loadRows(db, "CardBus", cardBuses);
        loadRows(db, "card_template", cards, [&](dao::Recordset &rs, int r) {
            rs["Manufacturer"].setValue(vendorNames[vendorOf(cards, r)]);
        });
        for (int r = 0; r < filters.rows.size(); ++r) {
            // Each filter row names the table it belongs to, so the table is opened row by row.
            dao::Recordset rs = db.OpenRecordset(filters.cell(r, "@Table"));
            rs.AddNew();
            rs["AttributeValue"].setValue(filters.cell(r, "AttributeValue"));
            rs.Update();
        }

        // One picture for each kind of device of each vendor, shared by its devices.
        QHash<QString, int> pictureIds;
        dao::Recordset pictures = db.OpenRecordset("pictures");
        loadRows(db, "chassisObjects", devices, [&](dao::Recordset &rs, int r) {
            const QString tag = vendorOf(devices, r);
            const QString category = devices.cell(r, "DeviceCategory");
            const QString description = QStringLiteral("%1 (%2)").arg(category, vendorNames[tag]);
            // The description is also the key, so the second router of a vendor finds the first
            // one's picture.
            if (!pictureIds.contains(description)) {
                pictures.AddNew();
                // The new record's number is read while the record is still open, because devices
                // refer to the picture by it.
                pictureIds[description] = pictures["pictureId"].Value().toInt();
                pictures["Description"].setValue(description);
                appendInChunks(pictures["Picture"], drawDevicePicture(category, vendorColours[tag]));
                pictures.Update();
            }
            rs["Manufacturer"].setValue(vendorNames[tag]);
            rs["DisplayIcon"].setValue(pictureIds[description]);
        });
        // Must follow the devices, which it reads back. The copies take over the picture number,
        // so no further pictures are stored.
        addVariants(db, deviceCount);
        loadRows(db, "revisionData", revision);
        db.CommitTrans();
        db.Close();
    } catch (...) {
        // The database is closed before its file is removed, and the error then goes on to the
        // caller. An existing file at the target path has not been touched yet.
        db.Close();
        QFile::remove(part);
        throw;
    }
    // QFile::rename does not replace an existing file, so the old database is removed once the new
    // one is closed.
    QFile::remove(path);
    if (!QFile::rename(part, path))
        vb::raise(vb::Err::PathFileAccess,
                  QStringLiteral("The sample device database could not be written to %1.").arg(path));
}

} // namespace sampledb
