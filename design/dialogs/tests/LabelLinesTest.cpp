// The plain rules of the label layout dialogs: content lines, compiling, spacing,
// snapping, the displacement box's number, reserved characters and the picture size.
#include "design/dialogs/LabelLines.h"
#include "design/model/cPropertyName.h"
#include "testing/RunDir.h"

#include <gtest/gtest.h>

using namespace kvdesign;
using namespace kvdesign::labellines;

namespace {

// Each line's bracketed name is swapped for its number in angle brackets, and lines are joined
// with %N. Number 55 marks free text, which is kept whole, brackets included, with <55> put after
// it. For other numbers the cut starts at the first [ and ends at the closing ], so "x[y [Part
// Number] z" with 3 becomes "x<3> z". Without brackets nothing of the text survives.
TEST(LabelLines, CompilesLinesIntoAContentString) {
    struct Case {
        const char *name;
        QList<ContentLine> lines;
        const char *content;
    } cases[] = {
        {"fields with a prefix",
         {{QStringLiteral("[Device Identifier]"), 0}, {QStringLiteral("IP [First IP Address]"), 5}},
         "<0>%NIP <5>"},
        {"free text", {{QStringLiteral("Offpage"), 55}}, "Offpage<55>"},
        {"free text holding brackets stays free text", {{QStringLiteral("a [b] c"), 55}}, "a [b] c<55>"},
        {"a field line without brackets keeps only its token", {{QStringLiteral("lost"), 3}}, "<3>"},
        {"a prefix holding [ loses the rest", {{QStringLiteral("x[y [Part Number] z"), 3}}, "x<3> z"},
        {"prefix and suffix", {{QStringLiteral("IP [First IP Address] (main)"), 5}}, "IP <5> (main)"},
        {"no lines", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compilePropertyString(c.lines), QString::fromUtf8(c.content));
    }
}

TEST(LabelLines, SplitsAContentStringIntoNamedLines) {
    kvtest::RunDir run;
    cPropertyName catalogue;
    EXPECT_TRUE(contentLines(QString(), catalogue).isEmpty()) << "a label that says nothing has no lines";
    // Both %n and %N split lines on reading, but compiling writes %N, so the round trip below
    // differs from this input in that one letter.
    const QList<ContentLine> lines =
        contentLines(QStringLiteral("<0>%nIP <5> (main)%NOffpage<55>"), catalogue);
    // An assertion that ends the test here, because the indexing below needs three entries.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], (ContentLine{QStringLiteral("[Device Identifier]"), 0}));
    EXPECT_EQ(lines[1], (ContentLine{QStringLiteral("IP [First IP Address] (main)"), 5}));
    EXPECT_EQ(lines[2], (ContentLine{QStringLiteral("Offpage"), 55}));
    // Round trip.
    EXPECT_EQ(compilePropertyString(lines), QStringLiteral("<0>%NIP <5> (main)%NOffpage<55>"));
    // Text without a token still yields a line, numbered 55 as free text.
    const QList<ContentLine> plain = contentLines(QStringLiteral("just text"), catalogue);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0].field, 55);
}

// The blank goes at the end of a prefix and at the start of a suffix, giving the same text form
// that contentLines returns.
TEST(LabelLines, AutomaticSpacingAddsOneBlankWhereNoneIs) {
    EXPECT_EQ(AutoSpacePrefix(QStringLiteral("IP")) + QStringLiteral("[First IP Address]") +
                  AutoSpaceSuffix(QStringLiteral("(main)")),
              QStringLiteral("IP [First IP Address] (main)"));
    EXPECT_EQ(AutoSpacePrefix(QStringLiteral("IP ")), QStringLiteral("IP "));
    EXPECT_EQ(AutoSpaceSuffix(QStringLiteral(" x")), QStringLiteral(" x"));
    // An empty part stays empty, so a bare field gains no stray blank.
    EXPECT_EQ(AutoSpacePrefix(QString()), QString());
    EXPECT_EQ(AutoSpaceSuffix(QString()), QString());
}

// Places run clockwise from 1 at above left to 8 at left, with 0 for a centre inside the picture.
// The label's centre decides, and a centre exactly on an edge counts as outside: 3055 + 400 / 2 is
// 3255, the right edge, hence 4. Rounding halves up would break the 3055 + 399 / 2 case, turning
// 3254 into 3255 and 0 into 4.
TEST(LabelLines, SnapsTheLabelsCentreToTheNinePlaces) {
    const QRectF picture(2280, 720, 975, 975); // right edge 3255, bottom 1695
    struct Case {
        const char *name;
        QRectF label;
        vb::Integer place;
    } cases[] = {
        {"above left", {100, 100, 400, 200}, 1},
        {"above", {2500, 100, 400, 200}, 2},
        {"above right", {4000, 100, 400, 200}, 3},
        {"right, centred", {3600, 1100, 400, 200}, 4},
        {"right, centre on the right edge", {3055, 1100, 400, 200}, 4},
        {"below right", {4000, 1900, 400, 200}, 5},
        {"below", {2500, 1900, 400, 200}, 6},
        {"below, centre on the bottom edge", {2500, 1595, 400, 200}, 6},
        {"below left", {100, 1900, 400, 200}, 7},
        {"left", {100, 1100, 400, 200}, 8},
        {"centre on the left edge", {2080, 1100, 400, 200}, 8},
        {"centre", {2500, 1100, 400, 200}, 0},
        {"halves taken whole: 3056 + 399 / 2 is 3255", {3056, 1100, 399, 200}, 4},
        {"halves taken whole: 3055 + 399 / 2 is 3254, inside the edge", {3055, 1100, 399, 200}, 0},
        {"halves taken whole: 3056 + 399.5 / 2 is 3255", {3056, 1100, 399.5, 200}, 4},
        {"halves taken whole: 1496 + 399 / 2 is 1695, the bottom edge", {2500, 1496, 400, 399}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SnapToPosition(c.label, picture), c.place);
    }
}

// The lowest unused number from 1 to 8 wins. Entries such as 0 and -1 occupy nothing, and 0 is the
// answer once all eight are taken.
TEST(LabelLines, NewLabelsTakeTheFirstFreePlace) {
    EXPECT_EQ(firstFreePosition({}), 1);
    EXPECT_EQ(firstFreePosition({1, 2, 4}), 3);
    EXPECT_EQ(firstFreePosition({1, 2, 3, 4, 5, 6, 7, 8}), 0);
    EXPECT_EQ(firstFreePosition({0, -1, 1}), 2);
}

// Reading and range checking are separate steps: 25 parses as 25 but gives no pixel value, while
// 20 and -20 pass. Text with no leading number reads as 0, which is a valid displacement, unlike
// nullopt.
TEST(LabelLines, ReadsTheDisplacementBox) {
    struct Case {
        const char *text;
        double number;
        std::optional<vb::Integer> pixels;
    } cases[] = {
        {"7", 7, 7},
        {" 07", 7, 7},
        {"25", 25, std::nullopt},
        {"-25", -25, std::nullopt},
        {"20", 20, 20},
        {"-20", -20, -20},
        {"2.5", 2.5, 2}, // halves to the even neighbour
        {"3.5", 3.5, 4},
        {"abc", 0, 0},
        {"", 0, 0},
        {"\xef\xbc\x97", 0, 0}, // a full-width 7 is no number here
        {"&H10", 0, 0},         // decimal only
        {"5px", 5, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Decoding as UTF-8 turns the three bytes of the full-width 7 into one character.
        const double number = displacementNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(displacementPixels(number), c.pixels);
    }
}

// Square brackets delimit names in a line's text and angle brackets delimit field numbers in the
// content string, so typed ones could be taken for markup.
TEST(LabelLines, RefusesCharactersThatWouldBreakALabelString) {
    for (const char *text : {"a[b", "a]b", "a~b", "<5>", "x>y"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(holdsReservedCharacter(QString::fromLatin1(text)));
    }
    for (const char *text : {"", "Offpage", "IP (main)", "50%", "a{b}c"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(holdsReservedCharacter(QString::fromLatin1(text)));
    }
}

// Sizes move up to the next multiple of 5, not to the nearest, so 52 shows as 55. Results are held
// between 50 and 100: -7 gives 50 and 200 gives 100.
TEST(LabelLines, PictureSizeStaysWithinTheSliderAndItsSteps) {
    struct Case {
        int stored, shown;
    } cases[] = {{52, 55}, {55, 55}, {100, 100}, {96, 100}, {50, 50},
                 {49, 50}, {0, 50},  {200, 100}, {-7, 50}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(pictureSizeStep(c.stored), c.shown);
    }
}

} // namespace
