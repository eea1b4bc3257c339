// RenderTestSupport.h - what the renderer's tests share: a canvas that records the
// drawing calls, a target around it that records its repaints, and a builder of
// small drawings (the reader's tests give the recording feedback).
#pragma once

#include "dxf/DrawingTables.h"
#include "dxf/ErrorReporter.h"
#include "dxf/render/Canvas.h"
#include "dxf/render/RenderTarget.h"
#include "dxf/tests/DxfTestSupport.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace kvdxf::test {

// Turns what the renderer draws into a list that tests can compare. DrawingBuilder fills the
// DrawingTables that the renderer reads; the renderer draws on the canvas that beginDrawing
// returns, and each drawing call there appends one Drawn, so the list is in call order. Cls
// empties that list, while the counters and the repaint notes run on until a test resets them. The
// canvas fills Drawn by position, so a field added or moved here means changing all five appends.
struct Drawn {
    enum Kind { Line, Arc, Ellipse, Solid, Text } kind;
    QPoint from, to;            // Line
    QRect box;                  // Arc, Ellipse
    double start = 0, span = 0; // Arc
    PenSpec pen;
    QPolygon corners; // Solid
    RgbColor fill = 0;
    QString text; // Text (drawn at `from`)
    TextSpec spec;
};

class RecordingCanvas : public Canvas {
public:
    void line(QPoint from, QPoint to, const PenSpec &pen) override {
        drawn.append({Drawn::Line, from, to, {}, 0, 0, pen, {}, 0, {}, {}});
    }
    void arc(const QRect &box, double start, double span, const PenSpec &pen) override {
        drawn.append({Drawn::Arc, {}, {}, box, start, span, pen, {}, 0, {}, {}});
    }
    void ellipse(const QRect &box, const PenSpec &pen) override {
        drawn.append({Drawn::Ellipse, {}, {}, box, 0, 0, pen, {}, 0, {}, {}});
    }
    void solid(const QPolygon &corners, RgbColor fill) override {
        drawn.append({Drawn::Solid, {}, {}, {}, 0, 0, {}, corners, fill, {}, {}});
    }
    void text(QPoint at, const QString &text, const TextSpec &spec) override {
        drawn.append({Drawn::Text, at, {}, {}, 0, 0, {}, {}, 0, text, spec});
    }
    // Every character 6 pixels wide and every text 13 high, like a small dialog font.
    QSize textExtent(const QString &text) override { return QSize(6 * int(text.size()), 13); }

    QList<Drawn> drawn;
};

class RecordingTarget : public RenderTarget {
public:
    RecordingTarget(int width = 640, int height = 480) : width(width), height(height) {}
    int ScaleWidth() const override { return width; }
    int ScaleHeight() const override { return height; }
    // The same canvas is handed out for every drawing, so without a Cls in between the calls of
    // two renders pile up in one list.
    Canvas &beginDrawing() override {
        ++drawings;
        return canvas;
    }
    void endDrawing() override {}
    void Cls() override {
        ++clears;
        canvas.drawn.clear();
    }
    // Each repaint notes how many calls had been drawn by then.
    void Refresh() override { refreshes << int(canvas.drawn.size()); }

    int width, height;
    RecordingCanvas canvas;
    QList<int> refreshes;
    int clears = 0, drawings = 0;
};

// Adds items to drawing tables the way the reader stores them.
class DrawingBuilder {
public:
    explicit DrawingBuilder(DrawingTables &tables) : t(tables) {}
    // Layers are numbered from 1 in the order they are added, so the first call makes the layer
    // that the item methods take by default. On is stored as -1 and off as 0.
    DrawingBuilder &layer(const QString &name, RgbColor color, bool on = true) {
        t.addLayer(LayerRecord{name, color, on ? -1 : 0});
        return *this;
    }
    DrawingBuilder &line(float x1, float y1, float x2, float y2, int layer = 1, RgbColor color = 0,
                         int style = 0) {
        // The item is stored first, because the order entry needs the index that store returns.
        return order(kindLine, t.Lines.store(LineRecord{x1, y1, x2, y2, layer, color, style}, 100));
    }
    DrawingBuilder &poly(float x1, float y1, float x2, float y2, float width, int layer = 1,
                         RgbColor color = 0) {
        return order(kindPolySegment,
                     t.PolySegments.store(PolySegmentRecord{x1, y1, x2, y2, width, layer, color}, 100));
    }
    // Angles are in degrees, counter-clockwise; equal ends, such as 0 and 0, give a full circle,
    // which is drawn as an ellipse.
    DrawingBuilder &arc(float cx, float cy, float r, float start, float end, int layer = 1,
                        RgbColor color = 0) {
        return order(kindArc, t.Arcs.store(ArcRecord{cx, cy, r, start, end, layer, color, 0}, 10));
    }
    // Takes four corners as x, y pairs: c[0] and c[1] are the first corner.
    DrawingBuilder &solid(std::array<float, 8> c, int layer = 1, RgbColor color = 0) {
        return order(
            kindSolid,
            t.Solids.store(SolidRecord{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], layer, color}, 10));
    }
    DrawingBuilder &text(float x, float y, const QString &text, float height, int justify = 0,
                         float rotation = 0, int layer = 1, RgbColor color = 0) {
        TextRecord r;
        r.X = x;
        r.Y = y;
        r.Text = text;
        r.Height = height;
        r.Rotation = rotation;
        r.Justify = justify;
        r.Layer = layer;
        r.Color = color;
        // The name carries trailing blanks, which the renderer has to trim: the canvas is expected
        // to receive "Arial".
        r.FaceName = QStringLiteral("Arial               ");
        r.WidthFactor = 1;
        return order(kindText, t.Texts.store(r, 50));
    }
    DrawingBuilder &extents(float left, float top, float right, float bottom) {
        t.DrawingExtents = WorldWindow{left, top, right, bottom};
        return *this;
    }

private:
    // The five item methods end here, so items are listed in the order of the calls whatever their
    // kind; layer and extents add no entry.
    DrawingBuilder &order(int kind, int index) {
        t.EntityOrder.store(EntityOrderRecord{kind, index}, 100);
        return *this;
    }
    // Only a reference is held: the tables must outlive the builder, but a temporary builder is
    // enough to fill them.
    DrawingTables &t;
};

} // namespace kvdxf::test
