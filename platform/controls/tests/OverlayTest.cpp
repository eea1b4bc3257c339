// Tests of the overlay layer: rubber bands are drawn over every control and leave the
// work area and the controls exactly as they were when they go.
#include "platform/controls/Overlay.h"
#include "ControlsFixture.h"
#include "platform/controls/Shape.h"

using namespace controls;

namespace kvcontrolstest {

TEST_F(ControlsTest, RubberBandsStayAboveControlsAndLeaveNoTrace) {
    QImage background(200, 100, QImage::Format_RGB32);
    background.fill(Qt::green);
    workArea->setPicture(background);
    OverlayLayer overlay(workArea);
    Shape shape(workArea);
    shape.Move(0, 0, 100 * 15, 100 * 15);
    shape.setBackStyle(1);
    shape.setBackColor(Qt::red);
    for (int i = 0; i < 50; ++i)
        shape.ZOrder(0); // brought to the front again and again
    const QImage before = render();

    RubberBand *band = overlay.newRubberBand();
    band->setRect(QRectF(150 * 15, 80 * 15, -140 * 15, -70 * 15)); // given from its far corner
    EXPECT_EQ(band->rect(), QRectF(10 * 15, 10 * 15, 140 * 15, 70 * 15));
    EXPECT_EQ(render(), before); // hidden until shown
    band->setVisible(true);
    const QImage during = render();
    int framePixels = 0;
    for (int x = 10; x <= 150; ++x)
        framePixels += during.pixelColor(x, 10) != before.pixelColor(x, 10);
    EXPECT_GT(framePixels, 50); // drawn over the red shape and the green picture alike
    EXPECT_EQ(during.pixelColor(50, 40), before.pixelColor(50, 40)); // inside the frame untouched

    delete band;
    EXPECT_EQ(render(), before);
    EXPECT_EQ(workArea->Picture(), background);
}

} // namespace kvcontrolstest
