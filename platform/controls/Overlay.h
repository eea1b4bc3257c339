// Overlay.h - the layer above every control of a work area on which rubber bands and
// other marks of a gesture are drawn. Its items are ordinary scene items: they are drawn
// over the controls and taken away again without touching the work area's picture or
// any control (nothing is painted in invert mode), and they never take the mouse.
#pragma once

#include <QGraphicsItem>
#include <QRectF>

namespace controls {

class Control;

// A dashed frame in two tones, visible on light and dark pictures alike.
class RubberBand : public QGraphicsItem {
public:
    explicit RubberBand(QGraphicsItem *layer);

    // In the work area's twips; the rectangle may be given with any two opposite corners.
    QRectF rect() const { return m_rect; }
    void setRect(const QRectF &rect);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF m_rect;
};

class OverlayLayer : public QGraphicsItem {
public:
    // A layer over workArea's controls, in workArea's coordinates.
    explicit OverlayLayer(Control *workArea);

    // A new rubber band, hidden until given a rectangle and shown; the layer owns it.
    RubberBand *newRubberBand();

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

} // namespace controls
