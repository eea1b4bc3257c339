// PictureCanvas.cpp - the canvas calls drawn with QPainter.
#include "dxf/render/PictureCanvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <cmath>

namespace kvdxf {

namespace {

// Any value outside the four cases, penSolid included, draws a solid line.
Qt::PenStyle qtStyle(int style) {
    switch (style) {
    case penDash:
        return Qt::DashLine;
    case penDot:
        return Qt::DotLine;
    case penDashDot:
        return Qt::DashDotLine;
    case penDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Cell height over pixel size of each face, measured once.
double cellRatio(const QString &face) {
    // Shared by all canvases and kept until the program ends, so a face is probed once, not once
    // per render.
    static QHash<QString, double> ratios;
    auto found = ratios.constFind(face);
    if (found != ratios.cend())
        return *found;
    QFont probe(face);
    // A large probe keeps the rounding of font metrics small against the ratio.
    probe.setPixelSize(1000);
    const double cell = QFontMetricsF(probe).height();
    // The fallback of 1.0 keeps pixelSizeForCell from dividing by zero.
    const double ratio = cell > 0 ? cell / 1000.0 : 1.0;
    ratios.insert(face, ratio);
    return ratio;
}

} // namespace

// The low byte is red, so 0x0000FF is pure red and 0xFF0000 pure blue.
QColor toQColor(RgbColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

RgbColor fromQColor(const QColor &color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

PictureCanvas::PictureCanvas(QImage &image, const QFont &surfaceFont, QColor foreColor)
    : m_painter(&image), m_surfaceMetrics(surfaceFont), m_forePen(foreColor, 1) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // With no brush, ellipses and the outline in solid stay empty; solid fills its inside through
    // fillPath.
    m_painter.setBrush(Qt::NoBrush);
}

PictureCanvas::~PictureCanvas() = default;

// Skips the painter call when the pen is unchanged. That holds only while m_pen matches the
// painter's pen, so code that sets another pen directly must clear m_penSet.
void PictureCanvas::usePen(const PenSpec &pen) {
    if (m_penSet && pen == m_pen)
        return;
    QPen qpen(toQColor(pen.color), std::max(1, pen.width), qtStyle(pen.style));
    // Wide pens end round, thin ones at their end points.
    qpen.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(qpen);
    m_pen = pen;
    m_penSet = true;
}

void PictureCanvas::line(QPoint from, QPoint to, const PenSpec &pen) {
    usePen(pen);
    m_painter.drawLine(from, to);
}

void PictureCanvas::arc(const QRect &box, double startDegrees, double spanDegrees, const PenSpec &pen) {
    usePen(pen);
    // QPainter takes sixteenths of a degree, counter-clockwise when positive: 90 degrees become
    // 1440.
    m_painter.drawArc(QRectF(box), int(std::lround(startDegrees * 16)), int(std::lround(spanDegrees * 16)));
}

void PictureCanvas::ellipse(const QRect &box, const PenSpec &pen) {
    usePen(pen);
    m_painter.drawEllipse(QRectF(box));
}

void PictureCanvas::solid(const QPolygon &corners, RgbColor fill) {
    m_painter.setPen(m_forePen);
    // The painter now holds the outline pen, so the next usePen must set its own even if the
    // PenSpec equals the last one.
    m_penSet = false;
    m_painter.drawPolygon(corners, Qt::OddEvenFill);
    QPainterPath region;
    region.setFillRule(Qt::OddEvenFill);
    region.addPolygon(QPolygonF(corners));
    region.closeSubpath();
    // Filling after the outline lets the fill colour cover the part of the outline that lies
    // inside.
    m_painter.fillPath(region, toQColor(fill));
}

int PictureCanvas::pixelSizeForCell(const QString &face, int cellHeight) {
    // A cell of 20 pixels with a ratio of 1.25 gives a pixel size of 16. Zero or negative heights
    // end at 1, as Qt needs a size above zero.
    return std::max(1, int(std::lround(cellHeight / cellRatio(face))));
}

const PictureCanvas::TextFont &PictureCanvas::fontFor(const QString &face, int cellHeight) {
    const auto key = qMakePair(face, cellHeight);
    auto found = m_fonts.constFind(key);
    if (found != m_fonts.cend())
        return **found;
    QFont font(face);
    font.setPixelSize(pixelSizeForCell(face, cellHeight));
    font.setWeight(QFont::Thin);
    font.setStyleStrategy(QFont::NoAntialias);
    // The hash holds pointers, so the reference returned here stays valid when later insertions
    // move the hash's entries.
    auto entry = std::make_shared<TextFont>(TextFont{font, QFontMetrics(font)});
    m_fonts.insert(key, entry);
    return *entry;
}

void PictureCanvas::text(QPoint at, const QString &text, const TextSpec &spec) {
    const TextFont &font = fontFor(spec.face, spec.cellHeight);
    int offset = 0;
    if (spec.align != TextAlign::Left) {
        const int width = font.metrics.horizontalAdvance(text);
        // The text shifts left along its own baseline: an advance of 40 gives -20 when centred and
        // -40 when right-aligned.
        offset = spec.align == TextAlign::Center ? -width / 2 : -width;
    }
    m_painter.save();
    m_painter.setFont(font.font);
    m_painter.setPen(toQColor(spec.color));
    // Moving the origin to the reference point first makes it the pivot of the rotation, and the
    // offset then runs along the turned baseline.
    m_painter.translate(at);
    // QPainter turns clockwise for positive angles, hence the minus: an escapement of 900 becomes
    // a rotation by -90 degrees.
    if (spec.escapement != 0)
        m_painter.rotate(-spec.escapement / 10.0);
    m_painter.drawText(QPoint(offset, 0), text);
    m_painter.restore();
    m_penSet = false;
}

QSize PictureCanvas::textExtent(const QString &text) {
    // An empty text still has the height of a line.
    if (text.isEmpty())
        return QSize(0, m_surfaceMetrics.height());
    return QSize(m_surfaceMetrics.horizontalAdvance(text), m_surfaceMetrics.height());
}

} // namespace kvdxf
