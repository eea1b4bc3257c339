// PictureBox.cpp - the work-area picture box.
#include "platform/controls/PictureBox.h"

#include "platform/win/ScreenTwips.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace controls {

PictureBox::PictureBox(Control *container) : Control(container) {
    setFlag(ItemClipsChildrenToShape);
}

void PictureBox::setBackColor(const QColor &color) {
    m_backColor = color;
    update();
}

void PictureBox::setPicture(const QImage &picture) {
    m_picture = picture;
    update();
}

void PictureBox::setStretchPicture(bool stretch) {
    m_stretchPicture = stretch;
    update();
}

void PictureBox::setDots(int step, const QColor &color) {
    step = std::max(step, 0);
    if (step == m_dotStep && color == m_dotColor)
        return;
    m_dotStep = step;
    m_dotColor = color;
    m_dotTile = QImage();
    if (step > 0) {
        // A tile of several steps, so that the brush covers a wide area per fetch.
        const int side = step * std::max(1, (64 + step - 1) / step);
        m_dotTile = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        m_dotTile.fill(Qt::transparent);
        const QRgb dot = color.rgba();
        for (int y = 0; y < side; y += step)
            for (int x = 0; x < side; x += step)
                m_dotTile.setPixel(x, y, dot);
    }
    update();
}

void PictureBox::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->fillRect(boundingRect(), m_backColor);
    if (!m_picture.isNull()) {
        const QRectF target = m_stretchPicture
                                  ? QRectF(0, 0, Width(), Height())
                                  : QRectF(0, 0, double(m_picture.width()) * win::TwipsPerPixelX(),
                                           double(m_picture.height()) * win::TwipsPerPixelY());
        painter->drawImage(target, m_picture);
    }
    if (m_dotStep > 0)
        paintDots(*painter);
}

// The dots lie on whole pixels of the device: the brush is laid in device coordinates,
// its first tile on the box's corner, so every dot is one pixel at every zoom.
void PictureBox::paintDots(QPainter &painter) const {
    const QTransform world = painter.worldTransform();
    if (world.type() > QTransform::TxScale)
        return; // a rotated or sheared copy has no pixel grid to keep
    const QPointF origin = world.map(QPointF(0, 0));
    const QPointF end = world.map(QPointF(Width(), Height()));
    const double step = m_dotStep;
    const QRectF dotted(origin + QPointF(step, step), end);
    if (dotted.isEmpty())
        return;
    QBrush brush(m_dotTile);
    brush.setTransform(QTransform::fromTranslate(std::round(origin.x()), std::round(origin.y())));
    painter.save();
    painter.resetTransform();
    painter.fillRect(QRectF(std::round(dotted.left()), std::round(dotted.top()),
                            std::round(dotted.right()) - std::round(dotted.left()),
                            std::round(dotted.bottom()) - std::round(dotted.top())),
                     brush);
    painter.restore();
}

void PictureBox::copyPropertiesFrom(const Control &other) {
    if (const auto *o = dynamic_cast<const PictureBox *>(&other)) {
        m_backColor = o->m_backColor;
        m_picture = o->m_picture;
        m_stretchPicture = o->m_stretchPicture;
        m_dotStep = o->m_dotStep;
        m_dotColor = o->m_dotColor;
        m_dotTile = o->m_dotTile;
    }
    Control::copyPropertiesFrom(other);
}

} // namespace controls
