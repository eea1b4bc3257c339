// KeyboardTest.cpp - the keys of a drawing form: Tab and Shift+Tab on the injected
// clock, Escape, arrow moves, Page Up and Down, keypad resizing, menus, clipboard keys,
// and keys while the menu bar has the focus.
#include "design/canvas/tests/GestureFixture.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "platform/win/ScreenTwips.h"

#include <QTest>

namespace {

using namespace kvcanvastest;

// These are Windows virtual-key numbers, the form in which Form_KeyDown takes a key beside its
// shift mask. Except in RealKeysReachTheForm the tests hand them in directly, so no widget, focus
// or Qt event is involved.
enum : int { Tab = 9, Enter = 13, Esc = 27, PgUp = 33, PgDn = 34, Left = 37, Right = 39, Down = 40 };
enum : int { Ins = 45, Del = 46, KeypadPlus = 107, KeypadMinus = 109, F6 = 117, F10 = 121 };
constexpr int Shift = controls::vbShiftMask, Ctrl = controls::vbCtrlMask, Alt = controls::vbAltMask;

class KeyboardTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        // Made in order from left to right, so items[0] to items[2] stand at positions 1 to 3 of
        // top->ScreenObjects; the Tab and Page tests rely on that.
        for (float x : {3000.f, 4500.f, 6000.f})
            items.append(device(x, 3000));
        // Drops what the shell recorded while the devices were made, so a test meets its own calls
        // alone.
        shell.calls.clear();
    }
    QList<cScreenObject *> items;
};

// A press counts when at least 100 ms have passed since the last one that counted. 99 is ignored
// and 100 moves on, so an ignored press does not restart the wait; 210 comes 110 after 100 and
// reaches the third item, 400 wraps round to the first, and 500 is exactly 100 after it.
TEST_F(KeyboardTest, TabCyclesTheItemsAtMostOncePer100Milliseconds) {
    const struct {
        qint64 at;
        int expected; // position of the active item, 0 for none yet
    } presses[] = {{0, 1}, {50, 1}, {99, 1}, {100, 2}, {150, 2}, {210, 3}, {400, 1}, {401, 1}, {500, 2}};
    now = 0;
    for (const auto &p : presses) {
        SCOPED_TRACE(p.at);
        now = p.at;
        gestures->Form_KeyDown(Tab, 0);
        EXPECT_EQ(top->objActiveItem(), items[p.expected - 1]);
        EXPECT_EQ(top->SelectedItems.Count(), 1);
    }
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: Focus has been set to next item."));
    // After items went the next Tab starts again from the first.
    top->setObjActiveItem(nullptr);
    // Position 3 goes before position 2, since removing 2 first would move the third item down.
    // The cycle stood at the second item, so its next position no longer exists.
    top->ScreenObjects.Remove(3);
    top->ScreenObjects.Remove(2);
    now += 1000;
    gestures->Form_KeyDown(Tab, 0);
    EXPECT_EQ(top->objActiveItem(), items[0]);
}

TEST_F(KeyboardTest, ShiftTabCyclesTheMedia) {
    cMediaSegment *first = connect(*items[0], *items[1]);
    cMediaSegment *second = connect(*items[1], *items[2]);
    // Two segments and three presses: the third press has to wrap round to the first.
    for (cMediaSegment *expected : {first, second, first}) {
        now += 100;
        gestures->Form_KeyDown(Tab, Shift);
        EXPECT_EQ(top->ActiveMedia(), expected);
    }
    EXPECT_EQ(gestures->intNextMedia, 1);
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: Focus has been set to next media."));
}

TEST_F(KeyboardTest, ArrowsMoveTheSelectionByOneOrTenPixelsAndNotPastTheBorder) {
    top->setObjActiveItem(items[0]);
    // One pixel is 15 twips here, so Ctrl moves by 15 and a plain arrow by ten pixels, 150. The
    // rows move the same item one after another, which is why each reads its position afresh.
    const struct {
        int key, shift;
        QPointF by;
    } cases[] = {{Right, Ctrl, {15, 0}}, {Right, 0, {150, 0}}, {Down, 0, {0, 150}}, {Left, Ctrl, {-15, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key * 10 + c.shift);
        const QPointF before(items[0]->Left(), items[0]->Top());
        gestures->Form_KeyDown(c.key, c.shift);
        EXPECT_EQ(QPointF(items[0]->Left(), items[0]->Top()), before + c.by);
        EXPECT_EQ(states.st_state, ST_Select);
        EXPECT_FALSE(form->updatesLocked());
    }
    // At the right border it stays inside the drawing area.
    items[0]->Move({float(form->picWorkarea->Width() - items[0]->Width()), items[0]->Top()});
    // The item already touches the border, so the step of 150 twips has to be cut to nothing; the
    // selection's stored right edge must agree with the item's.
    gestures->Form_KeyDown(Right, 0);
    EXPECT_DOUBLE_EQ(items[0]->Left() + items[0]->Width(), form->picWorkarea->Width());
    EXPECT_DOUBLE_EQ(top->sngSelRight, form->picWorkarea->Width());
}

TEST_F(KeyboardTest, PageUpAndDownReorderTheActiveItem) {
    top->setObjActiveItem(items[2]);
    gestures->Form_KeyDown(PgUp, 0); // already last: nothing
    EXPECT_EQ(top->ScreenObjects.Item(3).get(), items[2]);
    // Page Down brings the item to position 1 and the others move up by one: 0, 1, 2 becomes 2, 0,
    // 1. Page Up then puts it last again.
    gestures->Form_KeyDown(PgDn, 0);
    EXPECT_EQ(top->ScreenObjects.Item(1).get(), items[2]);
    EXPECT_EQ(top->ScreenObjects.Item(2).get(), items[0]);
    gestures->Form_KeyDown(PgUp, 0);
    EXPECT_EQ(top->ScreenObjects.Item(3).get(), items[2]);
    // Several selected: nothing.
    top->intAddToSelectedItems(items[0], false);
    gestures->Form_KeyDown(PgDn, 0);
    EXPECT_EQ(top->ScreenObjects.Item(3).get(), items[2]);
}

TEST_F(KeyboardTest, EscapeClearsTheSelectionButNotTheState) {
    top->setObjActiveItem(items[0]);
    top->intAddToSelectedItems(items[1], false);
    states.SetState(ST_Connect);
    // With the record emptied here, a state change made by Escape would show even if it ended in
    // ST_Connect again.
    states.calls.clear();
    gestures->Form_KeyDown(Esc, 0);
    EXPECT_EQ(top->SelectedItems.Count(), 0);
    EXPECT_EQ(top->objActiveItem(), nullptr);
    EXPECT_EQ(top->ActiveMedia(), nullptr);
    EXPECT_TRUE(states.calls.isEmpty());
    EXPECT_EQ(states.st_state, ST_Connect);
}

TEST_F(KeyboardTest, KeypadKeysResizeTheSelection) {
    // This item is put at its default size to give the width that Enter must restore on items[0].
    items[1]->Resize(0);
    const double defaultWidth = items[1]->Width();
    top->setObjActiveItem(items[0]);
    const double width = items[0]->Width();
    // The rows build on each other: larger gives 1.333 times the width, smaller then 0.75 of that,
    // or 0.99975 of the start. Enter goes to the default whatever came before.
    const struct {
        int key;
        double width;
        const char *status;
    } cases[] = {
        {KeypadPlus, width * 1.333, "Selected items have been made larger."},
        {KeypadMinus, width * 1.333 * 0.75, "Selected items have been made smaller."},
        {Enter, defaultWidth, "Selected items have been reset to default size."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        gestures->Form_KeyDown(c.key, 0);
        EXPECT_NEAR(items[0]->Width(), c.width, 1);
        EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
                  QStringLiteral("ShowStatusMessage: ") + QLatin1String(c.status));
        EXPECT_FALSE(form->updatesLocked());
    }
}

TEST_F(KeyboardTest, MenusAndClipboardKeys) {
    top->setObjActiveItem(items[0]);
    // The form's clipboard commands, recorded in place of the real ones.
    QStringList commands;
    // The lambda keeps a reference to the local list, so these commands may run only within this
    // test; the name is copied, as the loop variable changes.
    for (const char *name : {"miEditCopy_Click", "miEditCut_Click", "Paste"})
        form->addCommand(QLatin1String(name), [&commands, name] { commands.append(QLatin1String(name)); });
    const struct {
        int key, shift;
        const char *call; // in the shell's record or the commands run
    } cases[] = {
        {Enter, Alt, "Popup: mnuDevice"},
        {F10, Shift, "Popup: mnuDevice"},
        {Ins, Ctrl, "miEditCopy_Click"},
        {Del, Shift, "miEditCut_Click"},
        {Ins, Shift, "Paste"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        shell.calls.clear();
        commands.clear();
        gestures->Form_KeyDown(c.key, c.shift);
        // Menus and commands are put in one list, so a size of 1 shows that the key did one thing
        // and not both.
        const QStringList all = shell.callsTo(QStringLiteral("Popup")) + commands;
        ASSERT_EQ(all.size(), 1);
        EXPECT_TRUE(all[0].startsWith(QLatin1String(c.call))) << all[0].toStdString();
    }
    // Several selected: the selection's menu.
    top->intAddToSelectedItems(items[1], false);
    shell.calls.clear();
    gestures->Form_KeyDown(Enter, Alt);
    ASSERT_EQ(shell.callsTo(QStringLiteral("Popup")).size(), 1);
    EXPECT_TRUE(shell.callsTo(QStringLiteral("Popup"))[0].startsWith(QStringLiteral("Popup: mnuMarquee")));
}

TEST_F(KeyboardTest, KeysGoToTheMenuBarFirstAndNoFurtherWhileItHasTheFocus) {
    top->setObjActiveItem(items[0]);
    const QPointF before(items[0]->Left(), items[0]->Top());
    // Right would move the item and Escape would clear the selection, so both keys would leave a
    // trace if they got past the menu bar.
    shell.menuBarFocus = true;
    gestures->Form_KeyDown(Right, 0);
    gestures->Form_KeyDown(Esc, 0);
    EXPECT_EQ(QPointF(items[0]->Left(), items[0]->Top()), before);
    EXPECT_EQ(top->objActiveItem(), items[0]);
    EXPECT_EQ(shell.callsTo(QStringLiteral("MenuBarKeyDown")),
              (QStringList{"MenuBarKeyDown: 39 0", "MenuBarKeyDown: 27 0"}));
    // F6 goes to the helper windows alone.
    shell.calls.clear();
    gestures->Form_KeyDown(F6, 0);
    // Comparing the whole record also shows that F6 was not offered to the menu bar, whose focus
    // is still set.
    EXPECT_EQ(shell.calls, QStringList{"focusOnNext: frmChild"});
}

TEST_F(KeyboardTest, RealKeysReachTheForm) {
    controls::TwipsView *view = form->vsViewPort1->view();
    view->setFocus();
    // Qt uses Tab to move the focus between widgets; here it has to arrive as a key of the form
    // instead.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(top->objActiveItem(), items[0]);
    const double left = items[0]->Left();
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(items[0]->Left(), left + win::TwipsPerPixelX());
    // keyClick also releases the key, and the release arrives with code 39 and the Ctrl mask, 2.
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("MenuBarKeyUp: 39 2")));
}

} // namespace
