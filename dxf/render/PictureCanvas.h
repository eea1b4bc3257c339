// PictureCanvas.h - draws the canvas calls with QPainter on an image. Pens and fonts
// are kept between calls (a render sets thousands of items in a few of them), so
// nothing is made per item.
#pragma once

#include "dxf/render/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <memory>

class QImage;

namespace kvdxf {

class PictureCanvas : public Canvas {
public:
    // Draws on `image` until destroyed; `surfaceFont` measures texts and
    // `foreColor` outlines solids, as the picture's own font and pen.
    PictureCanvas(QImage &image, const QFont &surfaceFont, QColor foreColor);
    ~PictureCanvas() override;

    void line(QPoint from, QPoint to, const PenSpec &pen) override;
    void arc(const QRect &box, double startDegrees, double spanDegrees, const PenSpec &pen) override;
    void ellipse(const QRect &box, const PenSpec &pen) override;
    void solid(const QPolygon &corners, RgbColor fill) override;
    void text(QPoint at, const QString &text, const TextSpec &spec) override;
    QSize textExtent(const QString &text) override;

    // The pixel size of a font of `face` whose cell (ascent plus descent) is
    // `cellHeight` pixels high.
    static int pixelSizeForCell(const QString &face, int cellHeight);

private:
    struct TextFont {
        QFont font;
        QFontMetrics metrics;
    };
    void usePen(const PenSpec &pen);
    const TextFont &fontFor(const QString &face, int cellHeight);

    QPainter m_painter;
    QFontMetrics m_surfaceMetrics;
    QPen m_forePen;
    PenSpec m_pen;
    bool m_penSet = false;
    QHash<QPair<QString, int>, std::shared_ptr<TextFont>> m_fonts;
};

// A table colour (red in the low byte) as a QColor.
QColor toQColor(RgbColor color);
RgbColor fromQColor(const QColor &color);

} // namespace kvdxf
