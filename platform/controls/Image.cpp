// Image.cpp - the Image control.
#include "platform/controls/Image.h"

#include "platform/win/ScreenTwips.h"

#include <QPainter>

namespace controls {

Image::Image(Control *container) : Control(container) {}

void Image::setPicture(const QImage &picture) {
    setPicture(picture, picture.size());
}

void Image::setPicture(const pictures::ShownPicture &picture) {
    // The pixels may be fewer than the picture's own, so the natural size is passed separately;
    // otherwise the control would shrink to the reduced copy.
    setPicture(picture.image(), picture.naturalSize());
}

void Image::setPicture(const QImage &pixels, const QSize &natural) {
    m_picture = pixels;
    m_natural = natural;
    fitToPicture();
    update();
}

void Image::setStretch(bool stretch) {
    m_stretch = stretch;
    fitToPicture();
    update();
}

void Image::setBorderStyle(int style) {
    m_borderStyle = style;
    update();
}

QSizeF Image::naturalSize() const {
    return QSizeF(double(m_natural.width()) * win::TwipsPerPixelX(),
                  double(m_natural.height()) * win::TwipsPerPixelY());
}

void Image::fitToPicture() {
    // With Stretch, or with no picture, the control keeps its present size. Otherwise only the
    // size changes: 32 pixels at 15 twips per pixel make it 480 wide.
    if (!m_stretch && !m_picture.isNull())
        setGeometry(QRectF(pos(), naturalSize()));
}

void Image::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF area = boundingRect();
    // Without Stretch the target is still the natural size, so a picture held with fewer pixels is
    // scaled up to it.
    if (!m_picture.isNull())
        painter->drawImage(m_stretch ? area : QRectF(QPointF(0, 0), naturalSize()), m_picture);
    if (m_borderStyle == 1) {
        QPen pen(Qt::black, 1);
        // Coordinates are in twips; a cosmetic pen keeps the line one device pixel wide under
        // scaling.
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area);
    }
}

void Image::copyPropertiesFrom(const Control &other) {
    // A control of another type contributes only what the base class copies.
    if (const auto *o = dynamic_cast<const Image *>(&other)) {
        m_picture = o->m_picture;
        m_natural = o->m_natural;
        m_stretch = o->m_stretch;
        m_borderStyle = o->m_borderStyle;
    }
    Control::copyPropertiesFrom(other);
}

} // namespace controls
