// PictureBox.cpp - the viewer's picture on the screen.
#include "dxf/viewer/PictureBox.h"

#include "dxf/render/Picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace kvdxf {

// Paints the shared picture pixel for pixel and hands mouse positions to whichever callbacks are
// set. It holds only a reference, so the picture must outlive the widget.
PictureBox::PictureBox(Picture &picture, QWidget *parent) : QWidget(parent), m_picture(picture) {
    setObjectName(QStringLiteral("Picture1"));
    // Qt no longer clears the background, so paintEvent has to cover the whole exposed area;
    // matching the picture's size ensures that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    followPictureSize();
}

void PictureBox::followPictureSize() {
    setFixedSize(m_picture.size());
}

void PictureBox::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    // Source and target are the same rectangle, so nothing is scaled and only the exposed part is
    // copied.
    painter.drawImage(event->rect(), m_picture.image(), event->rect());
}

void PictureBox::mousePressEvent(QMouseEvent *event) {
    // An unset std::function would throw when called.
    if (onMouseDown)
        onMouseDown(event->position().x(), event->position().y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event) {
    if (onMouseMove)
        onMouseMove(event->position().x(), event->position().y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event) {
    if (onMouseUp)
        onMouseUp(event->position().x(), event->position().y());
}

} // namespace kvdxf
