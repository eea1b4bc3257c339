// Overlay.cpp - the overlay layer and its rubber band.
#include "platform/controls/Overlay.h"

#include "platform/controls/Control.h"

#include <QPainter>
#include <limits>

namespace controls {

RubberBand::RubberBand(QGraphicsItem *layer) : QGraphicsItem(layer) {
    setAcceptedMouseButtons(Qt::NoButton);
    setVisible(false);
}

void RubberBand::setRect(const QRectF &rect) {
    prepareGeometryChange();
    m_rect = rect.normalized();
}

QRectF RubberBand::boundingRect() const {
    // A cosmetic pen of one pixel may reach half a pixel beyond the frame at any scale.
    return m_rect.adjusted(-30, -30, 30, 30);
}

void RubberBand::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->setBrush(Qt::NoBrush);
    QPen under(Qt::white, 1, Qt::SolidLine);
    under.setCosmetic(true);
    painter->setPen(under);
    painter->drawRect(m_rect);
    QPen dashes(Qt::black, 1, Qt::DashLine);
    dashes.setCosmetic(true);
    painter->setPen(dashes);
    painter->drawRect(m_rect);
}

OverlayLayer::OverlayLayer(Control *workArea) : QGraphicsItem(workArea) {
    setFlag(ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
    // Controls brought to the front count up from 0 one by one; this stays above them.
    setZValue(std::numeric_limits<qreal>::max());
}

RubberBand *OverlayLayer::newRubberBand() {
    return new RubberBand(this);
}

} // namespace controls
