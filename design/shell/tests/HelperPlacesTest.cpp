// HelperPlacesTest.cpp - where the helper windows open and where they come back: at the
// place the user put them, start after start, and never off the screen or over the main
// window's title bar, menus and toolbar.
#include "design/shell/tests/ShellFixture.h"

#include "design/palettes/HelperLayout.h"
#include "design/palettes/cDatabaseWindow.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmDvcDatabase.h"
#include "design/palettes/frmMedPal.h"
#include "design/palettes/frmProtPal.h"
#include "design/palettes/frmQuickLook.h"
#include "foundation/WindowRoom.h"

#include <QScreen>

using namespace kvshelltest;

namespace {

class HelperPlacesTest : public ShellTest {
protected:
    void SetUp() override { kv::settings().startupWorkorders = false; }
    DesignToolWindows &tools() { return program->toolWindows; }
    QWidget *databaseWindow(int n) const {
        const QList<cDatabaseWindow *> windows = program->databaseWindows.items();
        return n < windows.size() ? windows[n]->frmDBWindow() : nullptr;
    }
    QRect screen() { return form().screen()->availableGeometry(); }
    QRect band() { return kv::MainWindowBand(form()); }
    // Whole on the screen, clear of the main window's title bar, menus and toolbar.
    void expectInView(const QWidget *window, const char *name) {
        SCOPED_TRACE(name);
        ASSERT_NE(window, nullptr);
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen().contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_FALSE(frame.intersects(band())) << frame.x() << "," << frame.y();
    }
};

} // namespace

TEST_F(HelperPlacesTest, HelperWindowsComeBackWhereTheyWerePutStartAfterStart) {
    form().MDIForm_Load();
    program->menus.DispatchCommand(QStringLiteral("miViewQuickLook"));
    program->menus.DispatchCommand(QStringLiteral("miViewProtocolPalette"));
    QWidget *windows[] = {databaseWindow(0), tools().quickLook(), tools().protocolPalette()};
    for (QWidget *window : windows)
        ASSERT_NE(window, nullptr);
    // Put under the toolbar, the palette under Quick Look, as a user drags them.
    const int top = band().bottom() + 10;
    const QRect database = windows[0]->frameGeometry(), quickLook = windows[1]->frameGeometry();
    const QList<QPoint> put = {QPoint(screen().left(), top), QPoint(screen().left() + database.width(), top),
                               QPoint(screen().left() + database.width(), top + quickLook.height() + 5)};
    for (int i = 0; i < 3; ++i)
        windows[i]->move(put[i]);
    ASSERT_TRUE(screen().contains(windows[2]->frameGeometry())) << "the windows fit on the screen";
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        restart();
        const QWidget *back[] = {databaseWindow(0), tools().quickLook(), tools().protocolPalette()};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(back[i], nullptr);
            EXPECT_EQ(back[i]->frameGeometry().topLeft(), put[i]) << back[i]->objectName().toStdString();
        }
    }
}

// Places the drift of earlier runs left in the settings: over the menus, above the screen.
TEST_F(HelperPlacesTest, StoredPlacesOverTheMenusOrOffTheScreenComeBackInView) {
    saveHelperLayouts(
        {QStringLiteral("Type:frmDvcDatabase,Docked:False,Moveable:True,Position:300,0,3600,5400,Filter:"),
         QStringLiteral("Type:frmQuickLook,Docked:False,Moveable:True,Position:5100,-1605,3600,3000,"
                        "RolledUp:False"),
         QStringLiteral("Type:frmProtPal,Docked:False,Moveable:True,Position:300,0,3000,4500,"
                        "RolledUp:False")});
    form().MDIForm_Load();
    expectInView(databaseWindow(0), "database window");
    expectInView(tools().quickLook(), "quick look");
    expectInView(tools().protocolPalette(), "protocol palette");
    const QPoint places[] = {databaseWindow(0)->pos(), tools().quickLook()->pos(),
                             tools().protocolPalette()->pos()};
    restart();
    EXPECT_EQ(databaseWindow(0)->pos(), places[0]);
    EXPECT_EQ(tools().quickLook()->pos(), places[1]);
    EXPECT_EQ(tools().protocolPalette()->pos(), places[2]);
}

TEST_F(HelperPlacesTest, EachWindowOpensInView) {
    form().MDIForm_Load();
    program->menus.DispatchCommand(QStringLiteral("miViewProtocolPalette"));
    expectInView(tools().protocolPalette(), "protocol palette");
    program->menus.DispatchCommand(QStringLiteral("miViewMediaPalette"));
    expectInView(tools().mediaPalette(), "media palette");
    program->menus.DispatchCommand(QStringLiteral("miViewQuickLook"));
    expectInView(tools().quickLook(), "quick look");
    program->menus.DispatchCommand(QStringLiteral("miViewDeviceDatabase"));
    expectInView(databaseWindow(0), "first database window");
    expectInView(databaseWindow(1), "second database window");
}

// The window manager maximises a main window stored maximised after the start has put the
// helper windows back; maximising and restoring by the user are the same change of size.
TEST_F(HelperPlacesTest, MaximisingTheMainWindowLeavesTheHelperWindowsWhereTheyAre) {
    form().MDIForm_Load();
    program->menus.DispatchCommand(QStringLiteral("miViewQuickLook"));
    QWidget *windows[] = {databaseWindow(0), tools().quickLook()};
    QList<QPoint> put;
    int left = screen().left();
    for (QWidget *window : windows) {
        put << QPoint(left, screen().bottom() - window->frameGeometry().height());
        window->move(put.last());
        left += window->frameGeometry().width();
    }
    form().showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form().isMaximized());
    EXPECT_EQ(windows[0]->pos(), put[0]);
    EXPECT_EQ(windows[1]->pos(), put[1]);
    form().showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(windows[0]->pos(), put[0]);
    EXPECT_EQ(windows[1]->pos(), put[1]);
}
