// ViewSwitchTest.cpp - sheet windows switched to the spreadsheet view through the forms
// the program makes: the grids filled, the main window enabled again once the ports
// load, the form reused on the next switch, and gone with its window.
#include "design/views/GridForms.h"
#include "design/views/tests/SpreadsheetFixture.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

namespace kvsheettest {
namespace {

// Switches sheet windows between the drawing and the spreadsheet view through the real GridForms,
// with fake timers and a hook in place of the event loop, so that each test decides when the port
// load runs. SwitchState fills the device and media grids at once and leaves the ports to a timer;
// a test fires that timer by hand to load them. Both services are installed before a test's first
// switch, because the forms take their timers and event runs from there.
class GridSwitchTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // Ownership goes to whoever asks for the timer; the list keeps a bare pointer, good for as
        // long as that owner keeps the timer. Tests therefore fire a timer while its form still
        // exists.
        forms.services.newTimer = [this] {
            auto timer = std::make_unique<kvtest::FakeTimer>();
            timers.append(timer.get());
            return timer;
        };
        // The hook is looked up at each call, so a test may set it after the switch; while it is
        // empty, nothing happens.
        forms.services.letEventsRun = [this] {
            if (duringEvents)
                duringEvents();
        };
        sheets.spreadsheetForms = &forms;
        shell.calls.clear();
    }
    void TearDown() override {
        // Item counts from 1 and each Unload must take its design out of the collection, or the
        // loop would not end. The designs go here because forms, a member of this class, is
        // destroyed before the base's sheets, which still point to it.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        settle();
    }
    // Null when the window has no spreadsheet form, so callers check it before use.
    frmGrid *gridOf(cSheetWindow &window) const { return dynamic_cast<frmGrid *>(window.SpreadsheetForm()); }

    GridForms forms;
    QList<kvtest::FakeTimer *> timers;
    std::function<void()> duringEvents;
};

TEST_F(GridSwitchTest, ASwitchFillsTheGridsAndTheTimerLoadsThePortsAndEnablesTheMainWindow) {
    cScreenObject *a = deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    cScreenObject *b = deviceOn(*top, "CRV-H812", QStringLiteral("hub B"), 6000, 1500);
    ASSERT_TRUE(design->Connect(chassisPort(a, 0), chassisPort(b, 0), 2, 0));

    top->SwitchState();
    frmGrid *grid = gridOf(*top);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(top->ActiveState(), asSpreadSheet);
    EXPECT_EQ(top->ActiveForm(), grid);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->SheetWindow(), top.get());
    EXPECT_EQ(grid->windowTitle(), form->windowTitle());
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(grid->parentWidget()));
    // Row counts include the heading row: two hubs give 1 + 2 = 3, one medium gives 1 + 1 = 2.
    EXPECT_EQ(grid->Grid1[DeviceGrid]->rows(), 3);
    EXPECT_EQ(grid->Grid1[MediaGrid]->rows(), 2);
    EXPECT_EQ(grid->intCurGrid(), DeviceGrid);
    // The form's activation: its menus and the workorder panel.
    EXPECT_FALSE(shell.callsTo(QStringLiteral("SetMenusForForm")).isEmpty());
    EXPECT_FALSE(shell.callsTo(QStringLiteral("ShowWorkorderStatus")).isEmpty());

    // The switch leaves the main window disabled; firing the single timer it asked for enables it
    // again.
    EXPECT_FALSE(shell.Enabled());
    ASSERT_EQ(timers.size(), 1);
    shell.calls.clear();
    timers[0]->fire();
    EXPECT_TRUE(shell.Enabled());
    // Now the active form, the grid gets menus of its own (Cut disabled, and so on).
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("RefreshMenuState")));
    EXPECT_EQ(grid->Grid1[PortGrid]->rows(),
              1 + deviceOf(a)->GetCountOfEveryPort() + deviceOf(b)->GetCountOfEveryPort());

    // Back to the drawing through the form's command, and again: the same form, filled
    // afresh.
    ASSERT_TRUE(grid->hasCommand(QStringLiteral("miviewspreadsheet_click")));
    // hasCommand was asked in lower case and the call is in mixed case, so command names have to
    // match whatever their case.
    grid->CallCommand(QStringLiteral("miViewSpreadsheet_Click"));
    EXPECT_EQ(top->ActiveState(), asDesignSheet);
    EXPECT_FALSE(grid->isVisible());
    deviceOn(*top, "CRV-H812", QStringLiteral("hub C"), 9000, 1500);
    top->SwitchState();
    EXPECT_EQ(gridOf(*top), grid);
    // The third hub, added while the drawing showed, proves the refill: 1 + 3 = 4 rows. The ports
    // loaded earlier no longer count, as the new fill waits for its own timer.
    EXPECT_EQ(grid->Grid1[DeviceGrid]->rows(), 4);
    EXPECT_FALSE(grid->fill().booPortsLoaded);
}

TEST_F(GridSwitchTest, TheShownFormIsTheActiveMdiWindowEitherWay) {
    deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    top->SwitchState();
    frmGrid *grid = gridOf(*top);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(area.activeSubWindow(), grid->parentWidget());
    top->SwitchState();
    EXPECT_EQ(area.activeSubWindow(), form->subWindow());
}

TEST_F(GridSwitchTest, AltWithATabsLetterShowsThatTab) {
    deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    area.activateWindow();
    // Key clicks go to the focus widget, and there is none until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // The main window is disabled while the grids fill, as the program's is, and enabled
    // again when the port load starts.
    area.setEnabled(false);
    top->SwitchState();
    frmGrid *grid = gridOf(*top);
    ASSERT_NE(grid, nullptr);
    area.setEnabled(true);
    ASSERT_FALSE(timers.isEmpty());
    timers.constLast()->fire();
    EXPECT_EQ(area.activeSubWindow(), grid->parentWidget());
    const struct {
        Qt::Key key;
        int tab;
    } cases[] = {{Qt::Key_M, MediaGrid}, {Qt::Key_P, PortGrid}, {Qt::Key_D, DeviceGrid}};
    // The device tab is current at the start, so its letter comes last; tried first, it would pass
    // without changing anything.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, c.key, Qt::AltModifier);
        EXPECT_EQ(grid->TabStrip1->currentIndex(), c.tab);
        EXPECT_EQ(grid->intCurGrid(), c.tab);
    }
}

TEST_F(GridSwitchTest, TheCloseBoxSwitchesBackAndKeepsTheForm) {
    deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    top->SwitchState();
    // A QPointer turns null when the form is deleted, which is how the test sees that closing kept
    // it.
    QPointer<frmGrid> grid = gridOf(*top);
    ASSERT_FALSE(grid.isNull());
    QWidget *mdiWindow = grid->parentWidget();
    // close() returns false because the form refuses the close event and switches the view back
    // instead.
    EXPECT_FALSE(mdiWindow->close());
    settle();
    ASSERT_FALSE(grid.isNull());
    EXPECT_EQ(top->ActiveState(), asDesignSheet);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(grid->isVisible());
    top->SwitchState();
    EXPECT_EQ(gridOf(*top), grid.data());
}

TEST_F(GridSwitchTest, FileCloseLeavesTheDesignOpenAndShowsTheDrawing) {
    deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    top->SwitchState();
    QPointer<frmGrid> grid = gridOf(*top);
    ASSERT_FALSE(grid.isNull());
    grid->CallCommand(QStringLiteral("miFileClose_Click"));
    settle();
    ASSERT_FALSE(grid.isNull());
    EXPECT_EQ(top->ActiveState(), asDesignSheet);
    EXPECT_FALSE(grid->parentWidget()->isVisible());
    EXPECT_EQ(sheets.DesignSheets.Count(), 1);
}

TEST_F(GridSwitchTest, TheMdiWindowsActivationReachesTheForm) {
    deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    top->SwitchState();
    frmGrid *grid = gridOf(*top);
    ASSERT_NE(grid, nullptr);
    auto *mdiWindow = qobject_cast<QMdiSubWindow *>(grid->parentWidget());
    ASSERT_NE(mdiWindow, nullptr);
    sheets.sheetNotes = &sheetNotes;
    auto other = design->NewWindow(0);
    // The grid is made active first, so that activating the other window is a real change; the
    // recorded calls are cleared in between to leave just those of that change.
    area.setActiveSubWindow(mdiWindow);
    settle();
    shell.calls.clear();
    toolCalls.clear();
    area.setActiveSubWindow(other->DesignForm()->subWindow());
    settle();
    EXPECT_EQ(shell.callsTo(QStringLiteral("SetMenusForNoSheet")).size(), 1);
    EXPECT_TRUE(toolCalls.contains(QStringLiteral("Notes.Caption: ") + kv::GetResString(2475)));
}

TEST_F(GridSwitchTest, TheFormGoesWithItsWindowEvenDuringAPortLoad) {
    std::shared_ptr<cSheetWindow> lab = addCollectionWindow(*top, QStringLiteral("Lab"), 1000, 6000);
    deviceOn(*lab, "CRV-H824", QStringLiteral("in lab"), 3000, 1500);
    lab->SwitchState();
    QPointer<frmGrid> grid = gridOf(*lab);
    ASSERT_FALSE(grid.isNull());
    QPointer<QWidget> mdiWindow = grid->parentWidget();

    // The window is unloaded while the port load lets events run.
    int runs = 0;
    bool aliveAfterUnload = false;
    duringEvents = [&] {
        // The third event run falls inside the port load, with the form's code still on the call
        // stack. The form must survive settle() there and go once the load has returned.
        if (++runs == 3) {
            lab->UnloadSheet();
            settle();
            aliveAfterUnload = !grid.isNull();
        }
    };
    timers.constLast()->fire();
    EXPECT_TRUE(aliveAfterUnload);
    // The test's own shared pointer keeps the unloaded window object alive, so it can still be
    // asked for its form.
    EXPECT_EQ(lab->SpreadsheetForm(), nullptr);
    settle();
    EXPECT_TRUE(grid.isNull());
    EXPECT_TRUE(mdiWindow.isNull());
}

TEST_F(GridSwitchTest, AMediaDeletedWhileTheSpreadsheetShowsLeavesItsRowAndTheOthersKeys) {
    cScreenObject *a = deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    cScreenObject *b = deviceOn(*top, "CRV-H812", QStringLiteral("hub B"), 6000, 1500);
    for (int port = 0; port < 3; ++port) {
        std::shared_ptr<cMetaMedia> media = design->Connect(chassisPort(a, port), chassisPort(b, port), 2, 0);
        ASSERT_TRUE(media);
        media->kfwMedia()->setCaption(QStringLiteral("media %1").arg(port + 1));
    }
    top->SwitchState();
    frmGrid *grid = gridOf(*top);
    ASSERT_NE(grid, nullptr);
    controls::GridModel &rows = grid->Grid1[MediaGrid]->gridModel();
    // Sorting puts the rows in the order media 3, 2, 1, so that row numbers and positions in
    // Medias differ.
    rows.sort(2, controls::SortTextDescending);

    top->DeleteMedia(static_cast<cMediaSegment &>(*top->Medias.Item(2)));
    ASSERT_EQ(top->Medias.Count(), 2);
    ASSERT_EQ(rows.rows(), 3);
    for (int r = 1; r < rows.rows(); ++r) {
        SCOPED_TRACE(r);
        // A row's key is its medium's position in Medias. Removing item 2 moves media 3 from
        // position 3 to 2, so its key must drop to 2 while media 1 keeps key 1.
        EXPECT_EQ(top->Medias.Item(rows.rowKey(r))->MetaMedia()->kfwMedia()->Caption(), rows.text(r, 2));
    }
    EXPECT_EQ(rows.text(1, 2), QStringLiteral("media 3"));
    EXPECT_EQ(rows.text(2, 2), QStringLiteral("media 1"));
}

} // namespace
} // namespace kvsheettest
