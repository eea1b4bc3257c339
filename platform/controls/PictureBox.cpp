// PictureBox.cpp - the work-area picture box.
#include "platform/controls/PictureBox.h"

#include "platform/controls/ScreenTwips.h"

#include <QPainter>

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

void PictureBox::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->fillRect(boundingRect(), m_backColor);
    if (!m_picture.isNull())
        painter->drawImage(QRectF(0, 0, double(m_picture.width()) * TwipsPerPixelX(),
                                  double(m_picture.height()) * TwipsPerPixelY()),
                           m_picture);
}

void PictureBox::copyPropertiesFrom(const Control &other) {
    if (const auto *o = dynamic_cast<const PictureBox *>(&other)) {
        m_backColor = o->m_backColor;
        m_picture = o->m_picture;
    }
    Control::copyPropertiesFrom(other);
}

} // namespace controls
