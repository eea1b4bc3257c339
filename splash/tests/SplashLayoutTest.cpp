// SplashLayoutTest.cpp - the splash arithmetic in twips: size and text placement.
#include "splash/SplashLayout.h"

#include <gtest/gtest.h>

using namespace kvsplash::SplashLayout;

// Checks the twips arithmetic with plain numbers and no window: the side of the window, the place
// of the phrase and identification line, and the leading line break. The break depends on the
// phrase's top in placePhrase but on Label1's own top in identCaption.
TEST(SplashLayout, TheWindowIs360PixelsWhateverTheResolution) {
    EXPECT_FLOAT_EQ(splashSide(15), 5400);
    EXPECT_FLOAT_EQ(splashSide(12), 4320);
}

// The free height decides: 5400 - 285 = 5115 is halved to 2557.5, 3601 gives 1800.5, while 3600
// and the negative -3600 both give 1800 and no break.
TEST(SplashLayout, ThePhraseIsCentredButNeverAbove1800Twips) {
    const struct {
        const char *what;
        double tagHeight;
        double tagTop;
        const char *prefix;
    } cases[] = {
        {"one line", 285, 2557.5, "\r\n"},
        {"d just over 3600", 1799, 1800.5, "\r\n"},
        {"d exactly 3600", 1800, 1800, ""},
        {"a phrase taller than the window", 9000, 1800, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PhrasePlacement p = placePhrase(5400, 5400, 3870, c.tagHeight, 4965);
        EXPECT_DOUBLE_EQ(p.tagTop, c.tagTop);
        EXPECT_DOUBLE_EQ(p.tagLeft, 765);
        EXPECT_DOUBLE_EQ(p.label1Top, c.tagTop + c.tagHeight);
        EXPECT_EQ(p.label1Prefix, QString::fromLatin1(c.prefix));
    }
    // Whole-number division drops the half: 5400 - 4965 = 435, and 435 / 2 gives 217.
    EXPECT_EQ(placePhrase(5400, 5400, 3870, 285, 4965).label1Left, 217);
    EXPECT_EQ(placePhrase(4320, 4320, 3870, 285, 4080).label1Left, 120) << "large fonts: 4080 wide";
    EXPECT_EQ(placePhrase(5400, 5400, 3870, 285, 4964.5).label1Left, 218) << "435.5 rounds to 436";
}

TEST(SplashLayout, IdentLooksAtLabel1sOwnTop) {
    EXPECT_EQ(identCaption(1800, "v2"), "v2");
    EXPECT_EQ(identCaption(2842.5, "v2"), "\r\nv2");
    // Even an empty identification gets the break when the label stands below 1800.
    EXPECT_EQ(identCaption(3600, ""), "\r\n");
}
