// PlacedBlocksTest.cpp - a drawing whose inserts keep their blocks once, as placed
// blocks, draws the same picture, item for item, as the tables that stored every item
// of every insert.
#include "dxf/DxfReader.h"
#include "dxf/render/Picture.h"
#include "dxf/render/Renderer.h"
#include "dxf/render/tests/RenderTestSupport.h"
#include "testing/RunDir.h"

#include <type_traits>

namespace kvdxf::test {
namespace {

// The items `from` draws, each stored in its table in the order drawn.
void storeEach(const DrawingTables &from, DrawingTables &into) {
    // Layers count from 1 and are copied in order, so the layer numbers inside the copied items
    // still point to the same layers.
    for (int i = 1; i <= from.NumLayers(); ++i)
        into.addLayer(from.Layers[i]);
    const auto order = [&](int kind, int index) { into.EntityOrder.store({kind, index}, 100); };
    from.forEachItem([&](const auto &r) {
        using R = std::decay_t<decltype(r)>;
        // Each record type has its own table, and if constexpr compiles just the branch that fits
        // the item. An item of no known kind still gets an entry, because the renderer counts it
        // when it decides how often to refresh.
        if constexpr (std::is_same_v<R, LineRecord>)
            order(kindLine, into.Lines.store(r, 100));
        else if constexpr (std::is_same_v<R, PolySegmentRecord>)
            order(kindPolySegment, into.PolySegments.store(r, 100));
        else if constexpr (std::is_same_v<R, TextRecord>)
            order(kindText, into.Texts.store(r, 100));
        else if constexpr (std::is_same_v<R, ArcRecord>)
            order(kindArc, into.Arcs.store(r, 100));
        else if constexpr (std::is_same_v<R, SolidRecord>)
            order(kindSolid, into.Solids.store(r, 100));
        else
            order(0, 0);
    });
    into.DrawingExtents = from.DrawingExtents;
}

// A block of every kind of item, on layer 0 (which takes the insert's layer) and on
// layers of its own, inserted 300 times moved, rotated, scaled and mirrored, between
// items of the drawing's own.
Dxf furnishedPlan() {
    Dxf dxf;
    // A negative colour number in a DXF layer table turns the layer off, so items on OFF are
    // walked and counted but not drawn.
    dxf.layerTable({{"0", 7}, {"FURN", 1}, {"WALL", 3}, {"OFF", -4}});
    dxf.section("BLOCKS").block("DESK", 2, 1);
    dxf.lineEntity(0, 0, 12, 0).lineEntity(12, 0, 12, 6, "FURN").lineEntity(0, 6, 12, 6, "OFF");
    dxf.pair(0, "ARC").pair(8, "0").pair(10, 6.0).pair(20, 3.0).pair(40, 2.5).pair(50, 20.0).pair(51, 200.0);
    dxf.pair(0, "CIRCLE").pair(8, "FURN").pair(10, 3.0).pair(20, 3.0).pair(40, 1.0);
    dxf.pair(0, "TEXT").pair(8, "0").pair(10, 1.0).pair(20, 1.0).pair(40, 1.5).pair(1, "Desk");
    // A DXF SOLID lists its third and fourth corners crosswise: here the outline runs from the
    // first to the second, then the fourth, then the third.
    dxf.pair(0, "SOLID").pair(8, "0").pair(10, 8.0).pair(20, 1.0).pair(11, 10.0).pair(21, 1.0);
    dxf.pair(12, 8.0).pair(22, 2.0).pair(13, 10.0).pair(23, 2.0);
    // Three vertices, closed by flag 1 in group 70, with a constant width of 0.5 from group 43.
    dxf.pair(0, "LWPOLYLINE").pair(8, "0").pair(90, 3.0).pair(70, 1.0).pair(43, 0.5);
    dxf.pair(10, 0.0).pair(20, 0.0).pair(10, 4.0).pair(20, 0.0).pair(10, 4.0).pair(20, 3.0);
    dxf.endblk().endsec();
    dxf.section("ENTITIES");
    for (int i = 0; i < 300; ++i) {
        // The desks stand in a grid of 20 columns and 15 rows: insert 47 goes to x 140, y 30.
        const double x = (i % 20) * 20.0, y = (i / 20) * 15.0;
        dxf.lineEntity(x, y, x + 18, y + 1, "WALL");
        // Rotation repeats every 8 inserts, the mirrored x scale every 5 and the mirrored y scale
        // every 7. These share no factor, so 280 inserts bring both mirrors together with all
        // eight rotations. Insert 35, for example, is turned by 135 degrees and scaled by -1.5 and
        // -1.
        dxf.insert("DESK", x, y, i % 3 ? "FURN" : "0")
            .pair(50, (i % 8) * 45.0)
            .pair(41, i % 5 == 0 ? -1.5 : 1.0)
            .pair(42, i % 7 == 0 ? -1.0 : 0.75);
        if (i % 10 == 0)
            dxf.pair(0, "TEXT").pair(8, "WALL").pair(10, x).pair(20, y).pair(40, 2.0).pair(1, "Row");
    }
    return dxf.endsec().eof();
}

TEST(PlacedBlocks, DrawTheSamePictureAsEveryItemStored) {
    kvtest::RunDir runDir;
    RecordingFeedback feedback;
    ErrorReporter reporter{feedback};
    DrawingTables placed;
    DxfReader reader(placed, reporter);
    placed.InitDB(true);
    ASSERT_TRUE(reader.LoadDXF(writeFile(runDir.path("plan.dxf"), furnishedPlan().bytes())));
    // One placement for each insert shows that the reader kept the blocks as placed; otherwise the
    // comparison below would prove nothing.
    ASSERT_EQ(placed.Placements.size(), 300u);
    DrawingTables stored;
    storeEach(placed, stored);
    EXPECT_EQ(stored.NumEntities(), placed.NumEntities());
    EXPECT_EQ(stored.NumLines(), placed.NumLines());
    EXPECT_EQ(stored.NumPolySegments(), placed.NumPolySegments());
    EXPECT_EQ(stored.NumTexts(), placed.NumTexts());
    EXPECT_EQ(stored.NumArcs(), placed.NumArcs());
    EXPECT_EQ(stored.NumSolids(), placed.NumSolids());
    // NumEntities counts the items of every insert, stored() the entries really kept, so a wide
    // gap shows that the desks share one block.
    EXPECT_GT(placed.NumEntities(), 2 * placed.EntityOrder.stored());

    Renderer fromPlaced(placed, reporter), fromStored(stored, reporter);
    // Both renderers use the same window and so the same scale and rounding, which an exact
    // comparison of pixels needs.
    const WorldWindow window = placed.DrawingExtents;
    RecordingTarget placedCalls, storedCalls;
    ASSERT_TRUE(fromPlaced.Zoom(window, placedCalls));
    ASSERT_TRUE(fromStored.Zoom(window, storedCalls));
    EXPECT_EQ(placedCalls.canvas.drawn.size(), storedCalls.canvas.drawn.size());
    // Zoom derives its refresh steps from the item count, so equal counts must give equally many
    // refreshes.
    EXPECT_EQ(placedCalls.refreshes, storedCalls.refreshes);
    Picture placedPicture(QSize(800, 600)), storedPicture(QSize(800, 600));
    // Zoom does not clear its target, so each picture is cleared before the render.
    placedPicture.Cls();
    storedPicture.Cls();
    ASSERT_TRUE(fromPlaced.Zoom(window, placedPicture));
    ASSERT_TRUE(fromStored.Zoom(window, storedPicture));
    // Later items paint over earlier ones, so equal images also speak for the same drawing order,
    // which the counts above cannot show.
    EXPECT_EQ(placedPicture.image(), storedPicture.image());
    Picture blank(QSize(800, 600));
    blank.Cls();
    EXPECT_NE(placedPicture.image(), blank.image()); // something was drawn
}

} // namespace
} // namespace kvdxf::test
