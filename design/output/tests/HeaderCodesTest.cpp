// HeaderCodesTest.cpp - the codes of header and footer parts (first occurrence only, in
// the order title, file, date, time, in any case) and the logo's size and place on the page
// with the margin it raises.
#include "design/output/HeaderCodes.h"

#include <gtest/gtest.h>

namespace {

using namespace kvdesign::modPrint;

// Checks the text and number functions behind headers, footers and the logo, without a window,
// printer or settings. Most tests walk a table of inputs and expected results, and SCOPED_TRACE
// names the row that fails. The logo tests follow one chain: size text to percent, percent to
// twips per pixel, and from there to a rectangle and a page margin.
const HeaderValues kValues{QStringLiteral("Lab"), QStringLiteral("plan.kds"), QStringLiteral("12/15/2026"),
                           QStringLiteral("4:58 AM")};

TEST(HeaderCodesTest, EachCodeIsReplacedAtItsFirstOccurrence) {
    const struct {
        const char *text, *expanded;
    } cases[] = {
        {"&S", "Lab"},
        {"&s", "Lab"},
        {"&S&S", "Lab&S"},
        {"&F", "plan.kds"},
        {"Page &D", "Page 12/15/2026"},
        {"&t", "4:58 AM"},
        {"&T &D &F &S", "4:58 AM 12/15/2026 plan.kds Lab"},
        {"Page %d", "Page %d"},
        {"plain", "plain"},
        {"", ""},
        {"&", "&"},
        {"&X", "&X"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExpandCodes(QString::fromUtf8(c.text), kValues), QString::fromUtf8(c.expanded));
    }
}

// The codes are replaced one after another on the same text. "&S &D" first becomes "Plan of &D
// &D", and the date step then replaces only the first "&D".
TEST(HeaderCodesTest, ACodeInsideAnEarlierValueIsFound) {
    HeaderValues values = kValues;
    values.Title = QStringLiteral("Plan of &D");
    EXPECT_EQ(ExpandCodes(QStringLiteral("&S"), values), QStringLiteral("Plan of 12/15/2026"));
    // The date was taken by the title; the part's own stays.
    EXPECT_EQ(ExpandCodes(QStringLiteral("&S &D"), values), QStringLiteral("Plan of 12/15/2026 &D"));
}

TEST(HeaderCodesTest, TheLogoCodeIsFoundInAnyCase) {
    EXPECT_TRUE(HasLogoCode(QStringLiteral("&L")));
    EXPECT_TRUE(HasLogoCode(QStringLiteral("words &l words")));
    EXPECT_FALSE(HasLogoCode(QStringLiteral("&S %d")));
}

TEST(HeaderCodesTest, TheFileNameLosesItsFolder) {
    EXPECT_EQ(FileNameOnly(QStringLiteral("C:\\plans\\lab.kds")), QStringLiteral("lab.kds"));
    EXPECT_EQ(FileNameOnly(QStringLiteral("/home/me/lab.kds")), QStringLiteral("lab.kds"));
    // A colon does not count as a folder separator, so the name of an unsaved design stays whole.
    EXPECT_EQ(FileNameOnly(QStringLiteral("Untitled: 1")), QStringLiteral("Untitled: 1"));
}

// The percentage is rounded to a whole number first, then scaled so that 100 gives 20, and rounded
// again: "37.5%" becomes 38, then 7.6, then 8. "2%" is a valid percentage but its factor rounds to
// 0. Text without a number, or with one as large as 1e30, gives 0.
TEST(HeaderCodesTest, TheSizeTextGivesTwipsPerPixel) {
    const struct {
        const char *text;
        int percent, factor;
    } cases[] = {{"100%", 100, 20}, {"50%", 50, 10}, {"2%", 2, 0},     {"abc", 0, 0}, {"", 0, 0},
                 {"37.5%", 38, 8},  {"12%", 12, 2},  {"-40", -40, -8}, {"1e30", 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LogoPercent(QString::fromUtf8(c.text)), c.percent);
        EXPECT_EQ(LogoFactor(c.percent), c.factor);
    }
}

TEST(HeaderCodesTest, TheLogoSitsOnThePageEdgeOfItsPart) {
    // Width, height, left margin and right margin in twips. The two margins differ so that a
    // mix-up of left and right would show.
    const LogoPage page{12240, 15840, 1000, 800};
    // 32 x 40 screen pixels at 15 twips each: 640 x 800 twips at 100 per cent.
    const QSizeF picture(480, 600);
    const struct {
        int position;
        QRectF rect;
        bool header;
    } cases[] = {
        {0, {1000, 0, 640, 800}, true},
        {1, {(12240 - 640) / 2.0, 0, 640, 800}, true},
        {2, {12240 - 800 - 640, 0, 640, 800}, true},
        {3, {1000, 15840 - 800, 640, 800}, false},
        {4, {(12240 - 640) / 2.0, 15840 - 800, 640, 800}, false},
        {5, {12240 - 800 - 640, 15840 - 800, 640, 800}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        const LogoPlace place = PlaceLogo(c.position, 100, picture, 15, 15, page);
        EXPECT_EQ(place.Rect, c.rect);
        EXPECT_EQ(place.Header, c.header);
        EXPECT_DOUBLE_EQ(place.Margin, 944); // 800 twips high and 144 clear
    }
}

TEST(HeaderCodesTest, ASmallOrSizelessLogoLeavesHalfAnInch) {
    const LogoPage page{12240, 15840, 720, 720};
    const QSizeF picture(480, 150); // 32 x 10 pixels
    EXPECT_EQ(PlaceLogo(0, 50, picture, 15, 15, page).Rect.size(), QSizeF(320, 100));
    // Ten pixels at 20 twips are 200, and 144 clear makes 344, which is below the minimum of 720.
    EXPECT_DOUBLE_EQ(PlaceLogo(0, 100, picture, 15, 15, page).Margin, 720);
    // "abc" gives 0 per cent, so the rectangle is empty, yet the margin keeps its minimum.
    const LogoPlace none = PlaceLogo(4, LogoPercent(QStringLiteral("abc")), picture, 15, 15, page);
    EXPECT_TRUE(none.Rect.isEmpty());
    EXPECT_DOUBLE_EQ(none.Margin, 720);
}

} // namespace
