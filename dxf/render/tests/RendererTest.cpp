// RendererTest.cpp - the fit of the window to the picture, the zoom about a point,
// the layer and colour rules and what each kind of item draws, seen through a
// recording canvas.
#include "dxf/render/Renderer.h"
#include "dxf/render/Picture.h"
#include "dxf/render/tests/RenderTestSupport.h"

#include <cmath>

namespace kvdxf::test {

class RendererTest : public ::testing::Test {
protected:
    RecordingFeedback feedback;
    ErrorReporter reporter{feedback};
    DrawingTables tables;
    DrawingBuilder drawing{tables};
    Renderer renderer{tables, reporter};
    RecordingTarget target{640, 480};

    // A window the shape of the picture, its edges on the first and last pixels: 1 world
    // unit is 1 pixel, Y 0 the last row.
    bool renderUnitWindow() { return renderer.Zoom(WorldWindow{0, 479, 639, 0}, target); }
    QList<Drawn> &drawn() { return target.canvas.drawn; }
};

void expectWindow(const WorldWindow &actual, const WorldWindow &expected) {
    EXPECT_FLOAT_EQ(actual.Left, expected.Left);
    EXPECT_FLOAT_EQ(actual.Top, expected.Top);
    EXPECT_FLOAT_EQ(actual.Right, expected.Right);
    EXPECT_FLOAT_EQ(actual.Bottom, expected.Bottom);
}

TEST_F(RendererTest, WindowIsFittedToThePictureOnOneAxisOnly) {
    drawing.line(0, 0, 1, 1);
    // The window spans the picture's 639 by 479 pixels from first to last.
    const float aspect = 639.0f / 479.0f;
    struct Case {
        WorldWindow window, fitted;
        float scale;
    } cases[] = {
        {{0, 479, 639, 0}, {0, 479, 639, 0}, 1}, // the picture's shape: unchanged
        {{10, 20, 50, 0},
         {10, float(40.0 / double(aspect)), 50, 0},
         639.0f / 40}, // too wide: Top grows, Bottom stays
        {{0, 100, 10, 0},
         {0, 100, float(100.0 * double(aspect)), 0},
         float(639.0 / double(100.0f * aspect))}, // too tall: Right grows
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        ASSERT_TRUE(renderer.Zoom(c.window, target));
        expectWindow(renderer.ViewWindow, c.fitted);
        EXPECT_FLOAT_EQ(renderer.ViewScale, c.scale);
        EXPECT_FLOAT_EQ(renderer.ViewAspect, aspect);
        EXPECT_EQ(renderer.ViewWidth, 640);
        EXPECT_EQ(renderer.ViewHeight, 480);
    }
}

TEST_F(RendererTest, ZoomAboutAPointKeepsThatPointWhereItIs) {
    drawing.line(0, 0, 639, 479);
    ASSERT_TRUE(renderUnitWindow());
    struct Case {
        float x, y;
        int percent;
        WorldWindow expected;
    } cases[] = {
        {320, 240, 200, {160, 359, 479.5f, 119.5f}}, // half the window about that point
        {320, 240, 50, {-320, 719, 958, -239}},      // twice the window
        {0, 0, 200, {0, 479, 319.5f, 239.5f}},       // the top-left corner stays there
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        ASSERT_TRUE(renderUnitWindow());
        target.clears = 0;
        EXPECT_TRUE(renderer.StationaryZoom(c.x, c.y, c.percent, target));
        expectWindow(renderer.ViewWindow, c.expected);
        expectWindow(renderer.NewWindow, c.expected);
        EXPECT_EQ(target.clears, 1);
    }
}

TEST_F(RendererTest, ZoomByZeroPercentIsReported) {
    drawing.line(0, 0, 640, 480);
    ASSERT_TRUE(renderUnitWindow());
    EXPECT_FALSE(renderer.StationaryZoom(10, 10, 0, target));
    EXPECT_EQ(feedback.shown, QStringList{"#1049|11|Division by zero"});
    EXPECT_TRUE(feedback.messages.last().endsWith("in module Dxfin275 procedure StationaryZoom"));
}

TEST_F(RendererTest, NoItemsOrAWindowWithoutWidthOrHeightIsRefused) {
    EXPECT_FALSE(renderUnitWindow());
    EXPECT_EQ(feedback.shown, QStringList{"#1051"});
    drawing.line(0, 0, 10, 0);
    struct Case {
        WorldWindow window;
    } cases[] = {{{5, 10, 5, 0}}, {{0, 7, 10, 7}}};
    for (const Case &c : cases) {
        feedback.shown.clear();
        EXPECT_FALSE(renderer.Zoom(c.window, target));
        EXPECT_EQ(feedback.shown, QStringList{"#1052"});
        EXPECT_EQ(feedback.icons.last(), vb::vbInformation);
    }
    EXPECT_EQ(target.drawings, 0);
}

TEST_F(RendererTest, LinesArePlacedInPixelsAndThoseOutsideThePictureAreSkipped) {
    drawing.line(10, 20, 110, 20, 1, 0xFF, penDashDot).line(-50, -50, -10, -10).line(600, 470, 700, 500);
    ASSERT_TRUE(renderUnitWindow());
    ASSERT_EQ(drawn().size(), 2);
    EXPECT_EQ(drawn()[0].from, QPoint(10, 459));
    EXPECT_EQ(drawn()[0].to, QPoint(110, 459));
    EXPECT_EQ(drawn()[0].pen, (PenSpec{0xFF, 1, penDashDot}));
    EXPECT_EQ(drawn()[1].from, QPoint(600, 9));
}

TEST_F(RendererTest, VisibilityTestRectangleFollowsItsRules) {
    struct Case {
        PixelRect rect;
        TestRect test;
    } cases[] = {
        {{10, 10, 20, 30}, {11, 11, 20, 30}},
        {{10, 10, 11, 30}, {9, 11, 11, 30}}, // one pixel wide: widened to the left
        {{10, 10, 20, 11}, {11, 9, 20, 11}},
        {{2147483647, 0, 2147483647, 5}, {2147483648LL, 1, 2147483647, 5}}, // no overflow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rect.X1);
        const TestRect t = Renderer::MakeTestRect(c.rect);
        EXPECT_EQ(t.X1, c.test.X1);
        EXPECT_EQ(t.Y1, c.test.Y1);
        EXPECT_EQ(t.X2, c.test.X2);
        EXPECT_EQ(t.Y2, c.test.Y2);
    }
}

// The window's four edges fall on the picture's first and last columns and rows: a plan's
// outer walls at its largest X and smallest Y are drawn as those at its left and top.
TEST_F(RendererTest, LinesOnEveryEdgeOfTheWindowAreDrawnOnThePicture) {
    drawing.line(0, 0, 0, 750).line(1000, 0, 1000, 750).line(0, 0, 1000, 0).line(0, 750, 1000, 750);
    ASSERT_TRUE(renderer.Zoom(WorldWindow{0, 750, 1000, 0}, target));
    ASSERT_EQ(drawn().size(), 4);
    EXPECT_EQ(drawn()[0].from, QPoint(0, 479));
    EXPECT_EQ(drawn()[1].from, QPoint(639, 479)); // the right edge: the last column
    EXPECT_EQ(drawn()[2].to, QPoint(639, 479));   // the bottom edge: the last row
    EXPECT_EQ(drawn()[3].to, QPoint(639, 0));
}

TEST(RendererPicture, TheBitmapShowsTheRightAndBottomEdges) {
    RecordingFeedback feedback;
    ErrorReporter reporter{feedback};
    DrawingTables tables;
    DrawingBuilder drawing{tables};
    drawing.line(0, 0, 0, 30).line(40, 0, 40, 30).line(0, 0, 40, 0).line(0, 30, 40, 30);
    Renderer renderer{tables, reporter};
    Picture picture(QSize(81, 61));
    picture.Cls();
    ASSERT_TRUE(renderer.Zoom(WorldWindow{0, 30, 40, 0}, picture));
    const QImage &image = picture.image();
    const struct {
        const char *edge;
        QPoint pixel;
    } cases[] = {{"left", {0, 30}}, {"right", {80, 30}}, {"top", {40, 0}}, {"bottom", {40, 60}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edge);
        EXPECT_EQ(image.pixelColor(c.pixel), QColor(Qt::black));
    }
    EXPECT_EQ(image.pixelColor(40, 30), QColor(Qt::white));
}

TEST_F(RendererTest, PolylineSegmentsAreSolidWithTheirWidthInPixels) {
    drawing.poly(0, 0, 100, 100, 0.1f).poly(0, 0, 100, 100, 2.5f).poly(0, 0, 100, 100, 3.5f);
    ASSERT_TRUE(renderUnitWindow());
    ASSERT_EQ(drawn().size(), 3);
    EXPECT_EQ(drawn()[0].pen.width, 1); // at least one pixel
    EXPECT_EQ(drawn()[1].pen.width, 2); // rounded half to even
    EXPECT_EQ(drawn()[2].pen.width, 4);
    EXPECT_EQ(drawn()[2].pen.style, penSolid);
}

TEST_F(RendererTest, TextsBelowTwoPixelsOrOfExactly50000AreNotDrawn) {
    struct Case {
        float height;
        bool drawn;
    } cases[] = {{1, false}, {1.5f, true}, {2, true}, {50000, false}, {50001, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        DrawingTables fresh;
        Renderer r(fresh, reporter);
        DrawingBuilder(fresh).text(100, 100, "text", c.height);
        target.Cls();
        ASSERT_TRUE(r.Zoom(WorldWindow{0, 479, 639, 0}, target));
        EXPECT_EQ(drawn().size(), c.drawn ? 1 : 0);
    }
}

TEST_F(RendererTest, TextsAreWrittenTrimmedOnTheirBaselineInTheirFace) {
    drawing.text(100, 50, "  label  ", 12, 2, 30.4f, 1, 0xFF00);
    ASSERT_TRUE(renderUnitWindow());
    ASSERT_EQ(drawn().size(), 1);
    const Drawn &d = drawn()[0];
    EXPECT_EQ(d.text, "label");
    EXPECT_EQ(d.from, QPoint(100, 429));
    EXPECT_EQ(d.spec.cellHeight, 12);
    EXPECT_EQ(d.spec.escapement, 300);
    EXPECT_EQ(d.spec.align, TextAlign::Right);
    EXPECT_EQ(d.spec.face, "Arial");
    EXPECT_EQ(d.spec.color, 0xFF00);
}

TEST_F(RendererTest, TextsAreTestedAgainstThePictureByTheirMeasuredBox) {
    // "abc" measures 18 x 13 and its box hangs below the baseline: a text whose
    // anchor lies left of the picture but whose box reaches into it is drawn, one
    // further out is not; above the top row the same holds by the box's height.
    drawing.text(-17, 100, "abc", 10)
        .text(-18, 100, "abc", 10)
        .text(100, 492, "abc", 10)
        .text(100, 493, "abc", 10);
    ASSERT_TRUE(renderUnitWindow());
    ASSERT_EQ(drawn().size(), 2);
    EXPECT_EQ(drawn()[0].from, QPoint(-17, 379));
    EXPECT_EQ(drawn()[1].from, QPoint(100, -13));
}

TEST_F(RendererTest, ArcsRunCounterClockwiseAndCirclesAreEllipsesInTheirBox) {
    drawing.arc(100, 100, 50, 0, 90).arc(300, 300, 20, 0, 0).arc(400, 100, 10, 10, 10.01f);
    ASSERT_TRUE(renderUnitWindow());
    ASSERT_EQ(drawn().size(), 2); // the arc whose ends share a pixel is left out
    EXPECT_EQ(drawn()[0].kind, Drawn::Arc);
    EXPECT_EQ(drawn()[0].box, QRect(QPoint(50, 329), QPoint(150, 429)));
    EXPECT_NEAR(drawn()[0].start, 0, 0.01);
    EXPECT_NEAR(drawn()[0].span, 90, 0.01);
    EXPECT_EQ(drawn()[1].kind, Drawn::Ellipse);
    EXPECT_EQ(drawn()[1].box, QRect(QPoint(280, 159), QPoint(320, 199)));
}

TEST_F(RendererTest, SolidsAreDrawnEvenOutsideThePicture) {
    drawing.solid({-100, -100, -90, -100, -90, -90, -100, -90}, 1, 0xFF);
    ASSERT_TRUE(renderUnitWindow());
    ASSERT_EQ(drawn().size(), 1);
    EXPECT_EQ(drawn()[0].corners[0], QPoint(-100, 579));
    EXPECT_EQ(drawn()[0].fill, 0xFF);
}

TEST_F(RendererTest, LayersDecideWhatIsDrawnAndWhichColourItTakes) {
    drawing.layer("0", 0x0000FF).layer("OFF", 0x00FF00, false).layer("BLUE", 0xFF0000);
    drawing.line(0, 0, 10, 10, 1).line(0, 0, 10, 10, 2).line(0, 0, 10, 10, 3, 0x00FFFF);
    ASSERT_TRUE(renderUnitWindow());
    ASSERT_EQ(drawn().size(), 2);
    EXPECT_EQ(drawn()[0].pen.color, 0x0000FF); // colour 0 takes the layer's colour
    EXPECT_EQ(drawn()[1].pen.color, 0x00FFFF); // its own colour otherwise
    renderer.UseLayerColors = false;
    target.Cls();
    ASSERT_TRUE(renderUnitWindow());
    EXPECT_EQ(drawn()[0].pen.color, 0);
}

TEST_F(RendererTest, DrawingWithoutLayerTableIsDrawnInBlack) {
    drawing.line(0, 0, 10, 10, 1).arc(50, 50, 10, 0, 0, 1);
    ASSERT_TRUE(renderUnitWindow());
    ASSERT_EQ(drawn().size(), 2);
    EXPECT_EQ(drawn()[0].pen.color, 0);
    EXPECT_EQ(renderer.LayerField(1), -1);
}

TEST_F(RendererTest, LayerAndColourLookupsOutsideTheTableFallBack) {
    drawing.layer("0", 0xFF);
    EXPECT_EQ(renderer.LayerField(0), 0); // never written: off
    EXPECT_EQ(renderer.LayerField(1), -1);
    EXPECT_EQ(renderer.LayerField(500), -1); // beyond the table: on
    EXPECT_EQ(renderer.EntityColor(500, 0), 0);
    EXPECT_EQ(renderer.EntityColor(1, 0), 0xFF);
}

TEST_F(RendererTest, PictureIsRepaintedAboutEvery500Items) {
    struct Case {
        int items;
        QList<int> refreshes; // calls drawn at each repaint
    } cases[] = {{1000, {500, 1000}}, {1001, {500, 1000, 1001}}, {10, {10}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.items);
        DrawingTables fresh;
        DrawingBuilder build(fresh);
        for (int i = 0; i < c.items; ++i)
            build.line(1, 1, 2, 2);
        Renderer r(fresh, reporter);
        RecordingTarget t;
        ASSERT_TRUE(r.Zoom(WorldWindow{0, 480, 640, 0}, t));
        EXPECT_EQ(t.refreshes, c.refreshes);
    }
}

TEST_F(RendererTest, ItemsBeyondThePixelRangeAreReportedOncePerRenderAndLogged) {
    drawing.line(0, 0, 1, 1).line(1e9f, 0, 1e9f, 1).line(-1e9f, 0, 0, 0).line(0, 0, 0.5f, 0.5f);
    // A window one thousandth of a unit wide puts the far items beyond 32 bits.
    ASSERT_TRUE(renderer.Zoom(WorldWindow{0, 0.00075f, 0.001f, 0}, target));
    EXPECT_EQ(drawn().size(), 2);
    EXPECT_EQ(feedback.shown, QStringList{"#1049|6|Overflow"});
    ASSERT_EQ(feedback.messages.size(), 2);
    EXPECT_TRUE(feedback.messages[1].endsWith("in module dxfeng procedure CvtX"));
    EXPECT_EQ(renderer.faults().count(), 2);
    // The next render shows its first failure again.
    ASSERT_TRUE(renderer.Zoom(WorldWindow{0, 0.00075f, 0.001f, 0}, target));
    EXPECT_EQ(feedback.shown.size(), 2);
}

TEST_F(RendererTest, OrderEntryBeyondItsTableEndsTheRenderSilently) {
    drawing.line(0, 0, 10, 10);
    tables.EntityOrder.store(EntityOrderRecord{kindLine, 5000}, 100);
    drawing.line(0, 0, 20, 20);
    EXPECT_FALSE(renderUnitWindow());
    EXPECT_EQ(drawn().size(), 1); // what was drawn before stays
    EXPECT_TRUE(feedback.shown.isEmpty());
    EXPECT_FALSE(renderer.rendering());
    EXPECT_EQ(target.refreshes.size(), 1);
}

TEST_F(RendererTest, LogOfOneRenderEndsAfterItsLimit) {
    for (int i = 0; i < RenderFaults::MaxLoggedPerRender + 50; ++i)
        drawing.line(1e9f, 0, 1e9f, 1);
    renderer.Zoom(WorldWindow{0, 0.00075f, 0.001f, 0}, target);
    EXPECT_EQ(feedback.shown.size(), 1);
    EXPECT_EQ(feedback.messages.size(), RenderFaults::MaxLoggedPerRender + 2);
    EXPECT_EQ(feedback.messages.last(), "further drawing errors of this render are not logged");
}

TEST_F(RendererTest, ZoomTooDeepForSinglePrecisionKeepsTheView) {
    drawing.line(1000, 1000, 1001, 1001);
    // A window one step of single precision wide: a quarter of it has no sides.
    const float next = std::nextafter(1000.0f, 2000.0f);
    ASSERT_TRUE(renderer.Zoom(WorldWindow{1000, next, next, 1000}, target));
    const WorldWindow before = renderer.ViewWindow;
    target.clears = 0;
    EXPECT_FALSE(renderer.StationaryZoom(0, 0, 400, target));
    EXPECT_EQ(target.clears, 0); // the picture stays
    expectWindow(renderer.ViewWindow, before);
    EXPECT_TRUE(feedback.shown.isEmpty());
}

} // namespace kvdxf::test
