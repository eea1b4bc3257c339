// PageText.cpp - text on the print surface: measuring, texts at the current position,
// paragraphs wrapped within the margins, and the header, footer and border that end a page.
#include "platform/print/PrintSurface.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace print {

namespace {

// Both replacements must run in this order: "\r\n" first becomes one "\n", so "a\r\nb\rc" gives
// three lines, whereas replacing lone "\r" first would make four. Empty text still gives one empty
// line, and a trailing break adds one.
QStringList textLines(const QString &text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain.split(QLatin1Char('\n'));
}

// One line of text broken at blanks into pieces no wider than `width`; a word wider than
// that is broken between its characters.
QStringList wrapLine(const QString &line, const QFontMetricsF &metrics, double width) {
    // Blanks between words survive inside a piece; the blank at which a line breaks is dropped. An
    // empty line still gives one empty piece, so it keeps its height in a paragraph.
    QStringList pieces;
    QString current;
    // An empty `current` cannot stand for "no word yet", because leading blanks split into empty
    // words: "  a" arrives as "", "", "a" and is joined back with its indent.
    bool started = false;
    for (const QString &word : line.split(QLatin1Char(' '))) {
        if (started) {
            const QString candidate = current + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                current = candidate;
                continue;
            }
            pieces << current;
        }
        current = word;
        started = true;
        // `fits` starts at 1 and a single character is never split, so the loop ends even where
        // `width` is narrower than one character. With room for ten equal characters, a word of
        // thirteen gives a piece of ten, and the three left stay in `current` for the next word to
        // join.
        while (current.size() > 1 && metrics.horizontalAdvance(current) > width) {
            int fits = 1;
            while (fits < current.size() && metrics.horizontalAdvance(current.left(fits + 1)) <= width)
                ++fits;
            pieces << current.left(fits);
            current = current.mid(fits);
        }
    }
    pieces << current;
    return pieces;
}

} // namespace

// Zero, negative and NaN sizes leave the font as it was.
void PrintSurface::setFontSize(double points) {
    if (points > 0)
        m_style.font.setPointSizeF(points);
}

double PrintSurface::lineHeight() const {
    return metricsInTwips(m_style.font).lineSpacing();
}

// The width is that of the widest line, with no wrapping. The height counts empty lines too: three
// lines at a spacing of 240 twips measure 720, and empty text measures one line high.
QSizeF PrintSurface::measureText(const QString &text) const {
    const QFontMetricsF metrics = metricsInTwips(m_style.font);
    const QStringList lines = textLines(text);
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return {widest, metrics.lineSpacing() * lines.size()};
}

// Lays the text out in the cached font and passes it to the overload below; the cache is rebuilt
// when the style asks for another font than the one it was made for.
void PrintSurface::recordText(double x, double y, const QString &text, const DrawStyle &style) {
    // Texts come in runs of one font: the last one is kept.
    if (!m_textFont || !(m_textFont->asked == style.font))
        m_textFont.emplace(style.font);
    recordText(x, y, text, layOutInTwips(text, *m_textFont), *m_textFont, style);
}

// Neither overload moves m_current: callers advance it themselves, which lets headers and footers
// be placed without disturbing the text position.
void PrintSurface::recordText(double x, double y, const QString &text, const TextInTwips &laid,
                              const TwipsFont &font, const DrawStyle &style) {
    requireDocument();
    DrawOp op;
    op.kind = DrawKind::Text;
    op.style = m_document.styleIndex(style);
    op.rect = QRectF(x, y, laid.width, font.metrics.lineSpacing());
    op.text = text;
    m_document.addText(std::move(op), laid.glyphs);
}

// The first line starts at the current position and later ones at the left margin, without
// wrapping or page breaks. The position ends just after the last line's text, so a following call
// continues on that line; a trailing line break leaves it at the start of the next.
void PrintSurface::printText(const QString &text) {
    requireDocument();
    const QStringList lines = textLines(text);
    const QFontMetricsF metrics = metricsInTwips(m_style.font);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            m_current = QPointF(m_margins.left, m_current.y() + metrics.lineSpacing());
        if (!lines[i].isEmpty())
            recordText(m_current.x(), m_current.y(), lines[i], m_style);
        m_current.rx() += metrics.horizontalAdvance(lines[i]);
    }
}

// Starts at the left margin whatever the current x is, and leaves the position there, one line
// below the last piece.
void PrintSurface::printParagraph(const QString &text) {
    requireDocument();
    const QFontMetricsF metrics = metricsInTwips(m_style.font);
    // Margins that take up the whole page would give a zero or negative width; wrapLine then gets
    // 1 twip and puts one character on each line.
    const double width = std::max(1.0, pageWidth() - m_margins.left - m_margins.right);
    const double height = metrics.lineSpacing();
    for (const QString &line : textLines(text)) {
        for (const QString &piece : wrapLine(line, metrics, width)) {
            // With a page 15840 high and a bottom margin of 1440, a 240 twip line still fits at y
            // = 14160. The second condition keeps a line taller than the text area on the page it
            // starts, instead of leaving an empty page before it. NewPage moves m_current back to
            // the top margin.
            if (m_current.y() + height > pageHeight() - m_margins.bottom && m_current.y() > m_margins.top)
                NewPage();
            if (!piece.trimmed().isEmpty())
                recordText(m_margins.left, m_current.y(), piece, m_style);
            m_current = QPointF(m_margins.left, m_current.y() + height);
        }
    }
}

// A line such as "|Page %d" is split at the bars into left, centre and right parts: on page 3 the
// left one is empty and skipped, and "Page 3" is centred. Parts after the third are ignored. The
// style is built here, so the caller's font and colours play no part.
void PrintSurface::stampHeaderAndFooter(int pageNumber) {
    DrawStyle style;
    style.font = m_headerFont;
    style.textColor = Qt::black;
    style.pen = QPen(Qt::black, 0);
    const QFontMetricsF metrics = metricsInTwips(m_headerFont);
    const double left = m_margins.left;
    const double right = pageWidth() - m_margins.right;
    const auto stampLine = [&](const QString &line, double top, double bottom) {
        const QStringList parts = line.split(QLatin1Char('|'));
        // Centres the line in its margin band: between 0 and 1440 with a spacing of 240, y is 600.
        const double y = (top + bottom - metrics.lineSpacing()) / 2;
        for (int i = 0; i < std::min<qsizetype>(3, parts.size()); ++i) {
            QString part = parts[i];
            part.replace(QStringLiteral("%d"), QString::number(pageNumber));
            if (part.isEmpty())
                continue;
            const double wide = metrics.horizontalAdvance(part);
            // With left 1440, right 10800 and a part 1200 wide, the centred part starts at 5520
            // and the right one at 9600.
            const double x = i == 0 ? left : i == 1 ? (left + right - wide) / 2 : right - wide;
            recordText(x, y, part, style);
        }
    };
    if (!m_header.isEmpty())
        stampLine(m_header, 0, m_margins.top);
    if (!m_footer.isEmpty())
        stampLine(m_footer, pageHeight() - m_margins.bottom, pageHeight());
}

void PrintSurface::stampBorder() {
    if (m_pageBorder <= BorderNone || m_pageBorder > BorderFrame)
        return;
    // record() takes its style from m_style, so the border's pen is put there for a moment and the
    // caller's style restored for the next page. The border is stamped last, and without NoBrush a
    // frame could be filled over the page's content.
    const DrawStyle kept = m_style;
    m_style.pen = QPen(Qt::black, 10, Qt::SolidLine);
    m_style.brush = Qt::NoBrush;
    const double left = m_margins.left, right = pageWidth() - m_margins.right;
    const double top = m_margins.top, bottom = pageHeight() - m_margins.bottom;
    if (m_pageBorder == BorderFrame) {
        record(DrawKind::Rectangle, QRectF(QPointF(left, top), QPointF(right, bottom)));
    } else {
        if (m_pageBorder == BorderTop || m_pageBorder == BorderTopAndBottom)
            record(DrawKind::Line, QRectF(QPointF(left, top), QPointF(right, top)));
        if (m_pageBorder == BorderBottom || m_pageBorder == BorderTopAndBottom)
            record(DrawKind::Line, QRectF(QPointF(left, bottom), QPointF(right, bottom)));
    }
    m_style = kept;
}

} // namespace print
