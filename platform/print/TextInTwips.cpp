// TextInTwips.cpp - fonts and one-line texts measured and laid out in twips.
#include "platform/print/TextInTwips.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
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

TwipsFont::TwipsFont(const QFont &font)
    : asked(font), font(fontForTwips(font, twipsDevice()), &twipsDevice()),
      metrics(this->font, &twipsDevice()) {}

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
    QTextOption option;
    option.setTextDirection(QGuiApplication::layoutDirection());
    layout.setTextOption(option);
    layout.setCacheEnabled(true); // the glyphs are read after the layout ends
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    laid.setLineWidth(0x01000000);
    laid.setPosition(QPointF(0, 0));
    layout.endLayout();
    return {blanked ? twips.metrics.horizontalAdvance(text) : laid.horizontalAdvance(), layout.glyphRuns()};
}

} // namespace print
