// FormKitTest.cpp - what every window does with the form kit: twips and pixels at the
// screen's resolution, controls placed in twips that keep their fractions, captions from
// a table, centring one way only, and the wait pointer however its scope is left.
#include "foundation/FormKit.h"
#include "FoundationFixtures.h"
#include "foundation/ScreenMetrics.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <stdexcept>

using namespace kv;

namespace {

// Checks the conversions between twips and pixels and the helpers built on them, then captions,
// centring and the wait pointer. The resolution is one setting for the whole process:
// setTwipsPerPixel changes it for every later conversion. The fixture therefore sets 15 by 15
// before a test and again after it, and tests that need another value change it in between.
// Override cursors are shared in the same way, so the pointer test begins and ends with none.
class FormKit : public ::testing::Test {
protected:
    FormKit() { setTwipsPerPixel(15, 15); }
    ~FormKit() override { setTwipsPerPixel(15, 15); }
};

} // namespace

TEST_F(FormKit, TwipsAndPixelsRoundHalfToEven) {
    // At 15 twips a pixel 5564 gives 370.93 and so 371. At 12 the halves show the rule: 18 is 1.5
    // and goes up to 2, 30 is 2.5 and goes down to 2, and -18 goes to -2.
    struct Case {
        int tpp;
        double twips;
        int pixels;
    } cases[] = {
        {15, 5730, 382}, {15, 5564, 371}, {15, 7, 0},  {15, 8, 1},
        {12, 6, 0},      {12, 18, 2},     {12, 30, 2}, {12, -18, -2}, // exact halves go to the even pixel
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.twips << " twips at " << c.tpp);
        setTwipsPerPixel(c.tpp, c.tpp);
        EXPECT_EQ(TwipsToPixelsX(c.twips), c.pixels);
        EXPECT_EQ(TwipsToPixelsY(c.twips), c.pixels);
    }
    // Different values for the two directions show that x and width use the first and y and height
    // the second: (1, 2, 3, 4) becomes 15, 24, 45 and 48.
    setTwipsPerPixel(15, 12);
    EXPECT_EQ(PixelsToTwips(QRect(1, 2, 3, 4)), QRect(15, 24, 45, 48));
    EXPECT_EQ(TwipsToPixels(QRectF(150, 120, 300, 240)), QRect(10, 10, 20, 20));
}

TEST_F(FormKit, APlacedControlKeepsItsTwipsUntilItIsMovedElsewhere) {
    QWidget form;
    auto *label = AddControl<QLabel>(&form, "lblTitle", {1050, 240.5, 4485, 362.25});
    EXPECT_EQ(label->objectName(), "lblTitle");
    EXPECT_EQ(label->parent(), &form);
    // Pixels are whole, so the fractions are lost here: 240.5 / 15 is 16.03 and gives 16, and
    // 362.25 / 15 is 24.15 and gives 24.
    EXPECT_EQ(label->geometry(), QRect(70, 16, 299, 24));
    EXPECT_EQ(TwipsRectOf(label), QRectF(1050, 240.5, 4485, 362.25)) << "the fractions stay";

    label->move(5, 5); // placed by someone else: its pixels count
    // Once the geometry no longer matches the placement, the whole rectangle is worked out from
    // pixels. The height was not touched but now reads 24 * 15 = 360 instead of 362.25.
    EXPECT_EQ(TwipsRectOf(label), QRectF(75, 75, 4485, 360));
    QWidget unplaced;
    unplaced.setGeometry(2, 3, 4, 5);
    EXPECT_EQ(TwipsRectOf(&unplaced), QRectF(30, 45, 60, 75));
    EXPECT_EQ(TwipsRectOf(nullptr), QRectF());
    PlaceInTwips(nullptr, 0, 0, 1, 1); // ignored
}

// A caption finds its target by object name, and the text then goes where that kind of object
// keeps it: window title, menu title, action text, group title, or the text of a button or label.
TEST_F(FormKit, CaptionsByNameReachEveryKindOfControl) {
    kvtest::TestTable table("1\tThe Form\n2\t&File\n3\t&Open\n4\tColours\n5\tApply\n6\tName:\n");
    QWidget form;
    form.setObjectName("frmTest");
    auto *menu = new QMenu(&form);
    menu->setObjectName("mnuFile");
    QAction *open = menu->addAction(QString());
    open->setObjectName("mnuFileOpen");
    auto *box = AddControl<QGroupBox>(&form, "Frame1", {});
    // Lies inside the group box, so the search has to go below the form's direct children.
    auto *button = AddControl<QPushButton>(box, "cmdApply", {});
    auto *label = AddControl<QLabel>(&form, "lblName", {});
    // The last entry names a control that the form does not have; it must be passed over without
    // disturbing the others.
    const Caption captions[] = {{"frmTest", 1},  {"mnuFile", 2}, {"mnuFileOpen", 3}, {"Frame1", 4},
                                {"cmdApply", 5}, {"lblName", 6}, {"lblMissing", 6}};
    SetCaptions(form, captions);
    EXPECT_EQ(form.windowTitle(), "The Form");
    EXPECT_EQ(menu->title(), "&File");
    EXPECT_EQ(open->text(), "&Open");
    EXPECT_EQ(box->title(), "Colours");
    EXPECT_EQ(button->text(), "Apply");
    EXPECT_EQ(label->text(), "Name:");

    // A fallback stands in for a number the table lacks; a window may read its own texts.
    const Caption fallback[] = {{"lblName", 99, "Name(*)"}};
    SetCaptions(form, fallback);
    EXPECT_EQ(label->text(), "Name(*)");
    // The function is used in place of the table: number 5 gives "#5" although the table has
    // "Apply" for it.
    SetCaptions(form, captions, [](int id) { return QStringLiteral("#%1").arg(id); });
    EXPECT_EQ(button->text(), "#5");
}

TEST_F(FormKit, CentringOneWayOnlyKeepsTheOther) {
    QWidget dialog;
    dialog.setGeometry(40, 30, 200, 100);
    const QRect screen = dialog.screen()->geometry();
    CenterOnScreen(&dialog, Qt::Vertical);
    // Only y has changed. The screen's own origin is added, because a screen need not begin at 0,
    // 0 on a desktop with several.
    EXPECT_EQ(dialog.pos(), QPoint(40, screen.y() + (screen.height() - 100) / 2));
    CenterOnScreen(&dialog, Qt::Horizontal);
    // The y from the first call must still be there after centring the other way.
    EXPECT_EQ(dialog.pos(),
              QPoint(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 100) / 2));
}

// Follows the pointer through a normal end, a nested message box, an exception and an early reset.
// In all of them no override cursor may be left.
TEST_F(FormKit, TheWaitPointerGoesAwayOnEveryPath) {
    // The checks for no cursor at the end mean something only if none was set at the start.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const WaitPointer busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const DefaultPointerScope asking; // a message box over the work
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        // The inner scope takes away only its own arrow, and the wait pointer beneath it shows
        // again.
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    try {
        const WaitPointer busy;
        // Unwinding destroys busy before the handler runs, so the pointer is already restored when
        // the exception is caught.
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "an error leaves no hourglass";

    {
        const WaitPointer busy;
        // The pointer of busy is already gone when its destructor runs, which must cope with that
        // and leave no cursor behind.
        SetDefaultPointer(); // an error handler dropped every pointer already
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
