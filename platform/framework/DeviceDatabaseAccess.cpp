// DeviceDatabaseAccess.cpp - device rows and pictures of the device database, read
// through the database layer.
#include "platform/framework/DeviceDatabaseAccess.h"

#include "platform/dao/Database.h"
#include "platform/framework/FrameworkError.h"

#include <QBuffer>
#include <QImageReader>

namespace kvf {

namespace {

// Gives the chassis row with all its columns, already placed on it, so callers read fields without
// asking Eof first. A row id the table lacks raises the error here, before a value is read.
dao::Recordset deviceRow(dao::Database &db, qint64 rowId) {
    dao::Recordset rows = db.OpenRecordset(QStringLiteral("SELECT * FROM chassisObjects WHERE ChassisID = ?"),
                                           dao::dbOpenSnapshot, {rowId});
    if (rows.Eof())
        raiseFramework(vb::Err::InvalidCall,
                       QStringLiteral("The device database has no device with row id %1.").arg(rowId));
    return rows;
}

// A column the table lacks gives an empty text instead of an error, so a database with fewer
// columns still fills a record.
QString text(dao::Recordset &rows, const char *field) {
    return rows.hasField(QLatin1String(field)) ? rows.Fields(QLatin1String(field)).Value().toString()
                                               : QString();
}

// A 16-bit count, as the callers keep counts.
int clampCount(qint64 n) {
    // A negative count becomes 0 and 40000 becomes 32767. Both callers add up in 64 bits first, so
    // a long list cannot overflow an int before the limit is applied.
    return int(std::clamp<qint64>(n, 0, 32767));
}

} // namespace

// For "A,12,x;B,4,y" the second fields 12 and 4 give 16; "A,12" alone has two fields and counts 0.
int countDescribedPorts(const QString &embeddedLinks) {
    qint64 total = 0;
    for (const QString &entry : embeddedLinks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.split(QLatin1Char(','));
        if (fields.size() < 3)
            continue; // an entry holds at least two ","
        // Text that is no whole number, or one too large for an int, leaves ok false. Negative
        // numbers are passed over as well, so no entry can lower the total.
        bool ok = false;
        const int n = fields[1].trimmed().toInt(&ok);
        if (ok && n > 0)
            total += n;
    }
    return clampCount(total);
}

// For "3 X [a]);2 Y [b]);" the split leaves "3 X [a" and "2 Y [b", whose first words 3 and 2 give
// 5.
int countDescribedSlots(const QString &slotsDescription) {
    qint64 total = 0;
    for (const QString &entry : slotsDescription.split(QStringLiteral("]);"), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Trimming comes first: after a leading blank, the section before the first blank would be
        // empty and the entry would count 0.
        const int n = entry.trimmed().section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok && n > 0)
            total += n;
    }
    return clampCount(total);
}

// The map is sorted by column name, so the order of the columns in the table is not kept.
QVariantMap readDatabaseRecord(const QString &path, qint64 rowId) {
    dao::Database db = dao::OpenDatabase(path, false, true);
    dao::Recordset rows = deviceRow(db, rowId);
    QVariantMap values;
    for (int i = 0; i < rows.FieldCount(); ++i)
        values.insert(rows.Fields(i).Name(), rows.Fields(i).Value());
    return values;
}

DatabaseDeviceRecord readDatabaseDevice(const QString &path, qint64 rowId) {
    dao::Database db = dao::OpenDatabase(path, false, true);
    dao::Recordset rows = deviceRow(db, rowId);
    DatabaseDeviceRecord r;
    r.rowId = rowId;
    r.Category = text(rows, "DeviceCategory");
    r.Manufacturer = text(rows, "Manufacturer");
    r.partNumber = text(rows, "PartNumber");
    r.ProductName = text(rows, "DeviceName");
    r.Description = text(rows, "DeviceDescriptor");
    r.PortCount = countDescribedPorts(text(rows, "EmbeddedLinks"));
    r.SlotCount = countDescribedSlots(text(rows, "SlotsDescription"));
    r.Specifications = text(rows, "SpecNotes");
    r.SystemOID = text(rows, "SystemOID");
    r.Height = text(rows, "Height");
    r.Width = text(rows, "Width");
    r.Depth = text(rows, "Depth");
    r.Weight = text(rows, "Weight");
    r.Processor = text(rows, "Processor");
    return r;
}

QImage readDatabasePicture(const QString &path, qint64 pictureId) {
    dao::Database db = dao::OpenDatabase(path, false, true);
    dao::Recordset rows = db.OpenRecordset(QStringLiteral("SELECT Picture FROM pictures WHERE PictureID = ?"),
                                           dao::dbOpenSnapshot, {pictureId});
    if (rows.Eof())
        raiseFramework(errSubscript, QStringLiteral("The device database has no picture %1.").arg(pictureId));
    // The buffer reads from this array in place and the reader from the buffer, so both must
    // outlive the read() below.
    QByteArray bytes = rows.Fields(0).Value().toByteArray();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer); // by content, within Qt's allocation limit
    const QImage picture = reader.read();
    if (picture.isNull())
        raiseFramework(errInvalidPicture,
                       QStringLiteral("Picture %1 of the device database cannot be read: %2.")
                           .arg(pictureId)
                           .arg(reader.errorString()));
    return picture;
}

} // namespace kvf
