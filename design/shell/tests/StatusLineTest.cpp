// StatusLineTest.cpp - the status bar's panels, the progress bar, the menu-click
// debounce and the application lock of the main window.
#include "design/shell/tests/ShellFixture.h"
#include "testing/ShownText.h"

#include <QLabel>
#include <QProgressBar>

using namespace kvshelltest;

TEST_F(ShellTest, ARepeatedStatusTextRepaintsOnceWhateverItsCase) {
    form().ShowStatusMessage(QStringLiteral("Loading Design Sheet."));
    // The count is read after the first message has been shown, so its own repaint stays outside
    // the comparisons below.
    const int repaints = form().statusRepaints();
    form().ShowStatusMessage(QStringLiteral("Loading Design Sheet."));
    // This text differs from the shown one in letter case alone. It must neither repaint nor
    // replace the text, so Panel1 keeps the first spelling.
    form().ShowStatusMessage(QStringLiteral("loading design sheet."));
    EXPECT_EQ(form().statusRepaints(), repaints);
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(), QStringLiteral("Loading Design Sheet."));
    // An empty text counts as a change: it clears the panel and costs exactly one repaint.
    form().ShowStatusMessage(QString());
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(), QString());
    EXPECT_EQ(form().statusRepaints(), repaints + 1);
}

TEST_F(ShellTest, TheModeTextIsDeduplicatedToo) {
    form().ShowModeText(QStringLiteral("Select"));
    const int repaints = form().statusRepaints();
    // As with the status text, the comparison ignores letter case and the spelling shown first
    // stays.
    form().ShowModeText(QStringLiteral("SELECT"));
    EXPECT_EQ(form().statusRepaints(), repaints);
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel4"))->text(), QStringLiteral("Select"));
}

TEST_F(ShellTest, ProgressIsLimitedAndZeroHidesIt) {
    // isVisible() is true only while the parent windows are shown too, so without this line the
    // rows that expect a visible bar would fail.
    form().show();
    auto *bar = control<QProgressBar>(QStringLiteral("ProgressBar1"));
    struct Case {
        int percent;
        bool visible;
        // The rows run in order on one bar. 150 is cut to 100, and -5 is raised to 0 but still
        // shows the bar; only an exact 0 hides it. Hiding leaves the value alone, so the last row
        // expects the 40 of the row before it and must stay behind it.
        int value;
    } const cases[] = {{150, true, 100}, {-5, true, 0}, {40, true, 40}, {0, false, 40}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        form().ShowProgress(c.percent);
        EXPECT_EQ(bar->isVisible(), c.visible);
        EXPECT_EQ(bar->value(), c.value);
    }
}

TEST_F(ShellTest, TheWorkorderPanel) {
    form().ShowWorkorderStatus(QString());
    auto *panel = control<QLabel>(QStringLiteral("Panel3"));
    EXPECT_EQ(panel->text(), QStringLiteral("No Workorder"));
    EXPECT_EQ(kvtest::shownToolTip(panel->toolTip()).toStdString(), "No Workorder Active.");
    form().ShowWorkorderStatus(QStringLiteral("WO-17"));
    EXPECT_EQ(panel->text(), QStringLiteral("WO-17"));
    EXPECT_EQ(kvtest::shownToolTip(panel->toolTip()).toStdString(), "Active Workorder: WO-17");
}

TEST_F(ShellTest, ClicksWithinTheDebounceAreDroppedButExitLeavesItIdle) {
    form().barMenu_Click(QStringLiteral("miFileNew"));
    form().barMenu_Click(QStringLiteral("miFileNew")); // within 150 ms
    EXPECT_EQ(commands.dispatched, QStringList{QStringLiteral("miFileNew")});
    EXPECT_EQ(debounce->interval(), 150);
    // Fired by hand in place of waiting out the 150 ms, so that the next click is accepted.
    debounce->fire();
    // The name in capitals is still recognised as the exit command, which leaves the timer idle.
    // The click on miFileOpen therefore goes through at once, and the list holds three commands:
    // new, exit and open.
    form().barMenu_Click(QStringLiteral("MIFILEEXIT"));
    EXPECT_FALSE(debounce->isActive());
    form().barMenu_Click(QStringLiteral("miFileOpen")); // accepted at once after a cancelled exit
    EXPECT_EQ(commands.dispatched.size(), 3);
}

TEST_F(ShellTest, NoClickRunsWhileAnAutomationClientHoldsTheWaitState) {
    program->model.states.booWaitIcon = true;
    form().barMenu_Click(QStringLiteral("miFileNew"));
    EXPECT_TRUE(commands.dispatched.isEmpty());
    // The click is turned away before the debounce starts, so it cannot delay a click made once
    // the wait state ends.
    EXPECT_EQ(timerStarts, 0);
}

TEST_F(ShellTest, LockingDisablesEveryWindowAndUnlockingClearsTheModePanel) {
    // A window without a parent shows that the lock reaches beyond the main form and its children.
    QWidget helper;
    helper.show();
    form().show();
    // Sets the state that unlocking has to return to: ST_Select afterwards, with "Select" in the
    // mode panel.
    program->model.states.SetState(ST_META_SELECT);
    form().LockApplication(true);
    EXPECT_TRUE(form().GetLocked());
    EXPECT_FALSE(helper.isEnabled());
    EXPECT_FALSE(form().isEnabled());
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel4"))->text(), QStringLiteral("LOCKED"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(),
              QStringLiteral("Application has been locked by OLE Automation."));
    EXPECT_EQ(program->model.states.st_state, ST_Locked);
    form().LockApplication(false);
    EXPECT_TRUE(helper.isEnabled());
    // LOCKED is cleared; the state machine then shows the base state's own word.
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel4"))->text(), QStringLiteral("Select"));
    EXPECT_EQ(program->model.states.st_state, ST_Select);
}

TEST_F(ShellTest, TheWindowIsNeverSmallerThan500By400) {
    // Asks for less than the minimum in both directions, so both limits have to act.
    form().resize(100, 100);
    EXPECT_GE(form().width(), 500);
    EXPECT_GE(form().height(), 400);
}
