// ScreensTest.cpp - the screen machine without a screen: the load, screen 1 with its
// recent definitions and options, Next and Back between the screens with their help
// contexts, the refusals of Next, Cancel and Help, and buttons pressed during a read.
#include "foundation/MessageBox.h"
#include "import/ImportTexts.h"
#include "import/SourceTypes.h"
#include "import/tests/ImportFixture.h"
#include "platform/win/Profile.h"
#include "testing/TestFiles.h"

#include <QFileInfo>

namespace kvimport::test {
namespace {

// Calls the wizard's event handlers directly and reads the outcome from wizard->view, which holds
// the state of the controls as plain data. The ui object takes the user's part: it hands out file
// names from the queue ui.files and records the dialogs, the help requests and the unload. Message
// boxes and log lines are collected by the installation instead. A test therefore queues its file
// before calling NextButton_Click, and an empty queue counts as a cancelled dialog.
class ScreensTest : public WizardTest {
protected:
    // Two devices with name, X and Y, which give the fields Column_1 to Column_3. The path is only
    // returned; the caller queues it or passes it on.
    QString csv() {
        const QString path = installation->data("devices.txt");
        kvtest::writeFile(path, csvLines({"Hub,100,200", "Router,300,400"}));
        return path;
    }
    // Unloads the old wizard before a new one replaces it. Settings written in between are picked
    // up by the new Form_Load.
    void reload() {
        wizard->Form_Unload();
        wizard = std::make_unique<ImportWizard>(ui);
        wizard->Form_Load();
    }
    // Writes the entries Recent File 1 to count into the program's settings. The list is read at
    // load, so reload has to follow.
    void writeRecent(int count) {
        for (int i = 1; i <= count; ++i)
            win::WritePrivateProfileString("Recent Import Files", QStringLiteral("Recent File %1").arg(i),
                                           QStringLiteral("/defs/def%1.kdi").arg(i),
                                           installation->install + "KVDESIGN.INI");
    }
};

TEST_F(ScreensTest, TheWindowLoadsOnScreenOne) {
    // A reference, not a copy, so it shows later changes as well.
    const WizardView &v = wizard->view;
    EXPECT_EQ(wizard->currentScreen, 1);
    EXPECT_EQ(wizard->wizardTitle, "Kavolent Draftwell - Import Wizard");
    EXPECT_EQ(v.caption, "New Device Import");
    EXPECT_EQ(v.OptionButton[0].caption, "Create a New Import Definition");
    EXPECT_EQ(v.OptionButton[1].caption, "Use a Current Import Definition");
    EXPECT_FALSE(v.OptionButton[2].visible);
    EXPECT_EQ(v.optionSelected, 0);
    EXPECT_TRUE(v.Label2.visible);
    EXPECT_EQ(v.Label2.height, 3000);
    EXPECT_TRUE(v.Label2.caption.startsWith("Welcome to the Device Import Wizard."));
    EXPECT_TRUE(v.Label2.caption.endsWith("Look to the status bar at the form base for instructions."));
    EXPECT_EQ(v.ImportStatus, " Define a new import mapping or use a saved mapping");
    EXPECT_EQ(v.Command2.caption, "Browse For Definition");
    EXPECT_EQ(v.NextButton.caption, "&Next >");
    EXPECT_EQ(v.Previous.caption, "< &Back");
    EXPECT_FALSE(v.Previous.enabled);
    EXPECT_EQ(v.HelpContextID, 11717);
    EXPECT_EQ(wizard->originalTextFile, "");
    // Both grids are already set up by the load, long before screens 3 and 4 show them.
    EXPECT_EQ(wizard->mapping().grid().text(1, 0), "X Coordinate");
    EXPECT_EQ(wizard->deviceGrid().grid().columns(), 59);
}

TEST_F(ScreensTest, WithoutRecentDefinitionsTheComboIsEmptyAndClosed) {
    const WizardView &v = wizard->view;
    EXPECT_TRUE(v.Combo1.items.isEmpty());
    EXPECT_EQ(v.Combo1.text, "");
    EXPECT_FALSE(v.Combo1.enabled);
    EXPECT_FALSE(v.Command2.enabled);
    // Option 1 is the stored definition. It opens the box even when there is nothing to choose
    // from, so that a definition can be browsed for.
    wizard->OptionButton_Click(1);
    EXPECT_TRUE(wizard->usingStoredDefinition);
    EXPECT_TRUE(v.Combo1.enabled);
    EXPECT_TRUE(v.Command2.enabled);
    wizard->OptionButton_Click(0);
    EXPECT_FALSE(wizard->usingStoredDefinition);
    EXPECT_FALSE(v.Combo1.enabled);
}

TEST_F(ScreensTest, WithTenRecentDefinitionsTheComboShowsTheTenth) {
    writeRecent(10);
    reload();
    EXPECT_EQ(wizard->view.Combo1.items.size(), 10);
    EXPECT_EQ(wizard->view.Combo1.text, "/defs/def10.kdi");
    // The settings count from 1 and the array from 0, so the first file is at index 0 and the
    // tenth at 9. Index 10 is one place beyond the ten and stays empty.
    EXPECT_EQ(wizard->recentImportFiles[0], "/defs/def1.kdi");
    EXPECT_EQ(wizard->recentImportFiles[10], "");
}

TEST_F(ScreensTest, NextAndBackWalkTheScreensWithTheirHelp) {
    toScreenTwo(srcText);
    const WizardView &v = wizard->view;
    EXPECT_EQ(v.HelpContextID, 11718);
    EXPECT_EQ(v.List2.items.size(), 9);
    EXPECT_EQ(v.List2.items[1], "Comma Delimited Text");
    EXPECT_EQ(v.List2.items[2], "Excel 5.0 Spreadsheet");
    EXPECT_EQ(v.Label1.caption, "Import Sources");
    EXPECT_TRUE(v.Previous.enabled);
    EXPECT_FALSE(v.OptionButton[0].visible);
    EXPECT_EQ(wizard->globalImportType, srcText);

    // Queued now, because the next click asks for the file at once.
    ui.files.push_back(csv());
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 3);
    EXPECT_EQ(v.HelpContextID, 11719);
    EXPECT_EQ(v.List2.items, QStringList({"Column_1", "Column_2", "Column_3"}));
    EXPECT_EQ(v.Label3.caption, "Fields in devices.txt");
    EXPECT_EQ(v.Label2.caption, "Device Properties");
    EXPECT_EQ(v.Command2.caption, "Save Current Definition");
    // A new field list has no associations yet, so neither going on nor saving is open.
    EXPECT_FALSE(v.NextButton.enabled);
    EXPECT_FALSE(v.Command2.enabled);
    // Field 0 on row 3, the property that fills device column 6, which is read back on screen 4.
    map(0, 3);
    EXPECT_TRUE(v.NextButton.enabled);
    EXPECT_TRUE(v.Command2.enabled);

    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 4);
    EXPECT_EQ(v.HelpContextID, 11720);
    EXPECT_EQ(v.NextButton.caption, "Finish Import");
    // The button changes its caption but stays closed, as no row has a device type yet.
    EXPECT_FALSE(v.NextButton.enabled);
    EXPECT_EQ(v.Label2.caption, "Device Grid");
    EXPECT_EQ(v.Label3.caption, "Device Database");
    EXPECT_EQ(v.ImportStatus, " Set the device types by dragging from the Device Database to the grid");
    EXPECT_TRUE(v.Grid2Visible);
    EXPECT_TRUE(v.ImportOutlineVisible);
    EXPECT_FALSE(v.Grid1Visible);
    EXPECT_EQ(deviceColumn(6), QStringList({"Hub", "Router"}));
    EXPECT_EQ(wizard->deviceGrid().grid().row(), 1);

    // Back from screen 4 keeps the field list and the mapping.
    wizard->Previous_Click();
    ASSERT_EQ(wizard->currentScreen, 3);
    // This caption has no space before the arrow, unlike the one set at load; the comparison is
    // exact.
    EXPECT_EQ(v.NextButton.caption, "&Next>");
    EXPECT_TRUE(v.NextButton.enabled);
    EXPECT_EQ(v.List2.items.size(), 3);
    EXPECT_EQ(wizard->mapping().grid().text(3, 1), "Column_1");
    EXPECT_EQ(v.ImportStatus,
              " Associate fields with device properties by dragging the field names into the property grid");
    EXPECT_EQ(v.Label3.caption, "Fields in devices.txt"); // the planner's file, not the working copy
    EXPECT_EQ(v.HelpContextID, 11719);

    // Back to screen 2 selects the Access entry again.
    wizard->Previous_Click();
    EXPECT_EQ(wizard->currentScreen, 2);
    EXPECT_EQ(wizard->globalImportType, srcAccess);
    EXPECT_EQ(v.List2.listIndex, 0);
    EXPECT_EQ(v.HelpContextID, 11718);
    wizard->Previous_Click();
    EXPECT_EQ(wizard->currentScreen, 1);
    EXPECT_TRUE(v.OptionButton[0].visible);
    EXPECT_FALSE(v.Previous.enabled);
    EXPECT_EQ(v.HelpContextID, 11717);
}

TEST_F(ScreensTest, ADoubleClickOnASourceTypeActsAsNext) {
    // The list stands on Access, so the double click on row 1 has to change the type to text
    // before it acts as Next. Otherwise the text file would be read as an Access database.
    toScreenTwo(srcAccess);
    ui.files.push_back(csv());
    wizard->List2_DblClick(1);
    EXPECT_EQ(wizard->globalImportType, srcText);
    EXPECT_EQ(wizard->currentScreen, 3);
}

TEST_F(ScreensTest, ACancelledFileDialogGoesBackToTheSourceTypes) {
    toScreenTwo(srcExcel);
    wizard->NextButton_Click(); // no file queued: the dialog is cancelled
    EXPECT_EQ(wizard->currentScreen, 2);
    EXPECT_EQ(wizard->view.ImportStatus, " Select the document or database to import from");
    // 32755 is the error number that the common dialog gives for Cancel. It is written to the log,
    // and the wizard returns to screen 2.
    EXPECT_TRUE(installation->log.contains("Message: IMPORT: error #32755 >Cancel was selected."));
    ASSERT_EQ(ui.dialogs.size(), 1);
    // The title, filter, extension and first file name all come from the chosen source type.
    EXPECT_EQ(ui.dialogs[0].title, "Choose Excel 5.0 Workbook for Import");
    EXPECT_EQ(ui.dialogs[0].filter, "Excel Workbooks (*.xls)|*.xls|All Files (*.*)|*.*|");
    EXPECT_EQ(ui.dialogs[0].defaultExt, "xls");
    EXPECT_EQ(ui.dialogs[0].fileName, "*.xls");
    EXPECT_TRUE(installation->prompts().isEmpty()); // only the damaged-file error shows a box
}

TEST_F(ScreensTest, OnlyOneCoordinateBlocksNext) {
    struct Case {
        int row;
        const char *missing;
    } cases[] = {{1, "the Y coordinate association."}, {2, "the X coordinate association."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // Each pass reads the source anew. That has to clear the mapping too, or the coordinates
        // of the first pass would let the second one through.
        ASSERT_EQ(toScreenThree(srcText, csv()), 3);
        map(1, c.row);
        wizard->NextButton_Click();
        EXPECT_EQ(wizard->currentScreen, 3);
        ASSERT_FALSE(installation->prompts().isEmpty());
        // The prompts pile up over the passes, so the last one is compared.
        EXPECT_EQ(
            installation->prompts().last(),
            QStringLiteral("Both the X and Y coordinates must be set to position the devices. Please set ") +
                c.missing);
        EXPECT_EQ(installation->answers.last().style, kv::vbOKOnly | kv::vbCritical);
        EXPECT_TRUE(installation->log.contains("Message:  incorrectly setting x,y coordinates in import..."));
        // 3 - row is the other coordinate's row: 2 for 1 and 1 for 2.
        map(2, 3 - c.row); // both: Next passes
        wizard->NextButton_Click();
        EXPECT_EQ(wizard->currentScreen, 4);
        // Back from screen 4 to screen 1, where toScreenThree can start again.
        wizard->Previous_Click();
        wizard->Previous_Click();
        wizard->Previous_Click();
    }
}

TEST_F(ScreensTest, AnEmptyTableBlocksNext) {
    const QString empty = installation->data("empty.txt");
    // Even an empty file yields one field, so it can be mapped and Next is open. The refusal then
    // comes from the missing records.
    kvtest::writeFile(empty, "");
    ASSERT_EQ(toScreenThree(srcText, empty), 3);
    EXPECT_EQ(wizard->view.List2.items, QStringList({"Column_1"}));
    map(0, 3);
    wizard->NextButton_Click();
    EXPECT_EQ(wizard->currentScreen, 3);
    EXPECT_EQ(installation->prompts(),
              QStringList({"Table contains no data. Please select a table with data."}));
    EXPECT_TRUE(
        installation->log.contains("Message: IMPORT: a table was selected with no records => try again"));
}

TEST_F(ScreensTest, HelpOpensTheScreensTopic) {
    wizard->Help_Click();
    toScreenTwo(srcText);
    wizard->Help_Click();
    // The list is in order of the calls, so it also shows that the topic follows the screen.
    EXPECT_EQ(ui.help, (QList<QPair<QString, int>>{{"KVDESIGN.HLP", 11717}, {"KVDESIGN.HLP", 11718}}));
}

TEST_F(ScreensTest, CancelUnloadsTheWindow) {
    wizard->Cancel_Click();
    EXPECT_TRUE(ui.unloaded);
}

TEST_F(ScreensTest, AStoredDefinitionMustExistAndBeAKdiFile) {
    const QString wrongType = installation->data("defs/mapping.txt");
    // This file exists, so its extension is the only reason left to refuse it.
    kvtest::writeFile(wrongType, "[x]\n");
    const QString folder = QFileInfo(wrongType).path();
    struct Case {
        QString file;
        // The file name is put between the fixed words and the colon; an empty name therefore
        // leaves a space before the colon.
        QString message;
    } cases[] = {
        {"", "Error with import definition : File not found."},
        {folder + "/missing.kdi", "Error with import definition " + folder + "/missing.kdi: File not found."},
        {wrongType, "Error with import definition " + wrongType + ": Incorrect file type."},
    };
    // Next takes the way of the stored definition only with this option chosen.
    wizard->OptionButton_Click(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        wizard->Combo1_Change(c.file);
        wizard->NextButton_Click();
        EXPECT_EQ(wizard->currentScreen, 1);
        EXPECT_TRUE(wizard->view.OptionButton[0].visible);
        // The refused name is kept, so the user can correct it on screen 1.
        EXPECT_EQ(wizard->storedDefinitionFile, c.file);
        ASSERT_FALSE(installation->prompts().isEmpty());
        EXPECT_EQ(installation->prompts().last().toStdString(), c.message.toStdString());
        EXPECT_EQ(installation->answers.last().title, "Kavolent Draftwell - Import Wizard");
    }
}

TEST_F(ScreensTest, AKdiFileInAnyCaseGoesToTheDefinitionReader) {
    for (const char *name : {"defs/Saved.KdI", "defs/saved.kdi"}) {
        SCOPED_TRACE(name);
        const QString file = installation->data(name);
        // The definition names a source file that is not there. The question about that file then
        // proves that the extension was accepted and the definition was read.
        kvtest::writeFile(file, "[database]\ntype=1\nfileName=/gone.txt\n");
        wizard->OptionButton_Click(1);
        wizard->Combo1_Change(file);
        wizard->NextButton_Click(); // its source is asked for, declined, and no other chosen
        EXPECT_EQ(installation->prompts().last(), "Use /gone.txt for data source?");
        EXPECT_EQ(wizard->currentScreen, 1);
        EXPECT_TRUE(wizard->view.OptionButton[1].visible);
    }
}

TEST_F(ScreensTest, NextAndBackWaitWhileATextFileIsAnalysed) {
    toScreenTwo(srcText);
    ui.files.push_back(csv());
    int screenDuringRead = 0;
    // Called whenever the wizard lets events through during the read, which is when real clicks
    // would arrive.
    ui.onEvents = [&] {
        // The user presses the buttons while the file is read.
        wizard->NextButton_Click();
        wizard->Previous_Click();
        wizard->Cancel_Click();
        screenDuringRead = wizard->currentScreen;
    };
    wizard->NextButton_Click();
    // If no events had been let through, the checks below would pass without testing anything.
    EXPECT_GT(ui.eventRuns, 0);
    // The wizard is already on screen 3 while it reads, so a Next or Back that got through would
    // have shown as another number.
    EXPECT_EQ(screenDuringRead, 3);
    EXPECT_EQ(wizard->currentScreen, 3);
    // Cancel is held back too, since unloading would take the wizard away in the middle of its own
    // read.
    EXPECT_FALSE(ui.unloaded);
    EXPECT_EQ(wizard->view.List2.items.size(), 3);
    // The mark must be taken back after the read, or the buttons would stay dead.
    EXPECT_FALSE(wizard->busy());
}

} // namespace
} // namespace kvimport::test
