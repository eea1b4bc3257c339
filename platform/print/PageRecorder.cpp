// PageRecorder.cpp - a paint engine that turns QPainter's calls into recorded operations.
#include "platform/print/PageRecorder.h"

#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <cmath>

namespace print {

// Receives what a QPainter draws on a PageRecorder and passes each primitive to the sink as a
// DrawOp in page coordinates. QPainter reports state changes through updateState, and the drawing
// calls that follow use the copies kept here. Styles and pictures go into the document, and the
// operations hold their indices.
class RecordingEngine : public QPaintEngine {
public:
    // AllFeatures keeps QPainter from emulating anything itself, so coordinates arrive
    // untransformed and each drawing method has to apply m_transform. The document is held by
    // reference and must outlive the engine.
    RecordingEngine(RecordedDocument &document, std::function<void(DrawOp)> sink)
        : QPaintEngine(AllFeatures), m_document(document), m_sink(std::move(sink)) {}

    // There is nothing to set up, but returning false would make QPainter::begin fail.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override {
        // The flags tell which parts of the state changed; the others keep the values copied
        // earlier.
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            m_pen = state.pen();
        if (dirty & DirtyBrush)
            m_brush = state.brush();
        if (dirty & DirtyFont)
            m_font = state.font();
        if (dirty & DirtyTransform)
            m_transform = state.transform();
    }

    void drawLines(const QLineF *lines, int count) override {
        for (int i = 0; i < count; ++i) {
            if (rotated()) {
                // The path stays in the painter's coordinates because drawPath maps it; mapping it
                // here too would apply the transform twice.
                QPainterPath path(lines[i].p1());
                path.lineTo(lines[i].p2());
                drawPath(path);
                continue;
            }
            // The rectangle's corners are the line's ends, in order, so its width and height may
            // be negative. From (10, 20) to (4, 5) they are -6 and -15; normalising the rectangle
            // could flip the line to the other diagonal.
            emitOp(DrawKind::Line, QRectF(m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2())),
                   false);
        }
    }
    void drawRects(const QRectF *rects, int count) override {
        for (int i = 0; i < count; ++i) {
            // mapRect gives an upright bounding box: a square of 10 turned by 45 degrees would
            // come out as an upright one of about 14. A path keeps the true outline.
            if (rotated()) {
                QPainterPath path;
                path.addRect(rects[i]);
                drawPath(path);
                continue;
            }
            emitOp(DrawKind::Rectangle, m_transform.mapRect(rects[i]), true);
        }
    }
    void drawEllipse(const QRectF &rect) override {
        if (rotated()) {
            QPainterPath path;
            path.addEllipse(rect);
            drawPath(path);
            return;
        }
        emitOp(DrawKind::Ellipse, m_transform.mapRect(rect), true);
    }
    void drawPath(const QPainterPath &path) override {
        DrawOp op = makeOp(DrawKind::Path, {}, true);
        op.path = m_transform.map(path);
        // The bounds are taken after mapping, so they are in page coordinates like the path;
        // makeOp got an empty rectangle for that reason.
        op.rect = op.path.boundingRect();
        m_sink(std::move(op));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override {
        // Also keeps points[0] from being read when there are no points.
        if (count < 2)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        // Not passed on to drawPath, which fills with the brush: a polyline has to stay open and
        // unfilled.
        DrawOp op = makeOp(DrawKind::Path, {}, mode != PolylineMode);
        op.path = m_transform.map(path);
        op.rect = op.path.boundingRect();
        m_sink(std::move(op));
    }
    void drawPoints(const QPointF *points, int count) override {
        // A point is a line whose two ends coincide.
        for (int i = 0; i < count; ++i)
            emitOp(DrawKind::Line, QRectF(m_transform.map(points[i]), m_transform.map(points[i])), false);
    }

    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override {
        // The key changes when a pixmap's contents do, so a pixmap drawn repeatedly is converted
        // once and an altered one is converted anew.
        const qint64 key = pixmap.cacheKey();
        auto held = m_pixmapImages.find(key);
        if (held == m_pixmapImages.end())
            held = m_pixmapImages.insert(key, pixmap.toImage());
        drawImage(rect, *held, source, Qt::AutoColor);
    }
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags) override {
        if (image.isNull())
            return;
        // The source is widened to whole pixels: one 10 wide starting at 0.5 becomes 11 wide
        // starting at 0. A source that covers the image avoids the copy.
        const bool whole = source.toAlignedRect() == image.rect();
        const QImage part = whole ? image : image.copy(source.toAlignedRect());
        DrawOp op = makeOp(DrawKind::Picture, m_transform.mapRect(rect), false);
        op.picture = m_document.pictureIndex(part);
        m_sink(std::move(op));
    }

    void drawTextItem(const QPointF &point, const QTextItem &item) override {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        // The text's size on the page follows the painter's scale, as its glyphs would.
        const double scaleX = std::hypot(m_transform.m11(), m_transform.m12());
        // The length of the mapped unit vector, which a rotation leaves alone: a scale of 2 turned
        // by 30 degrees still gives 2.
        const double scaleY = std::hypot(m_transform.m21(), m_transform.m22());
        QFont font = item.font();
        // pointSizeF is negative for a font sized in pixels. A pixel here is 1/1440 inch, so 240
        // pixels make 12 points.
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 1440;
        font.setPointSizeF(std::max(0.01, points * scaleY));
        // Uneven scaling becomes a stretch in percent: 1.5 across and 1 down gives 150.
        // Differences up to one percent are ignored, and the clamp keeps to the range QFont
        // accepts.
        if (scaleY > 0 && std::abs(scaleX / scaleY - 1) > 0.01)
            font.setStretch(std::clamp(static_cast<int>(std::lround(100 * scaleX / scaleY)), 1, 4000));
        DrawStyle style{m_pen, Qt::NoBrush, font, m_pen.color()};
        DrawOp op;
        op.kind = DrawKind::BaselineText;
        op.style = m_document.styleIndex(style);
        const QPointF baseline = m_transform.map(point);
        // The rectangle starts at the left end of the baseline, not at the top of the text; its
        // height is the scaled ascent.
        op.rect = QRectF(baseline, QSizeF(item.width() * scaleX, item.ascent() * scaleY));
        op.text = text;
        m_sink(std::move(op));
    }

private:
    // Shearing and projection count as well, since QTransform orders its types by complexity, with
    // scaling below all three.
    bool rotated() const { return m_transform.type() > QTransform::TxScale; }
    // Pen widths are in the painter's units, so they scale with it (a cosmetic pen keeps
    // its device width).
    DrawOp makeOp(DrawKind kind, const QRectF &rect, bool filled) {
        QPen pen = m_pen;
        // The square root of the determinant is the mean scale: 2 across and 8 down widen the pen
        // 4 times.
        if (!pen.isCosmetic() && pen.widthF() > 0)
            pen.setWidthF(pen.widthF() * std::sqrt(std::abs(m_transform.determinant())));
        DrawOp op;
        op.kind = kind;
        op.style = m_document.styleIndex(
            DrawStyle{pen, filled ? m_brush : QBrush(Qt::NoBrush), m_font, pen.color()});
        op.rect = rect;
        return op;
    }
    void emitOp(DrawKind kind, const QRectF &rect, bool filled) { m_sink(makeOp(kind, rect, filled)); }

    RecordedDocument &m_document;
    std::function<void(DrawOp)> m_sink;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    QHash<qint64, QImage> m_pixmapImages;
};

PageRecorder::PageRecorder(RecordedDocument &document, QSizeF pageTwips, std::function<void(DrawOp)> sink)
    : m_page(pageTwips), m_engine(std::make_unique<RecordingEngine>(document, std::move(sink))) {}

// Defaulted here, where the engine's class is fully defined, as destroying the engine requires.
PageRecorder::~PageRecorder() = default;

QPaintEngine *PageRecorder::paintEngine() const {
    // The recorder keeps ownership, and successive painters get the same engine along with its
    // converted pixmaps.
    return m_engine.get();
}

int PageRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return std::max(1, static_cast<int>(m_page.width()));
    case PdmHeight:
        return std::max(1, static_cast<int>(m_page.height()));
    case PdmWidthMM:
        // Twips to millimetres, cut to a whole number: 12240 twips are 215.9 mm and give 215.
        return static_cast<int>(m_page.width() * 25.4 / 1440);
    case PdmHeightMM:
        return static_cast<int>(m_page.height() * 25.4 / 1440);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        // At 1440 dots per inch one device unit is one twip, so painter coordinates need no
        // conversion, and a 12-point font is 240 units high.
        return 1440;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace print
