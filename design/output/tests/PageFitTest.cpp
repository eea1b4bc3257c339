// PageFitTest.cpp - the scale and offsets of a sheet on a page: 100 per cent when it fits,
// Expand to Fill up and down, centring across either axis or both, items left of or above
// the origin, and the shrink question from below 95 per cent.
#include "design/output/PageFit.h"

#include <gtest/gtest.h>

namespace {

using namespace kvdesign::modPrint;

// A letter page with half-inch margins: 10,800 x 14,400 twips of room.
const PageBox kLetter{12240, 15840, 720, 720, 720, 720};

TEST(PageFitTest, ScaleAndOffsetsFollowThePageSettings) {
    const struct {
        const char *name;
        FitRequest request;
        float scale, offsetX, offsetY;
    } cases[] = {
        {"fits at 100", {9000, 12000, false, false}, 100, 720, 720},
        {"fits exactly", {10800, 14400, false, false}, 100, 720, 720},
        {"too wide shrinks", {21600, 14400, false, false}, 50, 720, 720},
        {"too high shrinks", {10800, 28800, false, false}, 50, 720, 720},
        {"expand enlarges", {5400, 7200, true, false}, 200, 720, 720},
        {"expand shrinks", {21600, 28800, true, false}, 50, 720, 720},
        {"centred across", {5400, 14400, true, true}, 100, 3420, 720},
        {"centred down", {10800, 3600, true, true}, 100, 720, 6120},
        {"centred both", {5400, 7200, true, true}, 200, 720, 720},
        {"centring without room", {10800, 14400, false, true}, 100, 720, 720},
        {"items past the origin", {9000, 12000, false, false, -300, -150}, 100, 1020, 870},
        {"past the origin, centred across", {5400, 14400, true, true, -300, -150}, 100, 3720, 870},
        {"past the origin, centred down", {10800, 3600, true, true, -300, -150}, 100, 1020, 6270},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SheetFit fit = FitSheet(kLetter, c.request);
        EXPECT_FLOAT_EQ(fit.Scale, c.scale);
        EXPECT_FLOAT_EQ(fit.OffsetX, c.offsetX);
        EXPECT_FLOAT_EQ(fit.OffsetY, c.offsetY);
    }
}

TEST(PageFitTest, TheScaleIsTheSmallerOfTheTwoAxes) {
    const SheetFit fit = FitSheet(kLetter, {5400, 14400, true, false});
    EXPECT_FLOAT_EQ(fit.ScaleX, 200);
    EXPECT_FLOAT_EQ(fit.ScaleY, 100);
    EXPECT_FLOAT_EQ(fit.Scale, 100);
}

TEST(PageFitTest, OnlyAShrinkBelow95PerCentAsks) {
    EXPECT_FALSE(ShrinkNeedsConsent(100));
    EXPECT_FALSE(ShrinkNeedsConsent(95));
    EXPECT_TRUE(ShrinkNeedsConsent(94.9f));
    EXPECT_EQ(ScaleText(94.9f), QStringLiteral("94.9"));
    EXPECT_EQ(ScaleText(50), QStringLiteral("50"));
    // 10,800 twips of room for a sheet 11,380.4 wide: the question shows the scale.
    const SheetFit fit = FitSheet(kLetter, {10800 * 100 / 94.9, 9000, false, false});
    EXPECT_TRUE(ShrinkNeedsConsent(fit.Scale));
    EXPECT_EQ(ScaleText(fit.Scale), QStringLiteral("94.9"));
}

TEST(PageFitTest, AnEmptyDrawingAreaKeeps100PerCent) {
    const SheetFit fit = FitSheet(kLetter, {0, 0, true, true});
    EXPECT_FLOAT_EQ(fit.Scale, 100);
}

} // namespace
