// CustomizeDialogTest.cpp - the customise dialog: its words, new, renamed and deleted
// toolbars, names already taken, reset, check boxes and the commands by category.
#include "platform/bars/CustomizeDialog.h"
#include "platform/bars/Bar.h"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Works the customise dialog through its public widgets and methods, without showing it, and
// checks the outcome on the bar behind it. The fixture fills a bar with three commands, a toolbar
// and a menu. Its open() builds the dialog and replaces the message and the question to the user
// by functions that note the text or return a set answer, so no test waits for a person.
const char *kWords = "Configure Toolbars;&Toolbars;&Commands;&Toolbars;&New;&Rename;&Delete;Re&set;Category;"
                     "Commands;Description;Close;New Toolbar;Toolbar Name:;OK;Cancel;Rename Toolbar;"
                     "Do you really want to delete this toolbar?;Delete Toolbar;Toolbar name already exists;"
                     "Ctrl;Shift;Ins;Del;Bksp;Alt";

class CustomizeDialogTest : public ::testing::Test {
protected:
    CustomizeDialogTest() : bar(new bars::Bar(host)) {
        bar->setCustomizeWords(QLatin1String(kWords));
        for (const char *name : {"miFileOpen", "miFileSave", "miEditCut"}) {
            bars::BarTool *tool = bar->addBarTool(QLatin1String(name));
            // Drops the leading "mi": miFileOpen gets the caption "FileOpen".
            tool->setCaption(QLatin1String(name).mid(2));
            tool->setDescription(QStringLiteral("about ") + QLatin1String(name));
        }
        design = bar->addBand(QStringLiteral("tbDesign"), bars::BandType::Toolbar);
        design->setCaption(QStringLiteral("Design Toolbar"));
        design->addTool(QStringLiteral("miFileOpen"));
        // A band that is not a toolbar: it must stay out of the list, yet its name counts as
        // taken.
        bar->addBand(QStringLiteral("mnuFile"), bars::BandType::SubMenu);
    }

    // The dialog as the bar opens it, with the originals kept.
    std::unique_ptr<bars::CustomizeDialog> open() {
        // The functions set below use the fixture, so the dialog must not outlive it; each test
        // holds it in a local variable.
        auto dialog = std::make_unique<bars::CustomizeDialog>(*bar, &host);
        dialog->tell = [this](const QString &text) { told.append(text); };
        dialog->confirm = [this](const QString &, const QString &) { return answer; };
        return dialog;
    }

    QMainWindow host;
    bars::Bar *bar;
    bars::Band *design;
    QStringList told;
    // Every question is answered yes unless a test changes this.
    bool answer = true;
};

TEST_F(CustomizeDialogTest, TakesItsTextsFromTheWords) {
    auto dialog = open();
    // The words carry no keys, so their place decides their use: the first is the title, the third
    // the second tab, the eighth the reset button and the twelfth Close.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Configure Toolbars"));
    EXPECT_EQ(dialog->tabCustomize->tabText(1), QStringLiteral("&Commands"));
    EXPECT_EQ(dialog->cmdReset->text(), QStringLiteral("Re&set"));
    EXPECT_EQ(dialog->cmdClose->text(), QStringLiteral("Close"));
    // Only toolbars are listed.
    ASSERT_EQ(dialog->lstToolbars->count(), 1);
    EXPECT_EQ(dialog->lstToolbars->item(0)->text(), QStringLiteral("Design Toolbar"));
}

TEST_F(CustomizeDialogTest, NewToolbarsGetFreeNamesAndMayBeRenamedAndDeleted) {
    auto dialog = open();
    // Three ways to clash: a band's name, a toolbar's caption in another case, and the name of a
    // band that the dialog does not list.
    const char *taken[] = {"tbDesign", "DESIGN TOOLBAR", "mnuFile"};
    for (const char *name : taken) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dialog->newToolbar(QLatin1String(name)), nullptr);
        // Taking the message out makes each pass depend on a new one.
        EXPECT_EQ(told.takeLast(), QStringLiteral("Toolbar name already exists"));
    }
    bars::Band *mine = dialog->newToolbar(QStringLiteral("Mine"));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->userMade());
    EXPECT_TRUE(mine->visible());
    EXPECT_EQ(dialog->lstToolbars->count(), 2);
    // Delete is open right after the creation, without the test selecting a row.
    EXPECT_TRUE(dialog->cmdDelete->isEnabled());

    EXPECT_FALSE(dialog->renameToolbar(*mine, QStringLiteral("tbdesign")));
    EXPECT_TRUE(dialog->renameToolbar(*mine, QStringLiteral("Yours")));
    // The rename reaches the band's name in the bar, not just its caption.
    EXPECT_EQ(bar->band(QStringLiteral("yours")), mine);

    // The program's own toolbar is neither renamed nor deleted.
    EXPECT_FALSE(dialog->renameToolbar(*design, QStringLiteral("Other")));
    // The answer is set to yes, so it is the dialog and not the user that refuses here.
    dialog->deleteToolbar(*design);
    EXPECT_NE(bar->band(QStringLiteral("tbDesign")), nullptr);

    dialog->deleteToolbar(*mine);
    EXPECT_EQ(bar->band(QStringLiteral("Yours")), nullptr);
    EXPECT_EQ(dialog->lstToolbars->count(), 1);
}

TEST_F(CustomizeDialogTest, ResetBringsBackTheProgramsTools) {
    auto dialog = open();
    dialog->addToToolbar(*design, QStringLiteral("miEditCut"));
    // The toolbar now holds miEditCut alone, so the reset must both take a tool away and bring one
    // back.
    design->removeTool(QStringLiteral("miFileOpen"));
    EXPECT_TRUE(dialog->cmdReset->isEnabled());
    // Sending the signal by hand would work on a disabled button too, hence the separate check
    // above.
    emit dialog->cmdReset->clicked();
    EXPECT_EQ(design->toolNames(), QStringList{QStringLiteral("miFileOpen")});
}

TEST_F(CustomizeDialogTest, CommandsAreListedByCategoryAndADoubleClickAddsOne) {
    auto dialog = open();
    // The fixture sets no category, yet the commands fall into two groups. File comes first, so
    // the order is not alphabetical.
    ASSERT_EQ(dialog->lstCategories->count(), 2);
    EXPECT_EQ(dialog->lstCategories->item(0)->text(), QStringLiteral("File"));
    EXPECT_EQ(dialog->lstCategories->item(1)->text(), QStringLiteral("Edit"));
    ASSERT_EQ(dialog->lstCommands->count(), 2);
    EXPECT_EQ(dialog->lstCommands->item(1)->text(), QStringLiteral("FileSave"));
    dialog->lstCommands->setCurrentRow(1);
    EXPECT_EQ(dialog->lblDescription->text(), QStringLiteral("about miFileSave"));

    emit dialog->lstCommands->itemDoubleClicked(dialog->lstCommands->item(1));
    // The added command goes to the end of the toolbar.
    EXPECT_EQ(design->toolNames(), (QStringList{QStringLiteral("miFileOpen"), QStringLiteral("miFileSave")}));
    // Twice the same tool, or a tool outside the collection, is not added.
    EXPECT_FALSE(dialog->addToToolbar(*design, QStringLiteral("MIFILESAVE")));
    EXPECT_FALSE(dialog->addToToolbar(*design, QStringLiteral("miNoSuchTool")));

    // The check box acts at once, with no need to close the dialog.
    dialog->lstToolbars->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(design->visible());
}

} // namespace
