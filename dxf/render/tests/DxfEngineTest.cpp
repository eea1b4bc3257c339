// DxfEngineTest.cpp - world-to-pixel conversion, its rounding and overflow, and what
// each primitive hands to the canvas.
#include "dxf/render/DxfEngine.h"
#include "dxf/render/tests/RenderTestSupport.h"

namespace kvdxf::test {

// Checks DxfEngine without painting a pixel: conversions are compared as plain numbers, and
// drawing calls go to a RecordingCanvas whose list of drawn primitives is then inspected. The
// conversions depend on the height, origin and scale given to Initialize, whereas the drawing
// calls take finished pixels and work on an engine that was never initialised. Failures travel in
// two ways: a conversion or text measurement throws a DrawFault, while DrawText reports to the
// fault sink and carries on.
TEST(DxfEngine, ConversionsRoundHalfToEven) {
    // x is (world - originX) * scale and y is height - (world - originY) * scale, each rounded at
    // a half to the even number. In the last row x is 11 * 0.5 = 5.5, giving 6, and y is 480 - 0.5
    // = 479.5, giving 480.
    struct Case {
        int height;
        float originX, originY, scale;
        float world;
        int x, y;
    } cases[] = {
        {0, 0, 0, 1, 2.5f, 2, -2},                                  // halves go to the even neighbour
        {0, 0, 0, 1, 3.5f, 4, -4},       {400, 0, 0, 2, 0, 0, 400}, // world Y 0 at the bottom row
        {400, 0, 0, 2, 200, 400, 0},                                // and the top of the window at row 0
        {480, 10, 20, 0.5f, 21, 6, 480},                            // origin subtracted before scaling
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.world);
        DxfEngine engine;
        engine.Initialize(c.height, c.originX, c.originY, c.scale);
        EXPECT_EQ(engine.CvtX(c.world), c.x);
        EXPECT_EQ(engine.CvtY(c.world), c.y);
    }
}

TEST(DxfEngine, TextHeightIsHeightTimesFactorTimesScale) {
    DxfEngine engine;
    engine.Initialize(480, 0, 0, 4);
    EXPECT_EQ(engine.CvtTxtHt(2.5f, 1.4f), 14);
    // 0.1 * 1 * 4 is 0.4 and rounds to 0; the renderer leaves out texts less than 2 pixels high.
    EXPECT_EQ(engine.CvtTxtHt(0.1f, 1.0f), 0);
}

TEST(DxfEngine, PixelBeyondThe32BitRangeIsAnOverflowOfThatConversion) {
    DxfEngine engine;
    // At a million pixels per unit, 1e5 units come to 1e11 pixels, far beyond the 32-bit limit of
    // 2147483647.
    engine.Initialize(480, 0, 0, 1e6f);
    struct Case {
        const char *procedure;
        std::function<void()> convert;
    } cases[] = {
        {"CvtX", [&] { engine.CvtX(1e5f); }},
        {"CvtY", [&] { engine.CvtY(-1e5f); }},
        {"CvtTxtHt", [&] { engine.CvtTxtHt(1e5f, 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        try {
            c.convert();
            // Reached when the conversion returns normally; it marks the test failed but lets the
            // remaining cases run.
            ADD_FAILURE() << "no fault";
        } catch (const DrawFault &fault) {
            // The renderer passes this name on in its fault report, so it has to be that of the
            // conversion that failed.
            EXPECT_EQ(fault.procedure, QString::fromLatin1(c.procedure));
            EXPECT_EQ(fault.error.number(), vb::Err::Overflow);
        }
    }
    EXPECT_EQ(engine.CvtX(2000.0f), 2000000000); // still inside the range
}

// The escapement is in tenths of a degree, taken after rounding to whole degrees: 45.6 becomes 46
// and then 460, -10.5 becomes -10 and then -100. Justifications 1 and 4 centre the text and 2
// aligns it right; the others tried here, 17 included, align it left.
TEST(DxfEngine, TextEscapementIsWholeDegreesAndAlignmentFollowsTheJustification) {
    struct Case {
        float angle;
        int align;
        int escapement;
        TextAlign expected;
    } cases[] = {
        {45.6f, 0, 460, TextAlign::Left}, {0, 1, 0, TextAlign::Center}, {-10.5f, 2, -100, TextAlign::Right},
        {90, 3, 900, TextAlign::Left},    {0, 4, 0, TextAlign::Center}, {0, 5, 0, TextAlign::Left},
        {0, 17, 0, TextAlign::Left},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.align);
        RecordingCanvas canvas;
        DxfEngine engine;
        EXPECT_TRUE(engine.DrawText(canvas, "abc", 10, 20, 12, c.angle, c.align, 0xFF, "Arial"));
        ASSERT_EQ(canvas.drawn.size(), 1);
        const Drawn &d = canvas.drawn[0];
        EXPECT_EQ(d.from, QPoint(10, 20)); // the reference point stays on the baseline
        EXPECT_EQ(d.spec.escapement, c.escapement);
        EXPECT_EQ(d.spec.align, c.expected);
        EXPECT_EQ(d.spec.cellHeight, 12);
        EXPECT_EQ(d.spec.color, 0xFF);
    }
}

TEST(DxfEngine, TextWithAnAngleBeyondTheRangeIsReportedAndStillWritten) {
    RecordingCanvas canvas;
    DxfEngine engine;
    QStringList faults;
    engine.setFaultSink([&](const DrawFault &f) { faults << f.procedure; });
    // 3e8 degrees would still fit 32 bits, but ten times that does not. The text is then written
    // level, with escapement 0, instead of being lost.
    EXPECT_TRUE(engine.DrawText(canvas, "abc", 0, 0, 12, 3e8f, 0, 0, "Arial"));
    EXPECT_EQ(faults, QStringList{"DrawText"});
    ASSERT_EQ(canvas.drawn.size(), 1);
    EXPECT_EQ(canvas.drawn[0].spec.escapement, 0);
}

// The box is centred on (50, 50), and angles count from three o'clock. Pixel rows grow downwards,
// so (50, 0) is twelve o'clock, 90 degrees. The span is end minus start, brought above 0 and up to
// 360: from 90 to 0 gives -90, hence 270, and equal rays give 360 rather than nothing.
TEST(DxfEngine, ArcsRunCounterClockwiseOnTheScreenFromStartRayToEndRay) {
    struct Case {
        QPoint start, end;
        double startDegrees, span;
    } cases[] = {
        {{100, 50}, {50, 0}, 0, 90},    // three o'clock to twelve: a quarter, anticlockwise
        {{50, 0}, {100, 50}, 90, 270},  // the other way round: the long way
        {{0, 50}, {100, 50}, 180, 180}, // the lower half
        {{100, 50}, {100, 50}, 0, 360}, // equal rays: the whole ellipse
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startDegrees);
        RecordingCanvas canvas;
        // Y1 lies below Y2 here; the canvas must still receive a box with its top left corner
        // first.
        DxfEngine::DrawArc(canvas, PixelRect{0, 100, 100, 0}, c.start, c.end, 0, penDot);
        ASSERT_EQ(canvas.drawn.size(), 1);
        EXPECT_EQ(canvas.drawn[0].box, QRect(QPoint(0, 0), QPoint(100, 100)));
        EXPECT_NEAR(canvas.drawn[0].start, c.startDegrees, 1e-9);
        EXPECT_NEAR(canvas.drawn[0].span, c.span, 1e-9);
        EXPECT_EQ(canvas.drawn[0].pen, (PenSpec{0, 1, penDot}));
    }
}

TEST(DxfEngine, LinesEllipsesAndSolidsPassTheirPixelsAndPens) {
    RecordingCanvas canvas;
    DxfEngine::DrawLine(canvas, PixelRect{1, 2, 3, 4}, 3, 0x00FF00, penDash);
    // The corners are given in reverse and come out sorted, whereas a line keeps its direction and
    // a solid the order of its corners.
    DxfEngine::DrawEllipse(canvas, PixelRect{10, 20, 0, 0}, 0xFF, penSolid);
    const int corners[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    DxfEngine::DrawSolid(canvas, corners, 0x123456);
    ASSERT_EQ(canvas.drawn.size(), 3);
    EXPECT_EQ(canvas.drawn[0].from, QPoint(1, 2));
    EXPECT_EQ(canvas.drawn[0].to, QPoint(3, 4));
    EXPECT_EQ(canvas.drawn[0].pen, (PenSpec{0x00FF00, 3, penDash}));
    EXPECT_EQ(canvas.drawn[1].box, QRect(QPoint(0, 0), QPoint(10, 20)));
    EXPECT_EQ(canvas.drawn[2].corners,
              QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)}));
    EXPECT_EQ(canvas.drawn[2].fill, 0x123456);
}

TEST(DxfEngine, TextExtentsComeFromTheCanvasFont) {
    RecordingCanvas canvas;
    EXPECT_EQ(DxfEngine::CalcTxtWidth(canvas, ""), 0);
    // The recording canvas counts 6 pixels a character, at which rate the 6000 characters below
    // would need 36000.
    EXPECT_EQ(DxfEngine::CalcTxtWidth(canvas, "abcd"), 24);
    EXPECT_EQ(DxfEngine::CalcTxtHeight(canvas, "abcd"), 13);
    // A 16-bit extent cannot hold more than 32767 pixels.
    EXPECT_THROW(DxfEngine::CalcTxtWidth(canvas, QString(6000, 'x')), DrawFault);
}

} // namespace kvdxf::test
