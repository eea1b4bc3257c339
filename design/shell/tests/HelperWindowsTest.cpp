// HelperWindowsTest.cpp - the helper windows in the running shell: the first run's device
// database window, the layout saved at shut-down and brought back at start, View >
// Device Database, the dock area beside the sheets, following the main window and F6.
#include "design/shell/tests/ShellFixture.h"

#include "design/palettes/DockArea.h"
#include "design/palettes/HelperLayout.h"
#include "design/palettes/frmDvcDatabase.h"
#include "foundation/RegistrySettings.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>

using namespace kvshelltest;

namespace {

// Starts the shell against a stored helper layout, works its device database windows and compares
// what the shut-down writes back. A layout has to be saved before MDIForm_Load(), which restores
// the windows; closing the main form writes the layout again, and restart() takes the same
// settings through another start. The layout is a Count and numbered text entries under "Helpers".
// The tests reach the windows through two lists that must agree: program->databaseWindows and the
// main form's helperWindows().
class HelperWindowsTest : public ShellTest {
protected:
    void SetUp() override { kv::settings().startupWorkorders = false; }

    // A key that was never written reads as empty.
    static QString helpersSetting(const QString &key) {
        return kv::ReadSetting(QStringLiteral("Helpers"), key, QString());
    }
    // Entries are numbered from 1: layouts[0] goes under "Helper 1". Count has to match the number
    // of entries written.
    static void saveLayout(const QStringList &layouts) {
        kv::SaveSettingValue(QStringLiteral("Helpers"), QStringLiteral("Count"),
                             QString::number(layouts.size()));
        for (int i = 0; i < layouts.size(); ++i)
            kv::SaveSettingValue(QStringLiteral("Helpers"), QStringLiteral("Helper %1").arg(i + 1),
                                 layouts[i]);
        kv::SaveSettingValue(QStringLiteral("Palettes"), QStringLiteral("Converted"), QStringLiteral("Yes"));
    }
    // A start after the first: one device database window comes back, and no first-run
    // palettes open.
    static void startedBefore() {
        saveLayout(
            {QStringLiteral("Type:frmDvcDatabase,Docked:False,Moveable:True,Position:1500,1800,3600,5400,"
                            "Filter:")});
    }
    // Builds a new list at each call, in the order of databaseWindows. A list taken earlier does
    // not follow windows opened or closed since.
    QList<frmDvcDatabase *> databaseForms() const {
        QList<frmDvcDatabase *> forms;
        for (cDatabaseWindow *window : program->databaseWindows.items())
            forms << window->frmDBWindow();
        return forms;
    }
    QString caption(frmDvcDatabase *window) const {
        return window->findChild<QLabel *>(QStringLiteral("lblCaption"))->text();
    }
};

} // namespace

TEST_F(HelperWindowsTest, TheFirstRunOpensADatabaseWindowAndTheShutDownSavesIt) {
    // Checked before the load, since the rest of the test only means something on a first run.
    ASSERT_TRUE(isFirstHelperLayoutRun());
    form().MDIForm_Load();
    ASSERT_EQ(program->databaseWindows.Count(), 1);
    cDatabaseWindow *window = program->databaseWindows.items().first();
    EXPECT_EQ(window->ID, "Database1");
    frmDvcDatabase *db = window->frmDBWindow();
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->isVisible());
    EXPECT_EQ(db->ObjHelper()->ID, "frmDvcDatabase1");
    // More than one top-level row shows that the tree was filled and not just created.
    EXPECT_GT(db->findChild<QTreeWidget *>(QStringLiteral("msDvcDbase"))->topLevelItemCount(), 1);
    EXPECT_EQ(caption(db), "Database");

    // Closing the main form is what saves the layout, so the settings are read only after it.
    ASSERT_TRUE(form().close());
    // The two palettes of the first run failed (their files are missing here): they have
    // no file to come back with, and are left out.
    EXPECT_EQ(helpersSetting(QStringLiteral("Count")), "1");
    // Only the beginning and the end are compared, because the position between them depends on
    // the screen. The filter key is written even when the filter is empty.
    EXPECT_TRUE(helpersSetting(QStringLiteral("Helper 1"))
                    .startsWith("Type:frmDvcDatabase,Docked:False,Moveable:True,"));
    EXPECT_TRUE(helpersSetting(QStringLiteral("Helper 1")).endsWith(",Filter:"));
    EXPECT_FALSE(isFirstHelperLayoutRun());
}

TEST_F(HelperWindowsTest, ARunThatNeverShowedItsHelperWindowsKeepsTheFirstRun) {
    // Closed before its load (and under automation, which neither restores nor saves).
    ASSERT_TRUE(form().close());
    EXPECT_TRUE(isFirstHelperLayoutRun());
    // The old program is destroyed before the new one is built. Assigning alone would construct
    // the second while the first still lived.
    program.reset();
    program = std::make_unique<modKVDesign>();
    // Has to be set before the load, which decides there whether to restore the windows.
    program->automationStart = true;
    form().MDIForm_Load();
    EXPECT_EQ(program->databaseWindows.Count(), 0);
    ASSERT_TRUE(form().close());
    EXPECT_TRUE(isFirstHelperLayoutRun());

    program.reset();
    program = std::make_unique<modKVDesign>();
    form().MDIForm_Load();
    // The two closes before this one left the first run unused, so its database window opens now.
    EXPECT_EQ(program->databaseWindows.Count(), 1);
}

TEST_F(HelperWindowsTest, ASavedFilterComesBackInForceAndIsSavedAgain) {
    const QString where = QStringLiteral("WHERE ([Manufacturer] IN ('Cisco'))");
    // Four entries, of which two are database windows. The unknown type in the third place must be
    // logged without stopping the fourth from coming back.
    saveLayout({QStringLiteral(
                    "Type:frmSuggestWizard,Docked:False,Moveable:True,Position:0,0,3000,3000,RolledUp:False"),
                QStringLiteral("Type:frmDvcDatabase,Docked:False,Moveable:False,Position:1500,2700,3600,5400,"
                               "Filter:") +
                    where,
                QStringLiteral("Type:frmNoSuchWindow,Docked:True"),
                QStringLiteral("Type:frmDvcDatabase,Docked:False,Moveable:True,Position:x,1800,3600,5400,"
                               "RolledUp:True,Filter:")});
    form().MDIForm_Load();
    EXPECT_TRUE(logged(QStringLiteral("this one is type frmNoSuchWindow")));
    const QList<frmDvcDatabase *> forms = databaseForms();
    ASSERT_EQ(forms.size(), 2);
    frmDvcDatabase *filtered = forms[0];
    EXPECT_EQ(filtered->DBWhere, where);
    EXPECT_EQ(caption(filtered), "Database [Filtered]");
    // Positions are stored in twips, 15 to a pixel here: 1500 / 15 = 100 and 2700 / 15 = 180, with
    // size 3600 / 15 = 240 by 5400 / 15 = 360.
    EXPECT_EQ(filtered->pos(), QPoint(100, 180));
    EXPECT_EQ(filtered->size(), QSize(240, 360));
    // The stored Moveable is the opposite of booNoMove: False in the entry gives true here.
    EXPECT_TRUE(filtered->ObjHelper()->booNoMove());
    // This entry's left position is "x", not a number. The window still comes back, with its other
    // fields in force.
    EXPECT_TRUE(forms[1]->booRolledUp());
    EXPECT_FALSE(forms[1]->ObjHelper()->booNoMove());
    EXPECT_EQ(caption(forms[1]), "Database");

    restart();
    ASSERT_EQ(program->databaseWindows.Count(), 2);
    EXPECT_EQ(databaseForms()[0]->DBWhere, where);
    ASSERT_TRUE(form().close());
    // The filter is the last field of the entry, so the end of the text is the whole condition.
    EXPECT_TRUE(helpersSetting(QStringLiteral("Helper 1")).endsWith(QStringLiteral(",Filter:") + where));
    EXPECT_EQ(helpersSetting(QStringLiteral("Count")), "2");
}

TEST_F(HelperWindowsTest, TheCustomQueryStartsOnlyTheOnlyOpenWindow) {
    // Set before the load, because the window restored there is the one that takes the query.
    kv::settings().strCustomDBQuery = QStringLiteral("SELECT * FROM ChassisObjects WHERE Manufacturer = 'X'");
    saveLayout({QStringLiteral("Type:frmDvcDatabase,Docked:False,Moveable:True,Position:0,0,3600,5400,"
                               "Filter:WHERE ([Manufacturer] IN ('Cisco'))")});
    form().MDIForm_Load();
    program->menus.DispatchCommand(QStringLiteral("miViewDeviceDatabase"));
    const QList<frmDvcDatabase *> forms = databaseForms();
    ASSERT_EQ(forms.size(), 2);
    // Only the query's text from WHERE onwards is used, and it replaces the filter saved with the
    // window. The second window opens with no condition at all.
    EXPECT_EQ(forms[0]->DBWhere, "WHERE Manufacturer = 'X'");
    EXPECT_TRUE(forms[1]->DBWhere.isEmpty());
}

TEST_F(HelperWindowsTest, ViewDeviceDatabaseNumbersWindowsWithoutReusingNumbers) {
    startedBefore();
    form().MDIForm_Load();
    program->menus.DispatchCommand(QStringLiteral("miViewDeviceDatabase"));
    ASSERT_EQ(program->databaseWindows.Count(), 2);
    frmDvcDatabase *second = databaseForms()[1];
    // The window's index and the number in its helper ID go together.
    EXPECT_EQ(second->intIndex, 2);
    EXPECT_EQ(second->ObjHelper()->ID, "frmDvcDatabase2");
    // Opened over the first: stepped aside.
    EXPECT_NE(second->pos(), databaseForms()[0]->pos());

    databaseForms()[0]->close();
    EXPECT_EQ(program->databaseWindows.Count(), 1);
    // The window left keeps its number; it does not move up to 1.
    EXPECT_EQ(program->databaseWindows.items().first()->ID, "Database2");
    EXPECT_EQ(form().helperWindows().items().size(), 1);
    program->menus.DispatchCommand(QStringLiteral("miViewDeviceDatabase"));
    // One window is open, but the new one is 3: neither the free 1 nor the 2 that the count would
    // suggest.
    EXPECT_EQ(program->databaseWindows.items().last()->ID, "Database3");
    EXPECT_EQ(form().helperWindows().items().last()->ID, "frmDvcDatabase3");
}

TEST_F(HelperWindowsTest, TheDockAreaBesideTheSheetsTakesTwoWindows) {
    startedBefore();
    form().MDIForm_Load();
    for (int i = 0; i < 2; ++i)
        program->menus.DispatchCommand(QStringLiteral("miViewDeviceDatabase"));
    QSplitter *dock = form().dockSplitter();
    // With nothing docked the area is hidden, and it must show as soon as a window is docked.
    EXPECT_TRUE(dock->isHidden());
    const QList<frmDvcDatabase *> forms = databaseForms();
    forms[0]->ObjHelper()->Dock();
    forms[1]->ObjHelper()->Dock();
    EXPECT_FALSE(dock->isHidden());
    // The count is 3 with two windows docked, so it is not the number of docked windows.
    EXPECT_EQ(dock->count(), 3);
    EXPECT_TRUE(dock->isAncestorOf(forms[0]));
    forms[2]->ObjHelper()->Dock();
    // The third window is refused: it stays floating and the reason goes to the status bar.
    EXPECT_FALSE(forms[2]->ObjHelper()->booDocked);
    EXPECT_EQ(control<QLabel>(QStringLiteral("Panel1"))->text(), "Only two windows may be docked at a time.");

    // The shut-down saves the docked windows as docked, then gives them back their place.
    ASSERT_TRUE(form().close());
    EXPECT_TRUE(helpersSetting(QStringLiteral("Helper 1")).startsWith("Type:frmDvcDatabase,Docked:True,"));
    EXPECT_TRUE(helpersSetting(QStringLiteral("Helper 3")).startsWith("Type:frmDvcDatabase,Docked:False,"));
    // Hidden again, so the windows were undocked, yet their entries say Docked:True. Saving has to
    // come before undocking, or the docked state would be lost.
    EXPECT_TRUE(dock->isHidden());
}

TEST_F(HelperWindowsTest, UnpinnedWindowsFollowTheMainWindowOnTheScreen) {
    form().MDIForm_Load();
    for (int i = 0; i < 2; ++i)
        program->menus.DispatchCommand(QStringLiteral("miViewDeviceDatabase"));
    const QList<frmDvcDatabase *> forms = databaseForms();
    const QRect screen = form().screen()->availableGeometry();
    forms[0]->move(screen.left() + 300, screen.top() + 200);
    forms[1]->move(screen.left() + 400, screen.top() + 200);
    // Pinned: this one must stay where it is when the main window moves.
    forms[1]->ObjHelper()->setNoMove(true);
    forms[2]->move(screen.left() + 30, screen.top() + 300); // near the edge: stops there
    forms[2]->hide();                                       // a hidden one shows again
    const QPoint from = form().pos();
    // The others shift by the same -100, 50. The first goes from 300, 200 to 200, 250; the third
    // would reach 30 - 100 = -70 and stops at the screen's left edge, while its top still goes
    // from 300 to 350.
    form().move(from + QPoint(-100, 50));
    QApplication::processEvents();
    // The window system may place a window elsewhere than asked; the sums below hold only if the
    // move was exact.
    ASSERT_EQ(form().pos(), from + QPoint(-100, 50));
    EXPECT_EQ(forms[0]->pos(), QPoint(screen.left() + 200, screen.top() + 250));
    EXPECT_EQ(forms[1]->pos(), QPoint(screen.left() + 400, screen.top() + 200));
    EXPECT_EQ(forms[2]->pos(), QPoint(screen.left(), screen.top() + 350));
    EXPECT_TRUE(forms[2]->isVisible());
}

TEST_F(HelperWindowsTest, F6GoesThroughTheDatabaseWindowsToTheSheet) {
    form().MDIForm_Load();
    program->menus.DispatchCommand(QStringLiteral("miViewDeviceDatabase"));
    const QList<frmDvcDatabase *> forms = databaseForms();
    // With no starting widget the first database window is next.
    EXPECT_EQ(form().nextFocusTarget(nullptr), forms[0]);
    EXPECT_EQ(form().nextFocusTarget(forms[0]), forms[1]);
    // After the last helper window comes the active sheet, or the strip when no sheet is active.
    // Either may hold after a load, so the test accepts the one that applies.
    QWidget *sheet = form().ActiveForm();
    EXPECT_EQ(form().nextFocusTarget(forms[1]), sheet ? sheet : form().picImmediate());
}
