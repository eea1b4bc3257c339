// Tests of the reader's driver: recognising DXF files, keywords after their group
// codes, header extents, the progress bar, odd and damaged files.
#include "DxfTestSupport.h"

#include <QDir>

namespace kvdxf::test {
namespace {

// Gives the tests here their own suite name. The tables, the reader and the recorded feedback come
// from ReaderTest and last for one test, so a test that loads several files and counts messages
// per file clears feedback.shown itself.
class ReaderDriver : public ReaderTest {};

// The two lines span -2 to 10 across and 0 to 7 upwards. Tests below compare the extents with
// these numbers, so the coordinates cannot change alone.
Dxf twoLines() {
    return Dxf().section("ENTITIES").lineEntity(0, 0, 10, 5).lineEntity(-2, 1, 3, 7).endsec().eof();
}

TEST_F(ReaderDriver, FilesWithoutASectionLineAreRefusedWithText1050) {
    // The binary case gives explicit lengths, 22 and 16, because its literals hold zero bytes that
    // would otherwise end them early. It also carries a plain SECTION line at its end, so it must
    // be refused for its binary start. SECTIONS shows that the whole line has to match, not its
    // beginning.
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"empty file", ""},
        {"plain text", "hello\nworld\n"},
        {"binary DXF", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) +
                           QByteArray("SECTION\0\2HEADER\0", 16) + "\nSECTION\n"},
        {"SECTION inside a line", "0\nSECTIONS\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        feedback.shown.clear();
        EXPECT_FALSE(load(c.content));
        // ASSERT rather than EXPECT, since front() on an empty list below would be undefined.
        ASSERT_EQ(feedback.shown.size(), 1);
        EXPECT_EQ(feedback.shown.front(), QString("#1050"));
        EXPECT_EQ(feedback.icons.front(), vb::vbInformation);
        EXPECT_EQ(tables.NumEntities(), 0);
    }
}

// The padded SECTION line is enough for the file to be recognised, and padded group codes are read
// as numbers. "LINE " with its trailing blank is not a keyword, so the pairs after it are skipped
// until the next code 0.
TEST_F(ReaderDriver, APaddedSectionLineIsAcceptedButPaddedKeywordsAreNot) {
    EXPECT_TRUE(
        load(QByteArray("  0\n  SECTION  \n  2\nENTITIES\n  0\nLINE \n  8\n0\n 10\n1\n  0\nLINE\n 10\n2\n "
                        "11\n3\n  0\nENDSEC\n")));
    EXPECT_EQ(tables.NumLines(), 1);
    // Records are numbered from 1. The start at 2 belongs to the second entity; the padded one
    // would have given 1.
    EXPECT_EQ(tables.Lines[1].X1, 2);
}

TEST_F(ReaderDriver, LineEndsAndByteOrderMarkGiveTheSameDrawing) {
    const QByteArray crlf = twoLines().bytes();
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {{"CR LF", crlf}, {"LF", lf}, {"CR", cr}, {"BOM", "\xEF\xBB\xBF" + crlf}};
    // The messages are not cleared between the loads, so the check at the end of the body covers
    // the earlier variants too. The counts stay at 2 because a load replaces what the previous one
    // stored.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(load(c.content));
        EXPECT_EQ(tables.NumLines(), 2);
        EXPECT_EQ(tables.DrawingExtents.Left, -2);
        EXPECT_EQ(tables.DrawingExtents.Top, 7);
        EXPECT_TRUE(feedback.shown.isEmpty());
    }
}

TEST_F(ReaderDriver, AFileWithoutEofLoadsTheSame) {
    QByteArray content = twoLines().bytes();
    // Cuts exactly the ten bytes that eof() writes, with its code padded to three characters. If
    // the builder's layout changes, this text has to change with it, or the cut falls inside
    // another pair.
    content.chop(QByteArray("  0\r\nEOF\r\n").size());
    EXPECT_TRUE(load(content));
    EXPECT_EQ(tables.NumLines(), 2);
    EXPECT_TRUE(feedback.shown.isEmpty());
}

TEST_F(ReaderDriver, AFileOfOnlySectionLoadsEmpty) {
    EXPECT_TRUE(load(QByteArray("SECTION\n")));
    EXPECT_EQ(tables.NumEntities(), 0);
    // With nothing stored the box stays inside out, its minimum edges at 1e30 and its maximum
    // edges at -1e30. The first item then replaces all four by plain comparison, without a special
    // case.
    EXPECT_EQ(tables.DrawingExtents.Left, 1e30f);
    EXPECT_EQ(tables.DrawingExtents.Bottom, 1e30f);
    EXPECT_EQ(tables.DrawingExtents.Right, -1e30f);
    EXPECT_EQ(tables.DrawingExtents.Top, -1e30f);
    EXPECT_FALSE(tables.HeaderExtents);
}

TEST_F(ReaderDriver, UnsupportedEntitiesAndPointsAreSkipped) {
    Dxf dxf;
    dxf.pair(0, "MTEXT").pair(1, "hello").pair(10, 100.0).pair(20, 100.0);
    dxf.pair(0, "SPLINE").pair(8, "0").pair(10, 200.0).pair(20, 200.0);
    dxf.pair(0, "ELLIPSE").pair(10, 50.0).pair(20, 50.0);
    dxf.pair(0, "POINT").pair(8, "0").pair(10, 500.0).pair(20, 500.0);
    dxf.lineEntity(1, 1, 2, 2);
    EXPECT_TRUE(loadEntities(dxf));
    EXPECT_EQ(tables.NumEntities(), 1);
    // The skipped entities lie at 50 to 500, so a right edge of 2 shows that they do not widen the
    // extents either, besides not being counted.
    EXPECT_EQ(tables.DrawingExtents.Right, 2);
    EXPECT_TRUE(feedback.shown.isEmpty());
}

// Every item the tables hold, each with its layer's name, the layers, and the header's
// extents when they are kept.
QStringList described(const DrawingTables &tables) {
    QStringList items;
    // An index without an entry in the layer table is printed as its number. A drawing without
    // layers therefore shows "#1", and a wrong index shows up in the text instead of reading
    // outside the table.
    auto layer = [&](int index) {
        return index >= 1 && index <= tables.NumLayers() ? tables.Layers[index].Name
                                                         : "#" + QString::number(index);
    };
    // QString::number prints six significant digits by default, so a float such as 0.1f reads
    // "0.1" and not the digits of its nearest binary value. The expected texts rely on this.
    auto numbers = [](std::initializer_list<float> values) {
        QStringList texts;
        for (const float value : values)
            texts << QString::number(double(value));
        return texts.join(' ');
    };
    for (int i = 1; i <= tables.NumLayers(); ++i)
        items << "layer " + tables.Layers[i].Name;
    tables.forEachItem([&](const auto &r) {
        using R = std::decay_t<decltype(r)>;
        // The branches are chosen at compile time because the record types have different fields.
        // A type not handled here still compiles but gives "unknown item", which makes the
        // comparison fail visibly.
        if constexpr (std::is_same_v<R, LineRecord>)
            items << "line " + numbers({r.X1, r.Y1, r.X2, r.Y2}) + " on " + layer(r.Layer);
        else if constexpr (std::is_same_v<R, PolySegmentRecord>)
            items << "segment " + numbers({r.X1, r.Y1, r.X2, r.Y2}) + " on " + layer(r.Layer);
        else if constexpr (std::is_same_v<R, TextRecord>)
            items << "text " + r.Text + " at " + numbers({r.X, r.Y});
        else if constexpr (std::is_same_v<R, ArcRecord>)
            items << "arc " + numbers({r.CenterX, r.CenterY, r.Radius}) + " on " + layer(r.Layer);
        else if constexpr (std::is_same_v<R, SolidRecord>)
            items << "solid " + numbers({r.X1, r.Y1, r.X2, r.Y2, r.X3, r.Y3, r.X4, r.Y4}) + " on " +
                         layer(r.Layer);
        else
            items << "unknown item";
    });
    if (tables.HeaderExtents)
        items << "header extents";
    return items;
}

// Wraps the items in an ENTITIES section and ends the file, so a case that needs tables or blocks
// can put its own sections in front.
Dxf entities(const Dxf &items) {
    return Dxf().section("ENTITIES").append(items).endsec().eof();
}

// A value line is a keyword only after its own group code: an entity's type after code 0,
// a header variable after 9, a section's or table's name after 2. Names, texts and pattern
// names of the entities the driver skips pair by pair (HATCH, MTEXT, POINT, SEQEND, table
// entries) are plain values, whatever they spell.
TEST_F(ReaderDriver, ValuesAreKeywordsOnlyAfterTheirOwnGroupCode) {
    // Several cases end with this entity. Finding it unchanged shows that the skipping stopped at
    // the right pair and that codes and values did not get out of step.
    const Dxf line = Dxf().lineEntity(1, 2, 3, 4);
    const QString lineItem = "line 1 2 3 4 on #1"; // no layer table: every layer is the first
    // Inserted items have the insertion point added: the circle at (1, 1) placed at (10, 20) is
    // expected at 11 21, and the line from (0, 0) to (1, 1) placed at (10, 10) becomes 10 10 11
    // 11. The layer named ENDBLK comes before that line, so ending the block there would lose it.
    const struct {
        const char *name;
        Dxf dxf;
        QStringList items;
    } cases[] = {
        {"a solid hatch, its pattern name SOLID",
         entities(Dxf()
                      .pair(0, "HATCH")
                      .pair(5, "5F")
                      .pair(100, "AcDbEntity")
                      .pair(8, "0")
                      .pair(62, 2.0)
                      .pair(100, "AcDbHatch")
                      .pair(10, 0.0)
                      .pair(20, 0.0)
                      .pair(2, "SOLID")
                      .pair(70, 1.0)
                      .pair(91, 1.0)
                      .pair(92, 3.0)
                      .pair(93, 2.0)
                      .pair(10, 50.0)
                      .pair(20, 60.0)
                      .pair(10, 70.0)
                      .pair(20, 60.0)
                      .pair(98, 0.0)
                      .append(line)),
         {lineItem}},
        {"an MTEXT on layer TEXT",
         entities(Dxf()
                      .pair(0, "MTEXT")
                      .pair(8, "TEXT")
                      .pair(10, 5.0)
                      .pair(20, 5.0)
                      .pair(40, 2.5)
                      .pair(1, "line one\\Pline two")
                      .append(line)),
         {lineItem}},
        {"a POINT on layer LINE",
         entities(
             Dxf().pair(0, "POINT").pair(8, "LINE").pair(10, 4.0).pair(20, 6.0).pair(30, 0.0).append(line)),
         {lineItem}},
        {"a POLYLINE on layer LINE, its SEQEND too",
         entities(Dxf()
                      .pair(0, "POLYLINE")
                      .pair(8, "LINE")
                      .pair(66, 1.0)
                      .pair(70, 0.0)
                      .pair(0, "VERTEX")
                      .pair(8, "LINE")
                      .pair(10, 0.0)
                      .pair(20, 0.0)
                      .pair(0, "VERTEX")
                      .pair(8, "LINE")
                      .pair(10, 5.0)
                      .pair(20, 0.0)
                      .pair(0, "SEQEND")
                      .pair(8, "LINE")
                      .append(line)),
         {"segment 0 0 5 0 on #1", lineItem}},
        {"texts that spell keywords",
         entities(Dxf()
                      .pair(0, "MTEXT")
                      .pair(8, "0")
                      .pair(1, "CIRCLE")
                      .pair(10, 5.0)
                      .pair(20, 5.0)
                      .pair(40, 2.0)
                      .pair(0, "MTEXT")
                      .pair(1, "$EXTMIN")
                      .pair(10, -50.0)
                      .pair(20, -50.0)
                      .pair(0, "MTEXT")
                      .pair(1, "$EXTMAX")
                      .pair(10, 50.0)
                      .pair(20, 50.0)
                      .append(line)),
         {lineItem}},
        {"a group code beyond 16 bits, its value LINE",
         entities(Dxf()
                      .pair(0, "MTEXT")
                      .pair(8, "0")
                      .line("99999")
                      .line("LINE")
                      .pair(10, 7.0)
                      .pair(20, 8.0)
                      .append(line)),
         {lineItem}},
        {"a layer named LAYER",
         Dxf()
             .section("TABLES")
             .pair(0, "TABLE")
             .pair(2, "LAYER")
             .pair(70, 2.0)
             .layer("0", 7)
             .layer("LAYER", 1)
             .pair(0, "ENDTAB")
             .endsec()
             .append(entities(Dxf()
                                  .pair(0, "POINT")
                                  .pair(8, "LAYER")
                                  .pair(10, 9.0)
                                  .pair(20, 9.0)
                                  .lineEntity(1, 2, 3, 4, "LAYER"))),
         {"layer 0", "layer LAYER", "line 1 2 3 4 on LAYER"}},
        {"a block named LINE",
         Dxf()
             .section("TABLES")
             .pair(0, "TABLE")
             .pair(2, "BLOCK_RECORD")
             .pair(70, 1.0)
             .pair(0, "BLOCK_RECORD")
             .pair(5, "1F")
             .pair(100, "AcDbSymbolTableRecord")
             .pair(100, "AcDbBlockTableRecord")
             .pair(2, "LINE")
             .pair(70, 0.0)
             .pair(0, "ENDTAB")
             .endsec()
             .section("BLOCKS")
             .block("LINE")
             .pair(3, "LINE")
             .pair(1, "")
             .pair(0, "CIRCLE")
             .pair(8, "0")
             .pair(10, 1.0)
             .pair(20, 1.0)
             .pair(40, 0.5)
             .endblk()
             .endsec()
             .append(entities(Dxf().insert("LINE", 10, 20))),
         {"arc 11 21 0.5 on #1"}},
        {"a layer named ENDBLK inside a block",
         Dxf()
             .section("BLOCKS")
             .block("B")
             .pair(0, "POINT")
             .pair(8, "ENDBLK")
             .pair(10, 0.0)
             .pair(20, 0.0)
             .lineEntity(0, 0, 1, 1)
             .endblk()
             .endsec()
             .append(entities(Dxf().insert("B", 10, 10))),
         {"line 10 10 11 11 on #1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        feedback.shown.clear();
        EXPECT_TRUE(load(c.dxf));
        // The whole list is compared in order, so an additional item fails as well as a missing
        // one. It would also end in "header extents" if the $EXTMIN and $EXTMAX texts of the MTEXT
        // case were taken for header variables.
        EXPECT_EQ(described(tables), c.items);
        EXPECT_TRUE(feedback.shown.isEmpty()) << feedback.shown.join('\n').toStdString();
    }
}

// The header's box when it is usable and holds a drawn item; else the items' box, since
// many writers leave $EXTMIN/$EXTMAX unset (1e+20 above -1e+20), zero or stale.
TEST_F(ReaderDriver, HeaderExtentsWinOnlyWhenTheyFrameTheDrawing) {
    const QString unset = QStringLiteral("1.000000000000000E+20");
    // In the first case the line runs through the header's box with both ends outside it, and that
    // still counts as holding an item. For "width beyond a float" the four values fit, but 3e38
    // minus -3e38 is 6e38, above the largest float of about 3.4e38. In the DESK case the
    // definition spans 2 to 4 and its insert 1002 to 1004 across, so the items' box runs from 2 to
    // 1004.
    const struct {
        const char *name;
        QString minX, minY, maxX, maxY; // empty: the variable is missing
        Dxf entities;
        bool header;         // the header's box is kept
        WorldWindow drawing; // the box after the load (Left, Top, Right, Bottom)
        int shown;           // messages the user sees
        bool desk = false;   // the drawing defines the block DESK, a line from (2, 2) to (4, 3)
    } cases[] = {
        {"valid, items beyond it",
         "-5",
         "-6",
         "50",
         "60",
         Dxf().lineEntity(-100, -100, 500, 500),
         true,
         {-5, 60, 50, -6},
         0},
        {"valid, one item of several inside",
         "0",
         "0",
         "10",
         "10",
         Dxf().lineEntity(100, 100, 200, 150).lineEntity(2, 2, 3, 3),
         true,
         {0, 10, 10, 0},
         0},
        {"valid, nothing drawn", "0", "0", "10", "10", Dxf(), true, {0, 10, 10, 0}, 0},
        {"missing", "", "", "", "", Dxf().lineEntity(1, 2, 30, 40), false, {1, 40, 30, 2}, 0},
        {"unset: min above max",
         unset,
         unset,
         "-" + unset,
         "-" + unset,
         Dxf().lineEntity(1, 2, 30, 40),
         false,
         {1, 40, 30, 2},
         0},
        {"only $EXTMIN", "0", "0", "", "", Dxf().lineEntity(1, 2, 30, 40), false, {1, 40, 30, 2}, 0},
        {"zero size", "0", "0", "0", "0", Dxf().lineEntity(1, 2, 30, 40), false, {1, 40, 30, 2}, 0},
        {"no height", "0", "5", "100", "5", Dxf().lineEntity(1, 2, 30, 40), false, {1, 40, 30, 2}, 0},
        {"width beyond a float",
         "-3e38",
         "-3e38",
         "3e38",
         "3e38",
         Dxf().lineEntity(1, 2, 30, 40),
         false,
         {1, 40, 30, 2},
         0},
        {"a value beyond a float",
         "0",
         "0",
         "1e400",
         "10",
         Dxf().lineEntity(1, 2, 30, 40),
         false,
         {1, 40, 30, 2},
         1},
        {"stale: holds no item",
         "0",
         "0",
         "10",
         "10",
         Dxf()
             .lineEntity(1000, 1000, 1200, 1100)
             .pair(0, "CIRCLE")
             .pair(10, 1500.0)
             .pair(20, 1500.0)
             .pair(40, 10.0),
         false,
         {1000, 1510, 1510, 1000},
         0},
        // A definition widens the items' box (with its own coordinates) but is not drawn.
        {"stale: only a block's definition lies inside",
         "0",
         "0",
         "10",
         "10",
         Dxf().insert("DESK", 1000, 1000),
         false,
         {2, 1003, 1004, 2},
         0,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        feedback.shown.clear();
        Dxf dxf;
        dxf.section("HEADER").pair(9, "$ACADVER").pair(1, "AC1009");
        // The X text decides for the whole variable: when it is empty, the name and its three
        // coordinates are left out together.
        if (!c.minX.isEmpty())
            dxf.pair(9, "$EXTMIN").pair(10, c.minX).pair(20, c.minY).pair(30, 0.0);
        if (!c.maxX.isEmpty())
            dxf.pair(9, "$EXTMAX").pair(10, c.maxX).pair(20, c.maxY).pair(30, 0.0);
        dxf.endsec();
        // Blocks are written ahead of the entities, the usual order in a DXF file, so the
        // definition is known when the INSERT is read.
        if (c.desk)
            dxf.section("BLOCKS").block("DESK").lineEntity(2, 2, 4, 3).endblk().endsec();
        dxf.section("ENTITIES").append(c.entities).endsec().eof();
        EXPECT_TRUE(load(dxf));
        EXPECT_EQ(tables.HeaderExtents, c.header);
        EXPECT_EQ(tables.DrawingExtents.Left, c.drawing.Left);
        EXPECT_EQ(tables.DrawingExtents.Top, c.drawing.Top);
        EXPECT_EQ(tables.DrawingExtents.Right, c.drawing.Right);
        EXPECT_EQ(tables.DrawingExtents.Bottom, c.drawing.Bottom);
        // Of these cases, just the 1e400 one expects a message. An unusable box is otherwise
        // replaced by the items' box silently, and even the overflow leaves the load successful.
        EXPECT_EQ(feedback.shown.size(), c.shown);
    }
    // A second file without header extents computes its own again.
    EXPECT_TRUE(load(twoLines()));
    EXPECT_FALSE(tables.HeaderExtents);
    EXPECT_EQ(tables.DrawingExtents.Left, -2);
    // The last case above ended with a right edge of 1004. Getting 10 here shows that the box was
    // started anew, not widened from the previous drawing.
    EXPECT_EQ(tables.DrawingExtents.Right, 10);
}

// The values of an entity are read where the line reader holds them; the entities that
// the ends of its 1 MB buffer cut keep them whole, wherever the cut falls in them, also
// when the next read fills the whole buffer anew.
TEST_F(ReaderDriver, EntitiesAcrossTheEndOfTheReadBufferKeepTheirValues) {
    // At this count the text passes the end of the 1 MB buffer more than once, so refills after
    // the first are covered too.
    constexpr int Count = 30000; // about 2.7 MB
    Dxf lines;
    // The coordinates depend on i, so a value taken from a neighbouring entity is noticed. The two
    // layer names differ in length, which varies where the entities lie relative to the cut.
    for (int i = 0; i < Count; ++i)
        lines.lineEntity(i, i + 0.25, i + 0.5, -i, i % 2 ? "WALLS" : "DOORS-AND-WINDOWS");
    const QByteArray body = lines.bytes();
    // The shifts 0, 11, 22 and so on up to 110 exceed the length of an average entity here, about
    // 90 bytes, so the cut is moved through codes, values and line ends. The body stays the same
    // and is built once; the head grows.
    for (int shift = 0; shift < 120; shift += 11) {
        SCOPED_TRACE(shift);
        // A comment of `shift` bytes moves every later line across the buffer's end.
        const QByteArray head = Dxf().layerTable({{"WALLS", 1}, {"DOORS-AND-WINDOWS", 2}}).bytes() +
                                Dxf().section("ENTITIES").pair(999, QString(shift, 'x')).bytes();
        ASSERT_TRUE(load(head + body + Dxf().endsec().eof().bytes()));
        ASSERT_EQ(tables.NumLines(), Count);
        for (int i = 0; i < Count; ++i) {
            // Record numbers start at 1 while i starts at 0.
            const LineRecord &line = tables.Lines[i + 1];
            // A plain comparison keeps the eleven loads of 30000 records quick and reports the
            // first bad record in full. The expected values are cast to float as the stored ones
            // are; quarters and halves up to 30000 are exact in a float, so equality is a fair
            // test.
            if (line.X1 != float(i) || line.Y1 != float(i + 0.25) || line.X2 != float(i + 0.5) ||
                line.Y2 != float(-i) || line.Layer != (i % 2 ? 1 : 2))
                FAIL() << "line " << i << " read as " << line.X1 << ", " << line.Y1 << ", " << line.X2 << ", "
                       << line.Y2 << " on layer " << line.Layer;
        }
    }
}

// Layer indexes follow the order of the table, from 1. An entity on a layer that the table does
// not name, such as NOWHERE, is put on the first layer.
TEST_F(ReaderDriver, LayersTheFirstLayerLineNamesTheTable) {
    Dxf dxf;
    dxf.layerTable({{"0", 7}, {"WALLS", 1}, {"HIDDEN", -3}});
    dxf.section("ENTITIES").lineEntity(0, 0, 1, 1, "WALLS").lineEntity(0, 0, 1, 1, "NOWHERE").endsec().eof();
    EXPECT_TRUE(load(dxf));
    ASSERT_EQ(tables.NumLayers(), 3);
    EXPECT_EQ(tables.Layers[1].Name, QString("0"));
    EXPECT_EQ(tables.Layers[2].Name, QString("WALLS"));
    // Colour number 1 is red, stored as a Windows colour value with red in the lowest byte, hence
    // 255.
    EXPECT_EQ(tables.Layers[2].Color, 255);
    EXPECT_EQ(tables.Layers[2].State, -1);
    // A negative colour number marks a layer that is switched off. HIDDEN has -3 and gets state 0,
    // while WALLS with a positive number has -1, the Basic value for True.
    EXPECT_EQ(tables.Layers[3].State, 0);
    EXPECT_EQ(tables.Lines[1].Layer, 2);
    EXPECT_EQ(tables.Lines[2].Layer, 1);
}

TEST_F(ReaderDriver, GroupCodesOutsideTheSlotsAreDropped) {
    Dxf dxf;
    dxf.pair(0, "LINE")
        .pair(5, "1F")
        .pair(330, "1E")
        .pair(100, "AcDbEntity")
        .pair(8, "0")
        .pair(100, "AcDbLine");
    // The extended data codes and the negative code stand between the start and the end point. X1
    // is read before them and Y2 after them, so the two checks below show that dropping a pair
    // disturbs neither side.
    dxf.pair(10, 1.0)
        .pair(20, 2.0)
        .pair(1001, "APP")
        .pair(1071, 5.0)
        .pair(-1, "X")
        .pair(11, 3.0)
        .pair(21, 4.0);
    EXPECT_TRUE(loadEntities(dxf));
    ASSERT_EQ(tables.NumLines(), 1);
    EXPECT_EQ(tables.Lines[1].X1, 1);
    EXPECT_EQ(tables.Lines[1].Y2, 4);
}

TEST_F(ReaderDriver, NonNumericValuesReadAsZero) {
    Dxf dxf;
    // The number is taken from the front of the text: "12.5mm" gives 12.5 and "  -3e1 " gives -30,
    // while "abc" and an empty value have no leading number and give 0. Such values do not stop
    // the entity from being stored.
    dxf.pair(0, "LINE").pair(8, "0").pair(10, "abc").pair(20, "12.5mm").pair(11, "").pair(21, "  -3e1 ");
    EXPECT_TRUE(loadEntities(dxf));
    ASSERT_EQ(tables.NumLines(), 1);
    EXPECT_EQ(tables.Lines[1].X1, 0);
    EXPECT_EQ(tables.Lines[1].Y1, 12.5f);
    EXPECT_EQ(tables.Lines[1].X2, 0);
    EXPECT_EQ(tables.Lines[1].Y2, -30);
}

// 1e39 is a valid double but too large for the Single that holds a coordinate. The error is
// reported once and reading stops there, so neither the bad line nor the good one after it is
// stored, yet what came before stays and the load returns true.
TEST_F(ReaderDriver, AHugeCoordinateIsOneOverflowReportAndEndsTheLoad) {
    Dxf dxf;
    dxf.lineEntity(0, 0, 1, 1).pair(0, "LINE").pair(10, "1e39").pair(20, 0.0);
    dxf.lineEntity(5, 5, 6, 6);
    EXPECT_TRUE(loadEntities(dxf));
    EXPECT_EQ(tables.NumLines(), 1);
    ASSERT_EQ(feedback.shown.size(), 1);
    // The shown text is made of parts divided by bars: the message number, the error number and
    // the error text. Just the start is compared because the line number follows.
    EXPECT_TRUE(feedback.shown.front().startsWith("#1049|6|Overflow near line "))
        << feedback.shown.front().toStdString();
    EXPECT_EQ(feedback.icons.front(), vb::vbCritical);
    // The log names the procedure that failed, which the text shown to the user does not.
    ASSERT_FALSE(feedback.messages.isEmpty());
    EXPECT_TRUE(feedback.messages.front().endsWith("in module DXFIN procedure DXFLine"));
}

TEST_F(ReaderDriver, ABadGroupCodeNamesItsLine) {
    Dxf dxf;
    dxf.pair(0, "CIRCLE").pair(10, 1.0).line("99999").line("x").pair(40, 2.0);
    EXPECT_TRUE(loadEntities(dxf));
    ASSERT_EQ(feedback.shown.size(), 1);
    EXPECT_EQ(feedback.shown.front(), QString("#1049|6|Overflow in the group code at line 9"));
    // The circle keeps what was read before the bad code.
    ASSERT_EQ(tables.NumArcs(), 1);
    EXPECT_EQ(tables.Arcs[1].CenterX, 1);
}

TEST_F(ReaderDriver, MissingFilesAndFoldersAreReported) {
    // LoadDXF is called directly here and not through the load helper, so the tables are set up by
    // hand first.
    tables.InitDB(true);
    EXPECT_FALSE(reader.LoadDXF(runDir.root() + "/missing.dxf"));
    EXPECT_FALSE(reader.LoadDXF(runDir.root()));
    ASSERT_EQ(feedback.shown.size(), 2);
    // The two failures are told apart: 53 for a path that does not exist and 75 for one that
    // exists but is a folder.
    EXPECT_EQ(feedback.shown[0], "#1049|53|File not found: " + runDir.root() + "/missing.dxf");
    EXPECT_EQ(feedback.shown[1], "#1049|75|Path/File access error: " + runDir.root());
    EXPECT_TRUE(feedback.messages[0].endsWith("in module DXFIN procedure LoadDXF"));
}

TEST_F(ReaderDriver, ProgressIsShownInStepsOfFivePercentAndHidden) {
    Dxf dxf;
    // Enough entities for the reading position to pass through the five percent steps one by one;
    // a very short file would jump over several at once.
    for (int i = 0; i < 2000; ++i)
        dxf.lineEntity(i, 0, i, 1);
    EXPECT_TRUE(loadEntities(dxf));
    EXPECT_EQ(tables.NumLines(), 2000);
    // The bar is shown once and hidden once, in that order.
    EXPECT_EQ(progress.visibility, QList<bool>({true, false}));
    // Steps of five percent allow at most 20 values up to 100. The lower limit of 15 leaves room
    // for a few steps that are passed over.
    EXPECT_GE(progress.values.size(), 15);
    EXPECT_LE(progress.values.size(), 20);
    // One pump of the event queue goes with each value, so the window can repaint without being
    // pumped for every entity.
    EXPECT_EQ(progress.pumps, progress.values.size());
    for (qsizetype i = 1; i < progress.values.size(); ++i)
        EXPECT_GT(progress.values[i], progress.values[i - 1]);
    EXPECT_LE(progress.values.back(), 100);
}

TEST_F(ReaderDriver, TruncatedFilesEndCleanlyWithWhatWasRead) {
    const QByteArray whole = Dxf().section("ENTITIES").lineEntity(0, 0, 1, 1).lineEntity(2, 2, 3, 3).bytes();
    // Cut the file after every line of the second LINE: never a crash or a hang,
    // the first line always kept, at most one message.
    const QList<QByteArray> lines = whole.split('\n');
    // Splitting at the line feed leaves the carriage return on the pieces, so joining them
    // restores the original line ends. The text ends in a line feed, so the last piece is empty
    // and keep == size() gives back the whole file. The loop tries 13 lengths, from twelve pieces
    // short to complete.
    for (qsizetype keep = lines.size() - 12; keep <= lines.size(); ++keep) {
        SCOPED_TRACE(keep);
        feedback.shown.clear();
        EXPECT_TRUE(load(lines.mid(0, keep).join('\n')));
        EXPECT_GE(tables.NumLines(), 1);
        // The first entity lies before the earliest cut, so its end point must be right at each
        // length. The count above is a lower limit because the second entity may or may not be
        // complete.
        EXPECT_EQ(tables.Lines[1].X2, 1);
        EXPECT_LE(feedback.shown.size(), 1);
    }
}

TEST_F(ReaderDriver, AFileCutOffInsideALineStoresNothingForIt) {
    Dxf dxf;
    // There is no further code 0 after this start point, and the next code 0 is what closes an
    // entity. The file thus ends inside the LINE, unlike the test without EOF, where the section
    // had been closed.
    dxf.section("ENTITIES").lineEntity(0, 0, 1, 1).pair(0, "LINE").pair(8, "0").pair(10, 5.0);
    EXPECT_TRUE(load(dxf));
    EXPECT_EQ(tables.NumLines(), 1);
    ASSERT_EQ(feedback.shown.size(), 1);
    // Error 62 is the Basic error for reading past the end of a file. The half-read line is
    // discarded, not stored with zeros for its end point.
    EXPECT_TRUE(feedback.shown.front().startsWith("#1049|62|Input past end of file after line "));
    EXPECT_TRUE(feedback.messages.front().endsWith("procedure LoadEntity"));
}

// Covers three ways out of the reader in one folder: a drawing with a block whose load is stopped
// by the overflow of 1e39, the return of true after that, and a file that is refused at once.
TEST_F(ReaderDriver, NoTemporaryFilesAreLeftBehind) {
    Dxf dxf;
    dxf.section("BLOCKS").block("B").lineEntity(0, 0, 1, 1).endblk().endsec();
    dxf.section("ENTITIES").insert("B", 5, 5).pair(0, "LINE").pair(10, "1e39");
    EXPECT_TRUE(load(dxf));
    EXPECT_TRUE(load(QByteArray("not a drawing")) == false);
    // The listing includes folders as well as files, so a leftover subfolder fails the test too.
    EXPECT_TRUE(QDir(runDir.tempDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
} // namespace kvdxf::test
