// SaveTest.cpp - the editor's files: the working copy made at load, the save with its
// backup, every failure of the save, and the questions of a close.
#include "staticedit/EditorSession.h"

#include "platform/framework/SheetSchema.h"
#include "platform/vb/VbError.h"
#include "platform/win/Leftovers.h"
#include "platform/win/TempFiles.h"
#include "staticedit/EditorDatabase.h"
#include "staticedit/tests/Fixtures.h"
#include "staticedit/tests/MessageRecorder.h"
#include "testing/Faults.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <cerrno>
#include <gtest/gtest.h>

namespace kvstatic {

namespace {

using kvtest::FaultScope;
using win::faults::Point;

// Gives each test its own run folder with a device database in it, a recorder that stands in for
// the message boxes, and the program's state. Sessions are locals of the tests, so they go away
// before the recorder, the program state and the folder they work with; run is declared first and
// is therefore destroyed last.
class Save : public ::testing::Test {
protected:
    // The first number becomes the row count of chassisObjects, which the tests of backup and
    // restore check as 6. The file's bytes are read before a session touches it, so a later
    // comparison with original shows whether the target was written at all.
    void SetUp() override {
        target = run.path("install/template.kdt");
        fixtures::writeDeviceDatabase(target, 6, 3);
        original = kvtest::readFile(target);
    }
    // An empty path means the fixture's device database. A failed load is recorded but does not
    // stop the test, because EXPECT_TRUE goes on and the session is returned in either case.
    std::unique_ptr<EditorSession> open(TargetKind kind = TargetKind::DatabaseDevices, QString path = {}) {
        const QString description = kind == TargetKind::Palette
                                        ? Text(55) + QStringLiteral(" x.kdp")
                                        : Text(kind == TargetKind::DatabaseCards ? 54 : 53);
        auto session =
            std::make_unique<EditorSession>(kind, path.isEmpty() ? target : path, description, program);
        EXPECT_TRUE(session->load());
        return session;
    }
    // Changes the first row's price in the working copy, as the grid would.
    void edit(EditorSession &s, const QString &price = QStringLiteral("42.5")) {
        // Column 3 is the price. The ASSERT leaves only this helper when it fails; the calling
        // test goes on, so its later checks of the price fail as well.
        ASSERT_TRUE(s.model()->setData(s.model()->index(0, 3), price));
    }
    // Sorts by manufacturer and part number without regard to case, so that the first record found
    // is the one edit() changes as row 0 of the model. If the grid's order changes, this query has
    // to change with it.
    double firstPriceIn(const QString &path) {
        return fixtures::readValue(
                   path, QStringLiteral("SELECT PurchasePrice FROM chassisObjects ORDER BY "
                                        "ManufacturerTag COLLATE NOCASE, PartNumber COLLATE NOCASE"))
            .toDouble();
    }
    QString backup() const { return run.path("install/template.bak"); }

    kvtest::RunDir run;
    MessageRecorder messages;
    ProgramState program = startedState();
    QString target;
    // The target's bytes before any session opened it; CloseQuestions sets it anew in each pass.
    QByteArray original;
};

} // namespace

// Follows one session from load to unload. The open mark lives in the shared program state, not in
// the session, so it is checked there before and after unload().
TEST_F(Save, LoadMakesAWorkingCopyAndMarksTheDatabaseOpen) {
    auto s = open();
    // The prefix and the extension together matter: a sweep at a later start takes a file such as
    // "~KVab12cd.tmp", but leaves one with the same prefix and another extension.
    EXPECT_TRUE(QFileInfo(s->strTempPath()).fileName().startsWith(QStringLiteral("~KV")));
    EXPECT_TRUE(s->strTempPath().endsWith(QStringLiteral(".tmp")));
    EXPECT_TRUE(s->strTempPath().startsWith(run.tempDir()));
    EXPECT_TRUE(program.booDevicesOpen);
    EXPECT_TRUE(s->booDeviceDatabase());
    EXPECT_FALSE(s->booChanged());
    edit(*s);
    EXPECT_TRUE(s->booChanged());
    EXPECT_EQ(kvtest::readFile(target), original); // the target waits for a save
    s->unload();
    EXPECT_FALSE(program.booDevicesOpen);
}

// Each case fails at another point of the load, yet all must end alike: a message, a close without
// objection, no working copy on disk and nothing marked open in the program state.
TEST_F(Save, LoadFailuresTellWhyAndLeaveNoWorkingCopy) {
    // 14 bytes repeated 300 times make 4200 bytes of plain text, so the file is refused for its
    // contents and not for being empty or short.
    kvtest::writeFile(run.path("letter.kdp"), QByteArray("Dear planner,\n").repeated(300));
    struct Case {
        const char *name;
        QString path;
        TargetKind kind;
        int text;
    } cases[] = {
        {"missing target", run.path("install/none.kdt"), TargetKind::DatabaseDevices, 58},
        {"not a database", run.path("letter.kdp"), TargetKind::Palette, 58},
        {"database without the device table", QString(), TargetKind::Palette, 56},
    };
    const QString noTable = run.path("cards.kdp");
    // SQLite takes an empty file for a valid database without tables. The open therefore succeeds
    // and the load fails only on the missing device table, which is why this case expects text 56
    // and not 58.
    kvtest::writeFile(noTable, {});
    cases[2].path = noTable;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a text recorded in an earlier case could satisfy saw(), since two of the
        // cases expect the same number.
        messages.messages.clear();
        EditorSession s(c.kind, c.path, QStringLiteral("x"), program);
        EXPECT_FALSE(s.load());
        EXPECT_TRUE(messages.saw(c.text)) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(s.QueryUnload());
        EXPECT_FALSE(QFile::exists(s.strTempPath()));
        EXPECT_FALSE(program.booDevicesOpen);
        EXPECT_TRUE(program.openPalettes.isEmpty());
    }
}

// A target whose pages are damaged is refused by the name the user chose, never by the
// name of the working copy the editor reads.
TEST_F(Save, ADamagedTargetIsRefusedByItsOwnNameNotItsWorkingCopys) {
    const QString palette = run.path("net.kdp");
    fixtures::writePalette(palette, 300);
    // Hundreds of rows make the files span several pages; with a single page the loop below would
    // find nothing to damage.
    fixtures::writeDeviceDatabase(target, 300, 30);
    const struct {
        const char *name;
        QString path;
        TargetKind kind;
    } cases[] = {
        {"palette", palette, TargetKind::Palette},
        {"device database", target, TargetKind::DatabaseDevices},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = kvtest::readFile(c.path);
        // An SQLite file keeps its page size at offsets 16 and 17, high byte first: 0x10 0x00
        // gives 4096. The casts to uchar keep a byte above 0x7f from turning negative where char
        // is signed.
        const qsizetype pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
        // Starts at the second page, so the file header stays whole and the file still passes for
        // a database. The first 64 bytes of a page hold its type and cell pointers, so overwriting
        // them makes the page unreadable.
        for (qsizetype page = pageSize; page < bytes.size(); page += pageSize)
            bytes.replace(page, 64, QByteArray(64, '\xff'));
        kvtest::writeFile(c.path, bytes);
        messages.messages.clear();
        EditorSession s(c.kind, c.path, QStringLiteral("x"), program);
        EXPECT_FALSE(s.load());
        // Exactly one message is required, and this ASSERT also guards the first() below, which
        // may not be called on an empty list.
        ASSERT_EQ(messages.texts().size(), 1);
        const QString told = messages.texts().first();
        EXPECT_TRUE(told.contains(c.path)) << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("~KV"))) << told.toStdString();
        EXPECT_TRUE(s.QueryUnload());
    }
}

// Two ways for the copy at load to fail: the target cannot be read because another connection
// holds it, and the working copy cannot be written because the disk is full.
TEST_F(Save, LoadOfALockedTargetOrOnAFullTemporaryDiskFails) {
    fixtures::NoLockWait noWait;
    {
        // The block limits the life of the second connection. Its transaction is never committed,
        // and the lock has to be gone before the second half, which needs a free target to reach
        // the write error.
        dao::ConnectionPtr other = OpenDatabaseFile(target, false);
        Exec(other, QStringLiteral("BEGIN EXCLUSIVE"));
        Exec(other, QStringLiteral("DELETE FROM card_template"));
        EditorSession s(TargetKind::DatabaseDevices, target, Text(53), program);
        EXPECT_FALSE(s.load());
        EXPECT_TRUE(messages.saw(58));
        EXPECT_TRUE(messages.texts().last().contains(QString::number(dao::jetFileInUse)));
        s.QueryUnload();
    }
    messages.messages.clear();
    // The hook is asked before each file step and returns the errno to fail with, or 0 to let the
    // step go on. It ignores the path here, so the first write of the working copy already fails.
    FaultScope full([](Point step, const QString &, qint64) { return step == Point::Write ? ENOSPC : 0; });
    EditorSession s(TargetKind::DatabaseDevices, target, Text(53), program);
    EXPECT_FALSE(s.load());
    // ENOSPC arrives as error 61, set into text 58. Comparing the first 40 characters leaves out
    // the tail of the message; value(0) gives an empty string when nothing was recorded, so the
    // check fails instead of reading past the list.
    EXPECT_TRUE(messages.texts().value(0).startsWith(Text(58, {61, vb::errorText(61)}).left(40)));
}

// The load adds the alternate columns to a palette's working copy. The chosen file gets them only
// through a save, so opening a palette and closing it again must leave its bytes as they were.
TEST_F(Save, PaletteGainsAlternateFieldsOnlyInItsWorkingCopyUntilSaved) {
    const QString palette = run.path("pal/office.kdp");
    fixtures::writePalette(palette, 3, false);
    const QByteArray before = kvtest::readFile(palette);
    {
        auto s = open(TargetKind::Palette, palette);
        EXPECT_TRUE(fixtures::columnsOf(s->strTempPath(), QStringLiteral("ChassisObjects"))
                        .contains(QStringLiteral("AlternateManufacturer")));
        EXPECT_TRUE(program.isPaletteOpen(palette));
        // The added columns are not a change by the user and must not stop the close.
        EXPECT_TRUE(s->QueryUnload()); // closed without saving
        s->unload();
        EXPECT_FALSE(program.isPaletteOpen(palette));
    }
    EXPECT_EQ(kvtest::readFile(palette), before);
    auto s = open(TargetKind::Palette, palette);
    // Field 4 is the alternate manufacturer, one of the columns the load had to add; setData can
    // succeed only if the model sees it in the working copy.
    ASSERT_TRUE(s->model()->setData(s->model()->index(0, 4), QStringLiteral("Acme")));
    EXPECT_TRUE(s->SaveChanges());
    EXPECT_TRUE(fixtures::columnsOf(palette, QStringLiteral("ChassisObjects"))
                    .contains(QStringLiteral("AlternatePartNumber")));
    EXPECT_TRUE(QFile::exists(run.path("pal/office.bak")));
}

// A save puts the whole working copy in the target's place, so the marks in the database header
// must survive both the copy at load and the copy back. Losing either one would change what kind
// of file the palette is to its other readers.
TEST_F(Save, APaletteOfTheFrameworkKeepsItsFormatThroughASave) {
    const QString palette = run.path("pal/framework.kdp");
    {
        // SQLite creates a missing file but not a missing folder.
        QDir().mkpath(run.path("pal"));
        dao::ConnectionPtr db = dao::openConnection(palette, false, true);
        kvf::detail::createSheetTables(db);
        Exec(db, QStringLiteral("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceDescriptor, "
                                "PurchasePrice) VALUES ('Cisco', 'WS-1', 'Switch', 10)"));
    }
    const QString header = QStringLiteral("SELECT application_id FROM pragma_application_id");
    const QVariant applicationId = fixtures::readValue(palette, header);
    auto s = open(TargetKind::Palette, palette);
    ASSERT_EQ(s->model()->rowCount(), 1);
    edit(*s, QStringLiteral("12.5"));
    EXPECT_TRUE(s->SaveChanges());
    EXPECT_EQ(fixtures::readValue(palette, header), applicationId);
    EXPECT_EQ(
        fixtures::readValue(palette, QStringLiteral("SELECT user_version FROM pragma_user_version")).toInt(),
        kvf::detail::kSheetFormatVersion);
    EXPECT_DOUBLE_EQ(
        fixtures::readValue(palette, QStringLiteral("SELECT PurchasePrice FROM chassisObjects")).toDouble(),
        12.5);
}

// The counterpart of the palette test: a device database that lacks an alternate column is opened
// as it is, and the model reports the field as absent instead of the load adding it.
TEST_F(Save, TheDeviceDatabaseIsNeverAltered) {
    dao::ConnectionPtr db = OpenDatabaseFile(target, false);
    Exec(db, QStringLiteral("ALTER TABLE chassisObjects DROP COLUMN AlternatePartNumber"));
    // Closed before the session opens the file, so that the changed table is complete on disk when
    // the working copy is made.
    db->close();
    auto s = open();
    EXPECT_FALSE(fixtures::columnsOf(s->strTempPath(), QStringLiteral("chassisObjects"))
                     .contains(QStringLiteral("AlternatePartNumber")));
    // Field numbers are fixed positions: 5 stands for the alternate part number even when the
    // column is missing, and hasField() tells whether it can be used.
    EXPECT_FALSE(s->model()->hasField(5));
}

TEST_F(Save, SaveBacksUpByCopyAndReplacesTheTarget) {
    // Bytes that are no database: the row count read from the backup further down can succeed only
    // if the save replaced them.
    kvtest::writeFile(backup(), "an older backup");
    auto s = open();
    edit(*s);
    // Taken before the save, because the session may report another path afterwards, as it does
    // when a copy back fails.
    const QString temp = s->strTempPath();
    EXPECT_TRUE(s->SaveChanges());
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_DOUBLE_EQ(firstPriceIn(target), 42.5);
    EXPECT_EQ(fixtures::readValue(backup(), QStringLiteral("SELECT count(*) FROM chassisObjects")).toInt(),
              6);
    // The backup must hold the state before the save. A backup made after the target was replaced
    // would show 42.5 here.
    EXPECT_NE(firstPriceIn(backup()), 42.5);
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_FALSE(s->booChanged());
    // Hidden files are listed too. The save creates new files beside the old ones before renaming
    // them, and a leftover of that kind would show up as a third name.
    const QStringList left = QDir(run.path("install")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{QStringLiteral("template.bak"), QStringLiteral("template.kdt")}));
}

// Save and Close does its full work even when nothing was edited, after one confirmation, text 66.
// The close that follows asks nothing more.
TEST_F(Save, SaveAndCloseWithoutChangesStillBacksUpAndCopiesBack) {
    auto s = open();
    messages.answer(66, kv::vbOK);
    EXPECT_TRUE(s->SaveAndClose());
    EXPECT_TRUE(messages.saw(66));
    EXPECT_TRUE(QFile::exists(backup()));
    EXPECT_TRUE(s->QueryUnload());
    EXPECT_EQ(messages.messages.size(), 1); // no question at the close

    auto again = open();
    messages.answer(66, kv::vbCancel);
    // The OK queued for the first session is still at the head of the list and would answer text
    // 66 again; with it gone only the Cancel is left.
    messages.answers.removeFirst();
    // Removed so that the check below shows the cancelled save stopped before the backup was made.
    QFile::remove(backup());
    EXPECT_FALSE(again->SaveAndClose());
    EXPECT_FALSE(QFile::exists(backup()));
}

// The record still being edited has to reach the working copy before anything else happens. If
// that fails, the save stops before the backup, the target keeps its bytes and the grid gets the
// focus back.
TEST_F(Save, PendingRecordThatCannotBeWrittenKeepsTheEditorOpen) {
    auto s = open();
    edit(*s);
    QSignalSpy focus(s.get(), &EditorSession::focusGridRequested);
    // The callback stands for the grid writing its open record. It raises error 13, which the
    // session must catch and report as text 65 with the number and its description.
    EXPECT_FALSE(s->SaveChanges([] { vb::raise(vb::Err::TypeMismatch); }));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, Text(65, {13, vb::errorText(13)}));
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(kvtest::readFile(target), original);
    EXPECT_FALSE(QFile::exists(backup()));
    EXPECT_TRUE(s->booChanged());
}

// A backup that cannot be made is a question, not a failure. Cancel must leave target, old backup
// and working copy exactly as they were, so that the same session can try again, as it does in the
// second half.
TEST_F(Save, BackupRefusedAsksAndCancelKeepsEverything) {
    kvtest::writeFile(backup(), "an older backup");
    auto s = open();
    edit(*s);
    // The folder refuses new files: stands for a read-only folder when running as root.
    FaultScope readOnly([&](Point step, const QString &path, qint64) {
        // Only the creation of the backup is refused. The copy back to the .kdt file has to work,
        // or the second half could not succeed.
        return step == Point::CreateBeside && path.endsWith(QStringLiteral(".bak")) ? EACCES : 0;
    });
    messages.answer(60, kv::vbCancel);
    EXPECT_FALSE(s->SaveChanges());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].style, kv::vbOKCancel | kv::vbQuestion);
    // EACCES is reported as error 70. Only the first 30 characters are compared, because the
    // description at the end is left empty in the expected text.
    EXPECT_TRUE(messages.messages[0].text.startsWith(Text(60, {target, 70, QString()}).left(30)));
    EXPECT_EQ(kvtest::readFile(target), original);
    EXPECT_EQ(kvtest::readFile(backup()), QByteArray("an older backup")); // kept, not deleted
    EXPECT_TRUE(s->booChanged());
    EXPECT_TRUE(QFile::exists(s->strTempPath()));
    EXPECT_DOUBLE_EQ(firstPriceIn(s->strTempPath()), 42.5); // the changes are still there

    // OK goes on without a backup.
    messages.answers.clear();
    messages.answer(60, kv::vbOK);
    EXPECT_TRUE(s->SaveChanges());
    EXPECT_DOUBLE_EQ(firstPriceIn(target), 42.5);
    EXPECT_EQ(kvtest::readFile(backup()), QByteArray("an older backup"));
}

// Fails the copy back at each of its steps: writing the data, creating the new file beside the
// target, and renaming it over the target. In each case the old target stays whole, because the
// rename comes last, and the edits survive in a kept working copy named in the message.
TEST_F(Save, CopyBackFailuresKeepTheTargetAndTheWorkingCopy) {
    struct Case {
        const char *name;
        Point step;
        int error;
        // The number the user is told. Different system errors may share one: EACCES and EBUSY
        // both become PermissionDenied.
        int number;
    } cases[] = {
        {"full disk, short write", Point::Write, ENOSPC, vb::Err::DiskFull},
        {"read-only folder", Point::CreateBeside, EACCES, vb::Err::PermissionDenied},
        {"rename refused", Point::Rename, EBUSY, vb::Err::PermissionDenied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        // Each pass must make its own backup; one left by the pass before would make the check for
        // it meaningless.
        QFile::remove(backup());
        auto s = open();
        edit(*s);
        const QString temp = s->strTempPath();
        FaultScope fault([&](Point step, const QString &path, qint64) {
            // Asks whether the path contains .kdt instead of comparing it with target, so that a
            // file with a longer name beside the target is met too. The backup is left out, since
            // it has to succeed before the copy back is tried.
            const bool onTarget =
                path.contains(QStringLiteral(".kdt")) && !path.endsWith(QStringLiteral(".bak"));
            return step == c.step && onTarget ? c.error : 0;
        });
        EXPECT_TRUE(s->SaveChanges()); // the editor closes; the changes are in the working copy
        // Kept under a name that no later start's sweep of temporary files takes.
        const QString kept = s->strTempPath();
        EXPECT_EQ(kept, EditorSession::keptPathFor(temp, target));
        EXPECT_TRUE(kept.endsWith(QStringLiteral(".kdt")));
        ASSERT_EQ(messages.messages.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
        const Message &m = messages.messages[0];
        EXPECT_EQ(m.style, kv::vbOKOnly | kv::vbExclamation);
        // Compares the text up to its first colon; what follows depends on the error and on the
        // path of the kept copy.
        EXPECT_TRUE(m.text.startsWith(Text(61, {target, c.number}).section(QLatin1Char(':'), 0, 0)));
        EXPECT_TRUE(m.text.contains(kept));
        EXPECT_FALSE(m.text.contains(Text(62, {target}).trimmed())); // the target never went away
        EXPECT_EQ(kvtest::readFile(target), original);
        EXPECT_TRUE(QFile::exists(backup()));
        EXPECT_TRUE(s->keepsWorkingCopy());
        // The changes count as taken care of once the copy is kept. The close therefore asks
        // nothing, although the target was never updated.
        EXPECT_FALSE(s->booChanged());
        EXPECT_TRUE(s->QueryUnload());
        s->unload();
        // Gives up the hold on the old temporary name, so that the sweep is free to take whatever
        // it would at the next start. The kept copy has to outlast it by its name alone.
        win::ReleaseTempFile(temp); // as the end of this run would
        win::sweepTempFiles();
        EXPECT_TRUE(QFile::exists(kept));
        EXPECT_DOUBLE_EQ(firstPriceIn(kept), 42.5);
        QFile::remove(kept);
    }
}

// Covers the one moment when the target can be lost: between the backup and the rename. The save
// notices that the file is gone, copies the backup to its name and adds text 62 to the failure
// message.
TEST_F(Save, ATargetThatVanishesDuringTheSaveIsRestoredFromTheBackup) {
    auto s = open();
    edit(*s);
    int renames = 0;
    FaultScope vanish([&](Point step, const QString &path, qint64) {
        // The counter is raised only for a rename onto the target, since && stops at the first
        // false part. The first such rename fails with the file removed; the second, which belongs
        // to the restore, finds the count at 1 and goes through.
        if (step == Point::Rename && path == target && renames++ == 0) {
            QFile::remove(target); // something else removed it
            return EIO;
        }
        return 0;
    });
    EXPECT_TRUE(s->SaveChanges());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.endsWith(Text(62, {target})));
    // The backup's contents are back under the target's name.
    EXPECT_EQ(fixtures::readValue(target, QStringLiteral("SELECT count(*) FROM chassisObjects")).toInt(), 6);
    // The old price proves that the file came from the backup and not from the working copy.
    EXPECT_NE(firstPriceIn(target), 42.5);
    EXPECT_TRUE(QFile::exists(backup()));
}

// The same loss, but without a counter: each rename onto the target fails, so the restore fails as
// well. Two messages follow, the failed copy back and then text 64, and both backup and working
// copy remain to recover from.
TEST_F(Save, AFailedRestoreIsReportedAndTheBackupStays) {
    auto s = open();
    edit(*s);
    FaultScope vanish([&](Point step, const QString &path, qint64) {
        if (step == Point::Rename && path == target) {
            QFile::remove(target);
            return EIO;
        }
        return 0;
    });
    EXPECT_TRUE(s->SaveChanges());
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_TRUE(messages.messages[1].text.startsWith(Text(64, {target, 0, QString()}).left(20)));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QFile::exists(backup()));
    EXPECT_TRUE(QFile::exists(s->strTempPath()));
}

// With the backup refused and the target gone there is nothing to restore from. The advice in text
// 63 is added only for the device database, not for a palette, which is the user's own file.
TEST_F(Save, ReinstallWarningOnlyForALostDeviceDatabaseWithoutBackup) {
    // The odd mix of capitals checks that the device database is recognised whatever the case of
    // its name.
    const QString upper = run.path("install/TEMPLATE.KdT");
    const QString palette = run.path("install/office.kdp");
    QFile::copy(target, upper);
    fixtures::writePalette(palette);
    struct Case {
        QString path;
        TargetKind kind;
        bool warned;
    } cases[] = {{upper, TargetKind::DatabaseDevices, true}, {palette, TargetKind::Palette, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.messages.clear();
        messages.answers.clear();
        messages.answer(60, kv::vbOK);
        auto s = open(c.kind, c.path);
        FaultScope fault([&](Point step, const QString &path, qint64) {
            if (step == Point::CreateBeside && path.endsWith(QStringLiteral(".bak")))
                return EACCES;
            if (step == Point::Rename && path == c.path) {
                QFile::remove(c.path);
                return EIO;
            }
            return 0;
        });
        EXPECT_TRUE(s->SaveChanges());
        // Message 0 is the question about the missing backup, answered with OK, so the failed copy
        // back is message 1.
        ASSERT_EQ(messages.messages.size(), 2);
        EXPECT_EQ(messages.messages[1].text.endsWith(Text(63)), c.warned);
        s->unload();
    }
}

// The session opens before the lock is taken, so only the save meets it. It must find the lock
// before it makes a backup, and it keeps the edits under a name the sweeps pass over.
TEST_F(Save, TargetLockedByAnotherProgramIsLeftAlone) {
    fixtures::NoLockWait noWait;
    auto s = open();
    edit(*s);
    dao::ConnectionPtr other = OpenDatabaseFile(target, false);
    Exec(other, QStringLiteral("BEGIN EXCLUSIVE"));
    Exec(other, QStringLiteral("UPDATE card_template SET Price = 0"));
    EXPECT_TRUE(s->SaveChanges());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QString::number(dao::jetFileInUse)));
    EXPECT_TRUE(messages.messages[0].text.contains(s->strTempPath()));
    EXPECT_FALSE(s->strTempPath().endsWith(QStringLiteral(".tmp"))) << "kept from the sweeps";
    // Rolled back and closed before the bytes are compared, so that nothing of the other program's
    // update can be in the file.
    Exec(other, QStringLiteral("ROLLBACK"));
    other->close();
    EXPECT_EQ(kvtest::readFile(target), original);
    EXPECT_FALSE(QFile::exists(backup()));
    EXPECT_TRUE(QFile::exists(s->strTempPath()));
}

// One row for each way a close can go. A case with answer 0 must record no message at all; the
// others must record exactly one, with the text, title and buttons checked below.
TEST_F(Save, CloseQuestions) {
    struct Case {
        const char *name;
        bool change;
        int answer; // 0: no question expected
        bool closes;
        bool targetChanged;
        bool workingCopyGone;
    } cases[] = {
        {"unchanged closes silently", false, 0, true, false, true},
        {"changed, No drops the changes", true, kv::vbNo, true, false, true},
        {"changed, Cancel stays open", true, kv::vbCancel, false, false, false},
        {"changed, Yes saves", true, kv::vbYes, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        messages.answers.clear();
        if (c.answer)
            messages.answer(59, c.answer);
        // Written anew in each pass, so that original matches the file this pass opens and the
        // price saved in another case cannot count.
        fixtures::writeDeviceDatabase(target, 6, 3);
        original = kvtest::readFile(target);
        auto s = open();
        if (c.change)
            edit(*s);
        EXPECT_EQ(s->QueryUnload(), c.closes);
        EXPECT_EQ(messages.messages.size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(messages.messages[0].text, Text(59, {Text(53)}));
            EXPECT_EQ(messages.messages[0].title, Text(50));
            EXPECT_EQ(messages.messages[0].style, kv::vbYesNoCancel | kv::vbQuestion);
        }
        EXPECT_EQ(kvtest::readFile(target) != original, c.targetChanged);
        // A refused close must keep the working copy, since the editor goes on using it. A close
        // that is allowed removes it, whether the changes were saved or dropped.
        EXPECT_EQ(!QFile::exists(s->strTempPath()), c.workingCopyGone);
        s->unload();
    }
}

// The last extension is replaced whatever it is; a name without one gets .bak added.
TEST_F(Save, BackupNameReplacesTheExtension) {
    EXPECT_EQ(EditorSession::backupPathFor(QStringLiteral("/a/template.kdt")),
              QStringLiteral("/a/template.bak"));
    EXPECT_EQ(EditorSession::backupPathFor(QStringLiteral("/a/office.kdp")), QStringLiteral("/a/office.bak"));
    EXPECT_EQ(EditorSession::backupPathFor(QStringLiteral("/a/noext")), QStringLiteral("/a/noext.bak"));
}

} // namespace kvstatic
