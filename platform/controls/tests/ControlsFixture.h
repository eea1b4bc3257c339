// ControlsFixture.h - what the control tests share: 15 twips per pixel, a scene with a
// white work area, and a picture of what the scene shows.
#pragma once

#include "platform/controls/PictureBox.h"
#include "platform/win/ScreenTwips.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace kvcontrolstest {

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        win::setTwipsPerPixel(15, 15);
        workArea = new controls::PictureBox;
        scene.addItem(workArea);
        workArea->Move(0, 0, 200 * 15, 100 * 15);
    }

    // The scene as the screen shows it: one pixel per 15 twips.
    QImage render() {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 200, 100), QRectF(0, 0, 200 * 15, 100 * 15));
        return image;
    }

    QGraphicsScene scene;
    controls::PictureBox *workArea;
};

} // namespace kvcontrolstest
