// DrawingValuesTest.cpp - the tool table and the style that new shapes take.
#include "design/canvas/DrawingValues.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/Shape.h"

#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Style and width are stored one below the border values they produce, so the zeros expected here
// stand for border style 1 and border width 1, the solid one-pixel line of the test's name.
TEST(DrawingValuesTest, StartAsSolidBlackOnePixelLinesWithoutFill) {
    const DrawingValues v;
    EXPECT_TRUE(v.objCurrentShape.isNull());
    EXPECT_EQ(v.intDrawTool, 0);
    EXPECT_EQ(v.intDrawLineStyle, 0);
    EXPECT_EQ(v.intDrawLineWidth, 0);
    EXPECT_FALSE(v.booDrawFill);
    EXPECT_EQ(v.lngDrawLineColor, 0);
    EXPECT_EQ(v.lngDrawFillColor, 0);
}

TEST(DrawingValuesTest, EachToolMakesItsShapeType) {
    // Types do not follow tool order: tool 3 gives 4 while tool 4 gives 2, and tools 0 and 7 share
    // -2. A table is therefore checked instead of an offset; among these tools, 2 and 5 square the
    // corner.
    const struct {
        int tool, type;
        bool squared;
    } cases[] = {{0, -2, false}, {1, 0, false}, {2, 1, true},   {3, 4, false},
                 {4, 2, false},  {5, 3, true},  {6, -1, false}, {7, -2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        EXPECT_EQ(shapeTypeOfTool(c.tool), c.type);
        EXPECT_EQ(toolSquaresCorner(c.tool), c.squared);
    }
}

TEST(DrawingValuesTest, TheStyleGoesOnShapesAndLinesAsBorderValuesPlusOne) {
    DrawingValues v;
    v.intDrawLineStyle = 2;
    v.intDrawLineWidth = 0;
    v.booDrawFill = true;
    // Colours hold red in the low byte, so 0x0000FF is pure red and 0xFFFF00 is blue plus green.
    v.lngDrawLineColor = 0x0000FF;
    v.lngDrawFillColor = 0xFFFF00;
    controls::Shape shape;
    applyDrawingStyle(shape, v);
    EXPECT_EQ(shape.BorderStyle(), 3);
    EXPECT_EQ(shape.BorderWidth(), 1);
    EXPECT_EQ(shape.BorderColor(), QColor(Qt::red));
    EXPECT_EQ(shape.BackStyle(), 1);
    EXPECT_EQ(controls::toVbColor(shape.BackColor()), 0xFFFF00);

    v.intDrawLineStyle = 0;
    v.intDrawLineWidth = 4;
    v.booDrawFill = false;
    controls::Line line;
    applyDrawingStyle(line, v);
    EXPECT_EQ(line.BorderStyle(), 1);
    EXPECT_EQ(line.BorderWidth(), 5);
    EXPECT_EQ(line.BorderColor(), QColor(Qt::red));
    // The same shape was filled above, so this shows that a cleared fill flag takes its back style
    // from 1 to 0 again.
    applyDrawingStyle(shape, v);
    EXPECT_EQ(shape.BackStyle(), 0);

    controls::Label label; // not a drawn shape: nothing to give it
    applyDrawingStyle(label, v);
}

} // namespace
