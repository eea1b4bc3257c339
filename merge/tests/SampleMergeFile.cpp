/*
 * Builds a sample device database and then, reading from it, a merge file that changes part of its
 * devices. The merge file takes its device rows and its dates from the sample, so the sample must
 * be complete before the second step opens it. Pictures are computed from their numbers rather
 * than loaded, and the devices refer to them by those numbers.
 */
#include "merge/tests/SampleMergeFile.h"

#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "resources/sampledb/SampleDatabase.h"
#include "testing/RunDir.h"

#include <QDateTime>
#include <QDir>

namespace mergetest {

namespace {

// A picture of about 20 KB that differs for each number.
QByteArray pictureBytes(int n) {
    // The length helps to tell pictures apart: numbers 1 and 257 give the same byte pattern, since
    // only n modulo 256 counts there, but lengths of 20001 and 20257.
    QByteArray bytes(20000 + n % 997, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + n) & 0xff);
    return bytes;
}

// The merge file: 10,000 devices of the sample with a new name and a later date, their
// icons spread over the given number of new pictures.
void writeMergeFile(const QString &path, const QString &sample, int devices, int pictures) {
    dao::Database from = dao::OpenDatabase(sample, false, true);
    // All dates are set relative to the sample's revision: the devices lie 20 days after it and
    // the merge file's own revision 30 days after it.
    const QDateTime sampleDate =
        from.OpenRecordset("SELECT LastUpdated FROM revisionData", dao::dbOpenSnapshot)
            .Fields(0)
            .Value()
            .toDateTime();
    dao::Database to = dao::CreateDeviceDatabase(path, dao::DeviceFileKind::CumulativeMergeFile);
    // One transaction spans all the inserts up to COMMIT, so the rows are not committed singly.
    to.Execute("BEGIN");
    to.Execute(
        "INSERT INTO revisionData (LastUpdated, Allow16ToAccess, RevisionNotes) VALUES (?, 1, 'bench')",
        {sampleDate.addDays(30)});
    for (int p = 1; p <= pictures; ++p)
        to.Execute("INSERT INTO pictures (pictureId, Description, Picture) VALUES (?, ?, ?)",
                   {p, QStringLiteral("bench-%1.png").arg(p), pictureBytes(p)});
    // The order by ChassisID fixes which devices the limit picks and which number each one gets.
    dao::Recordset rs = from.OpenRecordset(
        QStringLiteral(
            "SELECT ManufacturerTag, PartNumber, Manufacturer, DeviceDescriptor FROM chassisObjects "
            "ORDER BY ChassisID LIMIT %1")
            .arg(devices),
        dao::dbOpenSnapshot);
    int n = 0;
    // Icons go round the picture numbers, which start at 1: with 3 pictures, devices 0, 1, 2, 3
    // get 1, 2, 3, 1. The count must be at least 1, as it is the divisor.
    for (; !rs.Eof(); rs.MoveNext(), ++n)
        to.Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, Manufacturer, DeviceName, "
                   "DeviceDescriptor, Record_Date, DisplayIcon) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {rs.Fields(0).Value(), rs.Fields(1).Value(), rs.Fields(2).Value(),
                    QStringLiteral("Changed device %1").arg(n), rs.Fields(3).Value(), sampleDate.addDays(20),
                    1 + n % pictures});
    to.Execute("COMMIT");
}

} // namespace

void writeSampleMergeFiles(const QString &folder, int pictures) {
    const QDir dir(folder);
    const QString sample = dir.filePath("sample.kdt");
    sampledb::buildSampleDatabase(sample, kvtest::sourceDir() + QStringLiteral("/resources/sampledb/data"),
                                  20000);
    writeMergeFile(dir.filePath("bench.kdm"), sample, 10000, pictures);
}

} // namespace mergetest
