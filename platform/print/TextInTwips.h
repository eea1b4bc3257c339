// TextInTwips.h - text measured and laid out in twips, as the print surface records it: the
// font at its point size on a device of 1440 dots to the inch, and one line of text laid
// out once into the glyphs that the recorded page keeps.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QPaintDevice;

namespace print {

// The font as it must be set on a painter over `device` for text measured in twips to
// come out at its point size once the painter scales twips to device pixels.
QFont fontForTwips(const QFont &font, const QPaintDevice &device);

// Metrics of a font in twips, as the surface measures texts.
QFontMetricsF metricsInTwips(const QFont &font);

// A font resolved in twips once, for the texts in it: finding a font takes longer than
// laying out a short text.
struct TwipsFont {
    explicit TwipsFont(const QFont &font);
    QFont asked; // as given, in points
    QFont font;  // in twips
    QFontMetricsF metrics;
    // What cutting texts to a width needs of the font (elideInTwips).
    struct Eliding;
    std::shared_ptr<Eliding> eliding;
};

// One line of text laid out in twips as a painter lays out a text drawn at the top left of
// a rectangle: its advance and its glyphs (none where the painter must lay it out itself).
struct TextInTwips {
    double width = 0;
    QList<QGlyphRun> glyphs;
};
TextInTwips layOutInTwips(const QString &text, const TwipsFont &font);

// One line of text cut at the right to fit `width` twips: the text as
// QFontMetricsF::elidedText gives it (an ellipsis ends a cut text; nothing is left where not
// even the ellipsis fits), laid out as layOutInTwips lays it out.
struct ElidedText {
    QString text;
    TextInTwips laid;
    // Its advance as QFontMetricsF::horizontalAdvance measures it.
    double advance(const TwipsFont &font) const;
    std::optional<double> measured; // the advance, where cutting found it
};
ElidedText elideInTwips(const QString &text, const TwipsFont &font, double width);

} // namespace print
