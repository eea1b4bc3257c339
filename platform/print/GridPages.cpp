// GridPages.cpp - a grid control's cells laid out as a table on the pages of the print
// surface: heading rows on top of every page, the columns that do not fit the width
// continued on further pages with the fixed columns repeated.
#include "platform/print/PrintSurface.h"

#include "platform/controls/Grid.h"
#include "platform/win/ScreenTwips.h"

#include <QHeaderView>

#include <algorithm>

namespace print {

namespace {

constexpr double kCellPadding = 30; // twips above, below and beside a cell's text

struct GridColumn {
    int column;
    double width; // twips
};

// The grid's shown columns with their widths in twips as the screen shows them.
std::vector<GridColumn> shownColumns(const controls::Grid &grid) {
    const controls::GridModel &model = grid.gridModel();
    std::vector<GridColumn> columns;
    for (int c = 0; c < model.columns(); ++c) {
        int pixels = model.columnWidth(c);
        if (pixels < 0)
            pixels = c < model.headingColumns() ? grid.verticalHeader()->sizeHint().width()
                                                : grid.columnWidth(c - model.headingColumns());
        if (pixels > 0)
            columns.push_back({c, static_cast<double>(pixels) * win::TwipsPerPixelX()});
    }
    return columns;
}

// The columns of each page across: the fixed ones on every page, the others as many as
// fit beside them (at least one).
std::vector<std::vector<GridColumn>> columnBands(const std::vector<GridColumn> &columns, int fixedColumns,
                                                 double width) {
    std::vector<GridColumn> fixed;
    double fixedWidth = 0;
    for (const GridColumn &c : columns)
        if (c.column < fixedColumns) {
            fixed.push_back(c);
            fixedWidth += c.width;
        }
    std::vector<std::vector<GridColumn>> bands;
    std::vector<GridColumn> band = fixed;
    double used = fixedWidth;
    bool hasOwn = false;
    for (const GridColumn &c : columns) {
        if (c.column < fixedColumns)
            continue;
        if (hasOwn && used + c.width > width) {
            bands.push_back(band);
            band = fixed;
            used = fixedWidth;
        }
        band.push_back(c);
        used += c.width;
        hasOwn = true;
    }
    if (hasOwn || bands.empty())
        bands.push_back(band);
    return bands;
}

} // namespace

void PrintSurface::renderGrid(const controls::Grid &grid) {
    requireDocument();
    const controls::GridModel &model = grid.gridModel();
    const controls::GridColors colors = grid.colors();
    QFont font = grid.font();
    font.setHintingPreference(QFont::PreferNoHinting);
    const TwipsFont cellFont(font);
    const double rowHeight = cellFont.metrics.lineSpacing() + 2 * kCellPadding;
    const double left = m_margins.left;
    const double bottom = pageHeight() - m_margins.bottom;
    const DrawStyle kept = m_style;

    const auto cellColours = [&](int row, int column) {
        const bool fixed = row < model.fixedRows() || column < model.fixedColumns();
        QColor back = fixed ? colors.fixedBackground : model.cellBackground(row, column);
        if (!back.isValid())
            back = colors.background;
        return std::pair{back, fixed ? colors.fixedForeground : colors.foreground};
    };
    const auto drawRow = [&](int row, const std::vector<GridColumn> &band, double y) {
        double x = left;
        for (const GridColumn &c : band) {
            const QRectF cell(x, y, c.width, rowHeight);
            const auto [back, fore] = cellColours(row, c.column);
            if (back.isValid() && back != QColor(Qt::white)) {
                m_style.pen = Qt::NoPen;
                m_style.brush = back;
                record(DrawKind::Rectangle, cell);
            }
            if (grid.gridLines() != controls::GridLinesNone) {
                m_style.pen = QPen(Qt::black, 0);
                m_style.brush = Qt::NoBrush;
                record(DrawKind::Rectangle, cell);
            }
            const ElidedText shown =
                elideInTwips(model.text(row, c.column), cellFont, c.width - 2 * kCellPadding);
            if (!shown.text.isEmpty()) {
                double textX = x + kCellPadding;
                if (model.displayCode(c.column) == controls::DisplayCentred)
                    textX = x + (c.width - shown.advance(cellFont)) / 2;
                DrawStyle style;
                style.font = font;
                style.textColor = fore.isValid() ? fore : QColor(Qt::black);
                recordText(textX, y + kCellPadding, shown.text, shown.laid, cellFont, style);
            }
            x += c.width;
        }
    };
    const auto drawHeadings = [&](const std::vector<GridColumn> &band, double &y) {
        for (int row = 0; row < std::min(model.fixedRows(), model.rows()); ++row, y += rowHeight)
            drawRow(row, band, y);
    };

    const std::vector<std::vector<GridColumn>> bands =
        columnBands(shownColumns(grid), model.fixedColumns(), pageWidth() - m_margins.left - m_margins.right);
    double y = m_current.y();
    for (size_t b = 0; b < bands.size(); ++b) {
        if (b > 0) {
            NewPage();
            y = m_margins.top;
        }
        drawHeadings(bands[b], y);
        for (int row = model.fixedRows(); row < model.rows(); ++row) {
            if (y + rowHeight > bottom && y > m_margins.top) {
                NewPage();
                y = m_margins.top;
                drawHeadings(bands[b], y);
            }
            drawRow(row, bands[b], y);
            y += rowHeight;
        }
    }
    m_style = kept;
    // What follows a rendered grid starts one blank line below it.
    m_current = QPointF(m_margins.left, y + lineHeight());
}

} // namespace print
