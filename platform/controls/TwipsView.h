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

// The next paint of every view of the item's scene repaints the view whole, and until
// then changed controls add no repaint areas of their own: for a change that touches
// much of a sheet at once, where thousands of small areas cost more than one whole
// repaint. Later paints repaint only what changed again. Nothing for an item in no
// scene. Cheap to call again before the paint, so a change may call it for every item.
// The scene should have a fixed scene rectangle: else it measures all its items again.
// Nothing may then connect to the scene's changed() (a QSignalSpy counts): with a
// receiver, Qt sends the whole repaint to the views as the scene rectangle, and a small
// fixed one leaves the rest of each view stale.
void repaintViewsWhole(const QGraphicsItem &item);

} // namespace controls
