// TextInTwips.cpp - fonts and one-line texts measured and laid out in twips.
#include "platform/print/TextInTwips.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace print {

QFont fontForTwips(const QFont &font, const QPaintDevice &device) {
    QFont scaled = font;
    // The painter turns points into device pixels by the device's resolution and then
    // scales twips to pixels once more; a point is 20 twips.
    scaled.setPointSizeF(std::max(0.01, font.pointSizeF() * 1440.0 / std::max(1, device.logicalDpiY())));
    return scaled;
}

namespace {

// Texts are measured and laid out on an image of 1440 dots to the inch, where a pixel is a
// twip.
const QPaintDevice &twipsDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

QFontMetricsF metricsInTwips(const QFont &font) {
    return QFontMetricsF(fontForTwips(font, twipsDevice()), &twipsDevice());
}

namespace {

constexpr char16_t kEllipsis = 0x2026;
// Longer texts are cut by Qt alone: its layout splits them into parts of its own.
constexpr qsizetype kLongestCutHere = 1000;

// The one line of `layout`'s text as a painter lays out a text drawn at the top left of a
// rectangle.
QTextLine layOutLine(QTextLayout &layout) {
    QTextOption option;
    option.setTextDirection(QGuiApplication::layoutDirection());
    layout.setTextOption(option);
    layout.setCacheEnabled(true); // the glyphs are read after the layout ends
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    laid.setLineWidth(0x01000000);
    laid.setPosition(QPointF(0, 0));
    layout.endLayout();
    return laid;
}

// The glyphs of the line, merged into one run for each font as the layout merges them: the
// line's own runs where it has one (the layout's merging costs as much as the line's runs).
QList<QGlyphRun> glyphsOf(const QTextLayout &layout, const QTextLine &line) {
    QList<QGlyphRun> runs = line.glyphRuns();
    return runs.size() == 1 ? runs : layout.glyphRuns();
}

// Qt measures texts in 64ths of a pixel (here a twip) and cuts a width it is given down to
// them.
int in64ths(double twips) {
    return static_cast<int>(twips * 64);
}

// True when Qt lays the text out alike in its measuring and in a line of the program's
// direction, all of it left to right: no right-to-left letters, no controls, tabs, line
// ends, format characters (soft hyphens, joiners, direction marks) or halves of pairs.
bool plainLeftToRight(const QString &text) {
    if (QGuiApplication::layoutDirection() != Qt::LeftToRight || text.size() > kLongestCutHere)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad)
            return false;
        if (u < 0x100)
            continue;
        if (c.isSurrogate() || u == QChar::ObjectReplacementCharacter)
            return false;
        switch (c.category()) {
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
            return false;
        default:
            break;
        }
    }
    return true;
}

bool ownScript(QChar c) {
    return c.script() > QChar::Script_Common;
}

} // namespace

// Qt ends a cut text with the ellipsis of the font's first font, measured alone. A text all
// in that font, a glyph to each character, is cut by the widths of its own glyphs, and the
// glyphs before the cut stay where they are; only the last one's advance can change, by
// kerning with the ellipsis, which a layout of the character and the ellipsis shows.
struct TwipsFont::Eliding {
    QRawFont font;
    quint32 ellipsis = 0;  // its glyph; 0: it has none and Qt cuts with three dots
    int ellipsisWidth = 0; // 64ths of a twip
    // The ellipsis after a character: where it goes from the character's start, and the
    // advance of the two.
    struct After {
        bool plain = false; // false: shaping changes them, so Qt's own cut is taken
        QPointF ellipsis;
        double advance = 0;
    };
    QHash<quint32, After> after; // by the character and the script of its run
};

TwipsFont::TwipsFont(const QFont &font)
    : asked(font), font(fontForTwips(font, twipsDevice()), &twipsDevice()),
      metrics(this->font, &twipsDevice()), eliding(std::make_shared<Eliding>()) {
    eliding->font = QRawFont::fromFont(this->font);
    const QList<quint32> ellipsis = eliding->font.glyphIndexesForString(QString(QChar(kEllipsis)));
    if (ellipsis.size() == 1 && ellipsis.front() != 0) {
        QPointF advance;
        eliding->font.advancesForGlyphIndexes(ellipsis.constData(), &advance, 1);
        eliding->ellipsis = ellipsis.front();
        eliding->ellipsisWidth = in64ths(advance.x());
    }
}

TextInTwips layOutInTwips(const QString &text, const TwipsFont &twips) {
    // Decorations and texts of several length variants are left to the painter.
    const QFont &font = twips.asked;
    if (font.underline() || font.strikeOut() || font.overline() || text.contains(QChar(0x9c)))
        return {twips.metrics.horizontalAdvance(text), {}};
    // As QPainter::drawText lays out one line: returns and tabs are blanks (but count as
    // the surface always measured them).
    QString line = text;
    bool blanked = false;
    for (QChar &c : line)
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            c = u' ';
            blanked = true;
        }
    QTextLayout layout(line, twips.font, &twipsDevice());
    const QTextLine laid = layOutLine(layout);
    return {blanked ? twips.metrics.horizontalAdvance(text) : laid.horizontalAdvance(), glyphsOf(layout, laid)};
}

double ElidedText::advance(const TwipsFont &font) const {
    return measured ? *measured : font.metrics.horizontalAdvance(text);
}

namespace {

// The ellipsis after the character at `at` of `text` cut there, as a layout of the two in
// a run of the same script shows it.
const TwipsFont::Eliding::After &ellipsisAfter(const TwipsFont &twips, const QString &text, qsizetype at) {
    TwipsFont::Eliding &eliding = *twips.eliding;
    // A character of no script of its own takes the script of the letters before it.
    QString probe;
    if (!ownScript(text[at]))
        for (qsizetype i = at - 1; i >= 0; --i)
            if (ownScript(text[i])) {
                probe += text[i];
                break;
            }
    const quint32 key =
        quint32(probe.isEmpty() ? text[at].script() : probe.front().script()) << 16 | text[at].unicode();
    if (const auto held = eliding.after.constFind(key); held != eliding.after.constEnd())
        return *held;
    const qsizetype own = probe.size();
    probe += text[at];
    probe += QChar(kEllipsis);
    QTextLayout layout(probe, twips.font, &twipsDevice());
    const QTextLine line = layOutLine(layout);
    const QList<QGlyphRun> runs = glyphsOf(layout, line);
    TwipsFont::Eliding::After after;
    if (runs.size() == 1 && runs.front().rawFont() == eliding.font &&
        runs.front().glyphIndexes() == eliding.font.glyphIndexesForString(probe)) {
        const double start = line.cursorToX(static_cast<int>(own));
        after.plain = true;
        after.ellipsis = runs.front().positions().back() - QPointF(start, 0);
        after.advance = line.horizontalAdvance() - start;
    }
    return *eliding.after.insert(key, after);
}

} // namespace

ElidedText elideInTwips(const QString &text, const TwipsFont &twips, double width) {
    const auto qtsOwnCut = [&] {
        ElidedText cut;
        cut.text = twips.metrics.elidedText(text, Qt::ElideRight, width);
        cut.laid = layOutInTwips(cut.text, twips);
        return cut;
    };
    const QFont &asked = twips.asked;
    if (asked.underline() || asked.strikeOut() || asked.overline() || !plainLeftToRight(text))
        return qtsOwnCut();
    const TwipsFont::Eliding &eliding = *twips.eliding;
    const QList<quint32> own = eliding.font.glyphIndexesForString(text);
    // Characters from other fonts: cut by Qt as always, without a layout that may not be
    // needed.
    if (own.contains(0))
        return qtsOwnCut();

    QTextLayout layout(text, twips.font, &twipsDevice());
    const QTextLine line = layOutLine(layout);
    const auto reach = [&](qsizetype position) { return in64ths(line.cursorToX(static_cast<int>(position))); };
    const qsizetype length = text.size();
    const int whole = reach(length);
    if (whole <= in64ths(width) || length <= 1) {
        ElidedText cut{text, {line.horizontalAdvance(), glyphsOf(layout, line)}, whole / 64.0};
        return cut;
    }
    if (eliding.ellipsis == 0)
        return qtsOwnCut();
    const int room = in64ths(width) - eliding.ellipsisWidth;
    if (room < 0)
        return {};

    // Qt keeps whole characters while they fit beside the ellipsis, counting each by its
    // glyphs: here a glyph of the font's own to each character, in order, and each character
    // a whole one. The line finds the last before the first to reach the ellipsis by the same
    // sums, as the character under the point just before it (or, in some scripts, the one
    // before a character that starts right there).
    const QList<QGlyphRun> runs = glyphsOf(layout, line);
    if (runs.size() != 1 || runs.front().rawFont() != eliding.font || runs.front().glyphIndexes() != own)
        return qtsOwnCut();
    for (qsizetype i = 1; i < length; ++i)
        if (!layout.isValidCursorPosition(static_cast<int>(i)))
            return qtsOwnCut();
    qsizetype kept = line.xToCursor((room - 1) / 64.0, QTextLine::CursorOnCharacter);
    const auto nextStart = [&] { return kept + 1 < length ? reach(kept + 1) : room; };
    if (kept <= 0 || kept >= length) // nothing kept, or a point past the line's end
        return qtsOwnCut();
    int next = nextStart();
    if (next == room - 1) {
        ++kept;
        next = nextStart();
    }
    // Also left to Qt: a letter joined to the ellipsis, and leading characters of no script
    // that the cut would part from the letters whose script they took.
    const QChar::JoiningType joins = text[kept].joiningType();
    const qsizetype lettered = std::find_if(text.begin(), text.end(), ownScript) - text.begin();
    if (next < room || (joins != QChar::Joining_None && joins != QChar::Joining_Transparent) ||
        (lettered >= kept && lettered < length))
        return qtsOwnCut();
    const TwipsFont::Eliding::After &after = ellipsisAfter(twips, text, kept - 1);
    if (!after.plain)
        return qtsOwnCut();

    const double start = line.cursorToX(static_cast<int>(kept - 1));
    QGlyphRun run = runs.front();
    QList<quint32> indexes = own.first(kept);
    indexes.append(eliding.ellipsis);
    QList<QPointF> positions = run.positions().first(kept);
    positions.append(QPointF(start, 0) + after.ellipsis);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    ElidedText cut;
    cut.text = text.first(kept) + QChar(kEllipsis);
    cut.measured = start + after.advance;
    cut.laid = {*cut.measured, {run}};
    return cut;
}

} // namespace print
