// Tests of the drawing tables: first sizes, growth, InitDB and the extents.
#include "dxf/DrawingTables.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace kvdxf {
namespace {

// Checks how the drawing tables grow, fail and empty themselves. Each table counts from one and
// has an upper bound apart from the number of stored entries; store() returns the new index and
// raises the bound when the entry does not fit, by an extra amount the caller passes. Reading past
// the bound and growing past the limit throw the numbered errors of Visual Basic.
TEST(DrawingTables, FirstUpperBounds) {
    DrawingTables t;
    EXPECT_EQ(t.Layers.upperBound(), 10);
    EXPECT_EQ(t.EntityOrder.upperBound(), 100);
    EXPECT_EQ(t.Lines.upperBound(), 50);
    EXPECT_EQ(t.PolySegments.upperBound(), 50);
    EXPECT_EQ(t.Texts.upperBound(), 50);
    EXPECT_EQ(t.Arcs.upperBound(), 10);
    EXPECT_EQ(t.Solids.upperBound(), 10);
    EXPECT_EQ(t.Attributes.upperBound(), 5);
    EXPECT_EQ(t.Inserts.upperBound(), 0);
    EXPECT_EQ(t.Blocks.upperBound(), 5);
}

TEST(DrawingTables, TheFiftyFirstLineGrowsTheTableOnceKeepingTheFirstFifty) {
    DrawingTables t;
    for (int i = 1; i <= 51; ++i) {
        LineRecord line;
        line.X1 = float(i);
        EXPECT_EQ(t.Lines.store(line, 100), i);
        // The 51st entry raises the bound to the index needed plus the extra, 51 + 100, and the
        // next 100 entries then need no growth.
        EXPECT_EQ(t.Lines.upperBound(), i <= 50 ? 50 : 151);
    }
    for (int i = 1; i <= 51; ++i)
        EXPECT_EQ(t.Lines[i].X1, float(i));
    EXPECT_EQ(t.NumLines(), 51);
}

TEST(DrawingTables, ExactGrowthAndExpandSeqArray) {
    DrawingTables t;
    for (int i = 0; i < 7; ++i)
        t.Blocks.store({}, 0);
    // With no extra the bound follows the index exactly: five entries fit, and the sixth and
    // seventh each raise it by one.
    EXPECT_EQ(t.Blocks.upperBound(), 7);
    for (int i = 0; i < 100; ++i)
        t.EntityOrder.store({1, i}, 0);
    EXPECT_TRUE(t.ExpandSeqArray());
    // The hundred entries just filled the table; the call adds another hundred places without
    // storing anything.
    EXPECT_EQ(t.EntityOrder.upperBound(), 200);
}

TEST(DrawingTables, UnusedEntriesReadEmptyAndIndicesBeyondTheUpperBoundAreErrorNine) {
    DrawingTables t;
    t.addLayer({"0", 255, -1});
    // Reserving room does not move the upper bound, so index 11 is still an error below.
    t.reserveFor(1 << 20);
    // A const reference, so that the checks go through read access only.
    const DrawingTables &read = t;
    EXPECT_EQ(read.Layers[1].State, -1);
    EXPECT_EQ(read.Layers[0].State, 0); // never written: a layer that is off
    EXPECT_EQ(read.Layers[10].State, 0);
    try {
        (void)read.Layers[11];
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::Subscript);
    }
}

TEST(DrawingTables, GrowthBeyondTheLimitIsErrorSeven) {
    // The limit applies to the new upper bound, not to the entry: number 51 would fit under 60,
    // but growing to 151 does not. The failed store leaves the 50 entries counted as before.
    DrawingTables t(60);
    for (int i = 0; i < 50; ++i)
        t.Lines.store({}, 100);
    try {
        t.Lines.store({}, 100);
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::OutOfMemory);
    }
    EXPECT_EQ(t.NumLines(), 50);
}

TEST(DrawingTables, InitDBWithoutResetEmptiesOnlyTheBlocks) {
    DrawingTables t;
    t.Lines.store({}, 100);
    t.EntityOrder.store({1, 1}, 100);
    t.addLayer({"0", 0, -1});
    t.addBlock({});
    t.InBlock = true;
    // Without the reset the drawing and its layers stay, so a further file could add to them,
    // while blocks and the InBlock state are cleared.
    EXPECT_TRUE(t.InitDB(false));
    EXPECT_EQ(t.NumLines(), 1);
    EXPECT_EQ(t.NumEntities(), 1);
    EXPECT_EQ(t.NumLayers(), 1);
    EXPECT_EQ(t.NumBlocks(), 0);
    EXPECT_FALSE(t.InBlock);
    EXPECT_TRUE(t.InitDB(true));
    EXPECT_EQ(t.NumLines(), 0);
    EXPECT_EQ(t.NumLayers(), 0);
    // Zero means not found, as indices begin at one; the name lookup has to be emptied together
    // with the table.
    EXPECT_EQ(t.findLayer("0"), 0);
    EXPECT_EQ(t.Lines.upperBound(), 50);
}

TEST(DrawingTables, CheckExtentsTakesTheCornersInAnyOrder) {
    DrawingTables t;
    // The extents start inside out, left at 1e30 and top at -1e30, so the first corners replace
    // all four sides.
    EXPECT_EQ(t.DrawingExtents.Left, 1e30f);
    EXPECT_EQ(t.DrawingExtents.Top, -1e30f);
    t.CheckExtents(5, 8, -2, 1);
    EXPECT_EQ(t.DrawingExtents.Left, -2);
    EXPECT_EQ(t.DrawingExtents.Right, 5);
    EXPECT_EQ(t.DrawingExtents.Bottom, 1);
    EXPECT_EQ(t.DrawingExtents.Top, 8);
    // Lies within the old extents except for y = 0, so only the bottom moves.
    t.CheckExtents(0, 0, 1, 1);
    EXPECT_EQ(t.DrawingExtents.Left, -2);
    EXPECT_EQ(t.DrawingExtents.Bottom, 0);
}

} // namespace
} // namespace kvdxf
