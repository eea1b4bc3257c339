// MergeStepsTest.cpp - whole merges of merge files made from SQL: vendors, card bus kinds,
// cards, devices and pictures, the backup, the revision stamp, the record file, and what
// a failure or a crash leaves behind.
#include "merge/MergeSteps.h"
#include "MergeFixture.h"
#include "merge/DeviceMerge.h"
#include "merge/MergeFile.h"
#include "merge/MergeUtility.h"
#include "platform/dao/Sqlite.h"
#include "testing/Faults.h"
#include "testing/TestFiles.h"

#include <QCryptographicHash>
#include <cerrno>

using namespace mergetest;
using dao::DeviceFileKind;

namespace {

// The date is a QVariant so that a caller can bind Null as well as a date. Address is derived from
// the name, so "Acme New" in the merge file differs from "Acme Old" in two fields, not one.
void vendor(dao::Database &db, const QString &tag, const QString &name, const QVariant &date) {
    db.Execute(
        "INSERT INTO product_family (ManufacturerTag, ManufacturerName, Address, GeneralPhone, Record_Date) "
        "VALUES (?, ?, ?, ?, ?)",
        {tag, name, name + " Street", "555", date});
}
void cardBus(dao::Database &db, const QVariant &kind) {
    db.Execute("INSERT INTO CardBus (AttributeValue, Description) VALUES (?, ?)",
               {kind, "bus " + kind.toString()});
}
// Manufacturer and CardDescriptor are built from the tag and the name: tag "acme" and name "Card
// One" give "acme Inc" and "Card One card", the texts the record file is checked against. Notes
// left out are stored as Null.
void card(dao::Database &db, const QString &tag, const QString &pn, const QString &name, const QVariant &date,
          const QVariant &notes = {}) {
    db.Execute(
        "INSERT INTO card_template (ManufacturerTag, PartNumber, CardName, Manufacturer, CardDescriptor, "
        "SpecNotes, Record_Date) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {tag, pn, name, tag + " Inc", name + " card", notes, date});
}
// Returns the id of the row just inserted. The highest pictureId is that row's because ids grow
// with each insert and nothing else writes to the database meanwhile. Callers pass the id on as
// DisplayIcon.
qint64 picture(dao::Database &db, const QString &description, const QByteArray &bytes) {
    db.Execute("INSERT INTO pictures (Description, Picture) VALUES (?, ?)", {description, bytes});
    return db.OpenRecordset("SELECT max(pictureId) FROM pictures", dao::dbOpenSnapshot)
        .Fields(0)
        .Value()
        .toLongLong();
}
// The icon is a pictureId of the same database file. The two databases number their pictures
// separately, so an id from the merge file means nothing in the device database until the merge
// has translated it.
void device(dao::Database &db, const QString &tag, const QString &pn, const QString &name,
            const QVariant &date, const QVariant &icon, const QVariant &category = "Router") {
    db.Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, Manufacturer, "
               "DeviceDescriptor, "
               "DeviceCategory, Record_Date, DisplayIcon, SystemOID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {tag, pn, name, tag + " Inc", name + " device", category, date, icon, QVariant()});
}
// Every row of the tables a merge writes, as text: equal dumps mean an unchanged database.
QString dump(const QString &path) {
    dao::Database db = dao::OpenDatabase(path, false, true);
    QString out;
    for (const char *table :
         {"product_family", "CardBus", "card_template", "chassisObjects", "pictures", "revisionData"}) {
        // Rowid order makes two dumps of the same rows come out alike; without an ORDER BY, SQLite
        // promises no order.
        dao::Recordset rs =
            db.OpenRecordset(QString("SELECT * FROM %1 ORDER BY rowid").arg(table), dao::dbOpenSnapshot);
        // Null and empty text both become an empty string here, so a change from one to the other
        // does not show in a comparison of dumps.
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i)
                out += rs.Fields(i).Value().toString() + '|';
        out += '\n';
    }
    return out;
}

} // namespace

// A device database dated 1 March 1999 with two vendors, two bus kinds, two cards, three
// devices and two pictures; and a cumulative merge file dated 1 June 1999.
class MergeStepsTest : public MergeTest {
protected:
    // BadRowsEndTheMergeWithNothingSaved calls this again for each of its cases, so it has to work
    // on paths where the files of an earlier round already exist.
    void SetUp() override {
        MergeTest::SetUp();
        // This date becomes LastUpdated, the cutoff for cards and devices: a merge file row is
        // selected when its Record_Date is later than 1 March 1999. B-0 (1 February) and S-0 (1
        // January) fall before it.
        dao::Database d = makeDeviceDatabase(at(1999, 3, 1));
        vendor(d, "ACME", "Acme Old", at(1999, 1, 1));
        vendor(d, "NEWR", "Newer Here", at(1999, 9, 1));
        cardBus(d, "PCI");
        cardBus(d, "ISA");
        card(d, "ACME", "C-1", "Card One", at(1999, 1, 1), "old notes");
        card(d, "NEWR", "C-9", "Kept Card", at(1999, 9, 1));
        const qint64 router = picture(d, "router.png", "device-router-bytes");
        // No device uses this picture. It takes id 2, the id switch.png has in the merge file, so
        // a merge that copied DisplayIcon unchanged would give Router One v2 the hub's picture.
        picture(d, "hub.png", "device-hub-bytes");
        device(d, "ACME", "R-1", "Router One", at(1999, 1, 1), router);
        // Record dates are compared as whole day numbers after rounding. 1 September 1999 is day
        // 36404, so 12:01 is about 36404.5007 and rounds up to 36405, while the merge file's 11:00
        // is about 36404.458 and rounds down to 36404.
        device(d, "NEWR", "K-1", "Kept Device", at(1999, 9, 1, 12, 1), router);
        // The key holds both kinds of quote, so a lookup that pastes it into a quoted SQL text
        // breaks whichever quote it uses. The Null Record_Date must count as older than the merge
        // file's date, because this row is expected to be updated.
        device(d, "O'Brien", "Q\"1", "Quoted", QVariant(), router);
        d.Close();

        // Later than the device database's 1 March, so the revision comparison sees a newer file
        // and the merge goes ahead with a single question.
        dao::Database m = makeMergeFile("june.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 6, 1));
        vendor(m, "acme", "Acme New", at(1999, 5, 1));    // case differs: updates ACME
        vendor(m, "NEWR", "Newer Merge", at(1999, 5, 1)); // device database row newer: kept
        vendor(m, "BETA", "Beta Co", at(1999, 5, 1));     // added
        cardBus(m, "PCI");
        cardBus(m, "pci"); // differs in case: a new kind
        cardBus(m, "VME");
        card(m, "acme", "c-1", "Card One", at(1999, 5, 1), "new notes");
        card(m, "NEWR", "C-9", "Merge Card", at(1999, 5, 1));
        card(m, "BETA", "B-1", "Beta Card", at(1999, 5, 1));
        card(m, "BETA", "B-0", "Old Card", at(1999, 2, 1)); // not after LastUpdated: not selected
        card(m, "BETA", "B-N", "Null Date", QVariant());    // never selected
        // Matches the device database's router.png by description, ignoring case, although the
        // bytes differ. The merge has to reuse the existing picture and add no second one.
        const qint64 mRouter = picture(m, "ROUTER.PNG", "other-bytes-same-name");
        // 70000 bytes do not fit a 16-bit length: 70000 - 65536 would leave 4464. The later
        // byte-for-byte check would show such a cut.
        const qint64 mSwitch = picture(m, "switch.png", QByteArray(70000, 's'));
        device(m, "acme", "r-1", "Router One v2", at(1999, 5, 1), mSwitch);
        device(m, "NEWR", "K-1", "Merge Device", at(1999, 9, 1, 11, 0), mRouter); // 36404 < 36405: kept
        device(m, "O'Brien", "Q\"1", "Quoted v2", at(1999, 5, 1), mRouter);
        device(m, "BETA", "S-1", "Beta Switch", at(1999, 5, 2), mSwitch); // shares the copied picture
        device(m, "BETA", "S-0", "Old", at(1999, 1, 1), mSwitch);         // not selected
        m.Close();
    }
    QString june() const { return mergePath("june.kdm"); }
};

TEST_F(MergeStepsTest, WholeMergeWithRecordFile) {
    const QString before = dump(devicePath);
    // The Yes answers the question about a record file, and the name queued in prompts.files is
    // then handed out as its path. Tests that answer No queue no name.
    prompts.answers = {kv::vbYes};
    const QString record = dir.path("records/june.txt");
    prompts.files.push_back(record);
    kvmerge::MergeDeviceDatabase(*ctx, june());
    // Most failures of a merge end up in the state and the status log and not in an exception, so
    // the log text is printed with a failed check.
    EXPECT_TRUE(ctx->state.booMergeCompleted) << ctx->log.text().toStdString();
    EXPECT_TRUE(prompts.messages.size() == 1u) << prompts.texts().join("|").toStdString();

    // The backup holds the device database as it was.
    EXPECT_EQ(dump(install + "/template.bak"), before);

    // Vendors: updated across case, newer kept, new one added; FamilyID untouched.
    EXPECT_EQ(queryValue(devicePath, "SELECT ManufacturerName FROM product_family WHERE FamilyID = 1"),
              "Acme New");
    // The tag takes the merge file's spelling as well. Finding the row by FamilyID 1 shows that it
    // was updated in place and not deleted and added again, which would break references to the
    // id.
    EXPECT_EQ(queryValue(devicePath, "SELECT ManufacturerTag FROM product_family WHERE FamilyID = 1"),
              "acme");
    EXPECT_EQ(
        queryValue(devicePath, "SELECT ManufacturerName FROM product_family WHERE ManufacturerTag = 'NEWR'"),
        "Newer Here");
    EXPECT_EQ(queryValue(devicePath, "SELECT count(*) FROM product_family"), 3);

    // Card bus kinds compare exactly: "pci" and "VME" are added.
    EXPECT_EQ(queryValue(devicePath, "SELECT group_concat(AttributeValue, ',') FROM CardBus"),
              "PCI,ISA,pci,VME");

    // Cards: changed fields written, newer kept, new added, old and undated not selected.
    EXPECT_EQ(queryValue(devicePath, "SELECT SpecNotes FROM card_template WHERE PartNumber = 'C-1'"),
              "new notes");
    EXPECT_EQ(queryValue(devicePath, "SELECT CardName FROM card_template WHERE PartNumber = 'C-9'"),
              "Kept Card");
    // C-1 and C-9 were there and B-1 is added. B-0 and B-N would make it five if the date
    // selection let them through.
    EXPECT_EQ(queryValue(devicePath, "SELECT count(*) FROM card_template"), 3);
    // The count covers the selected rows, C-1, C-9 and B-1, including C-9, which was looked at but
    // left as it was.
    EXPECT_EQ(view.cards, "Cards Merged: 3 of 3");

    // Devices: updated, kept (later day), quoted keys found, new one added.
    EXPECT_EQ(queryValue(devicePath, "SELECT DeviceName FROM chassisObjects WHERE PartNumber = 'R-1'"),
              "Router One v2");
    EXPECT_EQ(queryValue(devicePath, "SELECT DeviceName FROM chassisObjects WHERE PartNumber = 'K-1'"),
              "Kept Device");
    EXPECT_EQ(queryValue(devicePath, "SELECT DeviceName FROM chassisObjects WHERE ManufacturerTag = ?",
                         {"O'Brien"}),
              "Quoted v2");
    // Three devices were there and S-1 is added; a failed lookup of the quoted key would have
    // added a second O'Brien row and made it five.
    EXPECT_EQ(queryValue(devicePath, "SELECT count(*) FROM chassisObjects"), 4);
    EXPECT_EQ(view.chassis, "Chassis Merged: 4 of 4");

    // Pictures: "ROUTER.PNG" is the device database's router.png; switch.png copied once,
    // byte for byte, and shared by both devices that use it.
    EXPECT_EQ(queryValue(devicePath, "SELECT DisplayIcon FROM chassisObjects WHERE ManufacturerTag = ?",
                         {"O'Brien"}),
              1);
    // Two pictures were there and switch.png is the third. A fourth would mean that ROUTER.PNG was
    // added or that switch.png was copied once per device.
    EXPECT_EQ(queryValue(devicePath, "SELECT count(*) FROM pictures"), 3);
    // Looked up by description because the copy gets a new id: 2, its id in the merge file,
    // belongs to hub.png here.
    const QVariant switchId =
        queryValue(devicePath, "SELECT pictureId FROM pictures WHERE Description = 'switch.png'");
    EXPECT_EQ(
        queryValue(devicePath, "SELECT Picture FROM pictures WHERE pictureId = ?", {switchId}).toByteArray(),
        QByteArray(70000, 's'));
    EXPECT_EQ(queryValue(devicePath, "SELECT DisplayIcon FROM chassisObjects WHERE PartNumber = 'S-1'"),
              switchId);
    EXPECT_EQ(queryValue(devicePath, "SELECT DisplayIcon FROM chassisObjects WHERE PartNumber = 'R-1'"),
              switchId);

    // The revision stamp.
    EXPECT_EQ(queryValue(devicePath, "SELECT LastUpdated FROM revisionData").toDateTime(), at(1999, 6, 1));
    EXPECT_EQ(queryValue(devicePath, "SELECT codeRevison FROM revisionData"), "Version 3.0 -- Build 0");

    // The record file: vendors, then cards, then devices; closed at the end.
    EXPECT_FALSE(ctx->record.isOpen());
    // Each entry ends with CR LF, so the split leaves an empty last element. The kept NEWR rows
    // and the added bus kinds have no entry, and the fields of a card or device entry are
    // separated by tabs.
    EXPECT_EQ(QString::fromUtf8(kvtest::readFile(record)).split("\r\n"),
              QStringList({"Updating the vendor Acme New", "Adding the vendor Beta Co",
                           "Updated card: acme Inc\tCard One\tCard One card",
                           "New card: BETA Inc\tBeta Card\tBeta Card card",
                           "Updated device: acme Inc\tRouter One v2\tRouter One v2 device",
                           "Updated device: O'Brien Inc\tQuoted v2\tQuoted v2 device",
                           "New device: BETA Inc\tBeta Switch\tBeta Switch device", ""}));
    EXPECT_TRUE(statusLines().contains("Backing up current device database to TEMPLATE.BAK."));
    EXPECT_EQ(view.phases.last(), "Merging new records into Device Database");
}

TEST_F(MergeStepsTest, SilentModeMergesAnOlderFileWithoutStamp) {
    // The file is dated a month before the device database, but its one device is dated 2 March, a
    // day after the cutoff, so the row is still selected and updates R-1.
    dao::Database m = makeMergeFile("old.kdm", DeviceFileKind::CumulativeMergeFile, at(1999, 2, 1));
    device(m, "ACME", "R-1", "Router Silent", at(1999, 3, 2), picture(m, "router.png", "x"));
    m.Close();
    ctx->state.booSilentMode = true;
    kvmerge::MergeDeviceDatabase(*ctx, mergePath("old.kdm"));
    EXPECT_TRUE(ctx->state.booMergeCompleted);
    // No answer is scripted in this test: silent mode has to get through the older date and the
    // record file without asking.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(queryValue(devicePath, "SELECT DeviceName FROM chassisObjects WHERE PartNumber = 'R-1'"),
              "Router Silent");
    // The revision row stays as it was. Stamping it with the file's 1 February would move the
    // cutoff back, and later merges would select rows that had already been passed over.
    EXPECT_EQ(queryValue(devicePath, "SELECT LastUpdated FROM revisionData").toDateTime(), at(1999, 3, 1));
    EXPECT_EQ(queryValue(devicePath, "SELECT codeRevison FROM revisionData"), "old");
}

// The prerequisite, 1 January, lies before the device database's 1 March, so the file is accepted.
// It holds no rows, yet LastUpdated moves to 1 July, because the date says which merge file was
// applied last and not whether a row changed.
TEST_F(MergeStepsTest, NothingChangedStillStamps) {
    dao::Database m =
        makeMergeFile("quiet.kdm", DeviceFileKind::NonCumulativeMergeFile, at(1999, 7, 1), at(1999, 1, 1));
    m.Close();
    prompts.answers = {kv::vbNo};
    kvmerge::MergeDeviceDatabase(*ctx, mergePath("quiet.kdm"));
    EXPECT_TRUE(ctx->state.booMergeCompleted);
    EXPECT_EQ(queryValue(devicePath, "SELECT LastUpdated FROM revisionData").toDateTime(), at(1999, 7, 1));
    // With no device selected, the progress text is not set at all; there is no "0 of 0".
    EXPECT_EQ(view.chassis, "");
    EXPECT_TRUE(statusLines().contains("Processing new non-cumulative format merge file."));
}

TEST_F(MergeStepsTest, RevisionRowWithoutCodeRevison) {
    {
        // The revision row is copied into a table without codeRevison, which then takes over the
        // old name. The block closes the database before the merge opens it. The merge must still
        // write LastUpdated and not fail on the missing field.
        dao::Database d = dao::OpenDatabase(devicePath);
        d.Execute("CREATE TABLE r2 (LastUpdated DATETIME, Allow16ToAccess BOOLEAN)");
        d.Execute("INSERT INTO r2 SELECT LastUpdated, Allow16ToAccess FROM revisionData");
        d.Execute("DROP TABLE revisionData");
        d.Execute("ALTER TABLE r2 RENAME TO revisionData");
    }
    prompts.answers = {kv::vbNo};
    kvmerge::MergeDeviceDatabase(*ctx, june());
    EXPECT_TRUE(ctx->state.booMergeCompleted);
    EXPECT_TRUE(statusLines().contains("Using Merge version 1.5 with 1.0 version of KDM file."));
    EXPECT_EQ(queryValue(devicePath, "SELECT LastUpdated FROM revisionData").toDateTime(), at(1999, 6, 1));
}

TEST_F(MergeStepsTest, EmptyCardBusTableTakesEveryKind) {
    {
        dao::Database d = dao::OpenDatabase(devicePath);
        d.Execute("DELETE FROM CardBus");
    }
    prompts.answers = {kv::vbNo};
    kvmerge::MergeDeviceDatabase(*ctx, june());
    // With nothing to compare against, PCI counts as new too. The kinds arrive in the merge file's
    // order, and "pci" is still a kind of its own beside the freshly added PCI.
    EXPECT_EQ(queryValue(devicePath, "SELECT group_concat(AttributeValue, ',') FROM CardBus"), "PCI,pci,VME");
}

TEST_F(MergeStepsTest, MissingIconUndoesTheWholeMerge) {
    {
        dao::Database m = dao::OpenDatabase(june());
        // No picture has id 999. S-1 is the last of the selected devices, so the vendors, the
        // cards and the devices before it have been handled when the merge fails, and there is
        // something to undo.
        m.Execute("UPDATE chassisObjects SET DisplayIcon = 999 WHERE PartNumber = 'S-1'");
    }
    const QString before = dump(devicePath);
    prompts.answers = {kv::vbYes};
    const QString record = dir.path("records/fail.txt");
    prompts.files.push_back(record);
    kvmerge::MergeDeviceDatabase(*ctx, june());
    EXPECT_FALSE(ctx->state.booMergeCompleted);
    EXPECT_TRUE(prompts.texts().contains("Missing Icon for Beta Switch"));
    // Error number 0: the missing icon is found by the merge's own check, so no database error
    // stands behind it. The reason itself is in the message box.
    EXPECT_EQ(statusLines().last(), "Error <0 > error merging the record into the database.");
    EXPECT_EQ(ctx->state.strErrorContext, " Chassis Table error ");
    // Vendors, cards and the devices before it are undone with it; the backup is there.
    EXPECT_EQ(dump(devicePath), before);
    EXPECT_TRUE(QFile::exists(install + "/template.bak"));
    // The record file lists nothing that was not saved, and stays open.
    EXPECT_TRUE(ctx->record.isOpen());
    // Closing comes before reading, so that entries still held in a buffer would reach the file
    // and show up in the check below.
    ctx->record.close();
    EXPECT_EQ(kvtest::readFile(record), QByteArray());
}

TEST_F(MergeStepsTest, BadRowsEndTheMergeWithNothingSaved) {
    // The statement in sql spoils the merge file, not the device database. programEnds tells the
    // two ways of failing apart: a bad bus kind leaves through ProgramEnd with exit code 1, while
    // the picture errors are reported and the call returns normally.
    struct Case {
        const char *what;
        const char *sql;
        bool programEnds;
        QString line;
    } cases[] = {
        {"Null bus kind", "INSERT INTO CardBus (AttributeValue) VALUES (NULL)", true,
         "There was an error merging the record into the database.CardBus Table error 94 -- Invalid use of "
         "Null"},
        {"empty pictures table", "DELETE FROM pictures", false,
         "Error <3021 > error merging the record into the database."},
        {"Null DisplayIcon", "UPDATE chassisObjects SET DisplayIcon = NULL WHERE PartNumber = 'S-1'", false,
         "Error <94 > error merging the record into the database."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Builds both databases afresh; otherwise the damage of one case would still be in
        // june.kdm in the next. The dump is taken after this, so each case is compared with its
        // own starting point.
        SetUp();
        {
            dao::Database m = dao::OpenDatabase(june());
            m.Execute(c.sql);
        }
        const QString before = dump(devicePath);
        prompts.answers = {kv::vbNo};
        bool ended = false;
        // EXPECT_THROW would not fit, since one case throws and the others must not; the flag lets
        // the same checks run for both.
        try {
            kvmerge::MergeDeviceDatabase(*ctx, june());
        } catch (const kvmerge::ProgramEnd &end) {
            ended = true;
            EXPECT_EQ(end.exitCode, 1);
        }
        EXPECT_EQ(ended, c.programEnds);
        EXPECT_FALSE(ctx->state.booMergeCompleted);
        EXPECT_EQ(statusLines().last(), c.line);
        EXPECT_EQ(dump(devicePath), before);
    }
}

TEST_F(MergeStepsTest, FullDiskDuringTheBackup) {
    // A backup from an earlier run is put in place first, so the test can tell a replaced or
    // truncated file from an untouched one.
    QFile old(install + "/template.bak");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier backup");
    old.close();
    const QString before = dump(devicePath);
    {
        // The handler returns an errno value to make the operation fail, or 0 to let it go on.
        // Here each write fails as on a full disk, which the merge reports as error 61. The scope
        // ends before the checks, so they run without faults.
        kvtest::FaultScope full([](win::faults::Point point, const QString &, qint64) {
            return point == win::faults::Point::Write ? ENOSPC : 0;
        });
        prompts.answers = {kv::vbNo};
        kvmerge::MergeDeviceDatabase(*ctx, june());
    }
    EXPECT_FALSE(ctx->state.booMergeCompleted);
    EXPECT_EQ(ctx->state.strErrorContext, "Error Backing up Template ");
    EXPECT_EQ(view.phases.last(), "Error with database ");
    EXPECT_EQ(statusLines().last(), "Error <61 > error merging the record into the database.");
    // No partial backup: the earlier one is as it was, and nothing was merged.
    EXPECT_EQ(kvtest::readFile(install + "/template.bak"), "earlier backup");
    EXPECT_EQ(QDir(install).entryList(QDir::Files).size(), 2); // template.kdt, template.bak
    EXPECT_EQ(dump(devicePath), before);
}

// A device database that another program holds locked, or that is gone, stops the merge
// with the reason in the failure report (not as a missing field), and nothing is merged.
TEST_F(MergeStepsTest, ALockedOrMissingDeviceDatabaseIsReportedWithItsReason) {
    const QString before = dump(devicePath);
    {
        SCOPED_TRACE("locked");
        // The timeout holds for the whole process. 50 ms makes the blocked merge fail quickly, and
        // it is set back to 2000 before the checks so that later tests are not affected.
        dao::setBusyTimeout(50);
        dao::Database holder = dao::OpenDatabase(devicePath);
        prompts.answers = {kv::vbNo};
        // The checks read; the merge must write: the lock is taken before the checks run.
        kvmerge::backupDeviceDatabase(devicePath, install + "/template.bak");
        holder.Execute("BEGIN EXCLUSIVE");
        kvmerge::MergeDeviceDatabase(*ctx, june());
        // The lock has to go before the checks, because dump opens the same database and would
        // otherwise be refused as well.
        holder.Rollback();
        holder.Close();
        dao::setBusyTimeout(2000);
        EXPECT_FALSE(ctx->state.booMergeCompleted);
        EXPECT_EQ(statusLines().last(), "Error <3045 > error merging the record into the database.");
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_TRUE(prompts.messages.back().text.contains(" Chassis Table error 3045 -- Couldn't use '"))
            << prompts.messages.back().text.toStdString();
        EXPECT_EQ(dump(devicePath), before);
    }
    {
        SCOPED_TRACE("missing");
        // The first part used up its answer and left a message and log lines behind. With fresh
        // prompts and a fresh log, the last message is sure to come from the missing database.
        prompts = ScriptedPrompts();
        prompts.answers = {kv::vbNo};
        ctx->log = kvmerge::StatusLog();
        ASSERT_TRUE(QFile::rename(devicePath, devicePath + ".away"));
        // The settings find it missing, say so and end the program.
        EXPECT_THROW(kvmerge::MergeDeviceDatabase(*ctx, june()), kvmerge::ProgramEnd);
        EXPECT_FALSE(ctx->state.booMergeCompleted);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages.back().text, "Unable to locate Device Database.");
        EXPECT_FALSE(QFile::exists(devicePath)) << "no empty device database is made";
    }
}

TEST_F(MergeStepsTest, CrashInTheMiddleLeavesTheDeviceDatabase) {
    // The child is forked, so it merges into this test's own files.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString before = dump(devicePath);
    // The child leaves with 3 at the second progress step. If that point is never reached, the
    // merge runs to its end and the child exits with 0, which fails the test. _Exit runs no
    // destructors, so no orderly rollback happens and the open transaction is left to SQLite's
    // recovery. The handler is set in the child's memory and does not reach the parent.
    EXPECT_EXIT(
        {
            kvtest::setFaultHandler([](win::faults::Point point, const QString &, qint64 done) {
                if (point == win::faults::Point::MergeProgress && done == 2)
                    std::_Exit(3);
                return 0;
            });
            prompts.answers = {kv::vbNo};
            kvmerge::MergeDeviceDatabase(*ctx, june());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(dump(devicePath), before);
    // A later run merges the file in full.
    prompts.answers = {kv::vbNo};
    kvmerge::MergeDeviceDatabase(*ctx, june());
    EXPECT_TRUE(ctx->state.booMergeCompleted);
}

TEST_F(MergeStepsTest, LargePictureIsCopiedWhole) {
    // The length is 9437201 bytes, so blocks of a whole number of KiB leave a remainder to copy.
    // The pattern repeats after 251 bytes, which divides no power of two: byte 65536 holds 25, not
    // 0, so a block that is lost, repeated or swapped changes the content.
    QByteArray big(9 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i % 251);
    {
        dao::Database m = dao::OpenDatabase(june());
        m.Execute("UPDATE pictures SET Picture = ? WHERE Description = 'switch.png'", {big});
    }
    prompts.answers = {kv::vbNo};
    kvmerge::MergeDeviceDatabase(*ctx, june());
    // Stops here on a failed merge, as comparing nine megabytes with an old or missing picture
    // would add nothing but noise.
    ASSERT_TRUE(ctx->state.booMergeCompleted);
    EXPECT_EQ(
        queryValue(devicePath, "SELECT Picture FROM pictures WHERE Description = 'switch.png'").toByteArray(),
        big);
}
