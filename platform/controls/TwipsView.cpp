// TwipsView.cpp - the view of a scene of controls.
#include "platform/controls/TwipsView.h"

#include "platform/win/ScreenTwips.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace controls {

TwipsView::TwipsView(QGraphicsScene *scene, QWidget *parent) : QGraphicsView(scene, parent) {
    setTransform(QTransform::fromScale(1.0 / win::TwipsPerPixelX(), 1.0 / win::TwipsPerPixelY()));
    setDragMode(NoDrag);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(NoAnchor);
    setFrameShape(NoFrame);
    // Every control's paint sets the pen and brush it draws with, so the painter's state
    // need not be saved and restored around each of the thousands of items of a sheet.
    setOptimizationFlag(DontSavePainterState);
}

void repaintViewsWhole(const QGraphicsItem &item) {
    // A scene-wide update marks the views for a whole repaint, and every item change
    // after it returns at once instead of working out the item's repaint area.
    if (QGraphicsScene *scene = item.scene())
        scene->update();
}

} // namespace controls
