// ReportPages.cpp - a report run laid out on the print surface.
#include "platform/print/PrintSurface.h"
#include "platform/print/ReportOutput.h"

#include <QHash>

#include <algorithm>

namespace print {

namespace {

constexpr double kReportMargin = 720; // half an inch: reports are wide tables
constexpr double kReportFontPoints = 9;
constexpr double kColumnGap = 120;
// What a further line of a wrapped value holds on a page: its recorded text, and a glyph and
// a character for each of its characters (a line of 55 holds about 1 KB).
constexpr qint64 kPageLineBytes = 256;
constexpr qint64 kPageCharBytes = 14;

class ReportPager {
public:
    ReportPager(PrintSurface &surface, const ReportResult &result)
        : m_surface(surface), m_result(result),
          m_allowance(result.definition.fileName, kPageLineBytes, kPageCharBytes) {}

    void draw() {
        const ReportDefinition &definition = m_result.definition;
        m_surface.setOrientation(definition.orientation);
        m_surface.setMarginLeft(kReportMargin);
        m_surface.setMarginRight(kReportMargin);
        m_surface.setMarginTop(kReportMargin);
        m_surface.setMarginBottom(kReportMargin);
        QString title = definition.title;
        m_surface.setHeader(u'|' + title.replace(u'|', u'/') + u'|');
        m_surface.setFooter(QStringLiteral("||%d"));
        m_surface.setDocumentName(definition.title);
        m_surface.setFontSize(kReportFontPoints);
        m_surface.setFontBold(false);
        m_surface.setFontItalic(false);
        m_surface.setFontUnderline(false);
        placeColumns();
        m_surface.StartDoc();
        startPage();
        const QList<ReportLine> &lines = m_result.lines;
        for (qsizetype i = 0; i < lines.size(); ++i)
            drawLine(lines[i], i + 1 < lines.size() ? &lines[i + 1] : nullptr);
    }

private:
    // Column edges in twips: widths in characters of the report's font, shrunk together
    // when the report is wider than the page.
    void placeColumns() {
        const double charWidth = m_surface.measureText(QStringLiteral("0")).width();
        m_lineHeight = m_surface.measureText(QStringLiteral("Xg")).height();
        const double room = m_surface.pageWidth() - m_surface.marginLeft() - m_surface.marginRight();
        double wanted = 0;
        for (const ReportColumn &column : m_result.definition.columns)
            wanted += column.width * charWidth + kColumnGap;
        const double scale = wanted > room && wanted > 0 ? room / wanted : 1.0;
        double x = m_surface.marginLeft();
        for (const ReportColumn &column : m_result.definition.columns) {
            const double width = column.width * charWidth * scale;
            m_left.append(x);
            m_width.append(width);
            m_chars.append(std::max(1, int(column.width * scale + 0.5)));
            x += width + kColumnGap * scale;
        }
        m_right = x;
    }

    double bottom() const { return m_surface.pageHeight() - m_surface.marginBottom(); }

    void startPage() {
        m_y = m_surface.marginTop();
        m_surface.setFontBold(true);
        QStringList headings;
        for (const ReportColumn &column : m_result.definition.columns)
            headings.append(column.heading);
        drawCells(wrapped(headings), false);
        m_surface.setFontBold(false);
        m_surface.setDrawRect(m_surface.marginLeft(), m_y + 20, m_right, m_y + 20);
        m_surface.DrawCommand(1);
        m_y += 60;
        m_bodyTop = m_y;
    }

    // Lines of text that a page holds below its headings.
    int linesPerPage() const { return std::max(1, int((bottom() - m_bodyTop) / m_lineHeight)); }

    // A new page unless `lines` more fit on this one. What a new page cannot hold either
    // stays: a page that only has its headings, and a row taller than a page, which goes on
    // to the next page as it is drawn.
    void room(int lines) {
        if (m_y + lines * m_lineHeight <= bottom() || m_y <= m_bodyTop || lines > linesPerPage())
            return;
        m_surface.NewPage();
        startPage();
    }

    void drawText(double x, const QString &text) {
        m_surface.setCurrentX(x);
        m_surface.setCurrentY(m_y);
        m_surface.printText(text);
    }

    // Each cell in the lines it takes within its column; the headings' lines are charged again
    // on each page, as they are drawn again.
    QList<QStringList> wrapped(const QStringList &cells) { return m_allowance.wrap(cells, m_chars); }

    // The cells side by side from the current line down; a row taller than the page left
    // goes on to the next where `mayBreak`.
    void drawCells(const QList<QStringList> &cells, bool mayBreak = true) {
        const int lines = reportRowHeight(cells);
        for (int line = 0; line < lines; ++line) {
            if (mayBreak && line > 0 && m_y + m_lineHeight > bottom()) {
                m_surface.NewPage();
                startPage();
            }
            drawCellLine(cells.size(),
                         [&](qsizetype i) { return line < cells[i].size() ? cells[i][line] : QString(); });
        }
    }

    // One line of cells at the current line, textAt(i) in column i.
    template <typename TextAt> void drawCellLine(qsizetype cells, const TextAt &textAt) {
        const QList<ReportColumn> &columns = m_result.definition.columns;
        for (qsizetype i = 0; i < cells && i < columns.size(); ++i) {
            const QString text = textAt(i);
            if (text.isEmpty())
                continue;
            double x = m_left[i];
            if (columns[i].align != ReportAlign::Left) {
                const double free = std::max(0.0, m_width[i] - textWidth(text));
                x += columns[i].align == ReportAlign::Right ? free : free / 2;
            }
            drawText(x, text);
        }
        m_y += m_lineHeight;
    }

    // Aligned columns repeat few texts (flags, counts): each is measured once per font.
    double textWidth(const QString &text) {
        const bool bold = m_surface.textFont().bold(), italic = m_surface.textFont().italic();
        const QString key = QString::number(int(bold) + 2 * int(italic)) + text;
        const auto it = m_widths.constFind(key);
        if (it != m_widths.constEnd())
            return *it;
        const double width = m_surface.measureText(text).width();
        if (m_widths.size() < 4096)
            m_widths.insert(key, width);
        return width;
    }

    bool anyCell(const QStringList &cells) const {
        return std::any_of(cells.cbegin(), cells.cend(), [](const QString &c) { return !c.isEmpty(); });
    }

    // `next`: the line after, or nullptr.
    void drawLine(const ReportLine &line, const ReportLine *next) {
        switch (line.kind) {
        case ReportLine::Row: {
            // Most rows fit their columns: they are drawn as they stand.
            if (fitsReportColumns(line.cells, m_chars)) {
                room(1);
                drawCellLine(line.cells.size(), [&](qsizetype i) { return line.cells[i]; });
                break;
            }
            const QList<QStringList> cells = wrapped(line.cells);
            room(reportRowHeight(cells));
            drawCells(cells);
            break;
        }
        case ReportLine::GroupHeading: {
            // A heading never ends a page alone: its first row comes with it, unless that
            // is taller than a page.
            int first = next && next->kind == ReportLine::Row ? m_allowance.height(next->cells, m_chars) : 1;
            if (first + 2 > linesPerPage())
                first = 1;
            room(first + 2);
            m_y += m_lineHeight / 2;
            m_surface.setFontBold(true);
            drawText(m_surface.marginLeft(), line.text);
            m_surface.setFontBold(false);
            m_y += m_lineHeight;
            break;
        }
        case ReportLine::GroupFooter:
        case ReportLine::Total: {
            const QList<QStringList> sums = anyCell(line.cells) ? wrapped(line.cells) : QList<QStringList>();
            room((line.kind == ReportLine::Total ? 3 : 2) + reportRowHeight(sums) - 1);
            m_surface.setFontItalic(line.kind == ReportLine::GroupFooter);
            m_surface.setFontBold(line.kind == ReportLine::Total);
            if (line.kind == ReportLine::Total)
                m_y += m_lineHeight / 2;
            if (!line.text.isEmpty()) {
                drawText(m_surface.marginLeft(), line.text);
                if (sums.isEmpty())
                    m_y += m_lineHeight;
            }
            if (!sums.isEmpty())
                drawCells(sums);
            m_surface.setFontItalic(false);
            m_surface.setFontBold(false);
            break;
        }
        }
    }

    PrintSurface &m_surface;
    const ReportResult &m_result;
    QList<double> m_left, m_width;
    QList<int> m_chars;
    QHash<QString, double> m_widths;
    ReportWrapAllowance m_allowance;
    double m_right = 0;
    double m_lineHeight = 0;
    double m_y = 0;
    double m_bodyTop = 0; // below the headings
};

} // namespace

void drawReport(PrintSurface &surface, const ReportResult &result) {
    ReportPager(surface, result).draw();
}

} // namespace print
