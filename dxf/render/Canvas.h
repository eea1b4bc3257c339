// Canvas.h - the drawing calls the DXF primitives make, in pixels of the picture
// (Y grows downwards). The picture draws them with QPainter; tests record them.
#pragma once

#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>

namespace kvdxf {

// Windows pen styles as the line type map gives them.
enum PenStyle : int { penSolid = 0, penDash = 1, penDot = 2, penDashDot = 3, penDashDotDot = 4 };

// Horizontal alignment of a text about its reference point, which lies on the baseline.
enum class TextAlign { Left, Center, Right };

// A colour as the drawing tables hold it: red in the low byte, then green, then blue.
using RgbColor = int;

struct PenSpec {
    RgbColor color = 0;
    int width = 1;
    int style = penSolid;
    bool operator==(const PenSpec &) const = default;
};

struct TextSpec {
    QString face;
    int cellHeight = 0; // pixels from the top of the highest glyph to the lowest descent
    int escapement = 0; // tenths of a degree, counter-clockwise
    TextAlign align = TextAlign::Left;
    RgbColor color = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void line(QPoint from, QPoint to, const PenSpec &pen) = 0;
    // The arc of the ellipse in `box` from `startDegrees`, counter-clockwise on the
    // screen for `spanDegrees` (0 at three o'clock).
    virtual void arc(const QRect &box, double startDegrees, double spanDegrees, const PenSpec &pen) = 0;
    // An unfilled ellipse.
    virtual void ellipse(const QRect &box, const PenSpec &pen) = 0;
    // The outline in the surface's own pen, then the inside by the even-odd rule.
    virtual void solid(const QPolygon &corners, RgbColor fill) = 0;
    // A text whose reference point (on the baseline) is `at`, without a background.
    virtual void text(QPoint at, const QString &text, const TextSpec &spec) = 0;
    // The extent of a text in the surface's own font (not an item's).
    virtual QSize textExtent(const QString &text) = 0;
};

} // namespace kvdxf
