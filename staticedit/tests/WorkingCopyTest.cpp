// WorkingCopyTest.cpp - working copies of targets in use, of files that are no database,
// of files that carry SQL of their own, on a full temporary disk; a palette's missing fields.
#include "staticedit/WorkingCopy.h"

#include "platform/dao/DeviceDatabase.h"
#include "platform/framework/SheetFileSchema.h"
#include "platform/vb/VbError.h"
#include "staticedit/EditorDatabase.h"
#include "staticedit/tests/Fixtures.h"
#include "testing/Faults.h"
#include "testing/RunDir.h"
#include "testing/SavedSchema.h"
#include "testing/TestFiles.h"
#include "testing/VbErrors.h"

#include <QDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace kvstatic {

// Checks MakeWorkingCopy on SQLite files written for each test: what reaches the copy, which error
// number comes out, and whether the target keeps its bytes. A test writes a target with a fixture,
// changes it where the case needs it, creates the copy as an empty file, and then copies with the
// schema that fits the target, for a palette or for a device database. Because the copy file
// exists beforehand, a refusal can be told by that file still being empty. The last test leaves
// copying aside and runs AddAlternateFields on palettes directly.
TEST(WorkingCopy, CopiesTheWholeDatabase) {
    kvtest::RunDir run;
    const QString target = run.path("template.kdt"), copy = run.path("tmp/~KV1.tmp");
    fixtures::writeDeviceDatabase(target, 50, 10);
    kvtest::writeFile(copy, {});
    MakeWorkingCopy(target, copy, dao::deviceFileSchema());
    // The fixture was asked for 50 and 10 rows; two different numbers keep a mix-up of the tables
    // from passing.
    EXPECT_EQ(fixtures::readValue(copy, QStringLiteral("SELECT count(*) FROM chassisObjects")).toInt(), 50);
    EXPECT_EQ(fixtures::readValue(copy, QStringLiteral("SELECT count(*) FROM card_template")).toInt(), 10);
}

TEST(WorkingCopy, RefusesWhatCannotBeCopied) {
    kvtest::RunDir run;
    const QString copy = run.path("~KV2.tmp");
    struct Case {
        const char *name;
        // Called inside the loop, so each case creates its file only when its turn comes; the
        // lambdas hold run by reference and must not outlive it.
        std::function<QString()> prepare; // returns the target
        // 0 stands for a copy that has to succeed, and takes the branch of its own in the loop.
        int expectedNumber;
    } cases[] = {
        {"missing file", [&] { return run.path("none.kdt"); }, dao::jetFileNotFound},
        {"not a database",
         [&] {
             // 32 bytes repeated 200 times make 6400, well past SQLite's 100-byte header, so the
             // file is judged by its content and not by being too short.
             kvtest::writeFile(run.path("text.kdp"),
                               QByteArray("this is a letter, not a palette\n").repeated(200));
             return run.path("text.kdp");
         },
         errNotADatabase},
        {"empty file has no table",
         [&] {
             kvtest::writeFile(run.path("empty.kdp"), {});
             return run.path("empty.kdp");
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied again for each case, so that nothing an earlier case left can be taken for this
        // one's result.
        kvtest::writeFile(copy, {});
        const QString target = c.prepare();
        if (c.expectedNumber == 0) {
            // An empty file is an empty database to SQLite; the grid's table is what is missing.
            MakeWorkingCopy(target, copy, dao::deviceFileSchema());
            EXPECT_TRUE(fixtures::columnsOf(copy, QStringLiteral("chassisObjects")).isEmpty());
            continue;
        }
        QString description;
        // The description is printed only when the numbers differ, to show which error came
        // instead.
        EXPECT_EQ(
            kvtest::errorOf([&] { MakeWorkingCopy(target, copy, dao::deviceFileSchema()); }, &description),
            c.expectedNumber)
            << description.toStdString();
    }
}

// SQL of the file's own that the edits of a palette would run: left out of the copy, which
// keeps every value. Each would make the edit of a name or an added row fail.
TEST(WorkingCopy, SqlThatAPalettesTablesCarryIsLeftOutOfTheCopy) {
    // An expression that fails only when it is evaluated. The index wraps it in a CASE that
    // reaches it for the name 'x' alone, so the index can be created over rows with other names
    // and would fail at the first row given that name.
    const QString overflow = QLatin1String(kvtest::kFailsWhenWorkedOut);
    const struct {
        const char *name;
        QString sql;
    } cases[] = {
        {"an index on an expression",
         QStringLiteral("CREATE INDEX evil ON ChassisObjects(CASE WHEN DeviceName = 'x' THEN %1 END)")
             .arg(overflow)},
        {"a CHECK",
         kvtest::fieldRedefined(QStringLiteral("ChassisObjects"), QStringLiteral("DeviceName TEXT(100)"),
                                QStringLiteral("DeviceName TEXT(100) CHECK (DeviceName <> 'x')"))},
        {"a default worked out by an expression",
         kvtest::fieldRedefined(QStringLiteral("ChassisObjects"), QStringLiteral("SpecNotes LONGTEXT"),
                                QStringLiteral("SpecNotes LONGTEXT DEFAULT (%1)").arg(overflow))},
        {"a computed field",
         QStringLiteral("ALTER TABLE ChassisObjects ADD COLUMN Heavy GENERATED ALWAYS AS (%1)")
             .arg(overflow)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir run;
        const QString target = run.path("net.kdp"), copy = run.path("tmp/~KV6.tmp");
        fixtures::writePalette(target, 5);
        kvtest::changeAsAnotherProgram(target, c.sql);
        // Read after the foreign SQL went in, so the comparison covers only what MakeWorkingCopy
        // does to the target.
        const QByteArray before = kvtest::readFile(target);
        kvtest::writeFile(copy, {});
        MakeWorkingCopy(target, copy, kvf::SheetFileSchema());
        EXPECT_EQ(kvtest::readFile(target), before);
        // rowsLost reports as text, empty when the copy has kept the rows; as a std::string it is
        // readable in a failure message.
        EXPECT_EQ(kvtest::rowsLost(target, copy).toStdString(), "");
        const dao::ConnectionPtr edited = OpenDatabaseFile(copy, false);
        // 'x' is the very name that the index's CASE and the CHECK wait for: had either reached
        // the copy, this update would throw.
        EXPECT_NO_THROW(Exec(edited, QStringLiteral("UPDATE ChassisObjects SET DeviceName = 'x'")));
        // SpecNotes is not given, so SQLite would have to work out its default here if the
        // expression had been copied.
        EXPECT_NO_THROW(
            Exec(edited, QStringLiteral("INSERT INTO ChassisObjects (PartNumber) VALUES ('P9')")));
        // A generated column added by ALTER TABLE is virtual: SQLite works it out when it is read,
        // so it takes a read of all columns to show that it is gone.
        EXPECT_NO_THROW(Exec(edited, QStringLiteral("SELECT * FROM ChassisObjects")));
    }
}

// A device database, which the merge writes in place, is refused for them wherever it is
// opened; an index on a table of its own is left out of the copy, and ours kept.
TEST(WorkingCopy, ADeviceDatabaseCarryingSqlOfItsOwnOnOurTablesIsRefused) {
    const QString overflow = QLatin1String(kvtest::kFailsWhenWorkedOut);
    const struct {
        const char *name;
        QString sql;
        // The error number expected, or 0 where the copy must go through and is then examined.
        int number;
    } cases[] = {
        {"an index on an expression",
         QStringLiteral("CREATE INDEX evil ON chassisObjects(CASE WHEN DeviceName = 'x' THEN %1 END)")
             .arg(overflow),
         321},
        {"a CHECK",
         kvtest::fieldRedefined(QStringLiteral("card_template"), QStringLiteral("Price CURRENCY"),
                                QStringLiteral("Price CURRENCY CHECK (Price < 1000)")),
         321},
        {"a computed field",
         QStringLiteral("ALTER TABLE chassisObjects ADD COLUMN Heavy GENERATED ALWAYS AS (%1)").arg(overflow),
         321},
        {"an index on a table of its own",
         QStringLiteral(
             "CREATE TABLE notes (t TEXT); CREATE INDEX evil ON notes (CASE WHEN t = 'x' THEN %1 END)")
             .arg(overflow),
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::RunDir run;
        const QString target = run.path("template.kdt"), copy = run.path("tmp/~KV7.tmp");
        fixtures::writeDeviceDatabase(target, 5, 2);
        kvtest::changeAsAnotherProgram(target, c.sql);
        const QByteArray before = kvtest::readFile(target);
        kvtest::writeFile(copy, {});
        EXPECT_EQ(kvtest::errorOf([&] { MakeWorkingCopy(target, copy, dao::deviceFileSchema()); }), c.number);
        // Holds for both outcomes: neither a refusal nor a successful copy may write to the
        // target.
        EXPECT_EQ(kvtest::readFile(target), before);
        if (c.number != 0) {
            EXPECT_TRUE(kvtest::readFile(copy).isEmpty());
            continue;
        }
        // Counts the schema entries of that name in the copy: 1 when the index is there, 0 when it
        // was left out.
        const auto count = [&](const char *name) {
            return fixtures::readValue(copy,
                                       QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'")
                                           .arg(QLatin1String(name)))
                .toInt();
        };
        EXPECT_EQ(count("evil"), 0);
        // Without this check, a copy that dropped all indexes would pass as well.
        EXPECT_EQ(count("chassisObjects_Key"), 1);
    }
}

TEST(WorkingCopy, TargetsHoldingTriggersOrViewsAreRefusedAndLeftAsTheyWere) {
    kvtest::RunDir run;
    const QString copy = run.path("~KV5.tmp"), palette = run.path("net.kdp"),
                  database = run.path("template.kdt");
    fixtures::writePalette(palette, 4);
    // The trigger deletes the rows whose ChassisID differs from the updated one: with four
    // different IDs, a single edit would leave one row.
    Exec(OpenDatabaseFile(palette, false),
         QStringLiteral("CREATE TRIGGER keepOne AFTER UPDATE ON ChassisObjects BEGIN "
                        "DELETE FROM ChassisObjects WHERE ChassisID <> new.ChassisID; END"));
    fixtures::writeDeviceDatabase(database);
    const dao::ConnectionPtr db = OpenDatabaseFile(database, false);
    // The rows move to another name and a view takes the old one, so queries on card_template
    // still answer although it is no longer a table.
    Exec(db, QStringLiteral("ALTER TABLE card_template RENAME TO cardsKept"));
    Exec(db, QStringLiteral("CREATE VIEW card_template AS SELECT * FROM cardsKept"));
    const struct {
        const char *name;
        QString target;
        const dao::OwnSchema &schema;
    } cases[] = {
        {"palette with a trigger", palette, kvf::SheetFileSchema()},
        {"device database with a view for a table", database, dao::deviceFileSchema()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::writeFile(copy, {});
        // Taken per case, after the trigger and the view are in place, so that only the refused
        // copy could change the bytes.
        const QByteArray before = kvtest::readFile(c.target);
        EXPECT_EQ(kvtest::errorOf([&] { MakeWorkingCopy(c.target, copy, c.schema); }), 321);
        EXPECT_EQ(kvtest::readFile(c.target), before);
        EXPECT_TRUE(kvtest::readFile(copy).isEmpty());
    }
}

TEST(WorkingCopy, TargetLockedByAnotherProgramIsRefused) {
    kvtest::RunDir run;
    const QString target = run.path("template.kdt"), copy = run.path("~KV3.tmp");
    fixtures::writeDeviceDatabase(target);
    kvtest::writeFile(copy, {});
    fixtures::NoLockWait noWait;
    dao::ConnectionPtr other =
        OpenDatabaseFile(target, false); // stands for another program in the middle of a change
    // EXCLUSIVE takes the lock at once instead of at the first write, and it is held until the
    // ROLLBACK; the copy attempted in between meets a change not yet committed.
    Exec(other, QStringLiteral("BEGIN EXCLUSIVE"));
    Exec(other, QStringLiteral("UPDATE chassisObjects SET PurchasePrice = 1"));
    const int refusal = kvtest::errorOf([&] { MakeWorkingCopy(target, copy, dao::deviceFileSchema()); });
    // More than one number can mean a lock, so the test asks isLockError instead of naming one.
    EXPECT_TRUE(isLockError(refusal)) << refusal;
    Exec(other, QStringLiteral("ROLLBACK"));
    // Called without errorOf, so an exception fails the test: a refusal for a lock must not spoil
    // the same copy file for a later try.
    MakeWorkingCopy(target, copy, dao::deviceFileSchema()); // free again
}

TEST(WorkingCopy, FullTemporaryDiskFailsAndLeavesNoPartialCopy) {
    kvtest::RunDir run;
    const QString target = run.path("template.kdt"), copy = run.path("tmp/~KV4.tmp");
    fixtures::writeDeviceDatabase(target);
    // Created before the fault scope opens, so that the full disk is met by the copying and not by
    // the preparation.
    kvtest::writeFile(copy, {});
    {
        // Answers ENOSPC at each write, whatever the path or amount, and 0 at other points, which
        // lets them proceed. The handler goes at the end of the block, before the results are
        // read.
        kvtest::FaultScope full([](win::faults::Point step, const QString &, qint64) {
            return step == win::faults::Point::Write ? ENOSPC : 0;
        });
        EXPECT_EQ(kvtest::errorOf([&] { MakeWorkingCopy(target, copy, dao::deviceFileSchema()); }),
                  vb::Err::DiskFull);
    }
    EXPECT_TRUE(kvtest::readFile(copy).isEmpty());
    // The one file is the empty copy itself. Hidden files are listed too, so a leftover under a
    // hidden name would also raise the count.
    EXPECT_EQ(QDir(run.path("tmp")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(WorkingCopy, AlternateFieldsAreAddedOnlyWhereMissing) {
    kvtest::RunDir run;
    const QString bare = run.path("bare.kdp"), full = run.path("full.kdp");
    // The last argument decides whether the palette is written with the alternate fields: bare
    // lacks them, full has them.
    fixtures::writePalette(bare, 3, false);
    fixtures::writePalette(full, 3, true);
    // The result names the fields added, and the comparison includes their order.
    EXPECT_EQ(AddAlternateFields(bare),
              (QStringList{QStringLiteral("AlternateManufacturer"), QStringLiteral("AlternatePartNumber")}));
    EXPECT_TRUE(fixtures::columnsOf(bare, QStringLiteral("ChassisObjects"))
                    .contains(QStringLiteral("AlternatePartNumber")));
    // Adding the fields must leave the three rows in place.
    EXPECT_EQ(fixtures::readValue(bare, QStringLiteral("SELECT count(*) FROM ChassisObjects")).toInt(), 3);
    // An empty list means nothing was added. SQLite refuses a second column of the same name, so
    // existing fields have to be detected first.
    EXPECT_TRUE(AddAlternateFields(full).isEmpty());
    EXPECT_TRUE(AddAlternateFields(bare).isEmpty()); // a second run finds them
    // SQLite opens an empty file as a database without tables, so the error comes from the absent
    // table and not from unreadable content.
    kvtest::writeFile(run.path("other.kdp"), {});
    EXPECT_THROW(AddAlternateFields(run.path("other.kdp")), vb::VbError); // no ChassisObjects table
}

} // namespace kvstatic
