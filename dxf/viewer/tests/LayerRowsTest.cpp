// The layer table as grid rows and the rows written back.
#include "dxf/viewer/LayerRows.h"
#include "dxf/DrawingTables.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using namespace kvdxf;

namespace {
// Checks both directions between the layer table and the grid: LayerRows turns a DrawingTables
// into rows of text, and WriteLayerRows parses edited rows back into one. Each test builds its own
// table through threeLayers, so a write in one test can't reach another. Rows count from 0 but
// tables.Layers counts from 1, so rows[0] and Layers[1] are the same layer.
DrawingTables threeLayers() {
    DrawingTables tables;
    tables.addLayer({QStringLiteral("WALLS"), 255, -1});
    tables.addLayer({QStringLiteral("A-VERY-LONG-LAYER-NAME-OF-30-CH"), 65280, 0});
    tables.addLayer({QStringLiteral("DOORS"), 0, -1});
    return tables;
}
} // namespace

TEST(LayerRows, OneRowPerLayerWithPaddedNameColourNumberAndState) {
    const QList<LayerRow> rows = LayerRows(threeLayers(), QStringLiteral("On"), QStringLiteral("Off"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name, QStringLiteral("WALLS               "));
    EXPECT_EQ(rows[1].name, QStringLiteral("A-VERY-LONG-LAYER-NAME-OF-30-CH"))
        << "a long name is shown whole";
    EXPECT_EQ(rows[1].color, QStringLiteral("65280"));
    EXPECT_EQ(rows[0].onOff, QStringLiteral("On"));
    EXPECT_EQ(rows[1].onOff, QStringLiteral("Off"));
    EXPECT_TRUE(LayerRows(DrawingTables(), QStringLiteral("On"), QStringLiteral("Off")).isEmpty());
}

TEST(LayerRows, WriteBackSetsColourAndStateComparingOnWithoutCase) {
    DrawingTables tables = threeLayers();
    // The second row is named LONG, which is not the second layer's name, yet Layers[2] must take
    // its 12 and ON: the match doesn't need equal names.
    WriteLayerRows(tables,
                   {{QStringLiteral("WALLS"), QStringLiteral("16711680"), QStringLiteral("off")},
                    {QStringLiteral("LONG"), QStringLiteral(" 12 "), QStringLiteral("ON")},
                    {QStringLiteral("DOORS"), QStringLiteral("7.5"), QStringLiteral("Maybe")}},
                   QStringLiteral("On"));
    EXPECT_EQ(tables.Layers[1].Color, 16711680);
    EXPECT_EQ(tables.Layers[1].State, 0);
    EXPECT_EQ(tables.Layers[2].Color, 12);
    EXPECT_EQ(tables.Layers[2].State, -1);
    EXPECT_EQ(tables.Layers[3].Color, 8) << "a fraction rounds half to even";
    // Text other than the On text counts as off, so Maybe turns the -1 of DOORS into 0.
    EXPECT_EQ(tables.Layers[3].State, 0);
}

TEST(LayerRows, AColourThatIsNoWholeNumberChangesNoLayer) {
    struct Case {
        const char *color;
        int error;
    } cases[] = {
        {"red", vb::Err::TypeMismatch}, {"", vb::Err::TypeMismatch}, {"99999999999", vb::Err::Overflow}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.color);
        DrawingTables tables = threeLayers();
        QList<LayerRow> rows = LayerRows(tables, QStringLiteral("On"), QStringLiteral("Off"));
        // A valid edit in the first row, ahead of the bad colour in the third. Were rows written
        // one by one, Layers[1].State would already be 0 when the error comes.
        rows[0].onOff = QStringLiteral("Off");
        rows[2].color = QString::fromLatin1(c.color);
        try {
            WriteLayerRows(tables, rows, QStringLiteral("On"));
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), c.error);
            EXPECT_TRUE(e.description().contains(QStringLiteral("DOORS"))) << qPrintable(e.description());
        }
        EXPECT_EQ(tables.Layers[1].State, -1) << "the layers before it stay as they were";
    }
}
