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

class ReportPager {
public:
    ReportPager(PrintSurface &surface, const ReportResult &result) : m_surface(surface), m_result(result) {}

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
        for (const ReportLine &line : m_result.lines)
            drawLine(line);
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
        drawCells(headings);
        m_surface.setFontBold(false);
        m_surface.setDrawRect(m_surface.marginLeft(), m_y + 20, m_right, m_y + 20);
        m_surface.DrawCommand(1);
        m_y += 60;
    }

    void room(int lines) {
        if (m_y + lines * m_lineHeight <= bottom())
            return;
        m_surface.NewPage();
        startPage();
    }

    void drawText(double x, const QString &text) {
        m_surface.setCurrentX(x);
        m_surface.setCurrentY(m_y);
        m_surface.printText(text);
    }

    void drawCells(const QStringList &cells) {
        const QList<ReportColumn> &columns = m_result.definition.columns;
        for (qsizetype i = 0; i < cells.size() && i < columns.size(); ++i) {
            if (cells[i].isEmpty())
                continue;
            const QString text = cells[i].left(m_chars[i]);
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

    void drawLine(const ReportLine &line) {
        switch (line.kind) {
        case ReportLine::Row:
            room(1);
            drawCells(line.cells);
            break;
        case ReportLine::GroupHeading:
            room(3); // a heading never ends a page alone
            m_y += m_lineHeight / 2;
            m_surface.setFontBold(true);
            drawText(m_surface.marginLeft(), line.text);
            m_surface.setFontBold(false);
            m_y += m_lineHeight;
            break;
        case ReportLine::GroupFooter:
        case ReportLine::Total:
            room(line.kind == ReportLine::Total ? 3 : 2);
            m_surface.setFontItalic(line.kind == ReportLine::GroupFooter);
            m_surface.setFontBold(line.kind == ReportLine::Total);
            if (line.kind == ReportLine::Total)
                m_y += m_lineHeight / 2;
            if (!line.text.isEmpty()) {
                drawText(m_surface.marginLeft(), line.text);
                if (!anyCell(line.cells))
                    m_y += m_lineHeight;
            }
            if (anyCell(line.cells))
                drawCells(line.cells);
            m_surface.setFontItalic(false);
            m_surface.setFontBold(false);
            break;
        }
    }

    PrintSurface &m_surface;
    const ReportResult &m_result;
    QList<double> m_left, m_width;
    QList<int> m_chars;
    QHash<QString, double> m_widths;
    double m_right = 0;
    double m_lineHeight = 0;
    double m_y = 0;
};

} // namespace

void drawReport(PrintSurface &surface, const ReportResult &result) {
    ReportPager(surface, result).draw();
}

} // namespace print
