// Tests of window and control placement on offscreen widgets, at 15 twips per pixel.
#include "FoundationFixtures.h"

#include "foundation/ScreenMetrics.h"
#include "foundation/WindowPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

using namespace kv;

namespace {

// Checks the placement code by building real widgets, letting it compute or move, and comparing
// the result with figures worked out by hand. The early tests cover pure arithmetic in twips, the
// next ones move controls and dialogs and read back their positions in pixels, and the later ones
// cover button pictures, key state and window flags. The test framework builds a new fixture
// object for each test, so the twips ratio set in the constructor is in force before a test body
// runs. The fixture does not put the earlier ratio back.
class Placement : public ::testing::Test {
protected:
    Placement() { setTwipsPerPixel(15, 15); }
};

// The geometry is relative to the parent. The parent owns the new widget and deletes it, so
// callers keep a bare pointer that is valid only while the parent lives.
QWidget *child(QWidget *parent, const QRect &geometry) {
    auto *w = new QWidget(parent);
    w->setGeometry(geometry);
    return w;
}

} // namespace

// The plain centre is left + width / 2. It stays when it is a whole multiple of 4, otherwise 15
// twips are added: 1000 + 8 / 2 = 1004 stays, while 1000 + 5 / 2 = 1002.5 becomes 1017.5. One
// table serves both axes because they follow the same rule.
TEST_F(Placement, AdjustedCentreOfTwips) {
    struct Case {
        double left, width, centre;
    } cases[] = {
        {1000, 4, 1017}, // 1002 is no multiple of 4: one pixel more
        {1000, 8, 1004},
        {1000, 5, 1017.5},
        {0, 0, 0},
        {-1000, -8, -1004}, // left of the sheet: -1004 is a multiple of 4 too
        {-1000, 4, -983},
        {1, 0, 16},                 // below 4, only 0 stays
        {1e15, 0, 1e15},            // large whole numbers are still told apart
        {1e15 + 2, 0, 1e15 + 17},
        {1002.0000001, 2, 1018.0000001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(AdjustedCenterX(c.left, c.width), c.centre);
        EXPECT_DOUBLE_EQ(AdjustedCenterY(c.left, c.width), c.centre);
    }
}

TEST_F(Placement, CentresOfControlsInTwips) {
    QWidget form;
    form.resize(400, 300);
    QWidget *ctl = child(&form, QRect(10, 20, 40, 30));
    EXPECT_DOUBLE_EQ(CenterXOf(ctl), 450);       // (10 + 20) * 15
    EXPECT_DOUBLE_EQ(CenterYOf(ctl), 525);       // (20 + 15) * 15
    EXPECT_DOUBLE_EQ(AdjustedCenterX(ctl), 465); // 450 is no multiple of 4
    // 525 leaves a remainder of 1 when divided by 4, so one pixel is added here too.
    EXPECT_DOUBLE_EQ(AdjustedCenterY(ctl), 540);
    QWidget *even = child(&form, QRect(4, 4, 8, 8)); // centre 8 px = 120 twips
    EXPECT_DOUBLE_EQ(AdjustedCenterX(even), 120);
    // A null control yields 0 instead of being dereferenced.
    EXPECT_DOUBLE_EQ(CenterXOf(nullptr), 0);
}

TEST_F(Placement, CenterOverAndHorizontallyOver) {
    QWidget form;
    form.resize(400, 300);
    QWidget *over = child(&form, QRect(100, 50, 60, 40));
    QWidget *ctl = child(&form, QRect(0, 7, 20, 10));
    CenterHorizontallyOver(ctl, over);
    // The target's centre is 100 + 30 = 130, less half the control's width of 20 gives 120. The y
    // of 7 is left alone.
    EXPECT_EQ(ctl->pos(), QPoint(120, 7));
    CenterOver(ctl, over);
    // Now y follows as well: 50 + 20 - 5 = 65.
    EXPECT_EQ(ctl->pos(), QPoint(120, 65));

    // Over in another container: its centre is mapped into ctl's parent.
    QWidget *panel = child(&form, QRect(200, 100, 150, 150));
    QWidget *inner = child(panel, QRect(10, 10, 40, 40));
    CenterOver(ctl, inner);
    EXPECT_EQ(ctl->pos(), QPoint(200 + 10 + 20 - 10, 100 + 10 + 20 - 5));
    CenterOver(nullptr, inner); // ignored
}

TEST_F(Placement, CenterOnScreenAndOverMdi) {
    QWidget dialog;
    dialog.resize(200, 100);
    const QRect screen = dialog.screen()->geometry();
    // Must run before a main window with an MDI area exists, or the fallback to the screen would
    // not be exercised.
    ASSERT_EQ(FindMDIForm(), nullptr);
    CenterOverMDI(&dialog); // no main window: the screen
    EXPECT_EQ(dialog.pos(),
              screen.topLeft() + QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2));

    QMainWindow main;
    main.setCentralWidget(new QMdiArea);
    main.setGeometry(100, 100, 600, 400);
    // The main window is found although it has not been shown.
    ASSERT_EQ(FindMDIForm(), &main);
    const QRect frame = main.frameGeometry();
    CenterOverMDI(&dialog);
    EXPECT_EQ(dialog.pos(), frame.topLeft() + QPoint((frame.width() - 200) / 2, (frame.height() - 100) / 2));
    // With a main window present, this still centres on the screen and ignores it.
    CenterOnScreen(&dialog);
    EXPECT_EQ(dialog.pos(),
              screen.topLeft() + QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2));

    QMainWindow plain; // a main window without an MDI area is not the MDI form
    plain.setCentralWidget(new QWidget);
    // Takes the MDI area out of the centre of the first window, so that neither main window
    // qualifies.
    main.setCentralWidget(new QWidget);
    EXPECT_EQ(FindMDIForm(), nullptr);
}

TEST_F(Placement, ButtonFaceFromPictureStrip) {
    // Four 8x6 frames across: black, white, grey, white with a black dot.
    QImage strip(32, 6, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            strip.setPixel(x, y, qRgb(0, 0, 0));
    for (int y = 0; y < 6; ++y)
        for (int x = 16; x < 24; ++x)
            strip.setPixel(x, y, qRgb(0x80, 0x80, 0x80));
    // Column 27 of the strip is column 3 of the last frame, where the dot is looked up below.
    strip.setPixel(24 + 3, 2, qRgb(0, 0, 0));

    QPalette palette;
    // The face colour differs from every colour in the strip, so a replaced white pixel can be
    // told from one merely copied.
    palette.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Shadow, Qt::black);

    const QImage black = ButtonFaceImage(strip, 0, 4, 1, std::nullopt, palette);
    ASSERT_EQ(black.size(), QSize(8, 6));
    EXPECT_EQ(black.pixel(4, 3), qRgb(0, 0, 0));
    const QImage white = ButtonFaceImage(strip, 1, 4, 1, std::nullopt, palette);
    EXPECT_EQ(white.pixel(4, 3), qRgb(0xC0, 0xC0, 0xC0)); // white becomes the face
    const QImage grey = ButtonFaceImage(strip, 2, 4, 1, std::nullopt, palette);
    EXPECT_EQ(grey.pixel(4, 3), qRgb(0x80, 0x80, 0x80));
    const QImage dot = ButtonFaceImage(strip, 3, 4, 1, std::nullopt, palette);
    EXPECT_EQ(dot.pixel(3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(dot.pixel(4, 2), qRgb(0xC0, 0xC0, 0xC0));

    // The all-white frame turns wholly into face colour, so any other colour at the edges must
    // come from the border. True gives the raised border, false swaps highlight and shadow.
    const QImage raised = ButtonFaceImage(strip, 1, 4, 1, true, palette);
    EXPECT_EQ(raised.pixel(0, 0), qRgb(255, 255, 255)); // top left: highlight
    EXPECT_EQ(raised.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(raised.pixel(7, 3), qRgb(0, 0, 0)); // right: shadow
    EXPECT_EQ(raised.pixel(3, 5), qRgb(0, 0, 0)); // bottom: shadow
    EXPECT_EQ(raised.pixel(3, 3), qRgb(0xC0, 0xC0, 0xC0));
    const QImage sunken = ButtonFaceImage(strip, 1, 4, 1, false, palette);
    EXPECT_EQ(sunken.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(sunken.pixel(7, 3), qRgb(255, 255, 255));

    // 32 pixels over 64 columns leaves a frame width of 0, which gives a null image.
    EXPECT_TRUE(ButtonFaceImage(strip, 0, 64, 1).isNull()); // frames narrower than a pixel

    QToolButton button;
    PaintButtonFace(&button, 2, strip, 4, 1, true);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(8, 6));
    QLabel label;
    PaintButtonFace(&label, 0, strip, 2, 2);
    // Two columns and two rows this time: 32 / 2 = 16 wide and 6 / 2 = 3 high.
    EXPECT_EQ(label.pixmap().size(), QSize(16, 3));
}

TEST_F(Placement, KeysAndButtonsAtRest) {
    EXPECT_FALSE(IsKeyDown("shift"));
    EXPECT_FALSE(IsKeyDown("CONTROL"));
    EXPECT_FALSE(IsKeyDown("ALT")); // any other key name is never down
    EXPECT_TRUE(IsLeftButtonUp());
}

TEST_F(Placement, DragFormKeepsThePointer) {
    QWidget form;
    form.setCursor(Qt::CrossCursor);
    form.show();
    DragForm(&form);
    EXPECT_EQ(form.cursor().shape(), Qt::CrossCursor);
    QWidget plain;
    plain.show();
    DragForm(&plain);
    // A widget that had no cursor of its own must end without one. Setting even the default arrow
    // would raise this attribute and stop the widget from inheriting its parent's cursor.
    EXPECT_FALSE(plain.testAttribute(Qt::WA_SetCursor));
}

TEST_F(Placement, SetTopMostKeepsPlace) {
    QWidget splash;
    splash.setGeometry(120, 80, 300, 200);
    splash.show();
    SetTopMost(&splash, true);
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget when setWindowFlags changes its flags, so the window has to be visible
    // again afterwards, on the same rectangle.
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.geometry(), QRect(120, 80, 300, 200));
    SetTopMost(&splash, false);
    EXPECT_FALSE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash.geometry(), QRect(120, 80, 300, 200));
}
