// ReportPainter.cpp - laying a report out on pages and painting it.
#include "design/dialogs/ReportPainter.h"

#include "design/dialogs/DialogTexts.h"
#include "foundation/modResource.h"
#include "platform/print/PrintSurface.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace kvdesign {

namespace {

// Sizes in points: the painter is scaled so that one unit is a point on every device.
constexpr double kMargin = 48;
// Both layOut and paintPages advance by this height, so a change here moves the page breaks and
// the painting together. It has to stay larger than kTextSize, or lines of text would run into
// each other.
constexpr double kLine = 14;
constexpr double kTitleLine = 24;
constexpr int kTextSize = 10;
constexpr int kTitleSize = 16;

struct Line {
    enum Kind { Title, Subtitle, Heading, Note, ColumnHeads, Row, Total, Empty } kind;
    QStringList texts;
};
using Page = QList<Line>;

// layOut counts with this height and paintPages moves down by it. The two must agree, or lines
// would be painted over the foot of the page.
double heightOf(const Line &line) {
    return line.kind == Line::Title ? kTitleLine : kLine;
}

// The lines of the report cut into pages of usable height; rows carry on under
// repeated column heads.
QList<Page> layOut(const Report &report, double usable) {
    // Starts with one empty page so that pages.last() is valid from the first call of add.
    QList<Page> pages(1);
    double used = 0;
    const Line heads{Line::ColumnHeads, {}};
    auto add = [&](const Line &line) {
        // The test for an empty page lets a line taller than the usable height be placed anyway,
        // so no blank page comes before it. On a page 842 high the usable height is 718: the title
        // takes 24 and 49 more lines reach 710, so the next one breaks.
        if (used + heightOf(line) > usable && !pages.last().isEmpty()) {
            // Rows and totals need the column heads above them to be readable; other kinds start
            // the new page directly. With 718 usable, a carried-on page holds the heads and 50
            // rows, 714 in all.
            const bool carryHeads = line.kind == Line::Row || line.kind == Line::Total;
            pages.append(Page());
            used = 0;
            if (carryHeads) {
                pages.last().append(heads);
                used += kLine;
            }
        }
        pages.last().append(line);
        used += heightOf(line);
    };
    add({Line::Title, {report.title}});
    if (!report.subtitle.isEmpty())
        add({Line::Subtitle, {report.subtitle}});
    if (report.sections.isEmpty())
        add({Line::Empty, {report.emptyText}});
    for (const ReportSection &section : report.sections) {
        if (!section.heading.isEmpty())
            add({Line::Heading, {section.heading}});
        for (const QString &note : section.notes)
            add({Line::Note, {note}});
        // A section without rows gets its emptyText alone: no column heads, and no total even if
        // one is set.
        if (section.rows.isEmpty()) {
            add({Line::Empty, {section.emptyText}});
            continue;
        }
        add(heads);
        for (const QStringList &row : section.rows)
            add({Line::Row, row});
        if (!section.total.isEmpty())
            add({Line::Total, section.total});
    }
    return pages;
}

QFont fontOf(Line::Kind kind) {
    QFont font;
    // The size is set in pixels because the painter's scale already makes one unit a point. A size
    // in points would be converted by the device's resolution and then scaled a second time.
    font.setPixelSize(kind == Line::Title ? kTitleSize : kTextSize);
    font.setBold(kind == Line::Title || kind == Line::Heading || kind == Line::ColumnHeads ||
                 kind == Line::Total);
    font.setItalic(kind == Line::Empty);
    return font;
}

// A figure prints whole: one wider than its cell is drawn narrower, never cut.
void paintFigure(QPainter &painter, const QRectF &cell, const QString &figure) {
    const double wide = QFontMetricsF(painter.font()).horizontalAdvance(figure);
    if (wide <= cell.width()) {
        painter.drawText(cell, Qt::AlignVCenter | Qt::AlignRight, figure);
        return;
    }
    // Moving the origin to the cell first makes the squeeze work from the cell's left edge. A
    // figure 80 wide in a cell of 60 is scaled by 0.75 across and keeps its height. Restoring the
    // painter keeps the squeeze from reaching the cells that follow.
    painter.save();
    painter.translate(cell.left(), cell.top());
    painter.scale(cell.width() / wide, 1);
    painter.drawText(QRectF(0, 0, wide, cell.height()), Qt::AlignVCenter | Qt::AlignRight | Qt::TextDontClip,
                     figure);
    painter.restore();
}

void paintCells(QPainter &painter, const Report &report, const QStringList &texts, double top, double width) {
    // Widths are shares of the sum, so they need not add up to anything fixed. Shares 4, 2, 3, 4
    // and 2 on a line of 450 give 120, 60, 90, 120 and 60.
    double totalShare = 0;
    for (const ReportColumn &c : report.columns)
        totalShare += c.width;
    double left = kMargin;
    const QFontMetricsF metrics(painter.font());
    for (int i = 0; i < report.columns.size(); ++i) {
        const ReportColumn &column = report.columns[i];
        const double w = width * column.width / totalShare;
        // The 6 units taken off the cell keep a gap between neighbouring columns; left still
        // advances by the full share.
        const QRectF cell(left, top, w - 6, kLine);
        // A text cut with an ellipsis can still be understood, while a cut figure would read as
        // another amount, so right-hand columns go through paintFigure. A row with fewer texts
        // than columns leaves the remaining cells blank.
        if (column.right)
            paintFigure(painter, cell, texts.value(i));
        else
            painter.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft,
                             metrics.elidedText(texts.value(i), Qt::ElideRight, cell.width()));
        left += w;
    }
}

// Lays the report out on pages of `page` points and paints them; pageAt gives the painter of
// each page in turn, one unit a point, or nullptr when the paper takes no further page.
int paintPages(const Report &report, QSizeF page, const std::function<QPainter *(int)> &pageAt) {
    const double width = page.width() - 2 * kMargin;
    // The two extra lines are kept for the foot and a blank line above it. With a height of 842
    // the body ends at 766 at the latest and the foot runs from 780 to 794. The whole layout is
    // done before painting because each foot shows the total number of pages.
    const QList<Page> pages = layOut(report, page.height() - 2 * kMargin - 2 * kLine);
    QStringList heads;
    for (const ReportColumn &c : report.columns)
        heads.append(c.caption);

    for (int p = 0; p < pages.size(); ++p) {
        // Asked for before anything is drawn on page p, since this call is what turns the page. On
        // nullptr the pages 0 to p - 1 are complete, so p is the number painted.
        QPainter *const painter = pageAt(p);
        if (!painter)
            return p;
        double top = kMargin;
        for (const Line &line : pages[p]) {
            // The font must be set before the line is drawn: paintCells, paintFigure and the
            // shortening below measure with the painter's current font.
            painter->setFont(fontOf(line.kind));
            switch (line.kind) {
            case Line::ColumnHeads:
                paintCells(*painter, report, heads, top, width);
                painter->drawLine(QPointF(kMargin, top + kLine), QPointF(kMargin + width, top + kLine));
                break;
            case Line::Row:
            case Line::Total:
                paintCells(*painter, report, line.texts, top, width);
                break;
            default: {
                const double indent = line.kind == Line::Note || line.kind == Line::Empty ? 12 : 0;
                const QRectF box(kMargin + indent, top, width - indent, heightOf(line));
                const QString text = QFontMetricsF(painter->font())
                                         .elidedText(line.texts.value(0), Qt::ElideRight, box.width());
                painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
            }
            }
            top += heightOf(line);
        }
        painter->setFont(fontOf(Line::Note));
        painter->drawText(QRectF(kMargin, page.height() - kMargin - kLine, width, kLine), Qt::AlignCenter,
                          kv::GetResString(txtPageOfPages, {p + 1, int(pages.size())}));
    }
    return int(pages.size());
}

} // namespace

int paintReport(const Report &report, QPaintDevice &device, const std::function<bool()> &newPage) {
    // At 600 dots an inch the scale is 8.33, so a device 5100 dots wide is laid out as 612 points.
    const double scale = device.logicalDpiY() / 72.0;
    QPainter painter(&device);
    painter.scale(scale, scale);
    // The device starts on its first page, so newPage is called from the second page on. One
    // painter serves all pages and keeps the scale set above.
    return paintPages(report, QSizeF(device.width() / scale, device.height() / scale),
                      [&](int page) { return page == 0 || newPage() ? &painter : nullptr; });
}

int printReport(const Report &report, print::PrintSurface &surface) {
    constexpr double kTwipsPerPoint = 20;
    surface.setPreviewMode(false);
    surface.setDocumentName(report.title);
    surface.setHeader({});
    surface.setFooter({});
    surface.setPageBorder(print::BorderNone);
    surface.StartDoc();
    int pages = 0;
    // A failure while painting drops the document with KillDoc before the exception goes on to the
    // caller, so StartDoc is matched by either KillDoc or EndDoc.
    try {
        pages = paintPages(
            report, QSizeF(surface.pageWidth() / kTwipsPerPoint, surface.pageHeight() / kTwipsPerPoint),
            [&](int page) {
                if (page > 0)
                    surface.NewPage();
                // The painter is fetched after NewPage and scaled on each page, which relies on
                // every page starting with the surface's own twips transform. A page of 12240 by
                // 15840 twips becomes 612 by 792 points.
                QPainter &painter = surface.painter();
                painter.scale(kTwipsPerPoint, kTwipsPerPoint);
                return &painter;
            });
    } catch (...) {
        surface.KillDoc();
        throw;
    }
    surface.EndDoc();
    return pages;
}

} // namespace kvdesign
