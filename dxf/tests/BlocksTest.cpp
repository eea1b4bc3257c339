// Tests of blocks and inserts: the replay transform, layers of replayed items,
// deferred inserts, nesting, and blocks that would insert themselves.
#include "DxfTestSupport.h"

namespace kvdxf::test {
namespace {

// Writes small DXF texts with the Dxf builder, loads them and compares the drawing tables and the
// drawn items with coordinates worked out by hand. A block defined in BLOCKS draws nothing by
// itself; an INSERT in ENTITIES replays its items, less the block's base point, scaled, rotated
// and moved. The counts in the tables include replayed items, while drawn() gives the items in
// drawing order, so it is called after the load. Tests that need a low limit build their own
// tables and reader beside those of the fixture.
class Blocks : public ReaderTest {};

// The three pairs have to follow directly after the insert, because group codes belong to the
// entity begun before them: 50 is the rotation in degrees, 41 and 42 are the scales in x and y.
Dxf insertScaled(const QString &name, double x, double y, double rotation, double sx, double sy) {
    return Dxf().insert(name, x, y).pair(50, rotation).pair(41, sx).pair(42, sy);
}

// Puts the ends into one value that is compared exactly. That suits moves by whole numbers; tests
// that rotate use EXPECT_NEAR, as sine and cosine leave small remainders.
std::array<float, 4> ends(const LineRecord &l) {
    return {l.X1, l.Y1, l.X2, l.Y2};
}

// Traced for the end (2,0): less the base point (1,0) it is (1,0), scaled by two (2,0), turned by
// 90 degrees (0,2) and moved by (10,10) it is (10,12). The start equals the base point, so it
// lands on the insertion point itself.
TEST_F(Blocks, AnInsertScalesRotatesAndMovesTheBlock) {
    Dxf dxf;
    dxf.section("BLOCKS").block("B", 1, 0).lineEntity(1, 0, 2, 0).endblk().endsec();
    dxf.section("ENTITIES").append(insertScaled("B", 10, 10, 90, 2, 2)).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    // An ASSERT, since at(0) below needs the line to be there.
    ASSERT_EQ(tables.NumLines(), 1);
    const LineRecord &l = d.lines.at(0);
    EXPECT_NEAR(l.X1, 10, 1e-4);
    EXPECT_NEAR(l.Y1, 10, 1e-4);
    EXPECT_NEAR(l.X2, 10, 1e-4);
    EXPECT_NEAR(l.Y2, 12, 1e-4);
    // The insert itself is no drawn item; only what it replays shows up.
    EXPECT_EQ(d.kinds, std::vector<int>{kindLine});
}

TEST_F(Blocks, ALightweightPolylineInABlockIsReplayedWithIt) {
    Dxf dxf;
    dxf.section("BLOCKS").block("ROOM", 0, 0);
    // Group 90 announces two vertices and 70 with zero leaves the polyline open, so a single
    // segment results, from (0,0) to (4,0).
    dxf.pair(0, "LWPOLYLINE").pair(8, "0").pair(90, 2.0).pair(70, 0.0).pair(10, 0.0).pair(20, 0.0);
    dxf.pair(10, 4.0).pair(20, 0.0).endblk().endsec();
    dxf.section("ENTITIES").append(insertScaled("ROOM", 10, 10, 0, 1, 1)).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    ASSERT_EQ(tables.NumPolySegments(), 1);
    EXPECT_NEAR(d.polySegments.at(0).X1, 10, 1e-4);
    EXPECT_NEAR(d.polySegments.at(0).X2, 14, 1e-4);
    EXPECT_NEAR(d.polySegments.at(0).Y2, 10, 1e-4);
}

// The first insert has no scale groups and the second has both set to zero. Both have to draw at
// full size, since a zero taken as it stands would shrink the block to a point.
TEST_F(Blocks, MissingOrZeroScalesAreOne) {
    Dxf dxf;
    dxf.section("BLOCKS").block("B").lineEntity(0, 0, 3, 4).endblk().endsec();
    dxf.section("ENTITIES").insert("B", 1, 1).append(insertScaled("B", 1, 1, 0, 0, 0)).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    ASSERT_EQ(tables.NumLines(), 2);
    EXPECT_EQ(ends(d.lines.at(0)), (std::array<float, 4>{1, 1, 4, 5}));
    EXPECT_EQ(ends(d.lines.at(1)), (std::array<float, 4>{1, 1, 4, 5}));
    // The definition reaches only to x = 3, so the 4 shows that replayed lines widen the extents.
    EXPECT_EQ(tables.DrawingExtents.Right, 4);
}

TEST_F(Blocks, MirroredArcs) {
    const struct {
        double sx, sy;
        float start, end, radius;
    } cases[] = {{-1, 1, 90, 180, 2}, {1, -1, -90, 0, 2}, {-2, -1, -180, -90, 4}, {3, 1, 0, 90, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
        Dxf dxf;
        dxf.section("BLOCKS").block("A").pair(0, "ARC").pair(8, "0").pair(40, 2.0).pair(50, 0.0).pair(51,
                                                                                                      90.0);
        dxf.endblk().endsec().section("ENTITIES").append(insertScaled("A", 0, 0, 0, c.sx, c.sy)).endsec();
        EXPECT_TRUE(load(dxf));
        const DrawnItems d = drawn();
        ASSERT_EQ(tables.NumArcs(), 1);
        EXPECT_EQ(d.arcs.at(0).StartAngle, c.start);
        EXPECT_EQ(d.arcs.at(0).EndAngle, c.end);
        EXPECT_EQ(d.arcs.at(0).Radius, c.radius);
    }
}

// The arc crosses zero degrees, from 350 to 10, and the x scale is negative, so mirroring,
// swapping and rotating all show in its angles. The end comes from 180 - 350 + 30 = -140.
TEST_F(Blocks, RotatedInsertAddsItsRotationToArcsAndTexts) {
    Dxf dxf;
    dxf.section("BLOCKS").block("A").pair(0, "ARC").pair(40, 1.0).pair(50, 350.0).pair(51, 10.0);
    dxf.pair(0, "TEXT").pair(10, 1.0).pair(20, 0.0).pair(40, 2.0).pair(50, 5.0).pair(1, QString(80, 't'));
    dxf.endblk().endsec().section("ENTITIES").append(insertScaled("A", 0, 0, 30, -2, 1)).endsec();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    EXPECT_EQ(d.arcs.at(0).StartAngle, 200); // 180 - 10 + 30: not brought into 0..360
    EXPECT_EQ(d.arcs.at(0).EndAngle, -140);
    // The text height keeps the sign of the x scale, 2 * -2, unlike the radius of an arc.
    EXPECT_EQ(d.texts.at(0).Height, -4);
    // Only the insert's rotation is added, 5 + 30; the mirroring does not change the angle of a
    // text.
    EXPECT_EQ(d.texts.at(0).Rotation, 35);
    EXPECT_EQ(d.texts.at(0).Text, QString(60, 't'));
    // The point (1,0) is scaled to (-2,0) and turned by 30 degrees, so x is -2 * cos 30.
    EXPECT_NEAR(d.texts.at(0).X, -1.732, 1e-3);
    // Texts and arcs of a replay do not widen the extents: only the arc's
    // definition did, with its definition coordinates.
    EXPECT_EQ(tables.DrawingExtents.Left, -1);
    EXPECT_EQ(tables.DrawingExtents.Right, 1);
}

TEST_F(Blocks, ItemsOnLayerOneTakeTheInsertsLayer) {
    Dxf dxf;
    // Layer indices count from one in table order: "0" is 1, KEEP is 2 and PLACE is 3.
    dxf.layerTable({{"0", 7}, {"KEEP", 1}, {"PLACE", 2}});
    dxf.section("BLOCKS").block("B").lineEntity(0, 0, 1, 1, "0").lineEntity(0, 0, 1, 1, "KEEP");
    dxf.lineEntity(0, 0, 1, 1, "UNKNOWN").endblk().endsec();
    dxf.section("ENTITIES").insert("B", 0, 0, "PLACE").endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    ASSERT_EQ(tables.NumLines(), 3);
    EXPECT_EQ(d.lines.at(0).Layer, 3);
    EXPECT_EQ(d.lines.at(1).Layer, 2);
    // A name that is not in the layer table gets index one, so this line moves to the insert's
    // layer just like the one on layer "0".
    EXPECT_EQ(d.lines.at(2).Layer, 3);
}

TEST_F(Blocks, ABlockDefinedLaterIsReplayedIntoItsHolderAtEntities) {
    Dxf dxf;
    dxf.section("BLOCKS");
    // B is not defined yet at this point, so the insert is kept as a record, and B's items join A
    // only when ENTITIES begins.
    dxf.block("A", 0, 0).lineEntity(0, 0, 1, 0).insert("B", 10, 0).endblk();
    dxf.block("B", 0, 0).lineEntity(0, 0, 0, 1).endblk().endsec();
    dxf.section("ENTITIES").insert("A", 100, 100).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    EXPECT_EQ(tables.NumInserts(), 1);
    EXPECT_EQ(tables.Inserts[1].BlockName, QString("B"));
    // The tables count from one, so this is the first record. It stays in the table after the
    // replay, marked as done.
    EXPECT_TRUE(tables.Inserts[1].Replayed);
    ASSERT_EQ(tables.NumLines(), 2);
    EXPECT_EQ(ends(d.lines.at(0)), (std::array<float, 4>{100, 100, 101, 100}));
    // B's line is moved by (10,0) into A and then by (100,100) with A, so it starts at (110,100).
    EXPECT_EQ(ends(d.lines.at(1)), (std::array<float, 4>{110, 100, 110, 101}));
}

// INNER is already defined when OUTER inserts it. Its line becomes (7,5) to (7,6) in OUTER's
// coordinates, and less OUTER's base point (5,5) it is drawn from (2,0) to (2,1).
TEST_F(Blocks, ANestedInsertOfADefinedBlockIsCopiedTransformed) {
    Dxf dxf;
    dxf.section("BLOCKS");
    dxf.block("INNER").lineEntity(0, 0, 1, 0).endblk();
    dxf.block("OUTER", 5, 5).append(insertScaled("INNER", 7, 5, 90, 1, 1)).endblk().endsec();
    dxf.section("ENTITIES").insert("OUTER", 0, 0).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    ASSERT_EQ(tables.NumLines(), 1);
    EXPECT_NEAR(d.lines.at(0).X1, 2, 1e-4);
    EXPECT_NEAR(d.lines.at(0).Y2, 1, 1e-4);
    EXPECT_NEAR(d.lines.at(0).X2, 2, 1e-4);
}

// An insert in ENTITIES without its block is passed over silently and the line after it still
// loads. A deferred insert inside a block differs: when its block never comes, a message is
// logged.
TEST_F(Blocks, AnInsertOfAnUndefinedBlockDrawsNothingAndSaysNothing) {
    Dxf dxf;
    dxf.section("ENTITIES").insert("NOWHERE", 0, 0).lineEntity(0, 0, 1, 1).endsec().eof();
    EXPECT_TRUE(load(dxf));
    EXPECT_EQ(tables.NumLines(), 1);
    EXPECT_TRUE(feedback.shown.isEmpty());
    EXPECT_TRUE(feedback.messages.isEmpty());
}

TEST_F(Blocks, BlockTextIsCutToSixtyOnlyWhenReplayed) {
    Dxf dxf;
    const QString longText(90, 'x');
    dxf.section("BLOCKS").block("T").pair(0, "TEXT").pair(1, longText).pair(40, 1.0).endblk().endsec();
    // The insert comes first, so text 0 is the replayed one and text 1 the one read directly from
    // ENTITIES.
    dxf.section("ENTITIES").insert("T", 0, 0).pair(0, "TEXT").pair(1, longText).pair(40, 1.0).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    ASSERT_EQ(tables.NumTexts(), 2);
    EXPECT_EQ(d.texts.at(0).Text.size(), 60);
    EXPECT_EQ(d.texts.at(1).Text.size(), 90);
}

TEST_F(Blocks, ASecondLoadStartsWithoutTheBlocksOfTheFirst) {
    Dxf first;
    first.section("BLOCKS").block("B").lineEntity(0, 0, 1, 1).endblk().endsec().eof();
    EXPECT_TRUE(load(first));
    // The block's record outlives the load, so that it can still be counted; its items do not.
    EXPECT_EQ(tables.NumBlocks(), 1);
    EXPECT_TRUE(tables.Blocks[1].Items.empty()); // contents freed when the load ended
    // If the second load kept the first one's block B, this insert would find it.
    EXPECT_TRUE(loadEntities(Dxf().insert("B", 0, 0)));
    EXPECT_EQ(tables.NumBlocks(), 0);
    EXPECT_EQ(tables.NumLines(), 0);
}

// Both inserts of SELF stand inside its own definition. Each is skipped with a message of its own,
// while the block's line is drawn once. The messages are only logged; the user is shown nothing.
TEST_F(Blocks, ABlockThatInsertsItselfIsSkipped) {
    Dxf dxf;
    dxf.section("BLOCKS")
        .block("SELF")
        .lineEntity(0, 0, 1, 0)
        .insert("SELF", 5, 0)
        .insert("SELF", 9, 0)
        .endblk();
    dxf.endsec().section("ENTITIES").insert("SELF", 0, 0).endsec().eof();
    EXPECT_TRUE(load(dxf));
    EXPECT_EQ(tables.NumLines(), 1);
    EXPECT_EQ(feedback.messages.count("SELF is inserted into itself; the insert is skipped."), 2);
    EXPECT_TRUE(feedback.shown.isEmpty());
}

TEST_F(Blocks, BlocksThatInsertEachOtherAreNeverReplayedIntoThemselves) {
    // A holds a deferred insert of B; B inserts A. Replaying B into A at ENTITIES
    // would bring A's own items back into A: that insert is skipped.
    Dxf dxf;
    dxf.section("BLOCKS");
    // The order matters: B is unknown while A is read, so this insert is deferred, whereas B's
    // insert of A finds a finished block.
    dxf.block("A").lineEntity(0, 0, 1, 0).insert("B", 0, 10).endblk();
    dxf.block("B").lineEntity(0, 0, 0, 1).insert("A", 10, 0).endblk().endsec();
    dxf.section("ENTITIES").insert("A", 0, 0).insert("B", 100, 0).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    EXPECT_EQ(feedback.messages.count("B is inserted into itself; the insert is skipped."), 1);
    // A draws its own line; B its own and A's.
    ASSERT_EQ(tables.NumLines(), 3);
    EXPECT_EQ(ends(d.lines.at(0)), (std::array<float, 4>{0, 0, 1, 0}));
    EXPECT_EQ(ends(d.lines.at(1)), (std::array<float, 4>{100, 0, 100, 1}));
    // A's line passes through two moves, by 10 inside B and by 100 with B's insert.
    EXPECT_EQ(ends(d.lines.at(2)), (std::array<float, 4>{110, 0, 111, 0}));
}

// The missing block costs only its own insert: A keeps its line, and its two inserts draw it
// twice.
TEST_F(Blocks, ADeferredInsertWhoseBlockNeverComesIsSkipped) {
    Dxf dxf;
    dxf.section("BLOCKS").block("A").lineEntity(0, 0, 1, 0).insert("GHOST", 3, 3).endblk().endsec();
    dxf.section("ENTITIES").insert("A", 0, 0).insert("A", 0, 5).endsec().eof();
    EXPECT_TRUE(load(dxf));
    EXPECT_EQ(tables.NumLines(), 2);
    EXPECT_TRUE(
        feedback.messages.contains("GHOST has been referenced in the DXF file but a definition of this "
                                   "block was not found in the header."));
}

TEST_F(Blocks, LongBlockAndLayerNamesAreKeptWhole) {
    const QString longName = "BLOCK_WITH_A_NAME_FAR_LONGER_THAN_FIFTY_CHARACTERS_0123456789";
    const QString longLayer = "A_LAYER_NAME_LONGER_THAN_TWENTY";
    Dxf dxf;
    dxf.layerTable({{"0", 7}, {longLayer, 1}});
    dxf.section("BLOCKS").block(longName).lineEntity(0, 0, 1, 1).endblk().endsec();
    dxf.section("ENTITIES").insert(longName, 0, 0, longLayer).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    ASSERT_EQ(tables.NumLines(), 1);
    // Index 1 would mean that the insert's layer name no longer matched the name in the table.
    EXPECT_EQ(d.lines.at(0).Layer, 2);
}

TEST_F(Blocks, InsertsMultiplyingBlocksBeyondTheLimitEndTheLoadWithErrorSeven) {
    // Each level inserts the one below ten times: 10^5 copies of one line.
    DrawingTables small(5000, 5000);
    DxfReader smallReader(small, reporter);
    Dxf dxf;
    dxf.section("BLOCKS").block("L0").lineEntity(0, 0, 1, 0).endblk();
    for (int level = 1; level <= 5; ++level) {
        dxf.block(QString("L%1").arg(level));
        for (int i = 0; i < 10; ++i)
            dxf.insert(QString("L%1").arg(level - 1), i, level);
        dxf.endblk();
    }
    dxf.endsec().section("ENTITIES").insert("L5", 0, 0).endsec().eof();
    // This test calls LoadDXF on its own reader instead of the fixture's load, so it empties the
    // tables itself first.
    small.InitDB(true);
    // The load still returns true; the error is told by the message shown.
    EXPECT_TRUE(smallReader.LoadDXF(write(dxf.bytes())));
    ASSERT_EQ(feedback.shown.size(), 1);
    EXPECT_TRUE(feedback.shown.front().startsWith("#1049|7|Out of memory"));
    EXPECT_TRUE(feedback.messages.front().endsWith("procedure DXFInsert"));
    EXPECT_LE(small.NumLines(), 5000);
}

TEST_F(Blocks, PlacedBlocksDrawInTheFilesOrderAmongTheOtherItems) {
    Dxf dxf;
    dxf.section("BLOCKS").block("B").lineEntity(0, 0, 1, 0).pair(0, "CIRCLE").pair(8, "0").pair(40, 1.0);
    dxf.endblk().endsec().section("ENTITIES").insert("B", 0, 0).lineEntity(5, 5, 6, 6).insert("B", 10, 0);
    dxf.pair(0, "TEXT").pair(8, "0").pair(40, 1.0).pair(1, "t").insert("B", 20, 0).endsec().eof();
    EXPECT_TRUE(load(dxf));
    const DrawnItems d = drawn();
    // Each insert expands at its own place in the file, line before circle as in the block, and
    // circles count as arcs. The direct line therefore stands between the first and the second
    // copy.
    EXPECT_EQ(d.kinds, (std::vector<int>{kindLine, kindArc, kindLine, kindLine, kindArc, kindText, kindLine,
                                         kindArc}));
    ASSERT_EQ(d.lines.size(), 4u);
    EXPECT_EQ(ends(d.lines.at(0)), (std::array<float, 4>{0, 0, 1, 0}));
    EXPECT_EQ(ends(d.lines.at(1)), (std::array<float, 4>{5, 5, 6, 6}));
    EXPECT_EQ(ends(d.lines.at(2)), (std::array<float, 4>{10, 0, 11, 0}));
    EXPECT_EQ(ends(d.lines.at(3)), (std::array<float, 4>{20, 0, 21, 0}));
    // The counts are those of the items drawn; the block is held once.
    EXPECT_EQ(tables.NumEntities(), 8);
    EXPECT_EQ(tables.NumLines(), 4);
    EXPECT_EQ(tables.NumArcs(), 3);
    // Only the line and the text have entries of their own; the replayed items come from the
    // placements.
    EXPECT_EQ(tables.EntityOrder.stored(), 2);
    ASSERT_EQ(tables.Placements.size(), 3u);
    // The first and the third placement refer to the same items, so a further insert does not copy
    // the block's contents.
    EXPECT_EQ(tables.Placements[0].Items, tables.Placements[2].Items);
}

TEST_F(Blocks, AnInsertStoppedByTheLimitDrawsTheItemsCountedBeforeErrorSeven) {
    // The limit of 50 falls inside the third insert: two inserts take 40 lines, and the third gets
    // 10 of its 20.
    DrawingTables small(50, 5000);
    DxfReader smallReader(small, reporter);
    Dxf dxf;
    dxf.section("BLOCKS").block("TWENTY");
    for (int i = 0; i < 20; ++i)
        dxf.lineEntity(i, 0, i, 1);
    dxf.endblk().endsec().section("ENTITIES").insert("TWENTY", 0, 0).insert("TWENTY", 0, 10);
    dxf.insert("TWENTY", 0, 20).endsec().eof();
    small.InitDB(true);
    EXPECT_TRUE(smallReader.LoadDXF(write(dxf.bytes())));
    ASSERT_EQ(feedback.shown.size(), 1);
    EXPECT_TRUE(feedback.shown.front().startsWith("#1049|7|Out of memory"));
    EXPECT_EQ(small.NumLines(), 50);
    EXPECT_EQ(small.NumEntities(), 50);
    // Reads the items from this test's own tables.
    const DrawnItems d = drawnItems(small);
    ASSERT_EQ(d.lines.size(), 50u);
    // The tenth line of the third insert, x = 9 moved up by 20, is the last one that fits.
    EXPECT_EQ(ends(d.lines.back()), (std::array<float, 4>{9, 20, 9, 21}));
}

} // namespace
} // namespace kvdxf::test
