// FormPositionTest.cpp - window places in the registry settings: what a stored value
// does to a window, and real windows saved and restored offscreen.
#include "foundation/FormPosition.h"
#include "SettingsFixture.h"
#include "foundation/RegistrySettings.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>

using kvtest::SettingsTest;
using Plan = kv::FormRestorePlan;

// Checks how a stored window place, up to four comma-separated numbers in twips, becomes a move, a
// resize, a maximise or nothing. The first test gives text, window traits and screen straight to
// the planning function and compares the plan it returns. The later tests save and restore real
// widgets that are not shown, so the same text passes through the settings and is converted at 15
// twips per pixel on the way. Log codes 1 to 3 tell apart the reasons for leaving a window where
// it was, and both levels check them.
TEST(PlanFormRestore, Table) {
    const QRect screen(0, 0, 12000, 9000); // 800 x 600 pixels at 15 twips per pixel
    const QRect current(0, 0, 3000, 2000);
    // The three traits are, in order, whether it is the main window, whether it can be resized,
    // and its present frame in twips. The present frame supplies the size in each plan that only
    // moves the window.
    const kv::FormTraits sizable{false, true, current};
    const kv::FormTraits fixed{false, false, current};
    const kv::FormTraits main{true, true, current};
    struct Case {
        const char *stored;
        kv::FormTraits traits;
        // When set, a resizable window keeps its present size and takes only the stored position.
        // The main window's row sets it too and still expects the stored size.
        bool keepSize;
        Plan::Kind kind;
        QRect frame;
        // 0 means the text was usable. 3 stands for an empty text, 2 for a single number or word
        // other than -1, and 1 for two numbers without a size or a number too large to use.
        int logCode;
    };
    // A place beyond the right or bottom edge is pulled back by the size the window will have:
    // 30000 with a width of 9600 gives 12000 - 9600 = 2400, while the fixed window of 3000 lands
    // at 9000. A size larger than the screen is cut to it first, so 50000 by 40000 becomes 12000
    // by 9000. Words in a text of four parts count as 0, and a size that is zero or negative falls
    // back to the window's own. The -1 that means maximised does so only when it stands alone; in
    // "-1,-1,9600,7200" it is a coordinate.
    const Case cases[] = {
        {"", sizable, false, Plan::Unchanged, {}, 3},
        {"0", sizable, false, Plan::Unchanged, {}, 2}, // closed while minimised
        {"abc", sizable, false, Plan::Unchanged, {}, 2},
        {"-1", sizable, false, Plan::Maximise, {}, 0},
        {"1200,900", sizable, false, Plan::Unchanged, {}, 1},
        {"1200,900,9600,7200", sizable, false, Plan::MoveAndResize, {1200, 900, 9600, 7200}, 0},
        {"1200,900,9600,7200", sizable, true, Plan::Move, {1200, 900, 3000, 2000}, 0},
        {"1200,900,9600,7200", fixed, false, Plan::Move, {1200, 900, 3000, 2000}, 0},
        {"1200,900,9600,7200", main, true, Plan::MoveAndResize, {1200, 900, 9600, 7200}, 0},
        {"1200,900,9600", sizable, false, Plan::Move, {1200, 900, 3000, 2000}, 0},
        // Beyond the right edge: pulled back whole, not left with a 32-pixel strip.
        {"30000,900,100", fixed, false, Plan::Move, {9000, 900, 3000, 2000}, 0},
        {"30000,20000,9600,7200", sizable, false, Plan::MoveAndResize, {2400, 1800, 9600, 7200}, 0},
        {"-5000,-5000,9600,7200", sizable, false, Plan::MoveAndResize, {0, 0, 9600, 7200}, 0},
        {"-1,-1,9600,7200", fixed, false, Plan::Move, {0, 0, 3000, 2000}, 0},
        {"0,0,50000,40000", sizable, false, Plan::MoveAndResize, {0, 0, 12000, 9000}, 0},
        {"500,500,50000,40000", fixed, false, Plan::Move, {500, 500, 3000, 2000}, 0},
        {"abc,def,ghi,jkl", sizable, false, Plan::Move, {0, 0, 3000, 2000}, 0}, // no size: its own size
        {"100,100,0,-20", sizable, false, Plan::Move, {100, 100, 3000, 2000}, 0},
        {"1e30,0,100,100", sizable, false, Plan::Unchanged, {}, 1},
        {" 1200 , 900 ,9600,7200", sizable, false, Plan::MoveAndResize, {1200, 900, 9600, 7200}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const Plan plan = kv::PlanFormRestore(c.stored, c.traits, c.keepSize, screen);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.logCode, c.logCode);
        // A frame has meaning only in plans that move the window, so the empty frames of the other
        // rows are not compared.
        if (c.kind == Plan::Move || c.kind == Plan::MoveAndResize) {
            EXPECT_EQ(plan.frame, c.frame);
        }
    }

    // A screen whose usable area starts below a panel.
    const QRect belowPanel(0, 600, 12000, 8400);
    // The limits come from the usable area and not from 0,0: a stored top of 0 is pushed down to
    // 600, and the left of 100 stays because it already fits.
    EXPECT_EQ(kv::PlanFormRestore("100,0,3000,2000", sizable, false, belowPanel).frame,
              QRect(100, 600, 3000, 2000));
    // The area ends at 600 + 8400 = 9000, so a window 2000 high can start no lower than 7000.
    EXPECT_EQ(kv::PlanFormRestore("100,9000,3000,2000", sizable, false, belowPanel).frame,
              QRect(100, 7000, 3000, 2000));

    // No screen known: the stored place stands rather than an empty one.
    EXPECT_EQ(kv::PlanFormRestore("30000,900,9600,7200", sizable, false, QRect()).frame,
              QRect(30000, 900, 9600, 7200));
}

TEST_F(SettingsTest, WindowPlaceRoundTrips) {
    QWidget form;
    form.setObjectName("frmFind");
    // In twips this is 40 x 15 = 600, 60 x 15 = 900, 300 x 15 = 4500 and 200 x 15 = 3000, the four
    // numbers expected in the setting.
    form.setGeometry(40, 60, 300, 200);
    kv::SaveFormPosition(form);
    EXPECT_EQ(kv::ReadSetting("Screen Position", "frmFind", ""), "600,900,4500,3000");

    QWidget again;
    // The object name is the key of the stored place, so a second widget with the same name picks
    // up what the first one saved.
    again.setObjectName("frmFind");
    again.setGeometry(0, 0, 100, 100);
    EXPECT_TRUE(kv::RestoreFormPosition(again, false));
    EXPECT_EQ(again.frameGeometry(), QRect(40, 60, 300, 200));
    // The log gives the position in twips, as stored, although the widget itself was moved in
    // pixels.
    EXPECT_TRUE(logged("frmFind moved to 600, 900"));

    QWidget keeps;
    keeps.setObjectName("frmFind");
    keeps.setGeometry(0, 0, 100, 100);
    // With the size kept, only the first two numbers take effect: the widget moves to 40,60 and
    // stays 100 by 100.
    EXPECT_TRUE(kv::RestoreFormPosition(keeps, true));
    EXPECT_EQ(keeps.frameGeometry(), QRect(40, 60, 100, 100));
}

TEST_F(SettingsTest, MinimisedAndMaximisedWindows) {
    QWidget form;
    form.setObjectName("frmNotes");
    form.setWindowState(Qt::WindowMinimized);
    kv::SaveFormPosition(form);
    // A minimised window stores this single number in place of a position, so its normal place is
    // not recorded. Restoring it then ends in code 2 and leaves the next window where it is.
    EXPECT_EQ(kv::ReadSetting("Screen Position", "frmNotes", ""), "0");
    QWidget next;
    next.setObjectName("frmNotes");
    next.setGeometry(10, 20, 100, 100);
    EXPECT_FALSE(kv::RestoreFormPosition(next, false));
    EXPECT_EQ(next.frameGeometry(), QRect(10, 20, 100, 100));
    EXPECT_TRUE(logged("frmNotes position could not be restored... (2)"));

    // setWindowState replaces the whole state, so the minimised flag is gone before the second
    // save overwrites the "0".
    form.setWindowState(Qt::WindowMaximized);
    kv::SaveFormPosition(form);
    EXPECT_EQ(kv::ReadSetting("Screen Position", "frmNotes", ""), "-1");
    // False does not mean that nothing happened: the window is maximised by this call, as the next
    // line checks. Callers read the result as "a position was set".
    EXPECT_FALSE(kv::RestoreFormPosition(next, false)); // the caller still centres it first
    EXPECT_TRUE(next.windowState() & Qt::WindowMaximized);

    QWidget unknown;
    unknown.setObjectName("frmNeverSaved");
    EXPECT_FALSE(kv::RestoreFormPosition(unknown, false));
    EXPECT_TRUE(logged("frmNeverSaved position could not be restored... (3)"));

    // Two numbers give a position without a size. That is refused with code 1, whereas three
    // numbers are accepted as a move in the table above.
    kv::SaveSettingValue("Screen Position", "frmTwo", "1200,900");
    QWidget two;
    two.setObjectName("frmTwo");
    two.setGeometry(5, 5, 50, 50);
    EXPECT_FALSE(kv::RestoreFormPosition(two, false));
    EXPECT_EQ(two.frameGeometry(), QRect(5, 5, 50, 50));
    EXPECT_TRUE(logged("frmTwo position could not be restored... (1)"));
}

TEST_F(SettingsTest, FixedDialogsAndTheMainWindow) {
    kv::SaveSettingValue("Screen Position", "frmAbout", "1500,1500,9000,6000");
    QDialog about;
    about.setObjectName("frmAbout");
    // A fixed size makes the minimum and maximum equal, so the stored 600 by 400 pixels must not
    // be applied. Only 1500 / 15 = 100 is used, for both left and top.
    about.setFixedSize(200, 100);
    EXPECT_TRUE(kv::RestoreFormPosition(about, false));
    EXPECT_EQ(about.frameGeometry(), QRect(100, 100, 200, 100)); // position only

    kv::SaveSettingValue("Screen Position", "MDIForm1", "1500,1500,9000,6000");
    QMainWindow main;
    main.setObjectName("MDIForm1");
    main.setCentralWidget(new QMdiArea);
    // The size is asked to be kept here, yet 9000 / 15 = 600 and 6000 / 15 = 400 are still
    // applied.
    EXPECT_TRUE(kv::RestoreFormPosition(main, true)); // the main window's size always comes back
    EXPECT_EQ(main.frameGeometry(), QRect(100, 100, 600, 400));
}

TEST_F(SettingsTest, WindowStoredOffTheScreenComesBackWhole) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // 900000 twips are 60000 pixels, far beyond the screen, while the size is an ordinary 300 by
    // 200 pixels that fits on it.
    kv::SaveSettingValue("Screen Position", "frmGrid", "900000,900000,4500,3000");
    QWidget form;
    form.setObjectName("frmGrid");
    EXPECT_TRUE(kv::RestoreFormPosition(form, false));
    EXPECT_TRUE(screen.contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y();
    // The window is pulled back just as far as needed, so its bottom right corner meets that of
    // the usable area. Both corners come from QRect, which counts the last pixel inside, so they
    // can be compared directly.
    EXPECT_EQ(form.frameGeometry().bottomRight(), screen.bottomRight());
}

TEST_F(SettingsTest, OlderWindowPlacesOfTheSettingsFile) {
    // The older form keeps one entry per number, named after the window, a space and the side.
    // These are twips too: 1500 gives 100 pixels and 3000 gives 200.
    writeIni("Window Position", "frmImport Left", "1500");
    writeIni("Window Position", "frmImport Top", "3000");
    writeIni("Window Position", "frmImport Width", "3000");
    writeIni("Window Position", "frmImport Height", "1500");
    QWidget form;
    // The name is passed in because these entries are not looked up by object name; the widget has
    // none here.
    EXPECT_TRUE(kv::RestoreWindowFromIni("frmImport", form));
    EXPECT_EQ(form.frameGeometry(), QRect(100, 200, 200, 100));
    EXPECT_FALSE(kv::RestoreWindowFromIni("frmOther", form));

    // Entries without a window name in front belong to the main window. Its left is handed back as
    // written, 10 and not 10 / 15, and a missing width reads as 0.
    writeIni("Window Position", "Left", "10");
    writeIni("Window Position", "Load Navigator", "yes");
    const kv::MainWindowPosition main = kv::ReadMainWindowPosition();
    EXPECT_EQ(main.left, 10);
    EXPECT_EQ(main.width, 0);
    EXPECT_TRUE(main.loadNavigator);
}
