// OpenDesignTest.cpp - designs opened and created through the shell, and the start-up's
// second stage that opens them.
#include "design/shell/tests/ShellFixture.h"

#include "design/sheet/cSheetWindow.h"
#include "design/views/frmFind.h"
#include "foundation/modResource.h"
#include "platform/framework/KVFramework.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace kvshelltest;

namespace {

// Supplies real design files for the tests to open, written by the program's own framework.
class OpenDesignTest : public ShellTest {
protected:
    // A saved design file at path.
    QString savedDesign(const QString &relative) {
        const QString path = run.path(relative);
        // The sheet comes straight from the framework and not from OpenDesignSheet, so preparing a
        // file uses up no design number and adds nothing to DesignSheets or the recent files.
        // Tests rely on this when they expect "Untitled: 1" or a count of 1 afterwards.
        auto sheet = program->framework.NewSheet();
        sheet->SaveSheetAs(path);
        // Closed before the path is handed out, so that the test's own open is the first one.
        sheet->CloseSheet(false);
        return path;
    }
};

} // namespace

TEST_F(OpenDesignTest, NewDesignsAreUntitledWithConsecutiveIdentifiers) {
    kv::settings().startupWorkorders = false;
    cDesignSheet *first = program->OpenDesignSheet();
    cDesignSheet *second = program->OpenDesignSheet();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->strFileName(), QStringLiteral("Untitled: 1"));
    EXPECT_EQ(second->strFileName(), QStringLiteral("Untitled: 2"));
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 2);
    EXPECT_FALSE(first->KVDesignSheet()->DirtySinceCheckpoint());
    EXPECT_TRUE(files.workorders.isEmpty());
    // An untitled design has no file to reopen, so each slot of the recent list must still be
    // empty.
    EXPECT_TRUE(std::all_of(kv::settings().strRecentFiles.begin(), kv::settings().strRecentFiles.end(),
                            [](const QString &s) { return s.isEmpty(); }));
}

// The second open passes true to suppress the offer, so only the first design's number, 1, is
// recorded.
TEST_F(OpenDesignTest, TheWorkorderIsOfferedForANewDesignUnlessSuppressed) {
    kv::settings().startupWorkorders = true;
    program->OpenDesignSheet();
    program->OpenDesignSheet(QString(), true);
    EXPECT_EQ(files.workorders, QStringList{QStringLiteral("1")});
}

TEST_F(OpenDesignTest, AFileOpenedTwiceByAnotherPathIsShownNotOpened) {
    const QString path = savedDesign(QStringLiteral("designs/Plan.kds"));
    cDesignSheet *design = program->OpenDesignSheet(path);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->strFileName(), path);
    // The detour through "sub/.." makes a different text for the same file, so comparing the names
    // as strings would not find the open design.
    const QString other = run.path(QStringLiteral("designs/sub")) + QStringLiteral("/../Plan.kds");
    EXPECT_EQ(program->OpenDesignSheet(other), design);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 1);
    // The recent list gets the spelling used last, even though no second design was opened.
    EXPECT_EQ(kv::settings().strRecentFiles[0], other);
}

// Needs a file system that distinguishes case; elsewhere the second save would land on the first
// file. The beep count of 0 shows that neither name was taken for a design already open.
TEST_F(OpenDesignTest, NamesDifferingOnlyInCaseAreDifferentFiles) {
    const QString lower = savedDesign(QStringLiteral("designs/plan.kds"));
    const QString upper = savedDesign(QStringLiteral("designs/PLAN.kds"));
    EXPECT_NE(program->OpenDesignSheet(lower), nullptr);
    EXPECT_NE(program->OpenDesignSheet(upper), nullptr);
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 2);
    EXPECT_EQ(beeps, 0);
}

TEST_F(OpenDesignTest, AFailedOpenTakesAnIdentifierAndStillEntersTheRecentList) {
    struct Case {
        const char *name;
        QString path;
    };
    // A folder with a design's extension exists on disk, so a check for existence alone does not
    // rule it out.
    QDir().mkpath(run.path(QStringLiteral("a folder.kds")));
    const Case cases[] = {
        {"missing", run.path(QStringLiteral("missing.kds"))},
        {"a folder", run.path(QStringLiteral("a folder.kds"))},
    };
    int id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.then(kv::UserAnswer::click(0));
        EXPECT_EQ(program->OpenDesignSheet(c.path), nullptr);
        // The number is used up although nothing opens: 1 after the missing file, 2 after the
        // folder. The next untitled design continues from there.
        EXPECT_EQ(program->sheets.designNumber, ++id);
        EXPECT_EQ(kv::settings().strRecentFiles[0], c.path);
        EXPECT_EQ(program->sheets.DesignSheets.Count(), 0);
    }
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(), QString());
}

TEST_F(OpenDesignTest, ANameWithATildeOpensButNeverEntersTheRecentList) {
    const QString path = savedDesign(QStringLiteral("~KVbackup.kds"));
    EXPECT_NE(program->OpenDesignSheet(path), nullptr);
    // Slot 0 is where a newly opened file is entered, so an empty slot 0 means that this one was
    // left out.
    EXPECT_TRUE(kv::settings().strRecentFiles[0].isEmpty());
}

TEST_F(OpenDesignTest, NamesWithBlanksAndOtherScriptsOpen) {
    const QString path = savedDesign(QStringLiteral("Plan mit Ümlaut 設計.kds"));
    cDesignSheet *design = program->OpenDesignSheet(path);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->strFileName(), path);
}

// The file exists and can be found, so the null result comes from the populate step, which the
// fixture makes fail. The design must not stay behind in DesignSheets.
TEST_F(OpenDesignTest, APopulateThatFailsLeavesNothingOpen) {
    const QString path = savedDesign(QStringLiteral("plan.kds"));
    files.populateResult = false;
    EXPECT_EQ(program->OpenDesignSheet(path), nullptr);
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 0);
}

TEST_F(OpenDesignTest, StageTwoOpensTheCommandLineFileOrAnEmptyDesign) {
    kv::settings().startupWorkorders = false;
    // The path holds blanks and is set without quotes, so the start-up must take the whole command
    // line as one name and not split it.
    const QString path = savedDesign(QStringLiteral("my plans/first plan.kds"));
    program->commandLine = path;
    form().MDIForm_Load();
    ASSERT_EQ(program->sheets.DesignSheets.Count(), 1);
    // Item counts from 1, not from 0.
    EXPECT_EQ(program->sheets.DesignSheets.Item(1)->strFileName(), path);
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(),
              QStringLiteral("Welcome to Kavolent Expert Draftwell."));
    EXPECT_EQ(program->model.states.st_meta, ST_META_SELECT);
}

TEST_F(OpenDesignTest, StageTwoWithAMissingCommandLineFileOpensAnEmptyDesign) {
    kv::settings().startupWorkorders = false;
    program->commandLine = run.path(QStringLiteral("nothing here.kds"));
    form().MDIForm_Load();
    ASSERT_EQ(program->sheets.DesignSheets.Count(), 1);
    // The failed open of the missing file took number 1, so the empty design opened in its place
    // is number 2.
    EXPECT_EQ(program->sheets.DesignSheets.Item(1)->strFileName(), QStringLiteral("Untitled: 2"));
}

TEST_F(OpenDesignTest, RestoredAutosaveFilesOpenUntitledAndTheCommandLineOnlyBringsThemForward) {
    kv::settings().startupWorkorders = false;
    const QString a = savedDesign(QStringLiteral("a.kds"));
    const QString b = savedDesign(QStringLiteral("b.kds"));
    // The files are opened in list order. Their designs carry untitled names instead of the paths
    // a.kds and b.kds they were read from.
    program->varRecoverFiles = {a, b};
    form().MDIForm_Load();
    ASSERT_EQ(program->sheets.DesignSheets.Count(), 2);
    EXPECT_EQ(program->sheets.DesignSheets.Item(1)->strFileName(), QStringLiteral("Untitled: 1"));
    EXPECT_EQ(program->sheets.DesignSheets.Item(2)->strFileName(), QStringLiteral("Untitled: 2"));
}

// A caller that starts the program gets neither an empty design nor a file, and the panel names
// that caller instead of showing the welcome text.
TEST_F(OpenDesignTest, UnderAutomationNoDesignOpens) {
    program->automationStart = true;
    program->strCallerName = QStringLiteral("Tally");
    form().MDIForm_Load();
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 0);
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(),
              QStringLiteral("Application has been started by Tally."));
}

TEST_F(OpenDesignTest, TheDesignSheetBrowserOpensAFoundSheet) {
    const QString path = savedDesign(QStringLiteral("found/Site Plan.kds"));
    program->menus.neighbours->ShowFindInFiles();
    auto *browser = form().findChild<frmFind *>(QStringLiteral("frmFind"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    browser->Dir1_Change(run.path(QStringLiteral("found")));
    browser->CmdGo->click();
    // The two rows are a top-level entry and the found sheet below it, which is why the sheet is
    // reached as the first child of the first item.
    ASSERT_EQ(browser->outline.ListCount(), 2);
    browser->Outline1->setCurrentItem(browser->Outline1->topLevelItem(0)->child(0));
    // Setting the current item in code is not a mouse click and does not signal one, so the click
    // handler is called directly before the sheet is opened.
    browser->Outline1_Click();
    browser->OpenSheet->click();
    ASSERT_EQ(program->sheets.DesignSheets.Count(), 1);
    EXPECT_EQ(program->sheets.DesignSheets.Item(1)->strFileName(), path);
    // A second Find In Files shows the same browser.
    program->menus.neighbours->ShowFindInFiles();
    EXPECT_EQ(form().findChildren<QWidget *>(QStringLiteral("frmFind")).size(), 1);
}
