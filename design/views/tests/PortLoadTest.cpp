// PortLoadTest.cpp - the lazy load of the port grid: from the timer in the background,
// at once on the port tab or while printing, and what arrives while it runs (the port
// tab chosen, refresh pressed, the window closed or unloaded), with the load's state
// after each event.
#include "design/views/tests/SpreadsheetFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvsheettest {
namespace {

struct LoadState {
    bool loaded, loading, foreground, stop;
    friend bool operator==(const LoadState &, const LoadState &) = default;
    friend std::ostream &operator<<(std::ostream &os, const LoadState &s) {
        return os << "loaded " << s.loaded << ", loading " << s.loading << ", foreground " << s.foreground
                  << ", stop " << s.stop;
    }
};

class PortLoadTest : public SpreadsheetTest {
protected:
    LoadState state() {
        const SpreadsheetFill &f = grid->fill();
        return {f.booPortsLoaded, f.booPortsLoading, f.booPortsForeground, f.booStopPortLoad};
    }
    // Runs what once the load has let events run `after` times.
    void whenLoading(int after, std::function<void()> what) {
        int runs = 0;
        duringEvents = [this, runs, after, what = std::move(what)]() mutable {
            if (++runs == after) {
                // Dropping the hook destroys this lambda: keep what to run first.
                const std::function<void()> run = std::move(what);
                duringEvents = nullptr;
                run();
            }
        };
    }
    int portRows() const { return gridModel(PortGrid).rows() - 1; }
    // Every row of the port grid, its cells joined by " | ".
    std::vector<std::string> portCells() const {
        const controls::GridModel &g = gridModel(PortGrid);
        std::vector<std::string> rows;
        for (int r = 0; r < g.rows(); ++r) {
            QStringList row;
            for (int c = 0; c < g.columns(); ++c)
                row.append(g.text(r, c));
            rows.push_back(row.join(QStringLiteral(" | ")).toStdString());
        }
        return rows;
    }
};

TEST_F(PortLoadTest, TheFormStartsWithNoLoadAndTheFirstTab) {
    EXPECT_EQ(state(), (LoadState{false, false, false, false}));
    EXPECT_EQ(grid->intCurGrid(), DeviceGrid);
    EXPECT_TRUE(grid->Loading->isHidden());
    EXPECT_FALSE(firstTimer->isActive());
}

TEST_F(PortLoadTest, TheInputStripSitsAboveTheGridsInTheTabStripsArea) {
    const char *tabs[] = {"&Devices        ", "&Media        ", "&Ports        "};
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(grid->TabStrip1->tabText(t), QLatin1String(tabs[t]));
    EXPECT_EQ(grid->Command1->text(), QStringLiteral("unsort"));
    EXPECT_EQ(grid->cmdRefresh->text(), QStringLiteral("refresh"));
    EXPECT_EQ(grid->chkAutosize->text(), QStringLiteral("Auto-size rows"));
    EXPECT_TRUE(grid->chkAutosize->isChecked());
    EXPECT_EQ(grid->txtDblClick->text(), QStringLiteral("Double-click cell to edit"));

    grid->resize(700, 500);
    const QRect strip = grid->picInputArea->geometry();
    EXPECT_EQ(strip.top(), grid->TabStrip1->geometry().bottom() + 1);
    EXPECT_EQ(strip.width(), 700);
    for (controls::Grid *g : grid->Grid1) {
        EXPECT_EQ(g->geometry().top(), strip.bottom() + 1);
        EXPECT_EQ(g->geometry().bottom(), 499);
        EXPECT_EQ(g->width(), 700);
    }
    // The strip's controls stand in a row, each right of the one before.
    EXPECT_LE(grid->lblRowCol->geometry().right(), grid->txtInput[0]->x());
    EXPECT_LE(grid->txtInput[0]->geometry().right(), grid->imgLocked->x());
    EXPECT_LE(grid->imgLocked->geometry().right(), grid->Command1->x());
    EXPECT_LE(grid->Command1->geometry().right(), grid->cmdRefresh->x());
    EXPECT_LT(grid->cmdRefresh->geometry().right(), grid->chkAutosize->x());
}

TEST_F(PortLoadTest, PortsLoadInTheBackgroundWhenTheTimerFires) {
    buildSheet();
    shell.setEnabled(false); // as the view switch leaves it
    showSpreadsheet(*top);
    EXPECT_EQ(state(), (LoadState{false, false, false, false}));
    EXPECT_TRUE(firstTimer->isActive());
    EXPECT_EQ(firstTimer->interval(), 100);
    EXPECT_EQ(gridModel(PortGrid).rows(), 0);

    eventRuns = 0;
    firstTimer->fire();
    EXPECT_TRUE(shell.Enabled());
    EXPECT_EQ(state(), (LoadState{true, true, false, false}));
    EXPECT_EQ(portRows(), fixturePortRows());
    // Background pacing lets events run after every port.
    EXPECT_GE(eventRuns, fixturePortRows());
    EXPECT_TRUE(grid->Grid1[PortGrid]->isEnabled());
    EXPECT_EQ(states.st_state, ST_Select);

    // A second timer event loads nothing more.
    firstTimer->fire();
    EXPECT_EQ(portRows(), fixturePortRows());
}

TEST_F(PortLoadTest, ThePortTabChosenDuringTheBackgroundLoadShowsTheNoticeAndStartsNoSecondLoad) {
    buildSheet();
    showSpreadsheet(*top);
    bool noticeShown = false;
    LoadState during{};
    whenLoading(5, [&] {
        chooseTab(PortGrid);
        noticeShown = grid->Loading->isVisible();
        during = state();
    });
    firstTimer->fire();
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(during, (LoadState{false, true, true, false}));
    EXPECT_TRUE(logged(QStringLiteral(" already loading ports so get out of here")));
    EXPECT_EQ(state(), (LoadState{true, true, true, false}));
    EXPECT_EQ(portRows(), fixturePortRows());
    EXPECT_TRUE(grid->Loading->isHidden());
    EXPECT_EQ(grid->intCurGrid(), PortGrid);
    EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ST_Working")));
}

TEST_F(PortLoadTest, ThePortTabBeforeTheTimerLoadsAtOnceInTheForeground) {
    buildSheet();
    showSpreadsheet(*top);
    eventRuns = 0;
    chooseTab(PortGrid);
    EXPECT_EQ(state(), (LoadState{true, true, true, false}));
    EXPECT_EQ(portRows(), fixturePortRows());
    // Foreground pacing lets events run only at every tenth port.
    EXPECT_LT(eventRuns, fixturePortRows());
    EXPECT_TRUE(grid->Loading->isHidden());
    // The timer then finds the ports loaded.
    firstTimer->fire();
    EXPECT_EQ(portRows(), fixturePortRows());
}

TEST_F(PortLoadTest, RefreshOnThePortTabReloadsThePortsAtOnceAndShowsTheDevices) {
    buildSheet();
    fillAll(*top);
    chooseTab(PortGrid);
    hubA->objActual()->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("renamed"));
    const int starts = timerStarts;
    grid->cmdRefresh->click();
    EXPECT_EQ(timerStarts, starts);
    EXPECT_EQ(state(), (LoadState{true, true, true, false}));
    EXPECT_EQ(portRows(), fixturePortRows());
    EXPECT_TRUE(gridModel(PortGrid).text(1, 1).startsWith(QStringLiteral("renamed ")));
    EXPECT_EQ(grid->intCurGrid(), DeviceGrid);
    EXPECT_EQ(gridModel(DeviceGrid).text(1, 1), QStringLiteral("renamed"));
}

TEST_F(PortLoadTest, RefreshDuringALoadStopsItAndLoadsAfreshFromTheTimer) {
    buildSheet();
    showSpreadsheet(*top);
    whenLoading(4, [&] { grid->cmdRefresh->click(); });
    firstTimer->fire();
    // The superseded load left the new one's state alone and returned.
    EXPECT_EQ(state(), (LoadState{false, false, false, false}));
    EXPECT_FALSE(grid->fill().portLoadRunning());
    EXPECT_TRUE(firstTimer->isActive());
    firstTimer->fire();
    EXPECT_EQ(state(), (LoadState{true, true, false, false}));
    EXPECT_EQ(portRows(), fixturePortRows());
}

TEST_F(PortLoadTest, ClosingTheWindowDuringALoadStopsIt) {
    buildSheet();
    showSpreadsheet(*top);
    LoadState during{};
    whenLoading(6, [&] {
        grid->close();
        during = state();
    });
    firstTimer->fire();
    EXPECT_EQ(during, (LoadState{false, true, false, true}));
    EXPECT_EQ(state(), (LoadState{true, true, false, true}));
    EXPECT_LT(portRows(), fixturePortRows());
    // A stopped load leaves the grid disabled.
    EXPECT_FALSE(grid->Grid1[PortGrid]->isEnabled());
    // The next switch to the spreadsheet loads again.
    showSpreadsheet(*top);
    EXPECT_EQ(state(), (LoadState{false, false, false, false}));
    firstTimer->fire();
    EXPECT_EQ(portRows(), fixturePortRows());
}

TEST_F(PortLoadTest, AFormUnloadedDuringALoadGoesOnlyAfterTheLoadReturned) {
    buildSheet();
    showSpreadsheet(*top);
    bool aliveAfterUnload = false;
    whenLoading(6, [&] {
        grid->unloadFromCode();
        settle();
        aliveAfterUnload = !grid.isNull();
    });
    firstTimer->fire();
    EXPECT_TRUE(aliveAfterUnload);
    ASSERT_FALSE(grid.isNull());
    EXPECT_EQ(grid->SheetWindow(), nullptr);
    settle();
    EXPECT_TRUE(grid.isNull());
}

TEST_F(PortLoadTest, PrintingLoadsThePortsAtOnceWithoutYielding) {
    buildSheet();
    states.st_state = ST_Printing;
    eventRuns = 0;
    showSpreadsheet(*top);
    EXPECT_EQ(state(), (LoadState{true, true, true, false}));
    EXPECT_EQ(portRows(), fixturePortRows());
    // Only the load's own two steps let events run.
    EXPECT_LE(eventRuns, 3);
    EXPECT_EQ(grid->intCurGrid(), DeviceGrid);
    EXPECT_EQ(states.st_state, ST_Printing);
}

TEST_F(PortLoadTest, TheNoticeBlinksWhileTheUserWaits) {
    buildSheet();
    showSpreadsheet(*top);
    QStringList texts;
    duringEvents = [&] {
        if (grid->Loading->isVisible())
            texts.append(grid->Loading->text());
    };
    chooseTab(PortGrid);
    EXPECT_TRUE(texts.contains(QStringLiteral("Loading port information")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Loading port information <===")));
}

TEST_F(PortLoadTest, APortThatGoesDuringTheLoadIsLeftOutAndTheRowsNumberOn) {
    hubA = deviceOn(*top, "CRV-H812", QStringLiteral("hub A"), 3000, 1500);
    hubB = deviceOn(*top, "CRV-H812", QStringLiteral("hub B"), 6000, 1500);
    const DevicePtr a = deviceOf(hubA);
    a->AddGreyPort(true);
    a->AddGreyPort(true);
    const int portsOfA = a->GetCountOfEveryPort();
    showSpreadsheet(*top);
    // Two events into hub A's ports, its last port is taken away (as a client could):
    // reading it then fails.
    whenLoading(4, [&] { a->RemovePort(a->GetCountOfEveryPort() - 1); });
    firstTimer->fire();
    const controls::GridModel &g = gridModel(PortGrid);
    ASSERT_EQ(portRows(), portsOfA - 1 + portCount(hubB));
    for (int r = 1; r < g.rows(); ++r)
        ASSERT_EQ(g.text(r, 0), QString::number(r));
    EXPECT_EQ(PortRowKey::fromValue(g.rowKey(g.rows() - 1)).itemPosition, 2);
    EXPECT_TRUE(g.text(portsOfA, 1).startsWith(QStringLiteral("hub B ")));
}

TEST_F(PortLoadTest, BindingsEditedDuringTheLoadShowInTheRowsItAddsAfterwards) {
    buildSheet();
    kvf::FrameworkProtocolFactory &protocols = *design->KFWProties;
    const kvf::BindingPtr ip = protocols.Protocol(kvf::protocolIP)->CreateNewBinding(chassisPort(hubB, 0));
    ip->addAttributeValue(1, QStringLiteral("10.0.0.1"));
    protocols.Protocol(kvf::protocolIPX)->CreateNewBinding(chassisPort(hubB, 2));
    showSpreadsheet(*top);
    // While hub A's ports load, hub B's bindings change: a value added, a binding made and
    // one removed.
    whenLoading(4, [&] {
        ip->addAttributeValue(1, QStringLiteral("10.0.0.2"));
        protocols.Protocol(kvf::protocolDECnet)->CreateNewBinding(chassisPort(hubB, 1));
        protocols.Protocol(kvf::protocolIPX)->GetPortBinding(chassisPort(hubB, 2))->RemoveBinding();
    });
    firstTimer->fire();
    ASSERT_EQ(portRows(), fixturePortRows());
    const std::vector<std::string> during = portCells();
    EXPECT_TRUE(std::any_of(during.cbegin(), during.cend(), [](const std::string &row) {
        return row.find(" | 10.0.0.1, 10.0.0.2 | ") != std::string::npos;
    }));
    // The same rows as a load after the edits.
    fillAll(*top);
    EXPECT_EQ(during, portCells());
}

} // namespace
} // namespace kvsheettest
