// SplashSurfaceTest.cpp - where a splash window stands on its screen.
#include "foundation/SplashSurface.h"

#include <gtest/gtest.h>

TEST(SplashSurface, TheWindowIsCentredWithHalvesToEven) {
    const struct {
        double screen;
        float window;
        long origin;
    } cases[] = {
        {1024 * 15, 5400, 4980}, {1920 * 15, 5400, 11700}, {5400.5, 5000, 200}, // 400.5 rounds to 400
        {5401.5, 5000, 201}, // 401.5 rounds to 402, then 201
        {5403, 5000, 201},   // 403 \ 2 drops the remainder
        {4000, 5400, -700},  // a screen smaller than the window
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(kv::CentredOrigin(c.screen, c.window), c.origin);
    }
}
