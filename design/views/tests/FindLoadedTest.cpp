// Find In Loaded Designs over designs opened as the shell opens them, the designs'
// questions answered by a script.
#include "design/sheet/tests/SheetFixture.h"
#include "design/views/FindWindows.h"
#include "design/views/frmFindLoaded.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace kvsheettest {
namespace {

// Row of Part Number in the device tab's list, counted from 0. The prompts expected below name
// that criterion, so a change in the list's order shows up there.
constexpr int partNumberEntry = 2;

// Drives the dialog through its public controls. The open designs come from the sheets of the base
// fixture, and each question the dialog asks is recorded in answers, which the tests read back
// through prompts().
class FindLoadedTest : public SheetTest {
protected:
    // Both callbacks capture this, so a dialog built on the shell must not outlive the fixture.
    // The designs are fetched when the dialog calls, not when the shell is made.
    frmFindLoaded::Shell findShell() {
        frmFindLoaded::Shell shell;
        shell.designs = [this] { return sheets.DesignSheets.values(); };
        shell.resetToBaseState = [this] { ++resets; };
        return shell;
    }
    // Two designs, each with one hub on its top sheet.
    void openTwoDesigns() {
        for (int i = 0; i < 2; ++i) {
            auto design = newDesign();
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_NE(addDevice(*design->TopSheet(), "CRV-H812", 1000, 1000), nullptr);
        }
    }
    // The order matters: switching tabs drops the choice made in a list, so the tab comes first,
    // then the row, then the text.
    static void choose(frmFindLoaded &dialog, int tab, int entry, const QString &value) {
        dialog.SSTab1->setCurrentIndex(tab);
        dialog.List[tab]->setCurrentRow(entry);
        dialog.Text[tab]->setText(value);
    }
    // Holds the questions of the whole test in the order asked, including those of an earlier
    // dialog in the same test.
    QStringList prompts() const {
        QStringList texts;
        for (const kv::Question &q : answers.asked())
            texts << q.prompt;
        return texts;
    }
    int resets = 0;
};

TEST_F(FindLoadedTest, EachOpenDesignConcludesItsOwnSearch) {
    openTwoDesigns();
    frmFindLoaded dialog(findShell());
    dialog.show();
    choose(dialog, 0, partNumberEntry, QStringLiteral("zzz"));
    dialog.OK->click();
    const QString nothing = QStringLiteral("Search concluded. No devices found with Part Number = zzz.");
    // One closing message per open design, so two designs without a match give the same text
    // twice.
    EXPECT_EQ(prompts(), QStringList({nothing, nothing}));
    EXPECT_TRUE(dialog.unloaded());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FindLoadedTest, YesGoesOnWithinADesignAndNoStopsIt) {
    openTwoDesigns();
    frmFindLoaded dialog(findShell());
    dialog.show();
    choose(dialog, 0, partNumberEntry, QStringLiteral("h812"));
    // Three answers for three prompts: 0 goes on after the first design's hit, 0 closes its
    // concluding message, 1 stops at the second design's hit.
    answers.then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(1));
    dialog.OK->click();
    const QStringList asked = prompts();
    // Must be an ASSERT, since the lines below index the list up to 2.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(
        asked[0].startsWith(QStringLiteral("Found a device with Part Number = h812 on sheet window ")));
    // After a hit the closing message is the short one, without the "No devices found" part.
    EXPECT_EQ(asked[1], QStringLiteral("Search concluded. "));
    // The second design's answer "No" ends its search without the closing message.
    EXPECT_TRUE(
        asked[2].startsWith(QStringLiteral("Found a device with Part Number = h812 on sheet window ")));
}

TEST_F(FindLoadedTest, TheValueIsPassedWithItsBlanks) {
    openTwoDesigns();
    frmFindLoaded dialog(findShell());
    dialog.show();
    // The hub's part number CRV-H812 contains h812 but no blank before it, so the search misses; a
    // trimmed value would have found it.
    choose(dialog, 0, partNumberEntry, QStringLiteral(" h812"));
    dialog.OK->click();
    ASSERT_EQ(answers.asked().size(), 2);
    // Two blanks follow the equals sign: one from the message itself and one from the typed value.
    EXPECT_EQ(answers.asked()[0].prompt,
              QStringLiteral("Search concluded. No devices found with Part Number =  h812."));
}

TEST_F(FindLoadedTest, WildcardsFindAndAListNeverClosedIsSaidInWords) {
    openTwoDesigns();
    frmFindLoaded dialog(findShell());
    dialog.show();
    // [!0] stands for one character other than 0. In CRV-H812 that place holds 1, so the hub
    // matches.
    choose(dialog, 0, partNumberEntry, QStringLiteral("CRV-H8[!0]2"));
    answers.then(kv::UserAnswer::click(1)).then(kv::UserAnswer::click(1));
    dialog.OK->click();
    ASSERT_EQ(answers.asked().size(), 2);
    for (const kv::Question &q : answers.asked())
        EXPECT_TRUE(q.prompt.startsWith(QStringLiteral("Found a device with Part Number = CRV-H8[!0]2 ")))
            << q.prompt.toStdString();

    frmFindLoaded again(findShell());
    again.show();
    choose(again, 0, partNumberEntry, QStringLiteral("[A-Z"));
    answers.then(kv::UserAnswer::click(0));
    again.OK->click();
    // Two questions from the first dialog plus one here. The bad pattern is reported once, not
    // once for each of the two open designs.
    ASSERT_EQ(answers.asked().size(), 3) << prompts().join(u'\n').toStdString();
    EXPECT_EQ(answers.last().prompt,
              QStringLiteral("[A-Z cannot be searched for: the [ that starts a list of characters has no "
                             "closing ]."));
    EXPECT_TRUE(again.isVisible()) << "the value can be mended";
    EXPECT_FALSE(again.unloaded());
}

TEST_F(FindLoadedTest, ABlankValueAsksWhetherToSearchAtAll) {
    openTwoDesigns();
    frmFindLoaded dialog(findShell());
    dialog.show();
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        // The trace shows the length of the blank value, 0 or 3, which tells the two rounds apart.
        SCOPED_TRACE(blank.size());
        choose(dialog, 0, partNumberEntry, blank);
        answers.then(kv::UserAnswer::click(0)); // Yes: the dialog stays as it is
        dialog.OK->click();
        EXPECT_EQ(answers.last().prompt, kv::GetResString(2078));
        EXPECT_EQ(answers.last().buttons.size(), 2);
        EXPECT_FALSE(dialog.unloaded());
        // After Yes both the chosen row and the typed blanks are kept, so the user can carry on
        // from there.
        EXPECT_EQ(dialog.List[0]->currentRow(), partNumberEntry);
        EXPECT_EQ(dialog.Text[0]->text(), blank);
    }
    answers.then(kv::UserAnswer::click(1)); // No: the dialog goes without searching
    dialog.OK->click();
    EXPECT_TRUE(dialog.unloaded());
    // Two questions from the loop and one here. A search would have added a closing message for
    // each open design.
    EXPECT_EQ(answers.asked().size(), 3);
}

TEST_F(FindLoadedTest, OKNeedsAChosenCriterionOnTheShownTab) {
    frmFindLoaded dialog(findShell());
    dialog.show();
    EXPECT_EQ(dialog.List[0]->count(), 25);
    EXPECT_EQ(dialog.List[1]->count(), 4);
    EXPECT_EQ(dialog.List[2]->count(), 0);
    EXPECT_EQ(dialog.List[0]->item(24)->text(), QStringLiteral("User Field 10"));
    EXPECT_EQ(dialog.List[1]->item(3)->text(), QStringLiteral("Local-Exchange Carrier"));
    // The third tab's list has no entries, so the tab cannot be opened.
    EXPECT_FALSE(dialog.SSTab1->isTabEnabled(2));
    EXPECT_FALSE(dialog.OK->isEnabled());
    EXPECT_FALSE(dialog.ValueFrame[0]->isVisible());
    dialog.activateWindow();
    // Qt's item views can make the first row current when they get the focus with none chosen.
    // Activating the window and processing events lets the focus arrive, so that this would show.
    dialog.List[0]->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.List[0]->currentRow(), -1); // the focus alone chooses nothing
    EXPECT_FALSE(dialog.ValueFrame[0]->isVisible());

    choose(dialog, 0, 1, QStringLiteral("router"));
    EXPECT_TRUE(dialog.ValueFrame[0]->isVisible());
    EXPECT_TRUE(dialog.OK->isEnabled());
    dialog.SSTab1->setCurrentIndex(1);
    // OK follows the tab in view: the choice made on the device tab does not count for the media
    // tab.
    EXPECT_FALSE(dialog.OK->isEnabled());
    // Back on the devices: the choice is gone, the text typed stays.
    dialog.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(dialog.List[0]->currentRow(), -1);
    EXPECT_FALSE(dialog.ValueFrame[0]->isVisible());
    EXPECT_EQ(dialog.Text[0]->text(), QStringLiteral("router"));
    EXPECT_FALSE(dialog.OK->isEnabled());
    // Calling the handler goes past the disabled button, so the handler itself has to cope with no
    // chosen row.
    dialog.OK_Click(); // and a direct call looks up no key
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(dialog.unloaded());
}

TEST_F(FindLoadedTest, TheMediaTabSearchesTheMedia) {
    openTwoDesigns();
    frmFindLoaded dialog(findShell());
    dialog.show();
    choose(dialog, 1, 1, QStringLiteral("C-17"));
    dialog.OK->click();
    const QString nothing = QStringLiteral("Search concluded. No media found with Circuit ID = C-17.");
    EXPECT_EQ(prompts(), QStringList({nothing, nothing}));
}

TEST_F(FindLoadedTest, EachShowingResetsTheStateAndTheDeviceValue) {
    frmFindLoaded dialog(findShell());
    dialog.show();
    EXPECT_EQ(resets, 1);
    choose(dialog, 0, 3, QStringLiteral("S/N"));
    // Done last so that the media tab is the one in view when the dialog is cancelled; the second
    // showing must open on it.
    choose(dialog, 1, 0, QStringLiteral("fibre"));
    dialog.Cancel->click();
    EXPECT_FALSE(dialog.isVisible());
    // Cancel only hides the dialog. That is why the tab, the media row and the media text survive
    // to the next showing, while the device text is emptied.
    EXPECT_FALSE(dialog.unloaded());
    dialog.show();
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(dialog.SSTab1->currentIndex(), 1);
    EXPECT_EQ(dialog.Text[0]->text(), QString());
    EXPECT_EQ(dialog.Text[1]->text(), QStringLiteral("fibre"));
    EXPECT_EQ(dialog.List[1]->currentRow(), 0);
}

TEST_F(FindLoadedTest, CancelKeepsTheDialogForTheNextFindAndOKLetsItGo) {
    openTwoDesigns();
    FindWindows windows({findShell(), [this] { return shell.main; }, {}});
    // ShowFindLoaded returns only after the dialog has been dismissed, so the clicks are queued
    // beforehand and run from the event loop while it is showing.
    QTimer::singleShot(0, [&] {
        choose(*windows.findLoaded(), 1, 2, QStringLiteral("MCI"));
        windows.findLoaded()->Cancel->click();
    });
    windows.ShowFindLoaded();
    // A QPointer turns null when its object is deleted, which is how the end of the test tells
    // that OK let the dialog go.
    QPointer<frmFindLoaded> first = windows.findLoaded();
    ASSERT_TRUE(first);
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(windows.findLoaded(), first.data());
        EXPECT_EQ(first->SSTab1->currentIndex(), 1);
        EXPECT_EQ(first->List[1]->currentRow(), 2);
        first->OK->click();
    });
    windows.ShowFindLoaded();
    EXPECT_FALSE(first);
    // One closing message for each of the two designs, both from the second showing; the cancelled
    // one asked nothing.
    EXPECT_EQ(answers.asked().size(), 2);
}

TEST_F(FindLoadedTest, TheCloseBoxUnloads) {
    frmFindLoaded dialog(findShell());
    dialog.show();
    // Unlike the Cancel button, closing the window unloads the dialog instead of keeping it
    // hidden.
    dialog.close();
    EXPECT_TRUE(dialog.unloaded());
}

} // namespace
} // namespace kvsheettest
