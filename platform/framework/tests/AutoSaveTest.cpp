/*
 * Follows a design sheet's autosave from the question put to the program, through the recovery
 * file, to that file's removal. AutoSave first looks for something new to recover, then asks the
 * handler's CanStartAutoSave, writes the file and calls EndAutoSave; the handler's counters show
 * how far a call came. RecoverFirst and RecoverNext then list the files left in the run's
 * temporary folder, leaving out those whose sheets are open in the same framework. Further tests
 * cover the interval and its timer, and failures, which AutoSave reports by its result and
 * lastAutoSaveError instead of raising them.
 */
#include "FrameworkFixture.h"
#include "testing/FakeTimer.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

using namespace kvf;

namespace {

// The program's side of autosave, as the design application's callback class plays it.
class Handler : public AutoSaveHandler {
public:
    bool allow = true;
    int asked = 0, told = 0;
    // Checkpoints only a sheet that has no changes since its last checkpoint. A changed sheet is
    // left as it is, so that it still counts as unsaved after the autosave.
    bool CanStartAutoSave(FrameworkDesignSheet &sheet) override {
        ++asked;
        if (allow && !sheet.DirtySinceCheckpoint())
            sheet.Checkpoint();
        return allow;
    }
    bool EndAutoSave() override {
        ++told;
        return true;
    }
};

class AutoSave : public kvftest::FrameworkTest {
protected:
    void SetUp() override { framework.setAutoSaveHandler(&handler); }
    // RecoverFirst starts the listing afresh at each call, and an empty name ends it.
    QStringList recoverable() {
        QStringList all;
        for (QString name = framework.RecoverFirst(); !name.isEmpty(); name = framework.RecoverNext())
            all.append(name);
        return all;
    }
    Handler handler;
};

} // namespace

TEST_F(AutoSave, IntervalsAreMinutesWithinADay) {
    SheetPtr sheet = framework.NewSheet();
    EXPECT_TRUE(sheet->SetAutoSaveInterval(5));
    EXPECT_EQ(sheet->autoSaveInterval(), 5);
    EXPECT_TRUE(sheet->SetAutoSaveInterval(0));
    EXPECT_FALSE(sheet->SetAutoSaveInterval(-1));
    // A day is 1,440 minutes, so 1,441 is the first value too large.
    EXPECT_FALSE(sheet->SetAutoSaveInterval(24 * 60 + 1));
    // Still the 0 set before: a refused interval leaves the earlier one in place.
    EXPECT_EQ(sheet->autoSaveInterval(), 0);
    sheet->CloseSheet(false);
    // 5 was accepted above; now it is refused because the sheet is closed.
    EXPECT_FALSE(sheet->SetAutoSaveInterval(5));
}

TEST_F(AutoSave, WritesARecoveryFileThatRecoverFirstLists) {
    SheetPtr sheet = framework.NewSheet();
    EXPECT_FALSE(sheet->AutoSave()); // nothing changed yet: not even asked
    EXPECT_EQ(handler.asked, 0);
    DevicePtr device = sheet->DeviceSet().Create();
    device->SetProperty(QStringLiteral("Mark"), QStringLiteral("unsaved work"));
    // Made and deleted before the autosave, so the recovered sheet must hold one device, not two.
    DevicePtr deleted = sheet->DeviceSet().Create();
    deleted->Delete();
    EXPECT_TRUE(sheet->AutoSave());
    EXPECT_EQ(handler.asked, 1);
    EXPECT_EQ(handler.told, 1);
    const QString aus = sheet->autoSaveFileName();
    const QFileInfo info(aus);
    EXPECT_TRUE(info.fileName().startsWith(QLatin1String("~KV")));
    EXPECT_EQ(info.suffix(), QStringLiteral("aus"));
    EXPECT_EQ(info.absolutePath(), run.tempDir());
    EXPECT_TRUE(sheet->DirtySinceCheckpoint()); // an autosave is no save
    EXPECT_FALSE(sheet->AutoSave());            // nothing new since

    EXPECT_TRUE(recoverable().isEmpty()); // the sheet that writes it is open here

    // The program ends without closing the sheet: another session finds the file.
    kvf::KVFramework nextSession;
    // Listed although the first framework still has the sheet open: whether a file is open "here"
    // is judged by each framework for itself.
    EXPECT_EQ(nextSession.RecoverFirst(), aus);
    EXPECT_EQ(nextSession.RecoverNext(), QString());
    SheetPtr recovered = nextSession.OpenSheetFile(aus);
    EXPECT_EQ(recovered->DeviceSet().Count(), 1);
    EXPECT_EQ(recovered->DeviceSet().GetFirst()->GetProperty(QStringLiteral("Mark")),
              QStringLiteral("unsaved work"));
    EXPECT_TRUE(nextSession.RecoverFirst().isEmpty()); // open here now
    recovered->CloseSheet(false);
    EXPECT_TRUE(QFileInfo::exists(aus)); // closing without saving elsewhere keeps it
    // Opened again because the two ways of ending differ: a sheet opened from a recovery file
    // leaves it in place when closed, and removes it once saved under another name.
    recovered = nextSession.OpenSheetFile(aus);
    recovered->SaveSheetAs(file("rescued.kds"));
    EXPECT_FALSE(QFileInfo::exists(aus)); // saved elsewhere: it has served
}

TEST_F(AutoSave, SavingOrClosingRemovesTheRecoveryFile) {
    SheetPtr sheet = framework.NewSheet();
    sheet->DeviceSet().Create();
    ASSERT_TRUE(sheet->AutoSave());
    const QString first = sheet->autoSaveFileName();
    sheet->SaveSheetAs(file("saved.kds"));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(sheet->autoSaveFileName().isEmpty());

    // The save left nothing to recover, so a new change is needed before AutoSave writes again.
    sheet->DeviceSet().Create();
    ASSERT_TRUE(sheet->AutoSave());
    const QString second = sheet->autoSaveFileName();
    sheet->CloseSheet(false);
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(recoverable().isEmpty());
}

TEST_F(AutoSave, TheProgramMayRefuseAndInternalSheetsNeverAutosave) {
    SheetPtr sheet = framework.NewSheet();
    sheet->DeviceSet().Create();
    handler.allow = false;
    EXPECT_FALSE(sheet->AutoSave());
    EXPECT_EQ(handler.asked, 1);
    EXPECT_EQ(handler.told, 0); // told only after an autosave it allowed
    handler.allow = true;
    // No new edit was made since the refusal: a refused autosave does not use up the change that
    // called for it.
    EXPECT_TRUE(sheet->AutoSave());

    SheetPtr clipboard = framework.NewSheet();
    clipboard->setIsInternal(true);
    clipboard->DeviceSet().Create();
    EXPECT_FALSE(clipboard->AutoSave());
    // Still the refused and the allowed call of the first sheet; the internal sheet was turned
    // away before the handler was asked.
    EXPECT_EQ(handler.asked, 2);
}

TEST_F(AutoSave, AnUnchangedSheetStaysUnchanged) {
    // The program writes window sizes in its callback and checkpoints a sheet that was
    // unchanged before, so that the autosave alone never asks "save changes?".
    struct SizeWriter : Handler {
        bool CanStartAutoSave(FrameworkDesignSheet &sheet) override {
            // Read before the write below, which itself makes the sheet dirty; asked afterwards,
            // every sheet would seem changed and none would be checkpointed.
            const bool wasDirty = sheet.DirtySinceCheckpoint();
            sheet.CollectionSet().GetFirst()->SetProperty(QStringLiteral("SheetWidth"),
                                                          QStringLiteral("100"));
            if (!wasDirty)
                sheet.Checkpoint();
            return true;
        }
    } writer;
    framework.setAutoSaveHandler(&writer);
    SheetPtr sheet = framework.NewSheet();
    // The handler writes to the first collection record, so there has to be one.
    sheet->CollectionSet().Create();
    sheet->Checkpoint();             // as after opening
    EXPECT_FALSE(sheet->AutoSave()); // the writes of opening are nothing to recover
    EXPECT_TRUE(sheet->autoSaveFileName().isEmpty());

    sheet->CollectionSet().Create();
    EXPECT_TRUE(sheet->AutoSave());
    sheet->CollectionSet().Create();
    sheet->Checkpoint();
    // The checkpoint alone does not stop this one: once a recovery file exists, a change made
    // since it was written calls for another, even if checkpointed.
    EXPECT_TRUE(sheet->AutoSave()); // its recovery file follows the sheet
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
}

TEST_F(AutoSave, TheTimerTheFrameworkWasGivenAutosavesOnEachTick) {
    // Plain pointers to timers that the sheet owns, valid only until it lets go of them.
    std::vector<kvtest::FakeTimer *> timers;
    framework.setAutoSaveTimerMaker([&timers] {
        auto timer = std::make_unique<kvtest::FakeTimer>();
        timers.push_back(timer.get());
        return timer;
    });
    SheetPtr sheet = framework.NewSheet();
    ASSERT_TRUE(sheet->SetAutoSaveInterval(2));
    ASSERT_EQ(timers.size(), 1u);
    // Minutes become milliseconds: 2 gives 120,000.
    EXPECT_EQ(timers[0]->interval(), 2 * 60 * 1000);
    sheet->DeviceSet().Create();
    // Plays the tick at once, without waiting for the two minutes.
    timers[0]->fire();
    EXPECT_EQ(handler.asked, 1);
    EXPECT_FALSE(sheet->autoSaveFileName().isEmpty());
    EXPECT_TRUE(timers[0]->isActive()); // each tick starts the next
    ASSERT_TRUE(sheet->SetAutoSaveInterval(0));
    timers.clear(); // the sheet let go of its timer
    sheet->CloseSheet(false);
}

TEST_F(AutoSave, AFailedAutosaveIsKeptNotRaised) {
    SheetPtr sheet = framework.NewSheet();
    sheet->DeviceSet().Create();
    // The folder goes first, so that a file can take its very path. With that name taken, the
    // recovery file has no folder to be written in.
    ASSERT_TRUE(QDir(run.tempDir()).removeRecursively());
    QFile blocker(run.tempDir()); // a file where the temporary folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_FALSE(sheet->AutoSave());
    EXPECT_FALSE(sheet->lastAutoSaveError().isEmpty());
    EXPECT_EQ(handler.told, 1); // the program's state is put back all the same
}

TEST_F(AutoSave, AHandlerThatFailsIsKeptNotRaised) {
    struct Failing : AutoSaveHandler {
        bool failAtStart = true;
        bool CanStartAutoSave(FrameworkDesignSheet &) override {
            if (failAtStart)
                throw std::runtime_error("busy elsewhere");
            return true;
        }
        bool EndAutoSave() override { throw std::runtime_error("cannot put back"); }
    } failing;
    framework.setAutoSaveHandler(&failing);
    SheetPtr sheet = framework.NewSheet();
    sheet->DeviceSet().Create();
    // A handler that throws at the start counts as no autosave, and its message is kept word for
    // word.
    EXPECT_FALSE(sheet->AutoSave());
    EXPECT_EQ(sheet->lastAutoSaveError(), QStringLiteral("busy elsewhere"));
    failing.failAtStart = false;
    EXPECT_TRUE(sheet->AutoSave()) << "the file is written; only the handler's end failed";
    EXPECT_EQ(sheet->lastAutoSaveError(), QStringLiteral("cannot put back"));
    // failing is local to this test while the framework belongs to the fixture and outlives it, so
    // the handler is taken away first.
    framework.setAutoSaveHandler(nullptr);
}

TEST_F(AutoSave, OthersFilesAndEmptyFilesAreNotOffered) {
    {
        // Each file misses one condition: this one has the right name but no bytes, the next has a
        // byte but the wrong suffix. The block closes both, so the byte is on disk before the
        // listing.
        QFile empty(run.tempDir() + QStringLiteral("/~KVempty.aus"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        QFile tmp(run.tempDir() + QStringLiteral("/~KVwork.tmp"));
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write("x");
    }
    EXPECT_TRUE(recoverable().isEmpty());
}
