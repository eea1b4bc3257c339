// TwipsView.h - a view that shows a scene of controls, whose unit is the twip, in the
// screen's pixels. Qt's own rubber band and item dragging stay off.
#pragma once

#include <QGraphicsView>

namespace controls {

class TwipsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TwipsView(QGraphicsScene *scene, QWidget *parent = nullptr);

    // A point of the viewport in pixels, as twips of the scene, and back.
    QPointF toTwips(const QPoint &pixels) const { return mapToScene(pixels); }
    QPoint toPixels(const QPointF &twips) const { return mapFromScene(twips); }
};

} // namespace controls
