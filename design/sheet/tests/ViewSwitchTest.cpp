// ViewSwitchTest.cpp - a sheet window switched between its drawing and its spreadsheet
// form: place, size, state and caption handed over both ways, the selection cleared,
// the main window never left disabled, and the switches that must not happen.
#include "SheetFixture.h"
#include "design/sheet/fakes/RecordingSpreadsheet.h"

#include <QMdiSubWindow>

namespace kvsheettest {
namespace {

// These tests drive SwitchState on a sheet window and compare its drawing form with a recording
// spreadsheet form that stands in for the grid. The first switch makes the spreadsheet form and
// later ones use it again, so a test can reach the grid only after a switch. What happened is read
// from three records: the shell's calls, the fixture's calls and the grid's own calls. The shell's
// enabled flag is checked after most switches, as a switch disables the main window while it
// works.
class ViewSwitchTest : public OpenSheetTest {
protected:
    // The recording forms are put in place before any switch, and the shell's record is cleared so
    // that a test sees only its own calls.
    void SetUp() override {
        OpenSheetTest::SetUp();
        sheets.spreadsheetForms = &grids;
        shell.calls.clear();
        // The grid enables the main window again, as the real one does.
        grids.onPopulate = [this] { shell.setEnabled(true); };
    }
    // Gives the spreadsheet form made last, or null when no switch has made one yet.
    fakes::RecordingSpreadsheet *grid() const {
        return grids.made.isEmpty() ? nullptr : grids.made.constLast().data();
    }
    // The MDI window around the grid. It uses grid() without a check, so a form must have been
    // made first.
    QWidget *gridWindow() const { return grid()->parentWidget(); }
    QWidget *drawWindow() const { return form->formWindow(); }
    void switchView() { top->SwitchState(); }
    // The loop takes the first design until none is left, which relies on Unload removing the
    // design from the collection. A test that has unloaded its design already finds little to do
    // here.
    void TearDown() override {
        // The forms record into this fixture: they go before it does.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        settle();
    }

    // Declared before grids, which is given it on construction: members are built in this order
    // and destroyed in reverse, so the record outlives the forms that write to it.
    QStringList gridCalls;
    fakes::RecordingSpreadsheetForms grids{gridCalls, &area};
    // Stands in for a program without a spreadsheet view.
    SpreadsheetForms noGrids;
};

// Both cases run on the same window, so the maximised round starts from the drawing form that the
// normal round brought back.
TEST_F(ViewSwitchTest, ASwitchAndBackKeepsPlaceSizeStateAndCaption) {
    struct Case {
        const char *name;
        bool maximised;
    } cases[] = {{"normal", false}, {"maximised", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.maximised)
            drawWindow()->showMaximized();
        else {
            // The window is put in its normal state first, so that the geometry set next is the
            // one it shows.
            drawWindow()->showNormal();
            drawWindow()->setGeometry(30, 40, 500, 300);
        }
        const QRect place = drawWindow()->geometry();
        const QString caption = form->windowTitle();

        switchView();
        ASSERT_NE(grid(), nullptr);
        EXPECT_EQ(top->ActiveState(), asSpreadSheet);
        EXPECT_EQ(top->ActiveForm(), grid());
        EXPECT_TRUE(gridWindow()->isVisible());
        EXPECT_FALSE(drawWindow()->isVisible());
        EXPECT_EQ(gridWindow()->isMaximized(), c.maximised);
        // The rectangle is compared only for a normal window; for a maximised one it is the state
        // that must carry over.
        if (!c.maximised) {
            EXPECT_EQ(gridWindow()->geometry(), place);
        }
        EXPECT_EQ(grid()->windowTitle(), caption);

        switchView();
        EXPECT_EQ(top->ActiveState(), asDesignSheet);
        EXPECT_EQ(top->ActiveForm(), form);
        EXPECT_TRUE(drawWindow()->isVisible());
        EXPECT_FALSE(gridWindow()->isVisible());
        EXPECT_EQ(drawWindow()->isMaximized(), c.maximised);
        if (!c.maximised) {
            EXPECT_EQ(drawWindow()->geometry(), place);
        }
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_TRUE(shell.enabled);
    }
    // Two rounds make four switches, yet only one form may have been made.
    EXPECT_EQ(grids.made.size(), 1) << "the window keeps its one spreadsheet form";
}

// Saved under a new name while the spreadsheet shows, the window is named after the new
// file in both views.
TEST_F(ViewSwitchTest, ASaveAsFromTheSpreadsheetNamesBothViewsAfterTheNewFile) {
    switchView();
    ASSERT_EQ(top->ActiveState(), asSpreadSheet);
    ASSERT_TRUE(design->SaveWithName(run.path(QStringLiteral("renamed.kds"))));
    const QString caption = top->DisplayTitle();
    EXPECT_TRUE(caption.contains(QLatin1String("renamed"))) << caption.toStdString();
    // Both forms must have the new caption at once, including the drawing form that is hidden at
    // this moment.
    EXPECT_EQ(grid()->windowTitle(), caption);
    EXPECT_EQ(form->windowTitle(), caption);

    // Switching back must not bring the old caption with it.
    switchView();
    EXPECT_EQ(form->windowTitle(), caption);
}

TEST_F(ViewSwitchTest, TheSwitchClearsTheSelectionAndTellsItsSteps) {
    cScreenObject *device = addDevice(*top, "CRV-H812", 2000, 2000);
    ASSERT_NE(device, nullptr);
    top->intAddToSelectedItems(device, true);
    // Drops what placing and selecting the device recorded, leaving only the steps of the switch.
    calls.clear();

    switchView();
    EXPECT_EQ(top->SelectedItems.Count(), 0);
    EXPECT_TRUE(calls.contains(QStringLiteral("Arranger.Show: False"))) << calls.join(u'\n').toStdString();
    // The list is exact and in order: the form is made and given its window before it picks a tab,
    // is activated and is filled.
    EXPECT_EQ(gridCalls, (QStringList{"NewSpreadsheetForm", "SheetWindow: 1", "selectFirstTab",
                                      "Form_Activate", "populateDetails"}));
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")),
              (QStringList{"ShowStatusMessage: Switching to spreadsheet view.",
                           "ShowStatusMessage: Spreadsheet view loaded."}));
    // One disable and one enable are expected for the whole switch, even though the populate hook
    // enables the main window itself.
    EXPECT_EQ(shell.callsTo(QStringLiteral("Enabled")), (QStringList{"Enabled: False", "Enabled: True"}));

    // The way back is checked with the device selected again, because the first switch has emptied
    // the selection.
    shell.calls.clear();
    top->intAddToSelectedItems(device, true);
    switchView();
    EXPECT_EQ(top->SelectedItems.Count(), 0);
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")),
              (QStringList{"ShowStatusMessage: Switching to Design Sheet view.",
                           "ShowStatusMessage: Design Sheet view loaded."}));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("RefreshMenuState")));
    // The drawing form is the active one again, with its own menus.
    EXPECT_EQ(shell.callsTo(QStringLiteral("SetMenus")).last(), QStringLiteral("SetMenusForForm: frmChild"))
        << shell.calls.join(u'\n').toStdString();
}

TEST_F(ViewSwitchTest, AMinimisedViewDoesNotSwitch) {
    // The drawing form minimised: the form to switch to is made, and nothing else.
    drawWindow()->showMinimized();
    switchView();
    EXPECT_EQ(top->ActiveState(), asDesignSheet);
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")),
              QStringList{"ShowStatusMessage: Cannot switch while minimized."});
    EXPECT_FALSE(gridWindow()->isVisible());
    EXPECT_FALSE(gridCalls.contains(QStringLiteral("populateDetails")));

    // The spreadsheet form minimised.
    drawWindow()->showNormal();
    // Once the drawing form is restored, the switch goes through, so the refused one has left
    // nothing in its way.
    switchView();
    ASSERT_EQ(top->ActiveState(), asSpreadSheet);
    gridWindow()->showMinimized();
    shell.calls.clear();
    switchView();
    EXPECT_EQ(top->ActiveState(), asSpreadSheet);
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")),
              QStringList{"ShowStatusMessage: Cannot switch while minimized."});
    EXPECT_TRUE(shell.enabled);
}

// While printing, a switch changes the active state and fills the grid, but shows or hides no
// window, sends no status text and does not activate the form.
TEST_F(ViewSwitchTest, WhilePrintingOnlyTheActiveViewChanges) {
    states.SetState(ST_Printing);
    // Noted beforehand, as the test asks only that the visibility stays the same, whichever it is.
    const bool drawingShown = drawWindow()->isVisible();
    switchView();
    EXPECT_EQ(top->ActiveState(), asSpreadSheet);
    EXPECT_FALSE(gridWindow()->isVisible());
    EXPECT_EQ(drawWindow()->isVisible(), drawingShown);
    EXPECT_EQ(grid()->windowTitle(), form->windowTitle());
    EXPECT_TRUE(gridCalls.contains(QStringLiteral("populateDetails")));
    EXPECT_FALSE(gridCalls.contains(QStringLiteral("Form_Activate")));
    EXPECT_TRUE(shell.callsTo(QStringLiteral("ShowStatusMessage")).isEmpty());

    switchView();
    EXPECT_EQ(top->ActiveState(), asDesignSheet);
    EXPECT_FALSE(gridWindow()->isVisible());
    EXPECT_TRUE(shell.enabled);
}

// The spreadsheet form filled for a print takes the menus, as its activation does; once
// the print is done they are the drawing's again.
TEST_F(ViewSwitchTest, AfterAPrintTheMenusAreTheDrawingsAgain) {
    form->formWindow()->show();
    // Replaces the hook from SetUp, so filling the grid now takes the menus, and only the switch
    // back can return them to the drawing form.
    grids.onPopulate = [this] { shell.SetMenusForForm(grid()); };
    states.SetState(ST_Printing);
    switchView();
    switchView();
    const QStringList menus = shell.callsTo(QStringLiteral("SetMenusForForm"));
    // Guards the call to last() below, which needs a list that is not empty.
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.last(), QStringLiteral("SetMenusForForm: ") + form->objectName());
}

TEST_F(ViewSwitchTest, AFailingGridLeavesTheMainWindowEnabledAndIsLogged) {
    // This hook raises an error in place of enabling the main window, so the switch itself has to
    // enable it again, and its screen updates too.
    grids.onPopulate = [] { vb::raise(vb::Err::TypeMismatch, QStringLiteral("the grid broke")); };
    switchView();
    EXPECT_TRUE(shell.enabled);
    ASSERT_NE(shell.main, nullptr);
    EXPECT_TRUE(shell.main->updatesEnabled());
    EXPECT_TRUE(logged(QStringLiteral(" .... switch state 13 > the grid broke")));
}

TEST_F(ViewSwitchTest, WithoutASpreadsheetViewTheWindowStaysADrawing) {
    // These forms supply no spreadsheet form, so the switch has nothing to go to: the state stays
    // as it was and the main window ends up enabled.
    sheets.spreadsheetForms = &noGrids;
    top->SwitchState();
    EXPECT_EQ(top->ActiveState(), asDesignSheet);
    EXPECT_EQ(top->SpreadsheetForm(), nullptr);
    EXPECT_TRUE(shell.enabled);
}

TEST_F(ViewSwitchTest, UnloadingTheWindowUnloadsItsSpreadsheetForm) {
    switchView();
    // A QPointer turns null when its object is deleted, which is how the last check sees that the
    // form is gone.
    QPointer<fakes::RecordingSpreadsheet> made = grid();
    gridCalls.clear();
    design->Unload();
    settle();
    // The form is parted from its sheet window first and unloaded after that.
    EXPECT_EQ(gridCalls, (QStringList{"SheetWindow: Nothing", "unloadFromCode"}));
    EXPECT_TRUE(made.isNull());
}

TEST_F(ViewSwitchTest, ShowRestoresAndShowFormFillsTheMainWindow) {
    switchView();
    gridWindow()->showMinimized();
    top->Show();
    EXPECT_FALSE(gridWindow()->isMinimized());
    EXPECT_TRUE(gridWindow()->isVisible());

    gridWindow()->showMaximized();
    // The shell's inner size is in twips, 15 to a pixel here: 9000 / 15 = 600 and 6000 / 15 = 400,
    // the size expected below. The maximised state has to go for that size to apply.
    shell.inner = QSize(9000, 6000);
    top->ShowForm();
    EXPECT_FALSE(gridWindow()->isMaximized());
    EXPECT_EQ(gridWindow()->geometry(), QRect(0, 0, 600, 400));
}

} // namespace
} // namespace kvsheettest
