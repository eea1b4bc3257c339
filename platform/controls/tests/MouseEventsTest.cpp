// Tests of mouse events through a real view: each control hears presses, moves and
// releases in twips relative to itself, and nothing moves or selects on its own.
#include "ControlsFixture.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Overlay.h"
#include "platform/controls/TwipsView.h"
#include "testing/QtMessageCatcher.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace controls;

namespace kvcontrolstest {

// Sends mouse events to a 200 by 100 pixel view and reads from signal spies what the controls
// heard. The view passes each event to the scene, and the scene to the control that is hit or
// holds the mouse. An array's signals put the control's index before button, shift state, x and y;
// a single control's begin with the button. The one image, index 12, covers pixels 100 to 139
// across and 50 to 89 down. When its press hides it, the work area holds the mouse and hands the
// drag on to it.
class MouseEvents : public ControlsTest {
protected:
    MouseEvents() : images(QStringLiteral("Image1"), workArea), view(&scene) {
        view.resize(200, 100);
        view.show();
        Image *image = images.Load(12);
        image->Move(100 * 15, 50 * 15, 40 * 15, 40 * 15);
        image->setVisible(true);
    }

    ControlArray<Image> images;
    TwipsView view;
};

TEST_F(MouseEvents, PressMoveAndReleaseArriveInTwipsOfTheControl) {
    QSignalSpy downs(&images, &ControlArrayBase::MouseDown);
    QSignalSpy moves(&images, &ControlArrayBase::MouseMove);
    QSignalSpy ups(&images, &ControlArrayBase::MouseUp);
    QSignalSpy clicks(&images, &ControlArrayBase::Click);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(110, 60));
    // A move names no button of its own; the held one stands in the set of buttons, and that is
    // what the control has to report.
    QMouseEvent drag(QEvent::MouseMove, QPointF(112, 63), view.viewport()->mapToGlobal(QPointF(112, 63)),
                     Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(view.viewport(), &drag);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(112, 63));

    ASSERT_EQ(downs.size(), 1);
    // Pixel (110, 60) is 10 pixels in from the image's corner each way, so 150 twips.
    EXPECT_EQ(downs[0], (QVariantList{12, vbLeftButton, vbShiftMask, 150.0f, 150.0f}));
    const QVariantList dragged{12, vbLeftButton, vbCtrlMask, 180.0f, 195.0f};
    // Sought among all the moves, as others may be heard besides the one sent.
    EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [&](const QVariantList &m) { return m == dragged; }));
    ASSERT_EQ(ups.size(), 1);
    // The shift state is that of the release, not of the press: Shift was down at first and
    // nothing is at the end.
    EXPECT_EQ(ups[0], (QVariantList{12, vbLeftButton, 0, 180.0f, 195.0f}));
    EXPECT_EQ(clicks.size(), 1);
    // The drag moved nothing: the forms decide what a gesture does.
    EXPECT_EQ(images[12]->geometry(), QRectF(1500, 750, 600, 600));
    EXPECT_FALSE(images[12]->isSelected());
}

TEST_F(MouseEvents, ButtonsAreNumberedAsTheFormsExpect) {
    QSignalSpy downs(&images, &ControlArrayBase::MouseDown);
    // This is the last pixel of the image, 39 * 15 = 585 twips both ways; the middle press below
    // takes its first pixel, 0.
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::AltModifier, QPoint(139, 89));
    QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(139, 89));
    QTest::mousePress(view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(100, 50));
    QTest::mouseRelease(view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(100, 50));
    ASSERT_EQ(downs.size(), 2);
    EXPECT_EQ(downs[0], (QVariantList{12, vbRightButton, vbAltMask, 585.0f, 585.0f}));
    EXPECT_EQ(downs[1], (QVariantList{12, vbMiddleButton, 0, 0.0f, 0.0f}));
}

TEST_F(MouseEvents, RubberBandsLetTheMouseThrough) {
    OverlayLayer overlay(workArea);
    RubberBand *band = overlay.newRubberBand();
    // Covers the whole view, so a band that took the mouse would keep the press from the image.
    band->setRect(QRectF(0, 0, 200 * 15, 100 * 15));
    band->setVisible(true);
    QSignalSpy downs(&images, &ControlArrayBase::MouseDown);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 70));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 70));
    EXPECT_EQ(downs.size(), 1);
}

// A handle hidden by its own press (a form hides it while an outline follows the
// pointer) still hears the moves and the release; its container hears none of them.
TEST_F(MouseEvents, AControlHiddenByItsPressKeepsTheMouseUntilTheRelease) {
    QSignalSpy moves(&images, &ControlArrayBase::MouseMove);
    QSignalSpy ups(&images, &ControlArrayBase::MouseUp);
    QSignalSpy clicks(&images, &ControlArrayBase::Click);
    QSignalSpy areaMoves(workArea, &Control::MouseMove);
    QSignalSpy areaUps(workArea, &Control::MouseUp);
    // Runs inside the press itself, so the image is hidden before the move and the release arrive.
    // Qt takes the mouse from an item that is hidden, so without the hold the image would hear
    // neither.
    QObject::connect(&images, &ControlArrayBase::MouseDown, [&](int index) { images[index]->setVisible(false); });
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 60));
    // This point is outside the image, which ends at pixel 140: 50 and 30 pixels from its corner
    // give 750 and 450 twips.
    QMouseEvent drag(QEvent::MouseMove, QPointF(150, 80), view.viewport()->mapToGlobal(QPointF(150, 80)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drag);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));

    const QVariantList dragged{12, vbLeftButton, 0, 750.0f, 450.0f};
    EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [&](const QVariantList &m) { return m == dragged; }));
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups[0], (QVariantList{12, vbLeftButton, 0, 750.0f, 450.0f}));
    EXPECT_EQ(clicks.size(), 0) << "a hidden control is not clicked";
    EXPECT_EQ(areaUps.size(), 0);
    // Button 0 means that none was held; a drag heard here would carry the left one.
    for (const QVariantList &m : areaMoves)
        EXPECT_EQ(m[0].toInt(), 0) << "only hovering reaches the area";

    // Afterwards the area has the mouse again as usual.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(areaUps.size(), 1);
    EXPECT_EQ(ups.size(), 1);
}

// A form that takes the mouse for the container while a hold is on follows the drag
// through the container's own events; the mouse has one holder, and Qt has nothing to
// warn about.
TEST_F(MouseEvents, AContainerTakingTheMouseFromItsHoldHearsTheDragItself) {
    // Set up first so that it sees messages from the press on.
    const kvtest::QtMessageCatcher warnings;
    QSignalSpy ups(&images, &ControlArrayBase::MouseUp);
    QSignalSpy areaMoves(workArea, &Control::MouseMove);
    QSignalSpy areaUps(workArea, &Control::MouseUp);
    QObject::connect(&images, &ControlArrayBase::MouseDown, [&](int index) {
        images[index]->setVisible(false);
        // The area may already have the mouse on the hidden image's behalf; taking it now turns
        // the hold into the area's own drag and must not make Qt complain of a second grab.
        workArea->takeMouse();
    });
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 60));
    QMouseEvent drag(QEvent::MouseMove, QPointF(150, 80), view.viewport()->mapToGlobal(QPointF(150, 80)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drag);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));

    EXPECT_EQ(warnings.holding(QStringLiteral("grabMouse")), QStringList());
    // Measured from the work area now, 150 and 80 pixels, and without an index.
    const QVariantList dragged{vbLeftButton, 0, 2250.0f, 1200.0f};
    EXPECT_TRUE(std::any_of(areaMoves.begin(), areaMoves.end(), [&](const QVariantList &m) { return m == dragged; }));
    ASSERT_EQ(areaUps.size(), 1);
    EXPECT_EQ(areaUps[0], (QVariantList{vbLeftButton, 0, 2250.0f, 1200.0f}));
    EXPECT_EQ(ups.size(), 0) << "the hidden control's drag was taken over";
    EXPECT_EQ(view.scene()->mouseGrabberItem(), workArea) << "held until let go";
    // Unlike a hold, a mouse taken with takeMouse is kept past the release, so the test has to
    // give it back.
    workArea->ungrabMouse();
}

// When the release of a held drag is lost (another grab took the mouse, the button came
// up unseen, or the release never came), the hold ends and the hidden control hears once
// that its drag was lost: the next click goes where it points and is no release of the
// hidden control's.
TEST_F(MouseEvents, ALostReleaseEndsTheHold) {
    // The first two endings close the hold at once and are told before the next click; with
    // NextPress nothing happens until that click's press.
    enum Ending { Ungrab, ButtonUpUnseen, NextPress };
    const struct {
        const char *name;
        Ending ending;
    } cases[] = {{"the mouse was taken away", Ungrab},
                 {"the button came up unseen", ButtonUpUnseen},
                 {"the release never came", NextPress}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Image &image = *images[12];
        image.setVisible(true);
        QSignalSpy downs(&images, &ControlArrayBase::MouseDown);
        QSignalSpy ups(&images, &ControlArrayBase::MouseUp);
        QSignalSpy clicks(&images, &ControlArrayBase::Click);
        QSignalSpy areaDowns(workArea, &Control::MouseDown);
        QSignalSpy areaUps(workArea, &Control::MouseUp);
        QSignalSpy lost(&images, &ControlArrayBase::DragLost);
        // The connection is kept so that only the first press hides the image; the later click
        // must find it in place.
        const QMetaObject::Connection hide =
            QObject::connect(&images, &ControlArrayBase::MouseDown, [&](int index) { images[index]->setVisible(false); });
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 60));
        QObject::disconnect(hide);
        QMouseEvent drag(QEvent::MouseMove, QPointF(150, 80), view.viewport()->mapToGlobal(QPointF(150, 80)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &drag);
        // The area stands in for the hidden image, so it is the area that the scene names as
        // holding the mouse.
        ASSERT_EQ(view.scene()->mouseGrabberItem(), workArea);
        EXPECT_EQ(lost.size(), 0);
        if (c.ending == Ungrab) {
            workArea->ungrabMouse();
        } else if (c.ending == ButtonUpUnseen) {
            // A move with no button held shows that the release was missed.
            QMouseEvent hover(QEvent::MouseMove, QPointF(160, 80), view.viewport()->mapToGlobal(QPointF(160, 80)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &hover);
        }
        // A lost release is told as DragLost, not as a MouseUp that did not happen.
        EXPECT_EQ(ups.size(), 0);
        EXPECT_EQ(lost.size(), c.ending == NextPress ? 0 : 1);

        // The control is shown again, and the user clicks it.
        image.setVisible(true);
        // In the last case this press arrives with the hold still on: it has to end the hold and
        // still reach the image, not the area.
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 70));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 70));
        EXPECT_EQ(downs.size(), 2);
        ASSERT_EQ(ups.size(), 1);
        EXPECT_EQ(ups[0], (QVariantList{12, vbLeftButton, 0, 300.0f, 300.0f})) << "the click's own release";
        EXPECT_EQ(clicks.size(), 1);
        EXPECT_EQ(areaDowns.size(), 0);
        EXPECT_EQ(areaUps.size(), 0);
        EXPECT_EQ(view.scene()->mouseGrabberItem(), nullptr);
        // One loss for the whole case, whichever way the hold ended.
        ASSERT_EQ(lost.size(), 1);
        EXPECT_EQ(lost[0], QVariantList{12});
    }
}

TEST_F(MouseEvents, DoubleClicks) {
    QSignalSpy doubles(&images, &ControlArrayBase::DblClick);
    // mouseDClick plays the presses and releases of the whole gesture; DblClick must still come
    // just once.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 70));
    EXPECT_EQ(doubles.size(), 1);
}

} // namespace kvcontrolstest
