// StartUpTest.cpp - the steps of the start-up: conflicts, temporary space, the search
// for autosave files and the recovery question.
#include "design/shell/frmSplash.h"
#include "design/shell/tests/ShellFixture.h"

#include "foundation/TempNames.h"
#include "platform/vb/VbError.h"
#include "platform/win/Instances.h"

#include <QFile>
#include <QFileInfo>
#include <QWindow>

using namespace kvshelltest;

namespace {

// Calls the steps of the start-up one by one, outside a real start: the conflict check, the test
// for temporary space, the search for autosave files, the recovery question and the hand-over of
// the splash to the main window. The search produces the list that the recovery question works on,
// and the recovery test runs the two in that order over real files. Program locks held by the test
// play the part of other running programs, and the log shows what was reported without a box.
class StartUpTest : public ShellTest {
protected:
    // An autosave file as the framework names them, with some content.
    QString autosaveFile() {
        const QString name = kv::GetAutoSaveFileName();
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("recovered");
        return name;
    }
    QStringList recoverable() {
        // The first function starts the search and the second continues it; both hand back one
        // name per call, and an empty name means there are no more.
        return FindRecoverableFiles([this] { return program->framework.RecoverFirst(); },
                                    [this] { return program->framework.RecoverNext(); });
    }
};

} // namespace

TEST_F(StartUpTest, AStaticEditorRunningRefusesTheStart) {
    win::ProgramLock editor;
    // Holding this lock is what makes the editor count as running.
    ASSERT_TRUE(editor.tryAcquire(QStringLiteral("kvstatic")));
    win::ProgramLock lock;
    EXPECT_FALSE(CheckConflicts(lock, false));
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV100: The Kavolent Static Field Editor")));
    EXPECT_FALSE(win::isProgramRunning(QStringLiteral("kvdesign"))); // the refused start holds nothing
    editor.release();

    answers.then(kv::UserAnswer::click(0));
    // The same lock object is used again: after the refusal it is free, and now it holds the
    // program's name.
    EXPECT_TRUE(CheckConflicts(lock, false));
    EXPECT_TRUE(win::isProgramRunning(QStringLiteral("kvdesign")));
    EXPECT_TRUE(logged(QStringLiteral("ok to proceed!")));
}

TEST_F(StartUpTest, UnderAutomationARefusalAsksNothingButStillRefuses) {
    win::ProgramLock editor;
    ASSERT_TRUE(editor.tryAcquire(QStringLiteral("kvstatic")));
    win::ProgramLock lock;
    EXPECT_FALSE(CheckConflicts(lock, true));
    // With no user to answer, the text of the refusal goes to the log instead of a box.
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("KV100")));
}

TEST_F(StartUpTest, OnlyAFullDiskCountsAsTooLittleTemporarySpace) {
    EXPECT_TRUE(HasTempSpace(1000000));
    bool diskFull = false;
    // On Linux, each write to /dev/full fails with "no space left on device", which gives a full
    // disk without filling one.
    EXPECT_FALSE(WriteBlanks(QStringLiteral("/dev/full"), 1000000, &diskFull));
    EXPECT_TRUE(diskFull);
    // diskFull is still true from the call before, so this also shows that another kind of failure
    // sets it back to false.
    EXPECT_FALSE(WriteBlanks(run.path(QStringLiteral("missing/folder/file")), 100, &diskFull));
    EXPECT_FALSE(diskFull);
}

TEST_F(StartUpTest, ATemporaryFolderThatIsAFileStillLetsTheProgramRun) {
    QFile file(run.path(QStringLiteral("notafolder")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TEMP", file.fileName().toLocal8Bit());
    // Nothing can be written below a plain file, but that is not a full disk, so the start is
    // allowed to go on.
    EXPECT_TRUE(HasTempSpace(1000000));
    // The environment belongs to the whole process, so TEMP must not stay set for later tests.
    qunsetenv("TEMP");
}

TEST_F(StartUpTest, TheSearchForAutosaveFilesEndsAfterThreeFailuresInARow) {
    int calls = 0;
    const auto failing = [&]() -> QString {
        ++calls;
        throw vb::VbError(5, QStringLiteral("broken"));
    };
    // One function serves as both first and next, so calls counts the whole search.
    EXPECT_TRUE(FindRecoverableFiles(failing, failing).isEmpty());
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(
        logged(QStringLiteral("Call to KVFramework.RecoverFirst/Next failed with error code 5: broken")));

    // A failure between names does not end it.
    QStringList script{QStringLiteral("a.aus"), QString(), QStringLiteral("b.aus"), QString()};
    // The second call throws in place of returning its empty name. The search thus sees a.aus, a
    // failure, b.aus and an empty name, which ends it. value() gives an empty string beyond the
    // list, so a search that ran on would still stop.
    int step = 0;
    const auto scripted = [&]() -> QString {
        const QString next = script.value(step++);
        if (step == 2)
            throw vb::VbError(5, QStringLiteral("once"));
        return next;
    };
    EXPECT_EQ(FindRecoverableFiles(scripted, scripted),
              (QStringList{QStringLiteral("a.aus"), QStringLiteral("b.aus")}));
}

TEST_F(StartUpTest, TheRecoveryAnswers) {
    struct Case {
        const char *name;
        kv::UserAnswer answer;
        bool restored;
        // Restoring leaves the files on disk and returns both names; only Delete removes them. Esc
        // has the same outcome as Skip, so leaving the question loses nothing.
        bool filesStay;
    } const cases[] = {
        {"Restore", kv::UserAnswer::click(0), true, true},
        {"Delete", kv::UserAnswer::click(1), false, false},
        {"Skip", kv::UserAnswer::click(2), false, true},
        {"Esc", kv::UserAnswer::escape(), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList made{autosaveFile(), autosaveFile()};
        const QStringList found = recoverable();
        // The count also proves that the two generated names differ and that nothing is left from
        // the round before.
        ASSERT_EQ(found.size(), 2);
        answers.then(c.answer);
        const QStringList restored = AskRecovery(found);
        EXPECT_TRUE(answers.last().prompt.contains(QStringLiteral("We have found 2 files")));
        EXPECT_EQ(answers.last().buttons,
                  (QStringList{QStringLiteral("Restore"), QStringLiteral("Delete"), QStringLiteral("Skip")}));
        EXPECT_EQ(restored.size(), c.restored ? 2 : 0);
        for (const QString &name : made)
            EXPECT_EQ(QFileInfo::exists(name), c.filesStay);
        // Clears what Restore, Skip and Esc left, or the next round would find more than two
        // files.
        for (const QString &name : made)
            QFile::remove(name);
    }
}

TEST_F(StartUpTest, AutosaveFilesThatCannotBeDeletedAreLoggedAndTheRestGoOn) {
    // Never created, so deleting it fails. It stands first in the list, so the real file is
    // removed only if the loop goes on after the failure.
    const QString gone = run.path(QStringLiteral("tmp/~KVgone.aus"));
    const QString real = autosaveFile();
    answers.then(kv::UserAnswer::click(1));
    EXPECT_TRUE(AskRecovery({gone, real}).isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("unable to delete former autosave file ") + gone));
    EXPECT_FALSE(QFileInfo::exists(real));
}

TEST_F(StartUpTest, NoAutosaveFilesAsksNothing) {
    EXPECT_TRUE(recoverable().isEmpty());
    EXPECT_TRUE(AskRecovery({}).isEmpty());
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(StartUpTest, TheMainWindowTakesTheSplashAboveIt) {
    StartupSplash splash;
    splash.ShowStartupSplash();
    ASSERT_TRUE(splash.isShown());
    const QPoint place = splash.form()->pos();
    program->splash = &splash;
    program->automationStart = true; // opens no design, whose first sheet would close the splash
    form().MDIForm_Load();
    ASSERT_TRUE(splash.isShown());
    // A widget has no window handle until its native window exists, so this is checked before the
    // handle is used.
    ASSERT_NE(splash.form()->windowHandle(), nullptr);
    EXPECT_EQ(splash.form()->windowHandle()->transientParent(), form().windowHandle())
        << "owned by the main window";
    // The splash must be owned by the main window without becoming a child inside it. Changing a
    // widget's parent in Qt hides it and can move it, hence the checks of visibility and place.
    EXPECT_TRUE(splash.form()->isWindow());
    EXPECT_TRUE(splash.form()->isVisible());
    EXPECT_EQ(splash.form()->pos(), place);
    splash.minimumShowMs = 0; // it has been seen
    form().UnloadSplash();
    EXPECT_FALSE(splash.isShown());
    // splash is a local object and goes before the fixture's program does, so the program must not
    // keep its address.
    program->splash = nullptr;
}
