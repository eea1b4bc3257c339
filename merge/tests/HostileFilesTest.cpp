// HostileFilesTest.cpp - merge files and device databases that hold views, triggers or
// other SQL of their own on our tables, each made from a sound file by a statement of SQL:
// refused (321) before anything reads their tables, with both files left as they were.
#include "MergeFixture.h"
#include "merge/MergeFile.h"
#include "merge/MergeUtility.h"
#include "merge/RevisionChecks.h"
#include "testing/LogCatcher.h"
#include "testing/SavedSchema.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

using namespace mergetest;
using dao::DeviceFileKind;
using kvtest::errorOf;

namespace {

// A revision row that never comes: a view that counts without end.
const char *const kEndlessRevision =
    "CREATE VIEW %1 AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
    "SELECT max(x) AS LastUpdated, max(x) AS PrerequisiteDate, 1 AS Allow16ToAccess, 0 AS Filler FROM r";

} // namespace

// Each case spoils a sound merge file with one statement, then hands it to both checks and to the
// merge itself. Each of the three must raise 321 on its own, since none may rely on another having
// run first.
TEST_F(MergeTest, MergeFilesHoldingViewsOrTriggersAreRefused) {
    const struct {
        const char *name;
        DeviceFileKind kind;
        // SQLite does not let a view take the name of an existing table, so each view uses the
        // revision table name that its kind of file does not already hold.
        QString sql;
    } cases[] = {
        {"endless view for MergeRevisionData", DeviceFileKind::CumulativeMergeFile,
         QString::fromLatin1(kEndlessRevision).arg("MergeRevisionData")},
        {"endless view for revisionData", DeviceFileKind::NonCumulativeMergeFile,
         QString::fromLatin1(kEndlessRevision).arg("revisionData")},
        {"trigger", DeviceFileKind::CumulativeMergeFile,
         "CREATE TRIGGER spread AFTER INSERT ON card_template BEGIN DELETE FROM chassisObjects; END"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeDeviceDatabase(at(1999, 3, 1)).Close();
        // The file is dated 1 May against the database's 1 March, so its age gives no reason to
        // turn it down.
        dao::Database merge = makeMergeFile("h.kdm", c.kind, at(1999, 5, 1), at(1999, 1, 1));
        merge.Execute(c.sql);
        merge.Close();
        // Taken after the statement has run and the file is closed, so the comparison is with the
        // spoiled file and not with the sound one.
        const QByteArray mergeBefore = kvtest::readFile(mergePath("h.kdm"));
        const QByteArray deviceBefore = kvtest::readFile(devicePath);
        // Reading an endless view would never return, so a check that queries before it refuses
        // shows up as a hanging test and not as a wrong error number.
        EXPECT_EQ(errorOf([&] { kvmerge::CheckPrerequisiteMerges(*ctx, mergePath("h.kdm")); }), 321);
        EXPECT_EQ(errorOf([&] { kvmerge::MergeEarlierThanTemplate(*ctx, mergePath("h.kdm")); }), 321);
        EXPECT_EQ(errorOf([&] { kvmerge::MergeDeviceDatabase(*ctx, mergePath("h.kdm")); }), 321);
        EXPECT_EQ(kvtest::readFile(mergePath("h.kdm")), mergeBefore);
        EXPECT_EQ(kvtest::readFile(devicePath), deviceBefore);
    }
}

// The trigger sits on revisionData, so a merge that stamped its date there would empty
// chassisObjects. The merge file is a sound one, which leaves the device database as the only
// cause of the refusal.
TEST_F(MergeTest, ADeviceDatabaseHoldingATriggerIsRefused) {
    dao::Database device = makeDeviceDatabase(at(1999, 3, 1));
    device.Execute("CREATE TRIGGER wipe AFTER UPDATE ON revisionData BEGIN DELETE FROM chassisObjects; END");
    device.Close();
    makeMergeFile("c.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1)).Close();
    const QByteArray before = kvtest::readFile(devicePath);
    // This check answers false for the refused database, where the next one raises the error to
    // its caller.
    EXPECT_FALSE(kvmerge::HasRecordDateField(*ctx));
    EXPECT_EQ(errorOf([&] { kvmerge::MergeEarlierThanTemplate(*ctx, mergePath("c.kdm")); }), 321);
    EXPECT_EQ(kvtest::readFile(devicePath), before);
}

// SQL of the database's own on one of our tables would run on the merge's writes: the
// database is refused before anything is written, naming what it carries.
TEST_F(MergeTest, ADeviceDatabaseCarryingSqlOfItsOwnOnOurTablesIsRefusedAndLeftAsItWas) {
    // This expression goes into the index, the default and the computed field, while the CHECK
    // case has a condition of its own.
    const QString overflow = QLatin1String(kvtest::kFailsWhenWorkedOut);
    const struct {
        const char *name;
        QString sql;
        const char *names; // what the refusal names
    } cases[] = {
        {"an index on an expression",
         QStringLiteral("CREATE INDEX byHeight ON chassisObjects (Height, %1 + ChassisID)").arg(overflow),
         "byHeight"},
        {"a CHECK",
         kvtest::fieldRedefined(QStringLiteral("chassisObjects"), QStringLiteral("SpecNotes LONGTEXT"),
                                QStringLiteral("SpecNotes LONGTEXT CHECK (SpecNotes IS NULL)")),
         "CHECK"},
        {"a default worked out by an expression",
         kvtest::fieldRedefined(QStringLiteral("card_template"), QStringLiteral("SpecNotes LONGTEXT"),
                                QStringLiteral("SpecNotes LONGTEXT DEFAULT (%1)").arg(overflow)),
         "SpecNotes"},
        {"a computed field",
         QStringLiteral("ALTER TABLE chassisObjects ADD COLUMN Heavy GENERATED ALWAYS AS (%1)").arg(overflow),
         "Heavy"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The database is made anew for each case, so that only one change at a time can cause the
        // refusal.
        makeDeviceDatabase(at(1999, 3, 1)).Close();
        kvtest::changeAsAnotherProgram(devicePath, c.sql);
        dao::Database merge = makeMergeFile("c.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1));
        // The card leaves SpecNotes out, so inserting it would make the database work out the
        // default of that case.
        merge.Execute("INSERT INTO card_template (ManufacturerTag, PartNumber, CardName, Record_Date) VALUES "
                      "('ACME', 'A-1', 'Uplink', 36300)");
        // The device sets SpecNotes to 'fast', which the CHECK for NULL would reject, and its
        // insert would also touch the index on chassisObjects.
        merge.Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, SpecNotes, "
                      "Record_Date) VALUES ('ACME', 'R-1', 'Router', 'fast', 36300)");
        merge.Close();
        const QByteArray before = kvtest::readFile(devicePath);
        prompts = ScriptedPrompts();
        // Here the refusal does not reach the caller as an error, unlike that of a spoiled merge
        // file: it is told in a message, and booMergeCompleted stays false.
        kvmerge::MergeDeviceDatabase(*ctx, mergePath("c.kdm"));
        EXPECT_FALSE(ctx->state.booMergeCompleted);
        ASSERT_FALSE(prompts.messages.empty());
        const QString told = prompts.messages.back().text;
        EXPECT_TRUE(told.startsWith("Error <321 > The file " + devicePath + " is damaged") &&
                    told.contains(QLatin1String(c.names)))
            << told.toStdString();
        EXPECT_EQ(statusLines().last(), told);
        EXPECT_EQ(kvtest::readFile(devicePath), before);
        // The flag and the status lines belong to the context, so a new one keeps this case's
        // results out of the next.
        newContext();
    }
}

// A merge file or device database refused as it is opened ends the run before any record:
// the status log says what was refused and why, and nothing of merging a record.
TEST_F(MergeTest, ARefusedFileIsLoggedAsRefusedAndNotAsAFailedMergeOfARecord) {
    const QString merge = mergePath("r.kdm");
    const struct {
        const char *name;
        const char *mode;
        QString refused;
        QString first; // the status line after the date
        bool endsWithProblem;
    } cases[] = {
        {"merge file", "-INSTUPD:", merge, "Beginning Merge of " + merge, false},
        {"device database", "-INSTUPD:", devicePath, "Beginning Merge of " + merge, true},
        {"merge file of an identifier update", "-TU:", merge, kvmerge::res(1081), true},
    };
    // Only the file named by refused gets the trigger and the other stays sound, so the path in
    // the message shows which of the two was turned down.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeDeviceDatabase(at(1999, 3, 1)).Close();
        makeMergeFile("r.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1)).Close();
        kvtest::changeAsAnotherProgram(c.refused, "CREATE TRIGGER spread AFTER INSERT ON card_template BEGIN "
                                                  "DELETE FROM chassisObjects; END");
        newContext();
        prompts = ScriptedPrompts();
        kvtest::LogCatcher log;
        kvmerge::MergeUtility utility(*ctx, testTallyProcessName());
        // The switch and the path form one argument, as in -INSTUPD: followed by the path of
        // r.kdm. A refusal ends the run with code 1.
        EXPECT_EQ(utility.DoMerge(c.mode + merge, "/opt/kv/devmerge"), std::optional<int>(1));
        QStringList expected = {c.first, "Error <321 > The file " + c.refused +
                                             " is damaged or was changed by another program: it holds a "
                                             "trigger <spread> that this program did not make. No merge "
                                             "performed."};
        // A merge file refused under -INSTUPD: leaves two lines after the date, while the other
        // two cases add this one and leave three.
        if (c.endsWithProblem)
            expected << kvmerge::res(1083);
        // Comparing the whole list, less the date line that mid(1) drops, also catches an extra
        // line about a record.
        EXPECT_EQ(statusLines().mid(1), expected);
        EXPECT_TRUE(prompts.messages.empty()) << "an unattended run logs its messages";
        // The refusal must reach the program's log as well as the status lines, in the same words.
        EXPECT_TRUE(log.holds(expected[1]));
        EXPECT_FALSE(log.holds("merging the record"));
    }
}
