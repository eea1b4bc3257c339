// IdentifierUpdateTest.cpp - the "-TU:" run: identifiers beginning with "1.3" copied
// into the devices with the same key, and nothing else.
#include "merge/IdentifierUpdate.h"
#include "MergeFixture.h"
#include "foundation/modResource.h"
#include "merge/MergeUtility.h"

using namespace mergetest;
using dao::DeviceFileKind;

namespace {
// Runs the utility through DoMerge on database files on disk and then reads the result back. One
// helper writes a row into whichever database it is given, the other reopens the device database
// and lists its identifiers for a single comparison. Both files are filled and closed before the
// "-TU:" run starts. DoMerge gives 0 for a finished run and 1 for a refused one, with the reason
// in the status log.
void device(dao::Database &db, const QString &tag, const QString &pn, const QVariant &oid) {
    db.Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, SystemOID, Record_Date) "
               "VALUES (?, ?, 'd', ?, ?)",
               {tag, pn, oid, at(1999, 1, 1)});
}
QStringList oids(const QString &path) {
    dao::Database db = dao::OpenDatabase(path, false, true);
    dao::Recordset rs =
        db.OpenRecordset("SELECT SystemOID FROM chassisObjects ORDER BY ChassisID", dao::dbOpenSnapshot);
    QStringList out;
    // An identifier that is still Null is listed as "<null>", which keeps it apart from an empty
    // text.
    for (; !rs.Eof(); rs.MoveNext())
        out << (rs.Fields(0).isNull() ? "<null>" : rs.Fields(0).Value().toString());
    return out;
}
} // namespace

TEST_F(MergeTest, IdentifierUpdateCopiesOnlyIdentifiersOfKnownDevices) {
    dao::Database d = makeDeviceDatabase(at(1999, 3, 1));
    device(d, "ACME", "R-1", "old");
    device(d, "O'Brien", "Q\"1", QVariant());
    device(d, "TWIN", "T-1", QVariant());
    device(d, "twin", "t-1", QVariant()); // same key in another case: the first one only
    device(d, "ACME", "R-2", "2.1");
    d.Close();
    // The merge file is dated 1998, before the device database's revision of 1999, and its
    // identifiers must still be copied.
    dao::Database m = makeMergeFile("oid.kdm", DeviceFileKind::CumulativeMergeFile, at(1998, 1, 1));
    device(m, "acme", "r-1", "1.3.6.1.4.1.9");
    // "1.30.5" counts because the leading characters "1.3" decide, not whole dotted parts; the
    // "2.1.3" of R-2 has 1.3 at its end and does not count.
    device(m, "O'Brien", "Q\"1", "1.30.5");
    device(m, "TWIN", "T-1", "1.3.9");
    device(m, "ACME", "R-2", "2.1.3"); // not an identifier of that kind: ignored
    device(m, "GONE", "X-1", "1.3.1"); // not in the device database: skipped
    m.Close();

    kvmerge::MergeUtility utility(*ctx, testTallyProcessName());
    EXPECT_EQ(utility.DoMerge("-TU:" + mergePath("oid.kdm"), "/opt/kv/devmerge"), std::optional<int>(0));
    // In row order: R-1's old value is replaced although the merge file spells its key in lower
    // case, the second twin stays Null, and R-2 keeps 2.1.
    EXPECT_EQ(oids(devicePath), QStringList({"1.3.6.1.4.1.9", "1.30.5", "1.3.9", "<null>", "2.1"}));
    QStringList lines = statusLines();
    EXPECT_EQ(lines.value(1), "Beginning update of template for tally information");
    EXPECT_EQ(lines.value(2), "Processing old-style cumulative format merge file.");
    EXPECT_EQ(lines.last(), "Completed Tally Update");
    // No revision stamp, no record file, no question; the record dates stay.
    EXPECT_EQ(dao::OpenDatabase(devicePath, false, true)
                  .OpenRecordset("SELECT LastUpdated FROM revisionData", dao::dbOpenSnapshot)
                  .Fields(0)
                  .Value()
                  .toDateTime(),
              at(1999, 3, 1));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(QFile::exists(ctx->programFolder + "/update.txt"));
}

TEST_F(MergeTest, IdentifierUpdateRefusalsReportAProblem) {
    makeDeviceDatabase().Close();
    makeFromSql(mergePath("v1.kdm"),
                {"CREATE TABLE revisionData (LastUpdated DATETIME, a TEXT, b TEXT)",
                 "CREATE TABLE chassisObjects (ManufacturerTag TEXT, PartNumber TEXT, SystemOID TEXT)"})
        .Close();
    makeFromSql(mergePath("none.kdm"), {"CREATE TABLE chassisObjects (PartNumber TEXT)"}).Close();
    struct Case {
        const char *file;
        QString line, last;
    } cases[] = {
        {"v1.kdm", "Error: 1.0 style merge file as input, merge terminating.", kv::GetResString(1083)},
        {"none.kdm", "Error: 1.0 style merge file as input, merge terminating.", kv::GetResString(1083)},
        {"missing.kdm", {}, kvmerge::resWith(1102, {mergePath("missing.kdm")})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh context starts with an empty log, so last() below reads this case's message and
        // not one from the case before.
        newContext();
        // Cleared in place, because the fixture's answer provider holds the address of this
        // object.
        prompts = ScriptedPrompts();
        kvmerge::MergeUtility utility(*ctx, testTallyProcessName());
        EXPECT_EQ(utility.DoMerge("-TU:" + mergePath(c.file), "/opt/kv/devmerge"), std::optional<int>(1));
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(statusLines().contains(c.line)) << ctx->log.text().toStdString();
        }
        EXPECT_EQ(statusLines().last(), c.last);
        EXPECT_TRUE(prompts.messages.empty()) << "a silent run logs its messages";
    }
}
