// RecordingPage.h - a paint device for tests of printed sheets: a page whose units are
// twips, keeping what is drawn on it (lines, rectangles, ellipses, paths, pictures and
// texts, each with its pen and brush) in drawing order instead of pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTextItem>
#include <vector>

namespace kvoutputtest {

// A QPainter opened on the page hands its calls to the nested engine, which holds the latest pen,
// brush, font and transform and appends a record to the page's ops for each shape it receives.
// Geometry goes through the transform first, so boxes are in page units whatever scale or offset
// the painter has. The records add up over successive paintings until the caller clears them.
struct DrawnOp {
    enum Kind { Line, Rect, Ellipse, Path, Picture, Text } kind;
    QRectF box;  // the shape's box; a line's ends as its top-left and bottom-right corner
    QLineF line; // lines
    QString text;
    QPen pen;
    QBrush brush;
    QFont font;
};

// The operations of one kind, in drawing order.
inline std::vector<DrawnOp> only(const std::vector<DrawnOp> &ops, DrawnOp::Kind kind) {
    std::vector<DrawnOp> found;
    for (const DrawnOp &op : ops)
        if (op.kind == kind)
            found.push_back(op);
    return found;
}

class RecordingPage : public QPaintDevice {
public:
    RecordingPage() : m_engine(this) {}
    // Qt declares this getter const but needs an engine it can change, hence the cast.
    QPaintEngine *paintEngine() const override { return const_cast<Engine *>(&m_engine); }
    std::vector<DrawnOp> ops;

protected:
    // A letter page of 12,240 x 15,840 twips at 1,440 units an inch.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 12240;
        case PdmHeight:
            return 15840;
        // Metrics are whole numbers: 8.5 inches x 25.4 is 215.9 mm, kept as 216, and 11 inches is
        // 279.4 mm, kept as 279.
        case PdmWidthMM:
            return 216;
        case PdmHeightMM:
            return 279;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1440;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this value by the same scale, so the ratio comes out as 1; a plain 1 here
            // would be read as almost zero.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features keeps QPainter from emulating transforms itself, so each draw
        // method has to apply m_transform.
        explicit Engine(RecordingPage *page) : QPaintEngine(AllFeatures), m_page(page) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // Only the groups flagged dirty are taken over; the others keep their value from earlier
        // calls.
        void updateState(const QPaintEngineState &state) override {
            const QPaintEngine::DirtyFlags flags = state.state();
            if (flags & DirtyPen)
                m_pen = state.pen();
            if (flags & DirtyBrush)
                m_brush = state.brush();
            if (flags & DirtyTransform)
                m_transform = state.transform();
            if (flags & DirtyFont)
                m_font = state.font();
        }
        void drawLines(const QLineF *lines, int count) override {
            for (int i = 0; i < count; ++i) {
                const QLineF l = m_transform.map(lines[i]);
                // The box is not normalized: a line from x 100 to x 40 has left 100 and width -60.
                add(DrawnOp::Line, QRectF(l.p1(), l.p2()), l);
            }
        }
        void drawRects(const QRectF *rects, int count) override {
            // Under a rotation this is the upright box around the turned rectangle.
            for (int i = 0; i < count; ++i)
                add(DrawnOp::Rect, m_transform.mapRect(rects[i]));
        }
        void drawEllipse(const QRectF &r) override { add(DrawnOp::Ellipse, m_transform.mapRect(r)); }
        void drawPath(const QPainterPath &path) override {
            add(DrawnOp::Path, m_transform.map(path).boundingRect());
        }
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override {
            QPolygonF polygon;
            for (int i = 0; i < count; ++i)
                polygon << points[i];
            // Polygons count as Path, so a filter on that kind returns them too.
            add(DrawnOp::Path, m_transform.map(polygon).boundingRect());
        }
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override {
            add(DrawnOp::Picture, m_transform.mapRect(r));
        }
        void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {
            add(DrawnOp::Picture, m_transform.mapRect(r));
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override {
            // The box's top-left is the mapped baseline start, not the top of the letters, and its
            // size is invalid (-1 x -1), as no extent is measured.
            DrawnOp op{DrawnOp::Text, QRectF(m_transform.map(p), QSizeF()), {}, item.text(), m_pen, m_brush,
                       m_font};
            m_page->ops.push_back(op);
        }
        Type type() const override { return User; }

    private:
        void add(DrawnOp::Kind kind, const QRectF &box, const QLineF &line = {}) {
            // Pen, brush and font are copied, so later state changes leave earlier records as they
            // were.
            m_page->ops.push_back(DrawnOp{kind, box, line, {}, m_pen, m_brush, m_font});
        }
        RecordingPage *m_page;
        QPen m_pen;
        QBrush m_brush;
        QFont m_font;
        QTransform m_transform;
    };
    Engine m_engine;
};

} // namespace kvoutputtest
