// Tests of the code maps: colours, line types, fonts, special characters, quotes,
// layer indices and flag bits.
#include "dxf/CodeMaps.h"
#include "dxf/DrawingTables.h"

#include <gtest/gtest.h>

namespace kvdxf {
namespace {

// Checks the maps from DXF codes to drawing values, mostly with tables of inputs and expected
// results that run in a loop, each case under its own trace. The cases sit at the edges of ranges
// and at near misses, because an unknown code gives a default instead of an error. Colours are
// compared as one number with red in the lowest byte, which rgb() builds: full red and green give
// 255 + 65280 = 65535. The layer test is the one that needs drawing tables; the other maps depend
// only on their arguments.
constexpr int rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// Each colour has a low number of its own and a range, tested at both ends: 1 and 10 to 39 are
// red, 2 and 40 to 59 yellow. Numbers in the gaps, such as 230, 251 and 254, give 0, as do
// negative ones and those above 255.
TEST(CodeMaps, ColorMapByRanges) {
    const struct {
        int number, color;
    } cases[] = {
        {1, rgb(255, 0, 0)},
        {10, rgb(255, 0, 0)},
        {39, rgb(255, 0, 0)},
        {2, rgb(255, 255, 0)},
        {40, rgb(255, 255, 0)},
        {59, rgb(255, 255, 0)},
        {3, rgb(0, 255, 0)},
        {60, rgb(0, 255, 0)},
        {129, rgb(0, 255, 0)},
        {4, rgb(0, 255, 255)},
        {130, rgb(0, 255, 255)},
        {149, rgb(0, 255, 255)},
        {5, rgb(0, 0, 128)},
        {150, rgb(0, 0, 128)},
        {189, rgb(0, 0, 128)},
        {6, rgb(255, 0, 255)},
        {190, rgb(255, 0, 255)},
        {229, rgb(255, 0, 255)},
        {0, 0},
        {7, 0},
        {8, rgb(64, 64, 64)},
        {9, rgb(64, 64, 64)},
        {250, rgb(128, 128, 128)},
        {252, rgb(192, 192, 192)},
        {253, rgb(224, 224, 224)},
        {255, rgb(255, 255, 255)},
        {256, 0},
        {-3, 0},
        {230, 0},
        {249, 0},
        {251, 0},
        {254, 0},
        {32767, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ColorMap(c.number), c.color);
    }
}

// Neither case nor blanks are evened out: "dashed" and "DASHED " get pen 0, just like an unknown
// name.
TEST(CodeMaps, LineTypeMapComparesExactly) {
    const struct {
        const char *name;
        int pen;
    } cases[] = {
        {"CONTINUOUS", 0}, {"DASHED", 1},  {"DASHED2", 1},  {"DASHEDX2", 1},  {"DOT", 2},     {"DOT2", 2},
        {"DOTX2", 2},      {"DASHDOT", 3}, {"DASHDOT2", 3}, {"DASHDOTX2", 3}, {"PHANTOM", 4}, {"PHANTOM2", 4},
        {"PHANTOMX2", 4},  {"dashed", 0},  {"DASHED ", 0},  {"", 0},          {"HIDDEN", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineTypeMap(std::string_view(c.name)), c.pen);
    }
}

// Here the name is trimmed and raised to upper case before the comparison, unlike a line type. A
// style not in the list gets Arial with 1.5, the same as MAP.
TEST(CodeMaps, FontNameMapTakesTheStyleTrimmedInUpperCase) {
    const struct {
        const char *style, *face;
        float factor;
    } cases[] = {
        {"STANDARD", "Courier New", 1.4f},
        {" standard ", "Courier New", 1.4f},
        {"ROMANC", "Courier New", 1.4f},
        {"MONOTXT", "Arial", 1.0f},
        {"txt", "Arial", 1.0f},
        {"SIMPLEX", "Arial", 1.2f},
        {"DUPLEX", "Arial", 1.2f},
        {"COMPLEX", "Arial", 1.2f},
        {"GOTHICE", "Arial", 1.2f},
        {"ROMANS", "Arial", 2.0f},
        {"ROMANT", "Arial", 2.0f},
        {"CKSTANDARD", "Arial Narrow", 1.3f},
        {"ROMAND", "Arial", 1.4f},
        {"TITLE", "Arial", 2.0f},
        {"MAP", "Arial", 1.5f},
        {"", "Arial", 1.5f},
        {"OTHER", "Arial", 1.5f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        const FontChoice font = FontNameMap(c.style);
        EXPECT_EQ(font.FaceName, QString(c.face));
        EXPECT_EQ(font.WidthFactor, c.factor);
    }
}

// A code is two percent signs and one character. An unknown one is dropped whole, so "50%%%"
// leaves "50", and signs at the end without a character are dropped too. The result is not read
// again: in "%%%%d" the first three characters go, and the "%d" left over stays as text.
TEST(CodeMaps, SpecialCharacterCodesAreExpandedWhereTheyStand) {
    const struct {
        const char *text, *expanded;
        bool underline;
    } cases[] = {
        {"%%c25", "Ø25", false},
        {"%%C25", "Ø25", false},
        {"90%%d", "90°", false},
        {"%%p0.5", "±0.5", false},
        {"%%uTitle", "Title", true},
        {"50%%%", "50", false},
        {"a %%d b %%c c", "a ° b Ø c", false},
        {"end%%", "end", false},
        {"100%%x%", "100%", false},
        {"no codes", "no codes", false},
        {"%%%%d", "%d", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        bool underline = false;
        // The literals hold characters beyond ASCII, so both sides are read as UTF-8.
        EXPECT_EQ(ExpandSpecialChars(QString::fromUtf8(c.text), underline), QString::fromUtf8(c.expanded));
        EXPECT_EQ(underline, c.underline);
    }
    EXPECT_EQ(SpecialChar("x"), QString());
    // A text made of codes expands in one pass, not once per code.
    bool underline = false;
    EXPECT_EQ(ExpandSpecialChars(QString("a%%d").repeated(300000), underline),
              QString("a°").repeated(300000));
    // For the underline code the map returns a mark, not text to insert: "%%uTitle" expands to
    // "Title" and sets the flag.
    EXPECT_EQ(SpecialChar("u"), QString("U"));
}

// Every quote is replaced by itself, so two in a row give four apostrophes.
TEST(CodeMaps, ReplaceQuoteGivesTwoApostrophes) {
    EXPECT_EQ(ReplaceQuote("a\"b"), QString("a''b"));
    EXPECT_EQ(ReplaceQuote("\"\"x\""), QString("''''x''"));
    EXPECT_EQ(ReplaceQuote("none"), QString("none"));
}

TEST(CodeMaps, LayerIndexFindsTheFirstTrimmedNameElseOne) {
    DrawingTables tables;
    // Index one is returned even while the table is empty, so the result alone does not prove that
    // a layer exists.
    EXPECT_EQ(LayerIndex(tables, "ANY"), 1);
    tables.addLayer({"0", 0, -1});
    tables.addLayer({"WALLS ", 0, -1});
    tables.addLayer({"WALLS", 0, -1});
    tables.addLayer({"Doors", 0, -1});
    // The stored "WALLS " is trimmed for the comparison, so it matches at index 2, ahead of the
    // exact name at 3.
    EXPECT_EQ(LayerIndex(tables, "WALLS"), 2);
    EXPECT_EQ(LayerIndex(tables, "Doors"), 4);
    EXPECT_EQ(LayerIndex(tables, "doors"), 1);
    EXPECT_EQ(LayerIndex(tables, "WALLS "), 1); // the given name is not trimmed
    EXPECT_EQ(LayerIndex(tables, "missing"), 1);
}

TEST(CodeMaps, BitFlagWalksFromBitEightDown) {
    EXPECT_TRUE(BitFlag(16, 4));
    EXPECT_FALSE(BitFlag(16, 0));
    EXPECT_TRUE(BitFlag(1, 0));
    EXPECT_TRUE(BitFlag(3, 1));
    // Negative numbers have no bits set here, unlike in two's complement, where -1 has all of
    // them.
    EXPECT_FALSE(BitFlag(-1, 0));
    EXPECT_FALSE(BitFlag(-16, 4));
    for (int bit = 0; bit <= 8; ++bit) {
        SCOPED_TRACE(bit);
        // 512 lies above bit eight. Taking off 256, 128 and so on always leaves enough for the
        // next step, down to 2 before bit zero, so each bit reads as set.
        EXPECT_TRUE(BitFlag(512, bit));
        // 300 is 256 + 32 + 8 + 4; below 512 the walk agrees with a plain shift.
        EXPECT_EQ(BitFlag(300, bit), ((300 >> bit) & 1) == 1);
    }
}

} // namespace
} // namespace kvdxf
