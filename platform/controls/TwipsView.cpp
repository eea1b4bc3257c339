// TwipsView.cpp - the view of a scene of controls.
#include "platform/controls/TwipsView.h"

#include "platform/controls/ScreenTwips.h"

namespace controls {

TwipsView::TwipsView(QGraphicsScene *scene, QWidget *parent) : QGraphicsView(scene, parent) {
    setTransform(QTransform::fromScale(1.0 / TwipsPerPixelX(), 1.0 / TwipsPerPixelY()));
    setDragMode(NoDrag);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(NoAnchor);
    setFrameShape(NoFrame);
}

} // namespace controls
