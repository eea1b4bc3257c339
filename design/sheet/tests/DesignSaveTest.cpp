// DesignSaveTest.cpp - Save, Save As and the save question of a design: untitled designs,
// names with "~", read-only files, a full disk and a folder that cannot take the file
// (made by fault injection), and Cancel in the dialog.
#include "design/sheet/tests/SheetFixture.h"

#include "foundation/RecentFiles.h"
#include "testing/Faults.h"

#include <QDir>
#include <QFile>
#include <deque>

using namespace kvsheettest;

namespace {

using fakes::ScriptedSaveAs;

// A file that cannot be opened gives an empty array, the same as an empty file. Comparing before
// and after therefore also works for a design that has no file yet.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the Save As dialog by a scripted one: a test queues paths in saveAs.answers, and the
// folder, name and title of each showing are recorded in saveAs.shown.
class DesignSaveTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        sheets.saveAsDialog = &saveAs;
        // Untitled designs start their Save As in this folder, so it is placed in the test's own
        // run folder and created before a test needs it.
        kv::settings().sheetFolder = run.path(QStringLiteral("sheets"));
        QDir().mkpath(kv::settings().sheetFolder);
    }

    // Marks the design changed.
    void change() {
        // The counter gives the property a new value on each call, 1, 2, 3 and so on, so a
        // repeated change is a real one and not the same value written again.
        design->KVDesignSheet()->CollectionSet().GetFirst()->SetProperty(QStringLiteral("Mark"),
                                                                         QString::number(++m_changes));
    }

    bool dirty() const { return design->KVDesignSheet()->DirtySinceCheckpoint(); }

    // The design saved once under name, then changed again.
    QString savedAs(const QString &name) {
        const QString path = run.path(name);
        saveAs.answers.push_back(path);
        // The design has no name yet, so this save goes through the dialog and uses up the queued
        // path. It also adds one entry to saveAs.shown, which later counts must allow for.
        EXPECT_TRUE(design->Save());
        change();
        // Forgets the messages of this first save, so that statusShown reports just those that
        // come after it.
        shell.calls.clear();
        return path;
    }

    // Looks through the calls recorded since the last clear, so it tells that a text was shown,
    // not that it was the last one.
    bool statusShown(int text) const {
        return shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(text));
    }

    ScriptedSaveAs saveAs;

private:
    int m_changes = 0;
};

} // namespace

// The first save must ask for a name and then take over everything that follows from it: file
// name, title, recent list and the end of the forced Save As.
TEST_F(DesignSaveTest, AnUntitledDesignIsSavedAsFromTheSheetFolderWithAnEmptyName) {
    change();
    const QString path = run.path(QStringLiteral("sheets/plan.kds"));
    saveAs.answers.push_back(path);
    EXPECT_TRUE(design->Save());
    ASSERT_EQ(saveAs.shown.size(), 1);
    EXPECT_EQ(saveAs.shown[0].folder, kv::settings().sheetFolder);
    EXPECT_TRUE(saveAs.shown[0].fileName.isEmpty());
    EXPECT_EQ(saveAs.shown[0].title, kv::GetResString(4001));
    EXPECT_EQ(saveAs.shown[0].defaultSuffix, QStringLiteral("kds"));
    EXPECT_TRUE(saveAs.shown[0].nameFilters.constFirst().contains(QStringLiteral("*.KDS")));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(design->strFileName(), path);
    EXPECT_EQ(design->strTitle(), QStringLiteral("plan.kds"));
    EXPECT_FALSE(design->booForceSaveAs());
    EXPECT_FALSE(dirty());
    EXPECT_EQ(kv::settings().strRecentFiles[0], path);
    EXPECT_TRUE(statusShown(2095));
    EXPECT_TRUE(statusShown(2096));
    EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ") + StateName(ST_SavingFile)));
    EXPECT_TRUE(top->booFirstSaveComplete);

    // From now on Save writes without asking, in the folder and name of the file.
    change();
    // No answer is queued here. The unchanged number of showings proves that the second save went
    // straight to the file.
    EXPECT_TRUE(design->Save());
    EXPECT_EQ(saveAs.shown.size(), 1);
    EXPECT_FALSE(dirty());
    EXPECT_FALSE(design->SaveAs()); // cancelled
    // Save As now starts from the file's own folder and name, where the untitled design offered
    // the sheet folder and no name.
    EXPECT_EQ(saveAs.shown[1].folder, run.path(QStringLiteral("sheets")));
    EXPECT_EQ(saveAs.shown[1].fileName, QStringLiteral("plan.kds"));
}

// Three designs for which Save turns into Save As. The dialog is then cancelled, so name, contents
// on disk and changed state must stay as they were; the read-only one also beeps.
TEST_F(DesignSaveTest, SaveAsPathsThatSaveNothing) {
    const struct {
        const char *name;
        std::function<void()> prepare; // leaves the design changed
        bool beeps;
    } cases[] = {
        {"untitled, cancelled", [this] { change(); }, false},
        {"named with ~, cancelled",
         [this] {
             const QString path = savedAs(QStringLiteral("~plan.kds"));
             // The design is closed and opened again from its file, so that the name with ~
             // belongs to an opened design and not to one just saved.
             design->Unload();
             design = std::make_shared<cDesignSheet>(sheets);
             // The assert leaves only this lambda when it fails; the rest of the case still runs.
             ASSERT_TRUE(design->init_DesignSheet(path));
             design->setStrFileName(path);
             change();
         },
         false},
        {"read-only file, cancelled",
         [this] {
             const QString path = savedAs(QStringLiteral("readonly.kds"));
             // The permissions are taken away after the save; savedAs has already changed the
             // design again, so there is something to write.
             QFile::setPermissions(path, QFileDevice::ReadOwner);
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        design = newDesign();
        top = design->TopSheet();
        saveAs.shown.clear();
        beeps = 0;
        c.prepare();
        // Cleared a second time because savedAs, called by two of the preparations, shows the
        // dialog itself. The count of 1 below then belongs to the Save under test.
        saveAs.shown.clear();
        const QString name = design->strFileName();
        const QByteArray before = bytesOf(name);
        EXPECT_FALSE(design->Save());
        EXPECT_EQ(saveAs.shown.size(), 1); // Save became Save As
        EXPECT_EQ(design->strFileName(), name);
        EXPECT_TRUE(dirty());
        EXPECT_EQ(beeps, c.beeps ? 1 : 0);
        EXPECT_EQ(bytesOf(name), before);
    }
    // The read-only file's error went to the status line and the log.
    EXPECT_TRUE(logged(QStringLiteral("design sheet file was read-only... forcing a save-as")));
}

TEST_F(DesignSaveTest, AFullDiskOrAFolderThatCannotTakeTheFileKeepTheDesignChangedUnderItsName) {
    const QString path = savedAs(QStringLiteral("full.kds"));
    const QByteArray before = bytesOf(path);
    {
        // SQLite's page limit on the new copy stands for the full disk.
        kvtest::FaultScope full([](win::faults::Point point, const QString &, qint64) {
            return point == win::faults::Point::CopyPageLimit ? 1 : 0;
        });
        // The answer has to be queued first, because the message is put up and answered inside
        // Save.
        answers.then(kv::UserAnswer::click(0));
        EXPECT_FALSE(design->Save());
    }
    ASSERT_EQ(answers.asked().size(), 1);
    // The error number is filled in and the detail left blank, so this text is the fixed beginning
    // of the prompt; startsWith lets the detail after it vary.
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2099, {QStringLiteral("61"), QString()})));
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_TRUE(dirty());
    EXPECT_EQ(design->strFileName(), path);
    // The one showing is from savedAs, so the failed save added none.
    EXPECT_TRUE(saveAs.shown.size() == 1); // no Save As for a full disk

    // Save As into a folder that is a file: text 2102, the old name stays.
    QFile blocker(run.path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    saveAs.answers.push_back(run.path(QStringLiteral("blocker/plan.kds")));
    answers.then(kv::UserAnswer::click(0));
    EXPECT_FALSE(design->SaveAs());
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2102, {QStringLiteral("28"), QString()})));
    EXPECT_EQ(design->strFileName(), path);
    EXPECT_EQ(design->strTitle(), QStringLiteral("full.kds"));
    EXPECT_TRUE(dirty());

    // SaveWithName: the same, without a dialog; an empty name does nothing.
    answers.then(kv::UserAnswer::click(0));
    // Here the folder does not exist at all, which gives another error number, 76 where the
    // blocked folder gave 28, under the same text.
    EXPECT_FALSE(design->SaveWithName(run.root() + QStringLiteral("/no/such/plan.kds")));
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2102, {QStringLiteral("76"), QString()})));
    EXPECT_FALSE(design->SaveWithName(QString()));
    EXPECT_EQ(design->strFileName(), path);
    const QString other = run.path(QStringLiteral("other.kds"));
    // The contrast to the failures above: once the write succeeds, the design takes the new name
    // and counts as unchanged.
    EXPECT_TRUE(design->SaveDesignSheet(other));
    EXPECT_EQ(design->strFileName(), other);
    EXPECT_FALSE(dirty());
}

// The result of booCheck_Save tells the caller whether to stop: true for Cancel, in the question
// or in the Save As that follows Yes. Answering No returns false and leaves the design changed, so
// the result alone does not mean it was saved.
TEST_F(DesignSaveTest, TheSaveQuestion) {
    const struct {
        const char *name;
        bool untitled;
        int answer;                // button: 0 Yes, 1 No, 2 Cancel
        std::optional<QString> as; // the Save As dialog's answer
        bool cancelled;            // booCheck_Save's result
        bool saved;
        int status; // the last status text, 0 for none
    } cases[] = {
        {"titled, yes", false, 0, {}, false, true, 2096},
        {"titled, no", false, 1, {}, false, false, 0},
        {"titled, cancel", false, 2, {}, true, false, 2092},
        {"untitled, yes", true, 0, QStringLiteral("q.kds"), false, true, 2093},
        {"untitled, yes, then cancel", true, 0, std::nullopt, true, false, 2092},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        design = newDesign();
        top = design->TopSheet();
        // The design's ID in the name keeps the three titled cases from writing to the same file.
        if (!c.untitled)
            savedAs(QStringLiteral("titled-%1.kds").arg(design->ID()));
        else
            change();
        // A null answer stands for Cancel in the dialog. In the last row Yes is followed by it, so
        // the result is true, the design stays changed and the status is text 2092.
        if (c.untitled)
            saveAs.answers.push_back(c.as ? std::optional<QString>(run.path(*c.as)) : std::nullopt);
        answers.then(kv::UserAnswer::click(c.answer));
        shell.calls.clear();
        // The question is built before the call, because saving an untitled design changes the
        // title it contains.
        const QString question = kv::GetResString(2083, {design->strTitle()});
        EXPECT_EQ(design->booCheck_Save(), c.cancelled);
        EXPECT_EQ(answers.last().prompt, question);
        EXPECT_EQ(dirty(), !c.saved);
        if (c.status) {
            EXPECT_EQ(shell.calls.filter(QStringLiteral("ShowStatusMessage")).constLast(),
                      QStringLiteral("ShowStatusMessage: ") + kv::GetResString(c.status));
        }
    }
    // A design whose changes cannot be told is asked for (and here not saved).
    design = newDesign();
    // With its sheet closed the design cannot say whether it has changed. It must ask to be on the
    // safe side, and the failed test is logged.
    design->KVDesignSheet()->CloseSheet(false);
    answers.then(kv::UserAnswer::click(1));
    const qsizetype before = answers.asked().size();
    EXPECT_FALSE(design->booCheck_Save());
    EXPECT_EQ(answers.asked().size(), before + 1);
    EXPECT_TRUE(logged(QStringLiteral("DM.DirtySinceCheckpoint returned error 91")));

    // An unchanged design asks nothing.
    const qsizetype asked = answers.asked().size();
    design = newDesign();
    // The checkpoint makes the present state the one compared against, so the new design counts as
    // unchanged and no question comes.
    design->KVDesignSheet()->Checkpoint();
    EXPECT_FALSE(design->booCheck_Save());
    EXPECT_EQ(answers.asked().size(), asked);
}

TEST_F(DesignSaveTest, AWindowWritesItsSizeOnlyOnItsFirstSave) {
    change();
    saveAs.answers.push_back(run.path(QStringLiteral("size.kds")));
    ASSERT_TRUE(design->Save());
    EXPECT_FALSE(top->KFWDevice->GetProperty(QStringLiteral("SheetWidth")).isEmpty());
    // The value 1 is a marker. If the second save wrote the window size again, it would replace
    // it, so finding 1 afterwards shows that the size was left alone.
    top->KFWDevice->SetProperty(QStringLiteral("SheetWidth"), QStringLiteral("1"));
    ASSERT_TRUE(design->Save());
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetWidth")), QStringLiteral("1"));
}
