// SaveFailureTest.cpp - saves of a design that fail in the middle of the planner's work
// (a full disk, a read-only file, a refusal inside the copy), by hand and on the
// autosave interval: the program's own message, the file as it was, the design open,
// and once the cause is gone the next save holds every change.
#include "design/shell/tests/ShellFixture.h"

#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/fakes/RecordingNeighbours.h"
#include "foundation/modResource.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KVFramework.h"
#include "testing/FakeTimer.h"
#include "testing/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <functional>
#include <optional>

using namespace kvshelltest;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. A path where
// nothing exists therefore compares equal before and after a failed save for as long as nothing
// with content appears there.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs saves through a real DesignDocumentFiles, which serves both as the program's file service
// and as its save question, while the Save As dialog is scripted and the autosave timers are fired
// by hand. Tests bring a design to a saved and then changed state, make a save fail, and compare
// the message, the file's bytes and the design with what they were before.
class ShellSaveFailureTest : public ShellTest {
protected:
    ShellSaveFailureTest() : real(program->model.states) {
        program->designFiles = &real;
        program->sheets.saveQuestion = &real;
        program->sheets.saveAsDialog = &saveAs;
        kv::settings().startupWorkorders = false;
        // The program owns each timer it asks for, and the test keeps only a raw pointer to fire
        // it. That pointer is good only while the program holds the timer.
        program->framework.setAutoSaveTimerMaker([this] {
            auto timer = std::make_unique<kvtest::FakeTimer>();
            autoSaveTimers.push_back(timer.get());
            return timer;
        });
        program->model.states.SetState(ST_META_SELECT);
    }

    // A design saved at path with one device, then changed: a second device.
    cDesignSheet *savedThenChanged(const QString &path) {
        // An empty name with true opens a new design, which has no file yet. That is why the first
        // save goes through SaveAs with its answer queued beforehand.
        cDesignSheet *design = program->OpenDesignSheet(QString(), true);
        EXPECT_NE(design, nullptr);
        addDevice(*design, 2000);
        saveAs.answers.push_back(path);
        EXPECT_TRUE(design->SaveAs());
        program->model.states.ResetToBaseState(); // as the menu command does after a save
        addDevice(*design, 4000);
        // Callers count the questions asked from here on, so whatever was asked or queued while
        // the design was set up is dropped.
        answers = kv::ScriptedAnswers();
        return design;
    }

    // The top is fixed at 2000 and callers vary only the left, so the devices of one design stand
    // at different places: 2000 and 4000 from savedThenChanged, 8000 from the tests.
    static void addDevice(cDesignSheet &design, double left) {
        EXPECT_NE(
            design.TopSheet()->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), left, 2000),
            nullptr);
    }

    // The design at path opened as File > Open opens it: its devices and notes.
    std::pair<int, QString> reopened(const QString &path) {
        // Callers unload the design first, so that what is read here comes from the file and not
        // from the design still in memory. If the open fails the result is zero devices and no
        // notes, which fails the caller's comparison too.
        cDesignSheet *design = form().OpenDesignSheet(path, false);
        EXPECT_NE(design, nullptr);
        if (!design)
            return {};
        // Both values are copied out before Unload, after which the design must not be used.
        const std::pair<int, QString> seen{design->KVDesignSheet()->DeviceSet().Count(),
                                           design->TopSheet()->strSheetNotes()};
        EXPECT_TRUE(design->Unload());
        return seen;
    }

    QString statusText() { return control<QLabel>(QStringLiteral("Panel1"))->text(); }

    // Joins the prompts asked so far with a bar, so that a failed expectation shows which
    // unexpected message came up.
    QString prompts() const {
        QStringList all;
        for (const kv::Question &q : answers.asked())
            all.append(q.prompt);
        return all.join(u'|');
    }

    DesignDocumentFiles real;
    kvdesign::fakes::ScriptedSaveAs saveAs;
    // Not owned. The newest timer is at the back, which is where the tests look right after
    // opening their design.
    std::vector<kvtest::FakeTimer *> autoSaveTimers;
};

} // namespace

// Each case saves a design, changes it, brings in one cause of failure and saves again. It then
// removes the cause, adds another change and saves once more, and the reopened file must hold the
// changes made before, during and after the failure.
TEST_F(ShellSaveFailureTest, AfterAFailedSaveTheNextOneHoldsEveryChange) {
    // Cuts the last part off the path: a path ending in designs/x becomes the one ending in
    // designs.
    const QString folder = run.path(QStringLiteral("designs/x")).section(u'/', 0, -2);
    struct Case {
        const char *name;
        // Left empty by the cases that need no full disk; the loop tests for that before calling
        // it.
        std::function<QString()> diskFullIn; // the folder whose disk fills, when one does
        std::function<void(cDesignSheet &, const QString &path)> cause, remove;
        int message; // the text the failure shows: 2099 with the error's number, 0 for none
        // Still used when message is 0: the read-only case shows no text, but its 28 tells the
        // loop to expect one Save As dialog.
        int number;
    };
    // The table is built before any FullDisk exists, so fill and free capture this pointer by
    // reference and the loop sets it for each case that has a disk. Only those cases may use the
    // two.
    kvtest::FullDisk *disk = nullptr;
    const auto fill = [&](cDesignSheet &, const QString &) { disk->setFull(true); };
    const auto free = [&](cDesignSheet &, const QString &) { disk->setFull(false); };
    // Another program that has the file open in the middle of a read or a change.
    dao::ConnectionPtr otherProgram;
    // Returns the cause for a case. The SQL pointer is captured by value because the parameter is
    // gone once holdWith returns, while the connection is captured by reference so that letGo can
    // end the same transaction. In SQLite a plain BEGIN takes no lock; the SELECT after it takes
    // the read lock, which then lasts until the transaction ends.
    const auto holdWith = [&](const char *sql) {
        return [&otherProgram, sql](cDesignSheet &, const QString &path) {
            otherProgram = dao::openConnection(path, false);
            otherProgram->execute(QString::fromLatin1(sql));
        };
    };
    // Rolling back discards the inserted row, so the file must afterwards equal the bytes taken
    // before the cause.
    const auto letGo = [&](cDesignSheet &, const QString &) {
        otherProgram->execute(QStringLiteral("ROLLBACK"));
        otherProgram->close();
    };
    const Case cases[] = {
        {"the design's disk is full", [&] { return folder; }, fill, free, 2099, 61},
        {"the disk of the temporary folder is full", [&] { return run.tempDir(); }, fill, free, 2099, 61},
        // Save turns into Save As, which the planner cancels.
        {"the file is read-only",
         {},
         [](cDesignSheet &, const QString &path) { QFile::setPermissions(path, QFileDevice::ReadOwner); },
         [](cDesignSheet &, const QString &path) {
             // setPermissions replaces the whole set, so reading is named again along with
             // writing.
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         0,
         28},
        {"a constraint fails in the new copy",
         {},
         [](cDesignSheet &design, const QString &) {
             // SQLite fires this trigger once for each row deleted, so it refuses nothing unless
             // there is a row to drop. The device deleted in the loop provides that row.
             design.KVDesignSheet()->workingConnection()->execute(
                 QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON chassisObjects "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         },
         [](cDesignSheet &design, const QString &) {
             design.KVDesignSheet()->workingConnection()->execute(QStringLiteral("DROP TRIGGER refuse"));
         },
         2099,
         75},
        // Left to that program, with the refusal's own words; no Save As.
        {"another program is reading the file",
         {},
         holdWith("BEGIN; SELECT count(*) FROM sheetInfo"),
         letGo,
         2099,
         70},
        {"another program is changing the file",
         {},
         holdWith("BEGIN EXCLUSIVE; INSERT INTO sheetInfo (Name, Value) VALUES ('Held', 'dropped')"),
         letGo,
         2099,
         70},
    };
    const QString notes = QStringLiteral("changed before the failure ") + QString(200'000, u'n');
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case only. The disk is there from the start but fills only when the cause
        // runs, so the first save inside savedThenChanged still succeeds.
        std::optional<kvtest::FullDisk> fullDisk;
        if (c.diskFullIn)
            disk = &fullDisk.emplace(c.diskFullIn());
        // A new file for each case, plan-1.kds to plan-6.kds, so that no case starts from what
        // another one left.
        const QString path = folder + QStringLiteral("/plan-%1.kds").arg(++n);
        cDesignSheet *design = savedThenChanged(path);
        // A device deleted: the copy's clean-up drops it.
        cScreenObject *gone =
            design->TopSheet()->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-R200"), 6000, 2000);
        ASSERT_NE(gone, nullptr);
        // The device behind the screen object is deleted first, while the screen object can still
        // lead to it; then the object itself leaves the sheet.
        design->TopSheet()->DeleteDevice(*static_cast<cSurrogateDevice *>(gone->objActual()));
        design->TopSheet()->RemoveObject(gone, true);
        QCoreApplication::processEvents(); // the planner's next action comes later
        // Taken after the good save and before the cause. The dialog count is kept as a starting
        // point because savedThenChanged has already used the Save As dialog.
        const QByteArray before = bytesOf(path);
        const qsizetype dialogs = saveAs.shown.size();

        c.cause(*design, path);
        // Notes long enough that the files must grow to take them.
        design->TopSheet()->setStrSheetNotes(notes);
        QCoreApplication::processEvents();
        // The message comes up inside Save, so its answer must be queued first. The read-only case
        // queues none, as no question may appear there.
        if (c.message)
            answers.then(kv::UserAnswer::click(0));
        EXPECT_FALSE(design->Save());
        if (c.message) {
            ASSERT_EQ(answers.asked().size(), 1) << prompts().toStdString();
            // The second argument is empty, so the expected text ends where the error's own words
            // begin. Comparing only the start checks the message and the number and leaves those
            // words open.
            EXPECT_TRUE(answers.last().prompt.startsWith(
                kv::GetResString(c.message, {QString::number(c.number), QString()})))
                << answers.last().prompt.toStdString();
            // No longer "Saving design sheet.": the save is over, and failed.
            EXPECT_EQ(statusText(), kv::GetResString(2101));
        } else {
            EXPECT_EQ(answers.asked().size(), 0) << prompts().toStdString();
        }
        EXPECT_EQ(saveAs.shown.size(), dialogs + (c.number == 28 ? 1 : 0));
        // Goes before the comparison so that another program's transaction has been rolled back by
        // the time the bytes are read.
        c.remove(*design, path);
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_EQ(program->sheets.DesignSheets.Count(), 1);
        // A failed save must leave the design marked as changed and still tied to its old name, or
        // the next save would have nothing to write or the wrong place to write it.
        EXPECT_TRUE(design->KVDesignSheet()->DirtySinceCheckpoint());
        EXPECT_EQ(design->strFileName(), path);

        // A change made after the failure. The count is read from the design afterwards, so the
        // deleted device needs no separate sum.
        addDevice(*design, 8000);
        const int devices = design->KVDesignSheet()->DeviceSet().Count();
        EXPECT_TRUE(design->Save()) << prompts().toStdString();
        EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(), kv::GetResString(2096));
        EXPECT_TRUE(design->Unload());
        EXPECT_EQ(reopened(path), std::make_pair(devices, notes));
        answers = kv::ScriptedAnswers();
    }
}

// Three failing ticks in a row must stay silent towards the planner and leave the timer running.
// Once there is room again, first the autosave and then the save by hand must succeed.
TEST_F(ShellSaveFailureTest, AFailingAutosaveAsksNothingAndTheNextSaveByHandHoldsEveryChange) {
    kv::settings().autoSaveInterval = 5;
    kvtest::FullDisk disk(run.tempDir());
    const QString path = run.path(QStringLiteral("autosaved.kds"));
    cDesignSheet *design = savedThenChanged(path);
    ASSERT_FALSE(autoSaveTimers.empty());
    kvtest::FakeTimer *timer = autoSaveTimers.back();
    disk.setFull(true);
    QString notes;
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        // The notes grow at every tick, from 100,007 characters after the first to 300,021 after
        // the third, so each autosave faces a new and larger change.
        notes += QStringLiteral("tick %1 ").arg(tick) + QString(100'000, u'n');
        design->TopSheet()->setStrSheetNotes(notes);
        QCoreApplication::processEvents();
        timer->fire();
        EXPECT_TRUE(answers.asked().isEmpty()) << prompts().toStdString();
        // The error is kept as its number, a colon and then the text, so the start is enough to
        // tell which error it was.
        EXPECT_TRUE(design->KVDesignSheet()->lastAutoSaveError().startsWith(QLatin1String("61:")));
        EXPECT_EQ(program->model.states.st_state, ST_Select);
        // Neither done nor still in progress.
        EXPECT_EQ(statusText(), QString());
        EXPECT_TRUE(timer->isActive()); // the next tick is on its way
    }
    EXPECT_TRUE(logged(QStringLiteral("autosave of design sheet %1 failed").arg(path)));
    disk.setFull(false);
    // Nothing is edited between the last failure and this tick, so the success must come from
    // changes the failed ticks left waiting. It must also clear the stored error.
    timer->fire();
    EXPECT_TRUE(design->KVDesignSheet()->lastAutoSaveError().isEmpty());
    EXPECT_EQ(statusText(), kv::GetResString(2430));
    EXPECT_TRUE(design->Save()) << prompts().toStdString();
    EXPECT_TRUE(answers.asked().isEmpty()) << prompts().toStdString();
    const int devices = design->KVDesignSheet()->DeviceSet().Count();
    EXPECT_TRUE(design->Unload());
    EXPECT_EQ(reopened(path), std::make_pair(devices, notes));
}

TEST_F(ShellSaveFailureTest, AnAutosaveOverARecoveryFileThatAnotherProgramHoldsIsLoggedNotReportedAsDone) {
    kv::settings().autoSaveInterval = 5;
    const QString path = run.path(QStringLiteral("autosaved.kds"));
    cDesignSheet *design = savedThenChanged(path);
    ASSERT_FALSE(autoSaveTimers.empty());
    kvtest::FakeTimer *timer = autoSaveTimers.back();
    // The first tick succeeds and writes the recovery file, so that there is a file, and a name
    // for it, which the other program can hold.
    timer->fire();
    const QString recovery = design->KVDesignSheet()->autoSaveFileName();
    ASSERT_FALSE(recovery.isEmpty());
    EXPECT_EQ(statusText(), kv::GetResString(2430));

    const dao::ConnectionPtr otherProgram = dao::openConnection(recovery, false);
    otherProgram->execute(QStringLiteral("BEGIN; SELECT count(*) FROM sheetInfo"));
    const QByteArray before = bytesOf(recovery);
    // Gives the next autosave something new to write. The same device makes the bytes differ at
    // the end, when the autosave finally gets through.
    addDevice(*design, 8000);
    timer->fire();
    EXPECT_TRUE(answers.asked().isEmpty()) << prompts().toStdString();
    EXPECT_TRUE(logged(QStringLiteral("autosave of design sheet %1 failed -- error 70:").arg(path)));
    EXPECT_EQ(statusText(), QString());
    EXPECT_EQ(bytesOf(recovery), before);
    EXPECT_EQ(program->model.states.st_state, ST_Select);
    otherProgram->execute(QStringLiteral("ROLLBACK"));
    otherProgram->close();

    // No further edit is needed: the change refused a moment ago must still be pending and reach
    // the file now.
    timer->fire();
    EXPECT_EQ(statusText(), kv::GetResString(2430));
    EXPECT_NE(bytesOf(recovery), before);
}

TEST_F(ShellSaveFailureTest, SaveAsWhereTheFileCannotGoKeepsTheDesignOpenAndSaveable) {
    const QString path = run.path(QStringLiteral("original.kds"));
    const QString other = run.path(QStringLiteral("other/open.kds"));
    {
        // Another design, saved and open.
        cDesignSheet *open = program->OpenDesignSheet(QString(), true);
        saveAs.answers.push_back(other);
        ASSERT_TRUE(open->SaveAs());
    }
    cDesignSheet *design = savedThenChanged(path);
    // An ordinary empty file. Its name is used as a folder in the first case, which no file system
    // can satisfy.
    QFile blocker(run.path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char *name;
        QString target;
        int number;
    } cases[] = {
        {"a file where the folder should be", run.path(QStringLiteral("blocker/plan.kds")), 28},
        {"a folder that does not exist", run.path(QStringLiteral("gone")) + QStringLiteral("/plan.kds"), 76},
        {"the file of another open design", other, 70},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Empty for the first two targets, where no file can be read, so the later comparison
        // shows that none with content was made. For the third it holds the other design's real
        // file.
        const QByteArray before = bytesOf(c.target);
        // Two answers for one call: the dialog takes the target, then the failure message takes
        // the click.
        saveAs.answers.push_back(c.target);
        answers.then(kv::UserAnswer::click(0));
        EXPECT_FALSE(design->SaveAs());
        ASSERT_EQ(answers.asked().size(), 1) << prompts().toStdString();
        EXPECT_TRUE(
            answers.last().prompt.startsWith(kv::GetResString(2102, {QString::number(c.number), QString()})))
            << answers.last().prompt.toStdString();
        EXPECT_EQ(statusText(), kv::GetResString(2101));
        EXPECT_EQ(bytesOf(c.target), before);
        EXPECT_EQ(design->strFileName(), path);
        EXPECT_TRUE(design->KVDesignSheet()->DirtySinceCheckpoint());
        // Each case expects exactly one question, so the count has to start again from zero.
        answers = kv::ScriptedAnswers();
    }
    // The design under test and the one opened at the start: no refusal closed either of them or
    // opened another.
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 2);
    EXPECT_TRUE(design->Save()) << prompts().toStdString();
    const int devices = design->KVDesignSheet()->DeviceSet().Count();
    EXPECT_TRUE(design->Unload());
    // Only the device count is compared, as this test sets no notes.
    EXPECT_EQ(reopened(path).first, devices);
}

TEST_F(ShellSaveFailureTest, SaveAsOverAFileThatAnotherProgramIsChangingIsRefused) {
    const QString path = run.path(QStringLiteral("original.kds"));
    const QString held = run.path(QStringLiteral("held.kds"));
    cDesignSheet *design = savedThenChanged(path);
    // A copy of the saved design, so the target is a valid design file and the other program's
    // lock is the only thing in the way.
    ASSERT_TRUE(QFile::copy(path, held));
    // Another program in the middle of a change of the file: replaced by rename, the
    // file would go from under it and its change would be lost with the old file.
    const dao::ConnectionPtr otherProgram = dao::openConnection(held, false);
    otherProgram->execute(
        QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO sheetInfo (Name, Value) VALUES ('Held', 'kept')"));
    const QByteArray before = bytesOf(held);
    saveAs.answers.push_back(held);
    answers.then(kv::UserAnswer::click(0));
    EXPECT_FALSE(design->SaveAs());
    ASSERT_EQ(answers.asked().size(), 1) << prompts().toStdString();
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2102, {QStringLiteral("70"), QString()})))
        << answers.last().prompt.toStdString();
    // Compared while the other transaction is still open, so its row cannot account for a
    // difference; the COMMIT below then lets that program finish its change.
    EXPECT_EQ(bytesOf(held), before);
    EXPECT_EQ(design->strFileName(), path);
    EXPECT_TRUE(design->KVDesignSheet()->DirtySinceCheckpoint());
    otherProgram->execute(QStringLiteral("COMMIT"));
    otherProgram->close();
    answers = kv::ScriptedAnswers();
    // Goes to the original file, which the refused Save As must have left as the design's own.
    EXPECT_TRUE(design->Save()) << prompts().toStdString();
    const int devices = design->KVDesignSheet()->DeviceSet().Count();
    EXPECT_TRUE(design->Unload());
    EXPECT_EQ(reopened(path).first, devices);
}
