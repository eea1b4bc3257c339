// TrigTest.cpp - angles and distances of the drawing surface.
#include "foundation/Trig.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Trig, SegmentAngles) {
    struct Case {
        double x1, y1, x2, y2, angle;
    };
    const Case cases[] = {
        {0, 0, 0, 10, -1.570796},       {0, 10, 0, 0, 1.570796},          {0, 0, 0, 0, 1.570796},
        {0, 0, 10, 10, std::atan(1.0)}, {0, 0, -10, 10, std::atan(-1.0)}, {5, 5, 15, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        EXPECT_DOUBLE_EQ(kv::SegmentAngle(c.x1, c.y1, c.x2, c.y2), c.angle);
    }
    EXPECT_DOUBLE_EQ(kv::LineAngle({0, 0, 0, 10}), -kv::kRightAngle);
}

TEST(Trig, Distances) {
    const kv::LineEnds diagonal{0, 0, 100, 100};
    EXPECT_NEAR(kv::DistanceToLine({50, 50}, diagonal), 0, 1e-4);   // on the line
    EXPECT_NEAR(kv::DistanceToLine({300, 300}, diagonal), 0, 1e-3); // on it, beyond the end
    EXPECT_NEAR(kv::DistanceToLine({0, 0}, diagonal), 0, 1e-9);     // its first end
    EXPECT_NEAR(kv::DistanceToLine({100, 0}, diagonal), 100 / std::sqrt(2.0), 1e-3);
    const kv::LineEnds horizontal{0, 50, 200, 50};
    EXPECT_NEAR(kv::DistanceToLine({30, 80}, horizontal), 30, 1e-3);
    const kv::LineEnds vertical{10, 0, 10, 100};
    EXPECT_NEAR(kv::DistanceToLine({40, 70}, vertical), 30, 1e-3);
    EXPECT_NEAR(kv::DistanceToLineThrough({40, 70}, {10, 0}, {10, 100}), 30, 1e-3);
    EXPECT_DOUBLE_EQ(kv::DistanceToLineStart({3, 4}, horizontal), std::hypot(3.0, 46.0));
}

TEST(Trig, PerpendicularOffset) {
    // A horizontal line: the offset points up the screen (negative y).
    kv::SinglePoint p = kv::PerpendicularOffset({0, 0, 100, 0}, 10);
    EXPECT_NEAR(p.X, 0, 1e-4);
    EXPECT_NEAR(p.Y, -10, 1e-4);
    // A line running down the screen: angle -pi/2, offset a = -pi: to the left.
    p = kv::PerpendicularOffset({0, 0, 0, 100}, 10);
    EXPECT_NEAR(p.X, -10, 1e-4);
    EXPECT_NEAR(p.Y, 0, 1e-4);
}
