// RevisionChecksTest.cpp - prerequisites, FamilyTable, the revision comparison, the
// last-update date and the record-date field, on databases made in the tests.
#include "merge/RevisionChecks.h"
#include "MergeFixture.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/dao/Sqlite.h"
#include "testing/VbErrors.h"

using namespace mergetest;
using dao::DeviceFileKind;

using kvtest::errorOf;

TEST_F(MergeTest, PrerequisitesOfNonCumulativeFiles) {
    struct Case {
        const char *what;
        // A QVariant, because the field can hold a date, text or Null. The text "36192" is read as
        // a day number, 1 February 1999, which lies 28 days before the device database's 1 March
        // (36220), so it passes.
        QVariant prerequisite;
        bool result;
        // The complete status log of the check, compared line by line. It tells apart results that
        // look the same: both a reached prerequisite and a Null one return true, but the Null one
        // leaves an error report.
        QStringList lines;
    } cases[] = {
        {"reached",
         at(1999, 2, 1),
         true,
         {"This is a non-cumulative merge file.", "Required prerequisite merges have been performed."}},
        {"equal date passes",
         at(1999, 3, 1),
         true,
         {"This is a non-cumulative merge file.", "Required prerequisite merges have been performed."}},
        {"not reached",
         at(1999, 4, 1),
         false,
         {"This is a non-cumulative merge file.", "Required prerequisite merges have not been performed.",
          kv::GetResString(1061, {at(1999, 4, 1)})}},
        {"day number as text",
         QStringLiteral("36192"),
         true,
         {"This is a non-cumulative merge file.", "Required prerequisite merges have been performed."}},
        // A prerequisite that names no date: the check failed, so the merge is refused.
        {"text that is no date",
         QStringLiteral("next week"),
         false,
         {"There was an error checking for non-cumulative merges.Non-cumulative merge testing13 -- Type "
          "mismatch"}},
        // Null cannot be read as a date: cumulative, then the error report.
        {"null prerequisite",
         QVariant(),
         true,
         {"This is a cumulative merge file.", "There was an error checking for non-cumulative "
                                              "merges.Non-cumulative merge testing94 -- Invalid use of "
                                              "Null"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The log keeps growing across calls, so it is replaced for each case; the files are made
        // anew under the same names.
        ctx->log = kvmerge::StatusLog();
        makeDeviceDatabase(at(1999, 3, 1)).Close();
        makeMergeFile("n.kdm", DeviceFileKind::NonCumulativeMergeFile, at(1999, 5, 1), c.prerequisite)
            .Close();
        EXPECT_EQ(kvmerge::CheckPrerequisiteMerges(*ctx, mergePath("n.kdm")), c.result);
        EXPECT_EQ(statusLines(), c.lines);
    }
}

TEST_F(MergeTest, PrerequisitesOfOtherFiles) {
    makeDeviceDatabase().Close();
    // Cumulative: no MergeRevisionData.
    makeMergeFile("c.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1)).Close();
    // The missing table decides it: without MergeRevisionData there is no prerequisite to meet,
    // and the check returns true.
    EXPECT_TRUE(kvmerge::CheckPrerequisiteMerges(*ctx, mergePath("c.kdm")));
    EXPECT_EQ(statusLines(), QStringList{"This is a cumulative merge file."});

    // An empty MergeRevisionData: refused, with the report of error 3021.
    ctx->log = kvmerge::StatusLog();
    makeMergeFile("e.kdm", DeviceFileKind::NonCumulativeMergeFile, QDateTime()).Close();
    EXPECT_FALSE(kvmerge::CheckPrerequisiteMerges(*ctx, mergePath("e.kdm")));
    ASSERT_EQ(statusLines().size(), 1);
    // The text after the number is left open. 3021 is DAO's number for "no current record", which
    // is what reading the first row of an empty table gives.
    EXPECT_TRUE(statusLines()[0].startsWith(
        "There was an error checking for non-cumulative merges.Non-cumulative merge testing3021 -- "));
    EXPECT_EQ(ctx->state.strErrorContext, "Non-cumulative merge testing");

    // MergeRevisionData without a PrerequisiteDate field: cumulative, then the report.
    ctx->log = kvmerge::StatusLog();
    makeFromSql(mergePath("np.kdm"), {"CREATE TABLE MergeRevisionData (LastUpdated DATETIME, a TEXT, b TEXT, "
                                      "Allow16ToAccess BOOLEAN)",
                                      "INSERT INTO MergeRevisionData (LastUpdated) VALUES (36300)"})
        .Close();
    // Unlike the empty table above, a missing field still returns true: the file has already been
    // classed as cumulative when error 3265, item not found, is reported. The two log lines show
    // that order.
    EXPECT_TRUE(kvmerge::CheckPrerequisiteMerges(*ctx, mergePath("np.kdm")));
    ASSERT_EQ(statusLines().size(), 2);
    EXPECT_EQ(statusLines()[0], "This is a cumulative merge file.");
    EXPECT_TRUE(statusLines()[1].contains("Non-cumulative merge testing3265 -- "));

    // A device database revision row whose LastUpdated is Null: refused with the report.
    ctx->log = kvmerge::StatusLog();
    {
        dao::Database d = dao::OpenDatabase(devicePath);
        d.Execute("UPDATE revisionData SET LastUpdated = NULL");
    }
    // The prerequisite itself is a valid, early date, so the refusal can come from nothing but the
    // Null in the device database. A Null on the merge file's side lets the merge go on; a Null on
    // this side stops it.
    makeMergeFile("n.kdm", DeviceFileKind::NonCumulativeMergeFile, at(1999, 5, 1), at(1999, 1, 1)).Close();
    EXPECT_FALSE(kvmerge::CheckPrerequisiteMerges(*ctx, mergePath("n.kdm")));
    EXPECT_TRUE(statusLines().last().contains("Non-cumulative merge testing94 -- "));
}

TEST_F(MergeTest, DeviceDatabaseWithoutRecordDates) {
    makeFromSql(devicePath, {"CREATE TABLE ChassisObjects (ChassisID INTEGER PRIMARY KEY, PartNumber TEXT)",
                             "CREATE TABLE revisionData (LastUpdated DATETIME)"})
        .Close();
    // The path is set by hand because this database is made from plain SQL and not by
    // makeDeviceDatabase.
    ctx->deviceDatabasePath = devicePath;
    makeMergeFile("c.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1)).Close();
    std::vector<QString> logged;
    kv::resetLogMemory();
    // The writer fills a local vector by reference, so the previous writer has to be put back
    // before the test returns.
    auto previous = kv::setLogWriter([&](int, const QString &line) { logged.push_back(line); });
    EXPECT_FALSE(kvmerge::HasRecordDateField(*ctx));
    // The same kind of cumulative file passes with a normal device database. Here the missing
    // Record_Date field raises 3265 to the caller, where the other failures of this check end in a
    // log line and a result.
    EXPECT_EQ(errorOf([&] { kvmerge::CheckPrerequisiteMerges(*ctx, mergePath("c.kdm")); }), 3265);
    kv::setLogWriter(previous);
    ASSERT_GE(logged.size(), 2u);
    EXPECT_TRUE(logged[0].startsWith("Message: <3265>   "));
    EXPECT_EQ(logged[1], "Message:  <Record_Date> field was not in the <ChassisObject> table ");

    makeDeviceDatabase().Close();
    EXPECT_TRUE(kvmerge::HasRecordDateField(*ctx));
}

// A device database that another program holds locked is refused with that reason, even
// when the lock goes away right after the failed look: the reason is the look's own, not
// that of a second open.
TEST_F(MergeTest, ALockedDeviceDatabaseIsRefusedWithTheReasonOfTheFailedLook) {
    makeDeviceDatabase().Close();
    makeMergeFile("c.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 5, 1)).Close();
    // A short wait makes the locked open fail after 50 ms; the value holds for the whole process
    // and is set back below.
    dao::setBusyTimeout(50);
    dao::Database holder = dao::OpenDatabase(devicePath);
    holder.Execute("BEGIN EXCLUSIVE");
    kv::resetLogMemory();
    // The other program lets go as soon as the failure is logged.
    bool letGo = false;
    // The lock is released from inside the first log call, after the failure and before the check
    // goes on. A second open made to find the reason would then succeed and lose error 3045. The
    // flag keeps later log lines from rolling back a transaction that is no longer open.
    auto previous = kv::setLogWriter([&](int, const QString &) {
        if (!letGo)
            holder.Rollback();
        letGo = true;
    });
    const int error = errorOf([&] { kvmerge::CheckPrerequisiteMerges(*ctx, mergePath("c.kdm")); });
    // Writer and timeout are restored before the assertion, since a failed ASSERT leaves the test
    // at once and would carry both into the next one.
    kv::setLogWriter(previous);
    dao::setBusyTimeout(2000);
    ASSERT_TRUE(letGo);
    EXPECT_EQ(error, 3045);
}

TEST_F(MergeTest, FamilyTableIsCreatedOnce) {
    makeDeviceDatabase().Close();
    kvmerge::CreateFamilyTable(*ctx);
    // The second call has to find the table and do nothing; an attempt to create it again would
    // fail and show a message box.
    kvmerge::CreateFamilyTable(*ctx);
    EXPECT_TRUE(prompts.messages.empty());
    dao::Database d = dao::OpenDatabase(devicePath);
    const dao::TableDef t = d.TableDefs()("FamilyTable");
    ASSERT_EQ(t.FieldCount(), 4);
    const char *names[] = {"ID", "ProductID", "FamilyID", "Description"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.Fields(i).Name, names[i]);
    EXPECT_TRUE(t.Fields(0).Attributes & dao::dbAutoIncrField);
    EXPECT_EQ(t.Fields(3).Size, 255);
    // Empty text is refused in Description; counters number the rows.
    EXPECT_NE(errorOf([&] { d.Execute("INSERT INTO FamilyTable (Description) VALUES ('')"); }), 0);
    d.Execute("INSERT INTO FamilyTable (Description) VALUES ('x')");
    // The refused empty row used up no number, so the first stored row gets ID 1.
    EXPECT_EQ(d.OpenRecordset("FamilyTable")["ID"].Value().toInt(), 1);

    // A device database that cannot be written: the error's text is shown, nothing else.
    d.Close();
    // The folder does not exist, so SQLite can neither open nor create the file. The error stays
    // inside CreateFamilyTable and comes out as one message box.
    ctx->deviceDatabasePath = dir.path("missing/template.kdt");
    kvmerge::CreateFamilyTable(*ctx);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].style, kv::vbInformation);
}

// The result is 1 for a newer merge file, 0 for the same date, -1 for an older one and 2 for a
// file that may not be read. The time of day counts: 28 February 23:00 is older than 1 March 0:00,
// although it would round to the same day number.
TEST_F(MergeTest, RevisionComparison) {
    struct Case {
        const char *what;
        DeviceFileKind kind;
        QDateTime mergeDate;
        // An explicit false refuses the file, and it wins over the dates: the refused case has the
        // newer date 2 March, which would otherwise give 1. Null counts as permission.
        QVariant allow;
        int result;
        const char *firstLine;
    } cases[] = {
        {"newer", DeviceFileKind::CumulativeMergeFile, at(1999, 3, 2), true, 1,
         "Processing old-style cumulative format merge file."},
        {"same date", DeviceFileKind::NonCumulativeMergeFile, at(1999, 3, 1), true, 0,
         "Processing new non-cumulative format merge file."},
        {"older by an hour", DeviceFileKind::CumulativeMergeFile, at(1999, 2, 28, 23), true, -1,
         "Processing old-style cumulative format merge file."},
        {"null Allow16ToAccess is no refusal", DeviceFileKind::CumulativeMergeFile, at(1999, 3, 2),
         QVariant(), 1, "Processing old-style cumulative format merge file."},
        {"too recent", DeviceFileKind::CumulativeMergeFile, at(1999, 3, 2), false, 2,
         "Processing old-style cumulative format merge file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ctx->log = kvmerge::StatusLog();
        prompts = ScriptedPrompts();
        makeDeviceDatabase(at(1999, 3, 1)).Close();
        makeMergeFile("r.kdm", c.kind, c.mergeDate, {}, c.allow).Close();
        EXPECT_EQ(kvmerge::MergeEarlierThanTemplate(*ctx, mergePath("r.kdm")), c.result);
        // value(0) yields an empty string when the log is empty, so the check fails cleanly
        // instead of reading past the end.
        EXPECT_EQ(statusLines().value(0), c.firstLine);
        if (c.result == 2) {
            EXPECT_EQ(statusLines().value(1), "Merge file cannot be read by this version of KVMerge.");
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].style, kv::vbInformation);
        } else {
            EXPECT_TRUE(prompts.messages.empty());
        }
    }
}

TEST_F(MergeTest, RevisionComparisonWithUnreadableDates) {
    // A Null LastUpdated compares as neither greater nor equal: 1.
    makeDeviceDatabase(at(1999, 3, 1)).Close();
    makeMergeFile("r.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 3, 2)).Close();
    {
        dao::Database m = dao::OpenDatabase(mergePath("r.kdm"));
        m.Execute("UPDATE revisionData SET LastUpdated = NULL");
    }
    // Both tests on a Null date come out false, so the comparison falls through to its last branch
    // and treats the merge file as newer.
    EXPECT_EQ(kvmerge::MergeEarlierThanTemplate(*ctx, mergePath("r.kdm")), 1);
    // No revision row in the device database: the comparison fails, and -1 follows.
    {
        dao::Database d = dao::OpenDatabase(devicePath);
        d.Execute("DELETE FROM revisionData");
    }
    // The caller cannot tell this failure from an older merge file, as both give -1.
    EXPECT_EQ(kvmerge::MergeEarlierThanTemplate(*ctx, mergePath("r.kdm")), -1);
    // A merge file that cannot be opened reaches the caller.
    EXPECT_EQ(errorOf([&] { kvmerge::MergeEarlierThanTemplate(*ctx, mergePath("none.kdm")); }), 3024);
}

TEST_F(MergeTest, LastUpdatedOfTheDeviceDatabase) {
    dao::Database d = makeDeviceDatabase(at(2001, 6, 2, 13, 30));
    EXPECT_TRUE(kvmerge::GetTemplateLastUpdated(*ctx, d));
    EXPECT_EQ(ctx->state.dtLastUpdated, at(2001, 6, 2, 13, 30));
    d.Execute("UPDATE revisionData SET LastUpdated = NULL");
    // A failed read leaves dtLastUpdated as it was, here 2 June 2001 13:30, so callers must go by
    // the result and not by the date. A missing table likewise gives false and no exception.
    EXPECT_FALSE(kvmerge::GetTemplateLastUpdated(*ctx, d));
    EXPECT_EQ(ctx->state.dtLastUpdated, at(2001, 6, 2, 13, 30));
    d.Execute("DROP TABLE revisionData");
    EXPECT_FALSE(kvmerge::GetTemplateLastUpdated(*ctx, d));
}
