// Tests of the rotations and the angle reduction.
#include "dxf/Geometry.h"

#include <gtest/gtest.h>

namespace kvdxf {
namespace {

TEST(Geometry, RotatePointNormalUsesThePiOfTheOriginal) {
    float x = 1, y = 0;
    // The point is turned in place, and the return value is 1. With 3.14159, x ends near 1.3e-6.
    EXPECT_EQ(RotatePointNormal(x, y, 90), 1);
    EXPECT_NEAR(x, 0, 1e-5);
    EXPECT_NEAR(y, 1, 1e-6);
    EXPECT_NE(x, 0.0f); // 3.14159 is not pi
}

TEST(Geometry, RotateRectNormalTurnsBothPoints) {
    // The four values are two points, (1, 0) and (0, 2).
    float rect[4] = {1, 0, 0, 2};
    EXPECT_EQ(RotateRectNormal(rect, 180), 1);
    EXPECT_NEAR(rect[0], -1, 1e-5);
    EXPECT_NEAR(rect[1], 0, 1e-5);
    EXPECT_NEAR(rect[2], 0, 1e-5);
    EXPECT_NEAR(rect[3], -2, 1e-5);
}

// The -1 beside 1e30f is a marker for "any result from 0 up to 360". At that size, subtracting 360
// no longer changes a float, so a plain loop would never end.
TEST(Geometry, UnWindAngleBringsLargeAnglesBelow360) {
    const struct {
        float angle, unwound;
    } cases[] = {{370, 10},  {360, 0},     {720.5f, 0.5f}, {359.5f, 359.5f},
                 {-30, -30}, {-400, -400}, {1e30f, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        float angle = c.angle;
        // The angle is changed in place as well as returned.
        EXPECT_EQ(UnWindAngle(angle), angle);
        if (c.unwound >= 0 || c.angle < 0)
            EXPECT_EQ(angle, c.unwound);
        else
            EXPECT_TRUE(angle >= 0 && angle < 360); // huge angles end too
    }
}

} // namespace
} // namespace kvdxf
