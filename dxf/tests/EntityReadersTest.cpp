// Tests of the entity readers: what each entity stores, its extents, its special
// cases, and the LAYER entries of the layer table.
#include "DxfTestSupport.h"
#include "dxf/CodeMaps.h"

namespace kvdxf::test {
namespace {

// Each load() starts again with InitDB, so a test may load several drawings and count from zero
// each time. The recorded feedback is not cleared between loads.
class EntityReaders : public ReaderTest {};

// Start and end angles are in degrees, as DXF writes them in groups 50 and 51.
Dxf arc(double x, double y, double r, double start, double end) {
    return Dxf().pair(0, "ARC").pair(8, "0").pair(10, x).pair(20, y).pair(40, r).pair(50, start).pair(51,
                                                                                                      end);
}

// Each vertex carries a bulge (42) of 1, a half circle in DXF, so the expected straight segments
// also show that bulges are ignored. Group 40 gives the width 0.5 that segments must take over.
// Without seqend the polyline has no end mark.
Dxf polyline(int flags, const QList<std::tuple<double, double, int>> &vertices, bool seqend = true) {
    Dxf dxf;
    dxf.pair(0, "POLYLINE").pair(8, "0").pair(66, 1.0).pair(70, double(flags)).pair(40, 0.5);
    for (const auto &[x, y, vflags] : vertices)
        dxf.pair(0, "VERTEX").pair(8, "0").pair(10, x).pair(20, y).pair(42, 1.0).pair(70, double(vflags));
    if (seqend)
        dxf.pair(0, "SEQEND").pair(8, "0");
    return dxf;
}

// The first point (10, 20) and the second (11, 21) are both written whatever the justification, so
// a test can tell which one the reader picked.
Dxf text(int justify, double x1, double y1, double x2, double y2, const QString &value, double rotation = 0) {
    return Dxf()
        .pair(0, "TEXT")
        .pair(8, "0")
        .pair(10, x1)
        .pair(20, y1)
        .pair(40, 2.5)
        .pair(1, value)
        .pair(50, rotation)
        .pair(7, "ROMANS")
        .pair(72, double(justify))
        .pair(11, x2)
        .pair(21, y2);
}

TEST_F(EntityReaders, LineTakesLayerColourAndLineType) {
    Dxf dxf;
    dxf.layerTable({{"0", 7}, {"A", 2}});
    // The entity's own colour 3 must win over colour 2 of layer A. Group 30, the height, has no
    // place in the two-dimensional record.
    dxf.section("ENTITIES").pair(0, "LINE").pair(8, "A").pair(62, 3.0).pair(6, "DASHED");
    dxf.pair(10, 1.5).pair(20, 2.5).pair(30, 99.0).pair(11, 3.5).pair(21, 4.5).endsec().eof();
    EXPECT_TRUE(load(dxf));
    ASSERT_EQ(tables.NumLines(), 1);
    const LineRecord &l = tables.Lines[1];
    // Tables count from 1 in the order read: "0" is layer 1 and "A" is layer 2.
    EXPECT_EQ(l.Layer, 2);
    EXPECT_EQ(l.Color, 0x00FF00);
    EXPECT_EQ(l.LineType, 1);
    EXPECT_EQ(l.X1, 1.5f);
    EXPECT_EQ(l.Y2, 4.5f);
    // EntityOrder keeps the order across all kinds; Kind selects the table and Index the record in
    // it.
    EXPECT_EQ(tables.EntityOrder[1].Kind, kindLine);
    EXPECT_EQ(tables.EntityOrder[1].Index, 1);
}

TEST_F(EntityReaders, CircleWidensTheExtentsByItsBox) {
    EXPECT_TRUE(loadEntities(Dxf().pair(0, "CIRCLE").pair(8, "0").pair(10, 5.0).pair(20, 5.0).pair(40, 2.0)));
    ASSERT_EQ(tables.NumArcs(), 1);
    // A circle is stored as an arc whose two angles are both 0, so this pair means a full turn.
    EXPECT_EQ(tables.Arcs[1].StartAngle, 0);
    EXPECT_EQ(tables.Arcs[1].EndAngle, 0);
    // The box is the centre less and plus the radius: 5 - 2 = 3 and 5 + 2 = 7.
    EXPECT_EQ(tables.DrawingExtents.Left, 3);
    EXPECT_EQ(tables.DrawingExtents.Bottom, 3);
    EXPECT_EQ(tables.DrawingExtents.Right, 7);
    EXPECT_EQ(tables.DrawingExtents.Top, 7);
}

TEST_F(EntityReaders, ArcAnglesOf360OrMoreAreUnwoundNegativeOnesKept) {
    // 370 - 360 = 10 and 725 - 2 * 360 = 5, so more than one turn is taken off where needed.
    Dxf dxf = arc(0, 0, 1, 370, 725);
    dxf.pair(0, "ARC").pair(10, 0.0).pair(20, 0.0).pair(40, 1.0).pair(50, -30.0).pair(51, 90.0);
    EXPECT_TRUE(loadEntities(dxf));
    ASSERT_EQ(tables.NumArcs(), 2);
    EXPECT_EQ(tables.Arcs[1].StartAngle, 10);
    EXPECT_EQ(tables.Arcs[1].EndAngle, 5);
    EXPECT_EQ(tables.Arcs[2].StartAngle, -30);
    EXPECT_EQ(tables.EntityOrder[2].Kind, kindArc);
}

// The closing segment is stored from the first vertex to the last, here (0, 0) to (10, 10), not
// the other way round. A vertex with flag 16 ends no segment but still starts the next one, so (0,
// 0) to (5, 5) is missing and (5, 5) to (10, 0) is kept. A single vertex gives nothing and is no
// error.
TEST_F(EntityReaders, PolylinesGiveStraightSegments) {
    const struct {
        const char *name;
        int flags;
        QList<std::tuple<double, double, int>> vertices;
        QList<std::array<float, 4>> segments;
    } cases[] = {
        {"open", 0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{0, 0, 10, 0}, {10, 0, 10, 10}}},
        {"closed", 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 0, 10, 10}}},
        {"spline frame point", 0, {{0, 0, 0}, {5, 5, 16}, {10, 0, 0}}, {{5, 5, 10, 0}}},
        {"one vertex", 0, {{3, 3, 0}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(loadEntities(polyline(c.flags, c.vertices)));
        // ASSERT is needed because the loop indexes the expected list by the table's count.
        // Records count from 1 and the list from 0, hence i - 1.
        ASSERT_EQ(tables.NumPolySegments(), c.segments.size());
        for (int i = 1; i <= tables.NumPolySegments(); ++i) {
            const PolySegmentRecord &s = tables.PolySegments[i];
            EXPECT_EQ((std::array<float, 4>{s.X1, s.Y1, s.X2, s.Y2}), c.segments[i - 1]);
            EXPECT_EQ(s.Width, 0.5f);
            EXPECT_EQ(tables.EntityOrder[i].Kind, kindPolySegment);
        }
    }
}

// The polyline of R2000 and later writers: every vertex in one entity, the constant width
// in group 43, bulges (42) and vertex widths (40, 41) drawn straight as a POLYLINE's.
Dxf lwpolyline(int flags, const QList<std::pair<double, double>> &vertices, const QString &layer = "0") {
    Dxf dxf;
    dxf.pair(0, "LWPOLYLINE").pair(5, "2F").pair(100, "AcDbEntity").pair(8, layer).pair(62, 3.0);
    dxf.pair(100, "AcDbPolyline").pair(90, double(vertices.size())).pair(70, double(flags)).pair(43, 0.5);
    // The vertex widths of 7 differ from the constant width 0.5 on purpose: a reader that took
    // them would fail the check on Width.
    for (const auto &[x, y] : vertices)
        dxf.pair(10, x).pair(20, y).pair(40, 7.0).pair(41, 7.0).pair(42, 1.0);
    return dxf;
}

// Flag 129 is 128 + 1, so the closed bit must be tested alone and not by comparing the whole value
// with 1. With two vertices the closing segment repeats the only one, which gives the same segment
// twice.
TEST_F(EntityReaders, LightweightPolylinesGiveThePolylinesSegments) {
    const struct {
        const char *name;
        int flags;
        QList<std::pair<double, double>> vertices;
        QList<std::array<float, 4>> segments;
    } cases[] = {
        {"open", 0, {{0, 0}, {10, 0}, {10, 10}}, {{0, 0, 10, 0}, {10, 0, 10, 10}}},
        {"closed", 1, {{0, 0}, {10, 0}, {10, 10}}, {{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 0, 10, 10}}},
        {"closed, with the plinegen flag", 129, {{0, 0}, {4, 0}}, {{0, 0, 4, 0}, {0, 0, 4, 0}}},
        {"one vertex", 0, {{3, 3}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(loadEntities(lwpolyline(c.flags, c.vertices)));
        ASSERT_EQ(tables.NumPolySegments(), c.segments.size());
        for (int i = 1; i <= tables.NumPolySegments(); ++i) {
            const PolySegmentRecord &s = tables.PolySegments[i];
            EXPECT_EQ((std::array<float, 4>{s.X1, s.Y1, s.X2, s.Y2}), c.segments[i - 1]);
            EXPECT_EQ(s.Width, 0.5f);
            EXPECT_EQ(s.Color, ColorMap(3));
            EXPECT_EQ(tables.EntityOrder[i].Kind, kindPolySegment);
        }
        // Feedback collects over all cases, so this also fails for a message shown by an earlier
        // case.
        EXPECT_TRUE(feedback.shown.isEmpty());
    }
}

// The rooms of a modern plan read as its R12 twin: same segments, same extents, and the
// entity after it is read as well.
TEST_F(EntityReaders, ALightweightPolylineDrawsAsThePolylineItStandsFor) {
    // Reads the tables as they are at the moment of the call, so the first result must be taken
    // before the next load resets them.
    const auto segments = [&] {
        QList<std::array<float, 5>> read;
        for (int i = 1; i <= tables.NumPolySegments(); ++i) {
            const PolySegmentRecord &s = tables.PolySegments[i];
            read.append({s.X1, s.Y1, s.X2, s.Y2, s.Width});
        }
        return read;
    };
    // Four vertices give three segments and a closing one. The LINE after them shows that the
    // reader stops at the right pair.
    Dxf modern = lwpolyline(1, {{0, 0}, {40, 0}, {40, 30}, {0, 30}});
    modern.lineEntity(5, 5, 6, 6);
    EXPECT_TRUE(loadEntities(modern));
    const QList<std::array<float, 5>> lightweight = segments();
    // A copy, because the second load overwrites the extents in the tables.
    const WorldWindow extents = tables.DrawingExtents;
    EXPECT_EQ(tables.NumLines(), 1);

    Dxf classic = polyline(1, {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}});
    classic.lineEntity(5, 5, 6, 6);
    EXPECT_TRUE(loadEntities(classic));
    EXPECT_EQ(lightweight, segments());
    EXPECT_EQ(lightweight.size(), 4);
    EXPECT_EQ(extents.Right, tables.DrawingExtents.Right);
    EXPECT_EQ(extents.Top, tables.DrawingExtents.Top);
    EXPECT_EQ(tables.NumLines(), 1);
}

// A value line that spells a keyword is a value inside the entity, not a reader's start;
// a lightweight polyline cut off by the end of the file is reported once.
TEST_F(EntityReaders, ALightweightPolylineTakesItsOwnValues) {
    // The layer is named LINE. Taking that value line for the start of an entity would store a
    // line and lose the segment.
    EXPECT_TRUE(loadEntities(lwpolyline(0, {{0, 0}, {1, 1}}, "LINE")));
    EXPECT_EQ(tables.NumLines(), 0);
    EXPECT_EQ(tables.NumPolySegments(), 1);
    Dxf cut;
    // The text stops after the x of the second vertex, with no y, ENDSEC or EOF.
    cut.section("ENTITIES").pair(0, "LWPOLYLINE").pair(8, "0").pair(10, 0.0).pair(20, 0.0).pair(10, 5.0);
    EXPECT_TRUE(load(cut));
    ASSERT_EQ(feedback.shown.size(), 1);
    // RecordingFeedback writes a text as its id and arguments: text 1049 with error number 62,
    // input past the end. The load still returns true.
    EXPECT_TRUE(feedback.shown.front().startsWith("#1049|62|")) << feedback.shown.front().toStdString();
}

TEST_F(EntityReaders, TheClosingSegmentDoesNotWidenTheExtents) {
    // Extents come from the segments between vertices; a spline frame point
    // that ends no segment does not widen them either.
    EXPECT_TRUE(loadEntities(polyline(1, {{0, 0, 0}, {50, 50, 16}, {2, 0, 0}})));
    // The 50s come from the segment (50, 50) to (2, 0), which the frame point starts. The closing
    // segment (0, 0) to (2, 0) lies within these extents.
    EXPECT_EQ(tables.DrawingExtents.Right, 50);
    EXPECT_EQ(tables.DrawingExtents.Top, 50);
}

TEST_F(EntityReaders, APolylineWithoutVertexIsLoggedAndEndsTheLoad) {
    Dxf dxf;
    // A LINE follows where the first VERTEX should be. It is not stored either, since the load
    // ends there, yet LoadDXF returns true and the message goes to the log only.
    dxf.pair(0, "POLYLINE").pair(8, "0").pair(70, 0.0).lineEntity(0, 0, 1, 1);
    EXPECT_TRUE(loadEntities(dxf));
    EXPECT_EQ(tables.NumEntities(), 0);
    EXPECT_TRUE(feedback.messages.contains("DXFPoly -- PolyLine Read Error"));
    EXPECT_TRUE(feedback.shown.isEmpty());
}

TEST_F(EntityReaders, APolylineWithoutSeqendKeepsItsSegmentsAndReportsOnce) {
    Dxf dxf = polyline(0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    dxf.lineEntity(5, 5, 6, 6); // swallowed by the polyline that never ends
    EXPECT_TRUE(loadEntities(dxf));
    // The two segments read before the error stay in the table. The search for SEQEND runs through
    // the LINE, ENDSEC and EOF to the end of the file.
    EXPECT_EQ(tables.NumPolySegments(), 2);
    EXPECT_EQ(tables.NumLines(), 0);
    ASSERT_EQ(feedback.shown.size(), 1);
    EXPECT_TRUE(feedback.shown.front().startsWith("#1049|62|"));
}

// Justifications 0, 3 and 5 anchor at the first point (1, 2), and 1 and 2 at the second (3, 4). 4
// mixes them, with x from the second and y from the first: (3, 2). Values outside 0 to 5 leave the
// anchor at (0, 0) but are stored as read.
TEST_F(EntityReaders, TextAnchorFollowsTheJustification) {
    const struct {
        int justify;
        float x, y;
    } cases[] = {{0, 1, 2}, {1, 3, 4}, {2, 3, 4}, {3, 1, 2}, {4, 3, 2}, {5, 1, 2}, {7, 0, 0}, {-1, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.justify);
        EXPECT_TRUE(loadEntities(text(c.justify, 1, 2, 3, 4, "T")));
        ASSERT_EQ(tables.NumTexts(), 1);
        EXPECT_EQ(tables.Texts[1].X, c.x);
        EXPECT_EQ(tables.Texts[1].Y, c.y);
        EXPECT_EQ(tables.Texts[1].Justify, c.justify);
        // The text widens the extents by its anchor alone: its height of 2.5 is not added to Top.
        EXPECT_EQ(tables.DrawingExtents.Left, c.x);
        EXPECT_EQ(tables.DrawingExtents.Top, c.y);
    }
}

TEST_F(EntityReaders, FittedTextTakesItsRotationFromItsPoints) {
    // For justification 5 the angle from (0, 0) to (10, 10) replaces the 12 degrees of group 50.
    EXPECT_TRUE(loadEntities(text(5, 0, 0, 10, 10, "fit", 12)));
    EXPECT_NEAR(tables.Texts[1].Rotation, 45.0, 1e-3);
    // With 3.14159 the result is about 45.00004, inside the tolerance above but not equal to 45.
    EXPECT_NE(tables.Texts[1].Rotation, 45.0f); // 3.14159 for pi
    // A vertical or horizontal pair of points, where one difference is 0, keeps the rotation of
    // group 50.
    EXPECT_TRUE(loadEntities(text(5, 0, 0, 0, 10, "fit", 12)));
    EXPECT_EQ(tables.Texts[1].Rotation, 12);
    EXPECT_TRUE(loadEntities(text(5, 0, 0, 10, 0, "fit", 12)));
    EXPECT_EQ(tables.Texts[1].Rotation, 12);
    EXPECT_TRUE(loadEntities(text(0, 0, 0, 10, 10, "left", 12)));
    EXPECT_EQ(tables.Texts[1].Rotation, 12);
}

TEST_F(EntityReaders, TextIsExpandedQuotedAndCutToOneHundred) {
    const QString longText = QString(150, 'x');
    Dxf dxf = text(0, 0, 0, 0, 0, longText);
    // %%c becomes the diameter sign, %%d the degree sign, each double quote two single ones, and
    // the %% left at the end is dropped.
    dxf.append(text(0, 0, 0, 0, 0, "%%c25 \"in\" 90%%d%%"));
    EXPECT_TRUE(loadEntities(dxf));
    ASSERT_EQ(tables.NumTexts(), 2);
    EXPECT_EQ(tables.Texts[1].Text, QString(100, 'x'));
    EXPECT_EQ(tables.Texts[2].Text, QString::fromUtf8("Ø25 ''in'' 90°"));
    // The drawing has no STYLE table, so face and width factor follow from the style name ROMANS
    // alone.
    EXPECT_EQ(tables.Texts[2].FaceName, QString("Arial"));
    EXPECT_EQ(tables.Texts[2].WidthFactor, 2.0f);
    EXPECT_EQ(tables.Texts[2].Height, 2.5f);
}

TEST_F(EntityReaders, AttributesVisibleOnesTakeTheLayerOfTheInsert) {
    Dxf dxf;
    dxf.layerTable({{"0", 7}, {"DEV", 1}, {"OTHER", 2}});
    // The block is defined but empty, so the attribute is the only item this INSERT draws.
    dxf.section("BLOCKS").block("B").endblk().endsec();
    dxf.section("ENTITIES").insert("B", 0, 0, "DEV").pair(66, 1.0);
    dxf.pair(0, "ATTRIB").pair(8, "OTHER").pair(10, 4.0).pair(20, 5.0).pair(40, 1.0).pair(1, "\"v\" %%d");
    dxf.pair(2, "TAG").pair(70, 0.0);
    // Flag 1 in group 70 marks an attribute as invisible: it is neither stored nor allowed to
    // widen the extents to (9, 9).
    dxf.pair(0, "ATTRIB").pair(8, "OTHER").pair(10, 9.0).pair(20, 9.0).pair(1, "hidden").pair(70, 1.0);
    dxf.pair(0, "SEQEND").endsec().eof();
    EXPECT_TRUE(load(dxf));
    ASSERT_EQ(tables.NumAttributes(), 1);
    // Layer 2 is DEV, the layer of the INSERT; the attribute's own layer OTHER would be 3.
    EXPECT_EQ(tables.Attributes[1].Layer, 2);
    EXPECT_EQ(tables.Attributes[1].Text, QString("\"v\" %%d")); // no special characters or quotes
    EXPECT_EQ(tables.EntityOrder[1].Kind, kindAttribute);
    EXPECT_EQ(tables.DrawingExtents.Left, 4);
}

TEST_F(EntityReaders, SolidCornersAreStoredInOutlineOrder) {
    Dxf dxf;
    dxf.pair(0, "SOLID").pair(8, "0").pair(10, 0.0).pair(20, 0.0).pair(11, 1.0).pair(21, 0.0);
    // DXF gives the third and fourth corners crosswise. They are swapped on storing, so (0, 0),
    // (1, 0), (1, 4), (0, 3) runs round the outline without crossing itself.
    dxf.pair(12, 0.0).pair(22, 3.0).pair(13, 1.0).pair(23, 4.0);
    EXPECT_TRUE(loadEntities(dxf));
    ASSERT_EQ(tables.NumSolids(), 1);
    const SolidRecord &s = tables.Solids[1];
    EXPECT_EQ((std::array<float, 8>{s.X1, s.Y1, s.X2, s.Y2, s.X3, s.Y3, s.X4, s.Y4}),
              (std::array<float, 8>{0, 0, 1, 0, 1, 4, 0, 3}));
    EXPECT_EQ(tables.DrawingExtents.Top, 4);
}

TEST_F(EntityReaders, FaceGivesFourEdgesAndWidensByItsFirstTwoCorners) {
    Dxf dxf;
    dxf.pair(0, "3DFACE").pair(8, "0").pair(10, 0.0).pair(20, 0.0).pair(11, 1.0).pair(21, 0.0);
    // Group 70 = 15 sets all four invisible-edge bits, yet all four edges are expected as lines.
    dxf.pair(12, 100.0).pair(22, 100.0).pair(13, -100.0).pair(23, 100.0).pair(70, 15.0);
    EXPECT_TRUE(loadEntities(dxf));
    ASSERT_EQ(tables.NumLines(), 4);
    // Edge 2 runs from corner 2 to corner 3, x 1 to 100, and edge 4 from corner 4 back to corner
    // 1, x -100 to 0.
    EXPECT_EQ(tables.Lines[2].X1, 1);
    EXPECT_EQ(tables.Lines[2].X2, 100);
    EXPECT_EQ(tables.Lines[4].X1, -100);
    EXPECT_EQ(tables.Lines[4].X2, 0);
    // Corners 3 and 4 at 100 and -100 leave no trace in the extents; callers cannot rely on them
    // to enclose a face.
    EXPECT_EQ(tables.DrawingExtents.Left, 0);
    EXPECT_EQ(tables.DrawingExtents.Right, 1);
    EXPECT_EQ(tables.DrawingExtents.Top, 0);
}

TEST_F(EntityReaders, LayerEntriesStateAndColour) {
    Dxf dxf;
    dxf.section("TABLES").pair(0, "TABLE").pair(2, "LAYER");
    // A negative colour means off and flag 1 means frozen; both give state 0. Flag 4, locked,
    // still draws and keeps state -1.
    dxf.layer("OFF", -3).layer("FROZEN", 3, 1).layer("ON", 3, 0).layer("LOCKED", 5, 4);
    dxf.pair(0, "ENDTAB").endsec().eof();
    EXPECT_TRUE(load(dxf));
    ASSERT_EQ(tables.NumLayers(), 4);
    EXPECT_EQ(tables.Layers[1].State, 0);
    EXPECT_EQ(tables.Layers[2].State, 0);
    EXPECT_EQ(tables.Layers[3].State, -1);
    EXPECT_EQ(tables.Layers[3].Color, 0x00FF00);
    EXPECT_EQ(tables.Layers[4].State, -1);
    EXPECT_EQ(tables.NumEntities(), 0);
}

TEST_F(EntityReaders, AColourBeyondSixteenBitsIsAnErrorThatEndsTheLoad) {
    Dxf dxf;
    // 70000 exceeds 32767, the largest 16-bit value, so the colour raises error 6, Overflow. The
    // LINE that follows is not read.
    dxf.pair(0, "CIRCLE").pair(62, 70000.0).pair(40, 1.0).lineEntity(0, 0, 1, 1);
    EXPECT_TRUE(loadEntities(dxf));
    EXPECT_EQ(tables.NumEntities(), 0);
    ASSERT_EQ(feedback.shown.size(), 1);
    EXPECT_TRUE(feedback.shown.front().startsWith("#1049|6|Overflow"));
    // The log line names the procedure that failed, so renaming that text breaks this test.
    EXPECT_TRUE(feedback.messages.front().endsWith("procedure DXFCircle"));
}

TEST_F(EntityReaders, ALineInsideABlockWidensTheExtentsEvenIfNeverInserted) {
    Dxf dxf;
    // The line counts with its raw block coordinates, so Right is 300 without the base point 100
    // taken off, while NumLines leaves it out.
    dxf.section("BLOCKS").block("UNUSED", 100, 100).lineEntity(200, 200, 300, 300).endblk().endsec();
    dxf.section("ENTITIES").lineEntity(0, 0, 1, 1).endsec().eof();
    EXPECT_TRUE(load(dxf));
    EXPECT_EQ(tables.NumLines(), 1);
    EXPECT_EQ(tables.DrawingExtents.Right, 300);
}

TEST_F(EntityReaders, DimensionReplaysItsBlockWithItsLayerAndColour) {
    Dxf dxf;
    dxf.layerTable({{"0", 7}, {"DIM", 1}});
    dxf.section("BLOCKS").block("*D1", 1, 1).lineEntity(1, 1, 3, 1);
    dxf.append(text(0, 2, 2, 0, 0, QString(70, 'd')));
    dxf.pair(0, "SOLID").pair(10, 1.0).pair(20, 1.0).pair(11, 2.0).pair(21, 1.0).pair(12, 1.0).pair(22, 2.0);
    dxf.pair(13, 2.0).pair(23, 2.0);
    dxf.endblk().endsec();
    dxf.section("ENTITIES").pair(0, "DIMENSION").pair(8, "DIM").pair(2, "*D1").pair(62, 5.0);
    // The insertion point is group 12/22, (11, 21); the 50s of group 10/20 are there to show up if
    // they were used.
    dxf.pair(10, 50.0).pair(20, 50.0).pair(12, 11.0).pair(22, 21.0).pair(70, 0.0);
    dxf.pair(0, "DIMENSION").pair(2, "*MISSING").endsec().eof();
    EXPECT_TRUE(load(dxf));
    ASSERT_EQ(tables.NumLines(), 1);
    // All items move by (9, 19), which equals (11, 21) less the base point (1, 1) twice: x 1
    // becomes 10, x 3 becomes 12, y 1 becomes 20.
    EXPECT_EQ(tables.Lines[1].X1, 10);
    EXPECT_EQ(tables.Lines[1].Y1, 20);
    EXPECT_EQ(tables.Lines[1].X2, 12);
    // Layer DIM and colour 5 come from the DIMENSION and replace what the block's items carry.
    EXPECT_EQ(tables.Lines[1].Layer, 2);
    EXPECT_EQ(tables.Lines[1].Color, 0x800000);
    ASSERT_EQ(tables.NumTexts(), 1);
    // Text in a dimension is cut to 60 characters, where a plain TEXT keeps 100.
    EXPECT_EQ(tables.Texts[1].Text, QString(60, 'd'));
    EXPECT_EQ(tables.Texts[1].X, 11);
    ASSERT_EQ(tables.NumSolids(), 1);
    // The third stored corner is the fourth one read, (2, 2), moved by (9, 19) to (11, 21).
    EXPECT_EQ(tables.Solids[1].X3, 11);
    EXPECT_EQ(tables.Solids[1].Y3, 21);
    // A missing block is only logged; the load goes on and no message is shown.
    EXPECT_TRUE(
        feedback.messages.contains("*MISSING has been referenced in the DXF file but a definition of this "
                                   "block was not found in the header."));
    EXPECT_TRUE(feedback.shown.isEmpty());
}

} // namespace
} // namespace kvdxf::test
