// GridPagesTest.cpp - a grid control's cells rendered across pages: heading rows repeated,
// wide grids continued on further pages, colours and grid lines as the grid shows them.
#include "platform/print/PrintSurface.h"

#include "platform/controls/Grid.h"
#include "platform/win/ScreenTwips.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print {
namespace {

// Renders a grid into a document and judges the recorded drawing operations, not printed paper.
// Each test fills the grid, sets its look and calls renderGrid between StartDoc and EndDoc, then
// walks the operations of the pages, which are counted from 0. The scale of the screen is fixed
// before the grid is filled, because the expected positions in twips depend on it.
class GridPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At 15 twips a pixel, column widths of 60, 80 and 120 pixels become 900, 1200 and 1800
        // twips on the page.
        win::setTwipsPerPixel(15, 15);
        surface.usePdfFile(dir.filePath("grid.pdf"));
    }
    // The row count includes the heading: fill(300, 3, 80) gives row 0 and data rows 1 to 299.
    // Column 0 holds the row number and the other cells name their place, as r2c1, so a lost or
    // repeated cell shows up in the texts.
    void fill(int rows, int columns, int width) {
        controls::GridModel &m = grid.gridModel();
        m.setColumns(columns);
        QStringList heading{""};
        for (int c = 1; c < columns; ++c)
            heading << QStringLiteral("Head%1").arg(c);
        m.addRow(heading.join('\t'));
        for (int r = 1; r < rows; ++r) {
            QStringList row{QString::number(r)};
            for (int c = 1; c < columns; ++c)
                row << QStringLiteral("r%1c%2").arg(r).arg(c);
            m.addRow(row.join('\t'));
        }
        m.setFixedRows(1);
        m.setFixedColumns(1);
        for (int c = 0; c < columns; ++c)
            m.setColumnWidth(c, width);
    }
    QStringList textsOf(int page) const {
        QStringList found;
        for (const DrawOp &op : surface.document().page(page).ops)
            if (op.kind == DrawKind::Text)
                found << op.text;
        return found;
    }

    QTemporaryDir dir;
    controls::Grid grid;
    PrintSurface surface;
};

TEST_F(GridPagesTest, ALongGridRepeatsItsHeadingRowOnEveryPage) {
    fill(300, 3, 80);
    // White colours and no grid lines leave nothing to draw as a rectangle, which the check on
    // each page relies on.
    grid.setColors({Qt::white, Qt::white, Qt::white, Qt::white, Qt::black, Qt::black, Qt::black});
    grid.setGridLines(controls::GridLinesNone);
    surface.StartDoc();
    surface.renderGrid(grid);
    surface.EndDoc();
    ASSERT_GT(surface.pageCount(), 2);
    QStringList cells;
    for (int p = 0; p < surface.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const QStringList texts = textsOf(p);
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts.mid(0, 2), QStringList({"Head1", "Head2"}));
        // Row numbers from the fixed column begin with a digit, so this keeps just the data cells.
        for (const QString &t : texts.mid(2))
            if (t.startsWith('r'))
                cells << t;
        for (const DrawOp &op : surface.document().page(p).ops)
            EXPECT_NE(op.kind, DrawKind::Rectangle) << "no grid lines, white cells";
    }
    // 299 data rows of two columns make 598 texts. More would mean a row printed on both sides of
    // a page break, fewer a row lost there.
    EXPECT_EQ(cells.size(), 299 * 2);
    EXPECT_EQ(cells.first(), "r1c1");
    EXPECT_EQ(cells.last(), "r299c2");
}

TEST_F(GridPagesTest, AWideGridGoesOnOnFurtherPagesWithItsFixedColumn) {
    fill(5, 30, 120); // 30 columns of 1800 twips
    surface.StartDoc();
    surface.renderGrid(grid);
    surface.EndDoc();
    ASSERT_GT(surface.pageCount(), 3);
    QStringList headings;
    for (int p = 0; p < surface.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const QStringList texts = textsOf(p);
        // Rows 1 to 4 are numbered in column 0, and no other cell reads just "4", so finding it
        // shows the fixed column down to the last row.
        EXPECT_TRUE(texts.contains("4")) << "the fixed column on every page";
        for (const QString &t : texts)
            if (t.startsWith("Head"))
                headings << t;
        for (const DrawOp &op : surface.document().page(p).ops)
            EXPECT_LE(op.rect.right(), surface.pageWidth() - surface.marginRight() + 0.01);
    }
    // Column 0 has no Head text, so 30 columns give 29 headings; an exact count means no scrolling
    // column is repeated or dropped between pages.
    EXPECT_EQ(headings.size(), 29);
    EXPECT_EQ(headings.last(), "Head29");
}

TEST_F(GridPagesTest, ColoursAndGridLinesPrintAsTheGridShowsThem) {
    fill(3, 2, 100);
    grid.gridModel().setCellBackground(1, 1, Qt::yellow);
    grid.setGridLines(controls::GridLinesFlat);
    surface.StartDoc();
    surface.renderGrid(grid);
    // The position must be read while the document is still open; it marks the end of the grid,
    // and everything drawn has to lie above it.
    const double after = surface.currentY();
    surface.EndDoc();
    int outlines = 0, yellow = 0;
    for (const DrawOp &op : surface.document().page(0).ops) {
        const DrawStyle &style = surface.document().style(op.style);
        // An outline is a rectangle without a brush, while a filled background has one. Three rows
        // of two columns make the six outlines expected below.
        if (op.kind == DrawKind::Rectangle && style.brush.style() == Qt::NoBrush)
            ++outlines;
        if (op.kind == DrawKind::Rectangle && style.brush.color() == QColor(Qt::yellow))
            ++yellow;
        EXPECT_LT(op.rect.bottom(), after);
    }
    EXPECT_EQ(outlines, 6);
    EXPECT_EQ(yellow, 1);
}

// A cell's text too wide for it ends in an ellipsis where Qt would cut it, and a centred
// column centres what is left of it.
TEST_F(GridPagesTest, TextsTooWideForTheirCellsAreCutAndCentredColumnsCentreTheCutText) {
    const QStringList texts = {"Router R10-7 port value", "AVATAR Toy Wave", "fits", "ルーター 東京 1"};
    // Only the heading row comes from fill; the texts follow as rows of their own, the same text
    // in both columns, so the two alignments can be compared.
    fill(1, 2, 60); // 900 twips, 840 for the text
    controls::GridModel &m = grid.gridModel();
    m.setDisplayCode(1, controls::DisplayCentred);
    for (const QString &text : texts)
        m.addRow(text + '\t' + text);
    grid.setGridLines(controls::GridLinesNone);
    surface.StartDoc();
    surface.renderGrid(grid);
    surface.EndDoc();
    QFont font = grid.font();
    // The test must measure as the renderer does, or the cut and the centred position would
    // differ; hinting can alter the width of the characters.
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics = metricsInTwips(font);
    const double left = surface.marginLeft();
    std::vector<DrawOp> cells;
    for (const DrawOp &op : surface.document().page(0).ops)
        if (op.kind == DrawKind::Text && !op.text.startsWith("Head"))
            cells.push_back(op);
    // Each row yields the plain cell and then the centred one, at 2i and 2i + 1, so the count has
    // to be right before indexing.
    ASSERT_EQ(cells.size(), 2 * texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const QString cut = metrics.elidedText(texts[i], Qt::ElideRight, 840);
        EXPECT_EQ(cut.endsWith(QChar(0x2026)), texts[i] != "fits");
        const DrawOp &plain = cells[2 * size_t(i)], &centred = cells[2 * size_t(i) + 1];
        EXPECT_EQ(plain.text, cut);
        EXPECT_DOUBLE_EQ(plain.rect.left(), left + 30);
        EXPECT_EQ(centred.text, cut);
        // Centring uses the full 900 twips, not the 840 left for text: a cut text 600 twips wide
        // starts 150 into the second column, at left + 1050.
        EXPECT_DOUBLE_EQ(centred.rect.left(), left + 900 + (900 - metrics.horizontalAdvance(cut)) / 2);
    }
}

} // namespace
} // namespace print
