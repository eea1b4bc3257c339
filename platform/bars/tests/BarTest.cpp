// BarTest.cpp - bands and tools: bar-level and band-level changes, names in any case,
// clicks and check marks, sub-menus, the combo tool, menu bars and toolbars shown and
// hidden, forwarded keys, pop-ups and the events of open menus.
#include "platform/bars/Bar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using bars::Band;
using bars::BandType;
using bars::Bar;

// Drives a Bar on a QMainWindow and checks each change on the Qt actions, widgets and signals it
// reaches. The fixture has one file menu opened from two menu bars, the second hidden, and a
// toolbar that shares miFileOpen with the menu. So miFileOpen has two copies under one bar-level
// tool, while miFileExit lives in the menu alone. Tests that depend on keys, geometry or open
// menus show the host first.
class BarTest : public ::testing::Test {
protected:
    // The file menu is made before the menu bars' tools, which take it as a pointer to the band
    // they open. Of the tools here, just miFileOpen is registered with the bar.
    BarTest() : bar(new Bar(host)) {
        bar->addBarTool(QStringLiteral("miFileOpen"));
        fileMenu = bar->addBand(QStringLiteral("mnuFile"), BandType::SubMenu);
        mainMenu = bar->addBand(QStringLiteral("mnuMain"), BandType::MenuBar);
        otherMenu = bar->addBand(QStringLiteral("mnuOther"), BandType::MenuBar);
        toolbar = bar->addBand(QStringLiteral("tbMain"), BandType::Toolbar);
        fileMenu->addTool(QStringLiteral("miFileOpen"));
        fileMenu->addTool(QStringLiteral("miFileExit"));
        mainMenu->addTool(QStringLiteral("miMainFile"), fileMenu)->setCaption(QStringLiteral("&File"));
        otherMenu->addTool(QStringLiteral("miOtherFile"), fileMenu)->setCaption(QStringLiteral("F&ile"));
        toolbar->addTool(QStringLiteral("miFileOpen"));
        otherMenu->setVisible(false);
    }

    QMainWindow host;
    Bar *bar; // owned by the host
    Band *fileMenu, *mainMenu, *otherMenu, *toolbar;
};

TEST_F(BarTest, BarLevelChangesEveryCopyAndBandLevelOnlyOne) {
    bars::BarTool *open = bar->tool(QStringLiteral("miFileOpen"));
    ASSERT_NE(open, nullptr);
    // One copy is in the file menu, the other in the toolbar.
    ASSERT_EQ(open->copies().size(), 2u);
    open->setEnabled(false);
    open->setCaption(QStringLiteral("&Open..."));
    for (bars::Tool *copy : open->copies()) {
        EXPECT_FALSE(copy->action()->isEnabled());
        EXPECT_EQ(copy->action()->text(), QStringLiteral("&Open..."));
    }
    // This overrides the bar-level value for one copy; the bar-level tool itself stays disabled,
    // which the later copy then shows.
    toolbar->tool(QStringLiteral("miFileOpen"))->setEnabled(true);
    EXPECT_TRUE(toolbar->tool(QStringLiteral("miFileOpen"))->action()->isEnabled());
    EXPECT_FALSE(fileMenu->tool(QStringLiteral("miFileOpen"))->action()->isEnabled());

    // A copy made later starts as the bar-level tool stands.
    Band *later = bar->addBand(QStringLiteral("tbLater"), BandType::Toolbar);
    // Added in another case, the tool must still join the copies of miFileOpen, taking them from 2
    // to 3.
    bars::Tool *copy = later->addTool(QStringLiteral("MIFILEOPEN"));
    EXPECT_FALSE(copy->enabled());
    EXPECT_EQ(copy->caption(), QStringLiteral("&Open..."));
    EXPECT_EQ(open->copies().size(), 3u);
    later->removeTool(QStringLiteral("miFileOpen"));
    // The list holds plain pointers, so a removed tool has to leave it or the next bar-level
    // change would reach a deleted copy.
    EXPECT_EQ(open->copies().size(), 2u);
}

TEST_F(BarTest, NamesCompareWithoutRegardToCaseAndUnknownNamesFindNothing) {
    EXPECT_EQ(bar->tool(QStringLiteral("MIFILEOPEN")), bar->tool(QStringLiteral("miFileOpen")));
    EXPECT_EQ(bar->band(QStringLiteral("MNUFILE")), fileMenu);
    EXPECT_EQ(fileMenu->tool(QStringLiteral("mifileexit"))->name(), QStringLiteral("miFileExit"));
    EXPECT_EQ(bar->tool(QStringLiteral("miFileExit")), nullptr); // a band-only tool
    EXPECT_EQ(bar->tool(QStringLiteral("miNoSuchTool")), nullptr);
    // A null name is a miss like any other.
    EXPECT_EQ(fileMenu->tool(QString()), nullptr);
    EXPECT_EQ(bar->band(QStringLiteral("mnuNoSuchBand")), nullptr);
    // Band names are unique across the kinds and without regard to case: a pop-up cannot take the
    // name of a sub-menu.
    EXPECT_EQ(bar->addBand(QStringLiteral("MNUFILE"), BandType::Popup), nullptr);
    EXPECT_EQ(bar->copies(QStringLiteral("MIFILEOPEN")).size(), 2u);
}

TEST_F(BarTest, ClickNamesTheToolAndLeavesTheCheckMarkToTheOwner) {
    QSignalSpy clicks(bar, &Bar::Click);
    bars::Tool *exit = fileMenu->tool(QStringLiteral("miFileExit"));
    exit->action()->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("miFileExit"));

    exit->setChecked(true);
    exit->action()->trigger(); // Qt would toggle a checkable action off
    // The mark is the owner's to change through setChecked; a click just reports.
    EXPECT_TRUE(exit->action()->isChecked());
    exit->setChecked(false);
    // The action is checkable only while it is checked, so an unchecked entry goes back to a plain
    // one.
    EXPECT_FALSE(exit->action()->isCheckable());
}

TEST_F(BarTest, TextsGoToTheActionAsCaptionStatusTipAndTooltip) {
    bars::Tool *exit = fileMenu->tool(QStringLiteral("miFileExit"));
    exit->setCaption(QStringLiteral("E&xit"));
    exit->setDescription(QStringLiteral("Exit the program"));
    exit->setTooltip(QStringLiteral("Exit"));
    EXPECT_EQ(exit->action()->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(exit->action()->statusTip(), QStringLiteral("Exit the program"));
    EXPECT_EQ(exit->action()->toolTip(), QStringLiteral("Exit"));
    // Tool buttons show the icon text, where the accelerator mark must be gone: "E&xit" gives
    // "Exit".
    EXPECT_EQ(exit->action()->iconText(), QStringLiteral("Exit"));
}

TEST(PlainCaption, DropsTheAcceleratorAndReadsDoubledAmpersands) {
    const struct {
        const char *caption, *plain;
    } cases[] = {{"Save &As...", "Save As..."},   {"A&&B", "A&B"},           {"&&&File", "&File"},
                 {"ファイル(&F)", "ファイル(F)"}, {"trailing&", "trailing"}, {"", ""}};
    // In "&&&File" the first two marks make one "&" and the third is dropped as the accelerator,
    // which leaves "&File". A lone mark at the end has nothing to underline and is dropped too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(bars::plainCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.plain));
    }
}

TEST_F(BarTest, ToolsOpenTheirBandsAndSeveralToolsMayOpenOne) {
    EXPECT_EQ(mainMenu->tool(QStringLiteral("miMainFile"))->subBand(), fileMenu);
    // Both openers must carry the very same QMenu, not a copy of it.
    EXPECT_EQ(mainMenu->tool(QStringLiteral("miMainFile"))->action()->menu(), fileMenu->menu());
    EXPECT_EQ(otherMenu->tool(QStringLiteral("miOtherFile"))->action()->menu(), fileMenu->menu());
    // Removing a band takes away the tools that open it.
    ASSERT_TRUE(bar->removeBand(QStringLiteral("mnuFile")));
    EXPECT_EQ(mainMenu->tool(QStringLiteral("miMainFile")), nullptr);
    // The bar-level tool outlives the band, and the toolbar's copy is the one left.
    EXPECT_TRUE(bar->tool(QStringLiteral("miFileOpen"))->copies().size() == 1u);
}

TEST_F(BarTest, ComboToolKeepsItsListAndReportsSelectionChanges) {
    Band *morph = bar->addBand(QStringLiteral("mnuMorph"), BandType::SubMenu);
    bars::Tool *combo = morph->addCombo(QStringLiteral("miMorphReplaceSelectedDevice"));
    QSignalSpy changes(bar, &Bar::ComboSelChange);
    ASSERT_TRUE(combo->isCombo());
    combo->setWidth(200);
    combo->setStyle(1);
    EXPECT_EQ(combo->width(), 200);
    // Style 1 is the drop-down list, so typing must be off.
    EXPECT_FALSE(combo->comboBox()->isEditable());
    combo->addItem(QStringLiteral("Part A"));
    combo->addItem(QStringLiteral("Part B"));
    EXPECT_EQ(combo->listCount(), 2);
    combo->setListIndex(1);
    EXPECT_EQ(combo->listIndex(), 1);
    EXPECT_EQ(combo->listItem(1), QStringLiteral("Part B"));
    // The count is left open because a QComboBox may already select, and so report, its first
    // entry when that is added to an empty list. The last signal is the one that matters.
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().at(0).toString(), QStringLiteral("miMorphReplaceSelectedDevice"));
    combo->setListIndex(5); // out of range: unchanged
    EXPECT_EQ(combo->listIndex(), 1);
    combo->clearItems();
    EXPECT_EQ(combo->listCount(), 0);
    // With no entries left the selection must fall back to -1, the value for none.
    EXPECT_EQ(combo->listIndex(), -1);
}

TEST_F(BarTest, MenuBarsAndToolbarsShowAndHide) {
    host.show();
    EXPECT_TRUE(mainMenu->visible());
    EXPECT_FALSE(otherMenu->visible());
    mainMenu->setVisible(false);
    otherMenu->setVisible(true);
    bar->RecalcLayout();
    // isHidden reads the widget's own state, whereas isVisible would also depend on its parents
    // being shown.
    EXPECT_TRUE(mainMenu->menuBar()->isHidden());
    EXPECT_FALSE(otherMenu->menuBar()->isHidden());
    // A toolbar the user closes reads hidden.
    toolbar->toolBar()->close();
    EXPECT_FALSE(toolbar->visible());
    toolbar->setDockArea(bars::DockArea::Left);
    EXPECT_EQ(host.toolBarArea(toolbar->toolBar()), Qt::LeftToolBarArea);
    // Moving a closed toolbar to another dock area must not bring it back.
    EXPECT_FALSE(toolbar->visible());
}

TEST_F(BarTest, RecalcLayoutFitsTheMenuAreaToTheWindowAndItsShownMenuBars) {
    host.resize(640, 480);
    host.show();
    QWidget *area = host.menuWidget();
    // The order covers the area shrinking from two bars to one and growing back.
    for (const bool both : {true, false, true}) {
        SCOPED_TRACE(both ? "two menu bars" : "one menu bar");
        otherMenu->setVisible(both);
        bar->RecalcLayout();
        EXPECT_EQ(area->geometry(), QRect(0, 0, host.width(), area->layout()->totalSizeHint().height()));
        const int bars = both ? 2 : 1;
        // Both bars hold one entry in the same font, so one size hint serves for either. With a
        // hint of 22 pixels, the area would be 44 high for two bars and 22 for one.
        EXPECT_EQ(area->height(), bars * mainMenu->menuBar()->sizeHint().height());
        EXPECT_EQ(mainMenu->menuBar()->width(), host.width());
    }
}

TEST_F(BarTest, FontReachesEveryBand) {
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    bar->setFont(font);
    EXPECT_EQ(fileMenu->menu()->font().pointSize(), 13);
    EXPECT_EQ(toolbar->toolBar()->font().pointSize(), 13);
    // A band added after setFont must start with that font as well.
    EXPECT_EQ(bar->addBand(QStringLiteral("mnuNew"), BandType::Popup)->menu()->font().pointSize(), 13);
}

TEST_F(BarTest, AltWithAnAcceleratorOpensThatMenuOfTheVisibleBar) {
    host.show();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool used;
    } cases[] = {{Qt::Key_F, Qt::AltModifier, true},
                 {Qt::Key_I, Qt::AltModifier, false}, // the accelerator of the hidden bar
                 {Qt::Key_F, Qt::NoModifier, false},
                 {Qt::Key_F, Qt::AltModifier | Qt::ControlModifier, false},
                 {Qt::Key_Z, Qt::AltModifier, false}};
    // F is the accelerator of the shown bar's "&File" and Z belongs to no entry. Alt must be the
    // sole modifier: Ctrl+Alt+F is left for others.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Without this, the menu opened by the first case would still count as active in the next.
        mainMenu->menuBar()->setActiveAction(nullptr);
        EXPECT_EQ(bar->keyDown(c.key, c.modifiers), c.used);
        EXPECT_EQ(mainMenu->menuBar()->activeAction() != nullptr, c.used);
        // An open pop-up takes the keyboard and would disturb the following cases.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    // False tells the caller that the key was not used.
    EXPECT_FALSE(bar->keyUp(Qt::Key_Alt, Qt::NoModifier));
}

TEST_F(BarTest, PopupOpensAtThePointAndEventsFollowTheOpenMenu) {
    host.show();
    // The spies are connected before the menu opens, since they miss what was sent earlier.
    QSignalSpy opened(bar, &Bar::BandOpen), gotFocus(bar, &Bar::GotFocus), lostFocus(bar, &Bar::LostFocus),
        entered(bar, &Bar::MenuItemEnter), left(bar, &Bar::MenuItemExit);
    fileMenu->popup(QPoint(40, 50));
    ASSERT_TRUE(fileMenu->menu()->isVisible());
    EXPECT_EQ(fileMenu->menu()->pos(), QPoint(40, 50));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("mnuFile"));
    EXPECT_EQ(gotFocus.size(), 1);
    // hover() sends the action's hovered signal without moving the real pointer.
    fileMenu->tool(QStringLiteral("miFileExit"))->action()->hover();
    ASSERT_EQ(entered.size(), 1);
    EXPECT_EQ(entered.at(0).at(0).toString(), QStringLiteral("miFileExit"));
    fileMenu->menu()->close();
    // Closing the menu must also leave the entry last entered, so enter and exit stay paired.
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).at(0).toString(), QStringLiteral("miFileExit"));
    EXPECT_EQ(lostFocus.size(), 1);
    // A pop-up without a point opens at the pointer.
    fileMenu->popup();
    EXPECT_TRUE(fileMenu->menu()->isVisible());
    fileMenu->menu()->close();
}

TEST_F(BarTest, TheOwnerMayCancelTheCustomiseMenu) {
    host.show();
    int asked = 0;
    // Returning true cancels the menu.
    bar->PreCustomizeMenu = [&asked] {
        ++asked;
        return true;
    };
    // The first point is inside the toolbar, the second is its place on the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(10, 10));
    QApplication::sendEvent(toolbar->toolBar(), &event);
    EXPECT_EQ(asked, 1);
    // The owner was asked exactly once and no menu came up.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(BarTest, BandsAreRenamedOnlyToFreeNames) {
    // The name belongs to a menu and differs only in case, which is enough to refuse it.
    EXPECT_FALSE(bar->renameBand(QStringLiteral("tbMain"), QStringLiteral("MNUFILE")));
    EXPECT_TRUE(bar->renameBand(QStringLiteral("tbMain"), QStringLiteral("tbRenamed")));
    EXPECT_EQ(bar->band(QStringLiteral("tbrenamed")), toolbar);
    EXPECT_EQ(bar->band(QStringLiteral("tbMain")), nullptr);
    // Qt's saved window states find toolbars by object name, so it has to follow the band's name.
    EXPECT_EQ(toolbar->toolBar()->objectName(), QStringLiteral("tbRenamed"));
}

} // namespace

namespace {

TEST_F(BarTest, AShortcutRunsTheToolOnlyWhereItCouldBeClicked) {
    const QKeySequence keys(Qt::CTRL | Qt::Key_E);
    // The key is set before the caption, so the caption change has to rebuild the menu text with
    // the key still in it.
    bar->setShortcut(QStringLiteral("miFileExit"), keys);
    bars::Tool *exit = fileMenu->tool(QStringLiteral("miFileExit"));
    exit->setCaption(QStringLiteral("E&xit"));
    EXPECT_EQ(bar->shortcut(QStringLiteral("MIFILEEXIT")), keys);
    // The menu shows the key after the caption; the caption itself is unchanged.
    EXPECT_EQ(exit->action()->text(), QStringLiteral("E&xit\t") + keys.toString(QKeySequence::NativeText));
    EXPECT_EQ(exit->caption(), QStringLiteral("E&xit"));

    EXPECT_EQ(bar->shortcutTarget(QStringLiteral("miFileExit")), exit);
    const struct {
        const char *name;
        std::function<void(bool)> block; // false: as it was
    } blockers[] = {
        {"the command disabled", [exit](bool on) { exit->setEnabled(!on); }},
        {"the command hidden", [exit](bool on) { exit->setVisible(!on); }},
        {"the menu's opener disabled",
         [this](bool on) { mainMenu->tool(QStringLiteral("miMainFile"))->setEnabled(!on); }},
        {"the menu bar hidden", [this](bool on) { mainMenu->setVisible(!on); }},
    };
    // Each cause is undone before the next, which proves that every one of them alone stops the
    // shortcut. The second menu bar also opens this menu but is hidden, so it does not rescue the
    // last two.
    for (const auto &b : blockers) {
        SCOPED_TRACE(b.name);
        b.block(true);
        EXPECT_EQ(bar->shortcutTarget(QStringLiteral("miFileExit")), nullptr);
        b.block(false);
        EXPECT_EQ(bar->shortcutTarget(QStringLiteral("miFileExit")), exit);
    }
    // The hidden menu bar's opener does not make the menu reachable.
    mainMenu->setVisible(false);
    otherMenu->setVisible(false);
    EXPECT_EQ(bar->shortcutTarget(QStringLiteral("miFileExit")), nullptr);
    // The key presses below need the menu reachable again.
    mainMenu->setVisible(true);

    // A toolbar copy runs while the menu's copy may not.
    bar->setShortcut(QStringLiteral("miFileOpen"), QKeySequence(QKeySequence::Open));
    fileMenu->tool(QStringLiteral("miFileOpen"))->setEnabled(false);
    // With the menu's copy disabled, the search must go on to the toolbar's copy.
    EXPECT_EQ(bar->shortcutTarget(QStringLiteral("miFileOpen")), toolbar->tool(QStringLiteral("miFileOpen")));
    // No caption was set, so a key added here would be the only text.
    EXPECT_EQ(toolbar->tool(QStringLiteral("miFileOpen"))->action()->text(), QString()); // no key on a button

    // The key itself, pressed in the window, clicks once.
    QSignalSpy clicks(bar, &Bar::Click);
    host.show();
    // Qt delivers window shortcuts to the active window, so showing the host is not enough.
    QApplication::setActiveWindow(&host);
    QTest::keySequence(&host, keys);
    EXPECT_EQ(clicks.count(), 1);
    exit->setEnabled(false);
    QTest::keySequence(&host, keys);
    // The count stays at 1: a disabled tool swallows no click into the signal.
    EXPECT_EQ(clicks.count(), 1);

    // An empty sequence takes the shortcut away, and its tab and key leave the menu text.
    bar->setShortcut(QStringLiteral("miFileExit"), QKeySequence());
    EXPECT_EQ(exit->action()->text(), QStringLiteral("E&xit"));
}

} // namespace

TEST_F(BarTest, AScopedShortcutActsOnlyWhileTheFocusIsInsideItsScope) {
    // Delete pressed in a list beside the design must stay the list's.
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *design = new QWidget;
    design->setFocusPolicy(Qt::StrongFocus);
    auto *list = new QTreeView;
    layout->addWidget(design);
    layout->addWidget(list);
    host.setCentralWidget(central);
    // The tool is reachable through the shown main menu, so the scope alone can hold back the
    // first key press.
    bar->setShortcut(QStringLiteral("miFileExit"), QKeySequence(QKeySequence::Delete), design);
    QSignalSpy clicks(bar, &Bar::Click);
    host.show();
    QApplication::setActiveWindow(&host);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(clicks.count(), 0) << "the focus is outside the scope";
    design->setFocus();
    QTest::keyClick(design, Qt::Key_Delete);
    // One click in total for the two presses, the one made inside the scope.
    EXPECT_EQ(clicks.count(), 1);
}
