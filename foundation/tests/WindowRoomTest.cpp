// WindowRoomTest.cpp - where a window may lie: whole on the screen and clear of the main
// window's title bar, menus and toolbars, with the main window on the screen or not yet.
#include "foundation/WindowRoom.h"
#include "SettingsFixture.h"
#include "foundation/FormPosition.h"
#include "foundation/RegistrySettings.h"
#include "foundation/WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

using kvtest::SettingsTest;

namespace {

// A main window as the design application has one: menus, a toolbar, the MDI area in a
// central widget of its own.
struct MainWindow {
    MainWindow() {
        window.setObjectName("MDIForm1");
        window.menuBar()->addMenu("&File");
        window.addToolBar("Standard")->addAction("New");
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QMdiArea);
        window.setCentralWidget(central);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window.setGeometry(screen.left() + screen.width() / 8, screen.top() + screen.height() / 8,
                           screen.width() * 3 / 4, screen.height() * 3 / 4);
    }
    QMainWindow window;
};

QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST(PlaceInRoom, Table) {
    const kv::WindowRoom room{QRect(0, 0, 800, 600), QRect(QPoint(100, 50), QPoint(699, 120))};
    struct Case {
        const char *name;
        QRect frame;
        QPoint expected;
    };
    const Case cases[] = {
        {"clear of the band: stays", {300, 300, 200, 100}, {300, 300}},
        {"beside the band: stays", {0, 40, 90, 100}, {0, 40}},
        {"past the right edge", {750, 300, 200, 100}, {600, 300}},
        {"past the bottom", {300, 550, 200, 100}, {300, 500}},
        {"over the menus: below them", {300, 60, 200, 100}, {300, 121}},
        {"over the title bar, room above: above it", {300, 40, 200, 30}, {300, 20}},
        {"over the band's left end: left of it", {20, 60, 100, 100}, {0, 60}},
        {"above the screen and over the band", {300, -107, 200, 100}, {300, 121}},
        {"at the top left, stored as 300,0 twips", {20, 0, 240, 360}, {20, 121}},
        {"too tall for any place: below the band", {300, 60, 200, 560}, {300, 121}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = kv::PlaceInRoom(c.frame, room);
        EXPECT_EQ(placed.topLeft(), c.expected);
        EXPECT_EQ(placed.size(), c.frame.size());
    }
    // No main window: the screen alone; no screen known: the band alone.
    EXPECT_EQ(kv::PlaceInRoom({300, 60, 200, 100}, {QRect(0, 0, 800, 600), {}}).topLeft(), QPoint(300, 60));
    EXPECT_EQ(kv::PlaceInRoom({900, 60, 200, 100}, {QRect(), room.mainBand}).topLeft(), QPoint(900, 60));
    EXPECT_EQ(kv::PlaceInRoom({300, 60, 200, 100}, {QRect(), room.mainBand}).topLeft(), QPoint(300, 121));
}

// The helper windows come back while the main window shows for the first time, and
// dialogs open over a main window on the screen: its menus and toolbar are known either
// way, its frame once the window manager has put one round it.
TEST(MainWindowBand, TheMenusAndToolbarBeforeAndAfterTheMainWindowShows) {
    MainWindow main;
    const QRect before = kv::MainWindowBand(main.window);
    main.window.show();
    QCoreApplication::processEvents();
    const QRect after = kv::MainWindowBand(main.window);
    EXPECT_EQ(before.bottom(), after.bottom());
    EXPECT_TRUE(after.contains(before));
    const QRect client = main.window.geometry();
    EXPECT_EQ(after.top(), main.window.frameGeometry().top());
    EXPECT_EQ(after.bottom(), client.top() + main.window.centralWidget()->y() - 1);
    EXPECT_GE(after.bottom(), client.top() + main.window.menuBar()->height());
    EXPECT_EQ(after.left(), main.window.frameGeometry().left());
    EXPECT_EQ(after.right(), main.window.frameGeometry().right());
    main.window.showMinimized();
    EXPECT_TRUE(kv::MainWindowBand(main.window).isEmpty());
    QWidget plain;
    EXPECT_TRUE(kv::MainWindowBand(plain).isEmpty());
}

TEST_F(SettingsTest, AStoredPlaceOverTheMainWindowsMenusComesBackClearOfThem) {
    MainWindow main; // not shown yet, as at start
    ASSERT_EQ(kv::FindMDIForm(), &main.window);
    const QRect band = kv::MainWindowBand(main.window);
    const QRect screen = screenArea();
    const int tx = 15;
    struct Case {
        const char *name;
        QPoint stored; // pixels
        bool moves;
    };
    const Case cases[] = {
        {"clear of the band", {band.left() + 20, band.bottom() + 30}, false},
        {"over the menus", {band.left() + 20, band.top() + 5}, true},
        {"above the screen", {band.left() + 20, screen.top() - 107}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kv::SaveSettingValue("Screen Position", "frmQuickLook",
                             QStringLiteral("%1,%2,3000,2250").arg(c.stored.x() * tx).arg(c.stored.y() * tx));
        QWidget form(&main.window, Qt::Tool | Qt::FramelessWindowHint);
        form.setObjectName("frmQuickLook");
        form.resize(200, 150);
        EXPECT_TRUE(kv::RestoreFormPosition(form, true));
        const QRect frame = form.frameGeometry();
        EXPECT_TRUE(screen.contains(frame));
        EXPECT_FALSE(frame.intersects(band));
        if (!c.moves) {
            EXPECT_EQ(frame.topLeft(), c.stored);
        } else {
            EXPECT_EQ(frame.top(), band.bottom() + 1) << "the shortest way: just below the toolbar";
            EXPECT_EQ(frame.left(), c.stored.x());
        }
    }
}

// A dialog sized by its layout only when it shows: a place stored near the bottom of the
// screen must hold the dialog's real height, not the size it had before its layout ran.
TEST_F(SettingsTest, ADialogLaidOutOnlyAsItShowsStaysOnTheScreen) {
    const QRect screen = screenArea();
    const int tall = screen.height() * 4 / 5;
    const int bottomPlace = (screen.bottom() - 500) * 15;
    kv::SaveSettingValue("Screen Position", "frmTxtEdit",
                         QStringLiteral("1500,%1,6000,4500").arg(bottomPlace));
    QDialog dialog;
    dialog.setObjectName("frmTxtEdit");
    auto *layout = new QVBoxLayout(&dialog);
    auto *body = new QWidget;
    body->setMinimumSize(300, tall);
    layout->addWidget(body);
    EXPECT_TRUE(kv::RestoreFormPosition(dialog, true));
    dialog.show();
    EXPECT_GE(dialog.height(), tall);
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().y() << " + " << dialog.frameGeometry().height();

    // Centred before its layout ran: centred on what it will be.
    QDialog centred;
    auto *second = new QVBoxLayout(&centred);
    auto *content = new QWidget;
    content->setMinimumSize(300, tall);
    second->addWidget(content);
    kv::CenterOnScreen(&centred);
    centred.show();
    const QRect full = centred.screen()->geometry();
    EXPECT_TRUE(screen.contains(centred.frameGeometry()));
    // Off by no more than the frame, which is not known before the dialog first shows.
    const int frame = centred.frameGeometry().height() - centred.height();
    EXPECT_LE(std::abs(centred.frameGeometry().center().y() - full.center().y()), frame / 2 + 1);
}

TEST_F(SettingsTest, AWindowCentredOverTheMainWindowOpensClearOfItsToolbar) {
    MainWindow main;
    main.window.show();
    const QRect band = kv::MainWindowBand(main.window);
    QDialog dialog;
    dialog.resize(200, main.window.height() - 20); // centred, it would reach over the toolbar
    kv::CenterOverMDI(&dialog);
    dialog.show();
    EXPECT_FALSE(dialog.frameGeometry().intersects(band));
    EXPECT_TRUE(screenArea().contains(dialog.frameGeometry()));
}
