// TwipsView.cpp - the view of a scene of controls.
#include "platform/controls/TwipsView.h"

#include "platform/controls/ScreenTwips.h"

#include <QGraphicsScene>

namespace controls {

TwipsView::TwipsView(QGraphicsScene *scene, QWidget *parent) : QGraphicsView(scene, parent) {
    setTransform(QTransform::fromScale(1.0 / TwipsPerPixelX(), 1.0 / TwipsPerPixelY()));
    setDragMode(NoDrag);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(NoAnchor);
    setFrameShape(NoFrame);
    // Every control's paint sets the pen and brush it draws with, so the painter's state
    // need not be saved and restored around each of the thousands of items of a sheet.
    setOptimizationFlag(DontSavePainterState);
}

void TwipsView::repaintWholeOnce() {
    if (m_wholeOnce)
        return;
    m_wholeOnce = true;
    m_modeBefore = viewportUpdateMode();
    // In this mode the first changed item asks for a whole repaint and the view skips the
    // repaint areas of the others; asking for a repaint here would paint before the
    // changed items are looked at, and then again after.
    setViewportUpdateMode(FullViewportUpdate);
}

void TwipsView::paintEvent(QPaintEvent *event) {
    QGraphicsView::paintEvent(event);
    if (m_wholeOnce) {
        m_wholeOnce = false;
        setViewportUpdateMode(m_modeBefore);
    }
}

void repaintViewsWhole(const QGraphicsItem &item) {
    if (const QGraphicsScene *scene = item.scene())
        for (QGraphicsView *view : scene->views())
            if (auto *twips = qobject_cast<TwipsView *>(view))
                twips->repaintWholeOnce();
}

} // namespace controls
