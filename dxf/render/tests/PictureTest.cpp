// PictureTest.cpp - the persistent picture drawn with QPainter: a few pixels that
// show the fill rule, the background and the font size, not exact images.
#include "dxf/render/Picture.h"
#include "dxf/render/DxfEngine.h"
#include "dxf/render/PictureCanvas.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace kvdxf {

// Draws with DxfEngine on a real Picture and reads single pixels back from its image. Drawing goes
// between beginDrawing and endDrawing, and the image is read after that. A new picture is white;
// another background is set with setBackColor and painted by Cls.
TEST(Picture, SolidsFillByTheEvenOddRule) {
    Picture picture(QSize(101, 101));
    Canvas &dc = picture.beginDrawing();
    // A bow tie: the outline crosses itself in the middle.
    const int corners[8] = {0, 0, 100, 100, 100, 0, 0, 100};
    // The outline runs down one diagonal, up the right side, down the other diagonal and closes
    // along the left side, so the top and bottom triangles stay outside it.
    DxfEngine::DrawSolid(dc, corners, 0x0000FF); // red
    picture.endDrawing();
    const QImage &image = picture.image();
    EXPECT_EQ(image.pixelColor(10, 50), QColor(255, 0, 0)); // left triangle
    EXPECT_EQ(image.pixelColor(90, 50), QColor(255, 0, 0)); // right triangle
    EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::white)); // between them, above the crossing
    EXPECT_EQ(image.pixelColor(50, 90), QColor(Qt::white));
}

TEST(Picture, ClearFillsWithTheBackgroundAndResizeKeepsTheDrawing) {
    Picture picture(QSize(40, 30));
    picture.setBackColor(QColor(0, 0, 128));
    picture.Cls();
    EXPECT_EQ(picture.image().pixelColor(5, 5), QColor(0, 0, 128));
    Canvas &dc = picture.beginDrawing();
    DxfEngine::DrawLine(dc, PixelRect{0, 10, 39, 10}, 1, 0xFFFFFF, penSolid);
    picture.endDrawing();
    picture.setSize(QSize(80, 60));
    EXPECT_EQ(picture.ScaleWidth(), 80);
    EXPECT_EQ(picture.image().pixelColor(20, 10), QColor(Qt::white));
    // This pixel lies outside the old 40 x 30 area, so growing the picture must fill the new part
    // with the background colour.
    EXPECT_EQ(picture.image().pixelColor(70, 50), QColor(0, 0, 128));
}

TEST(Picture, CirclesAreNotFilledAndTextsHaveNoBackground) {
    Picture picture(QSize(100, 100));
    picture.setBackColor(QColor(0, 128, 0));
    picture.Cls();
    Canvas &dc = picture.beginDrawing();
    DxfEngine::DrawEllipse(dc, PixelRect{10, 90, 90, 10}, 0, penSolid);
    DxfEngine engine;
    // Blanks leave no ink, so a changed pixel just above the baseline at row 60 could come only
    // from a box painted behind the text.
    engine.DrawText(dc, "  ", 20, 60, 30, 0, 0, 0, "DejaVu Sans");
    picture.endDrawing();
    EXPECT_EQ(picture.image().pixelColor(50, 50), QColor(0, 128, 0));
    EXPECT_EQ(picture.image().pixelColor(25, 55), QColor(0, 128, 0));
}

TEST(Picture, TextHeightIsTheCellHeight) {
    for (int cell : {10, 24, 100}) {
        SCOPED_TRACE(cell);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(PictureCanvas::pixelSizeForCell(QStringLiteral("DejaVu Sans"), cell));
        // The cell is ascent plus descent, which differs from the font's pixel size. Whole-number
        // division allows a difference of 1, 2 and 6 pixels for the three cells.
        EXPECT_NEAR(QFontMetrics(font).height(), cell, 1 + cell / 20);
    }
}

TEST(Picture, ColoursKeepRedInTheLowByte) {
    EXPECT_EQ(toQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(0x800000), QColor(0, 0, 128));
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), 0x030201);
}

} // namespace kvdxf
