// Picture.cpp - the persistent picture of the viewer.
#include "dxf/render/Picture.h"

#include "dxf/render/PictureCanvas.h"

#include <QPainter>

namespace kvdxf {

Picture::Picture(QSize size) : m_image(size, QImage::Format_RGB32) {
    m_image.fill(m_backColor);
}

Picture::~Picture() = default;

void Picture::setSize(QSize size) {
    if (size == m_image.size())
        return;
    m_canvas.reset();
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(m_backColor);
    QPainter painter(&resized);
    painter.drawImage(0, 0, m_image);
    painter.end();
    m_image = resized;
}

Canvas &Picture::beginDrawing() {
    m_canvas.reset(); // one painter at a time
    m_canvas = std::make_unique<PictureCanvas>(m_image, m_font, m_foreColor);
    return *m_canvas;
}

void Picture::endDrawing() {
    m_canvas.reset();
}

void Picture::Cls() {
    // A clear during a render would fight the painter; the renderer's callers
    // clear before or after it.
    if (!m_canvas)
        m_image.fill(m_backColor);
}

void Picture::Refresh() {
    if (m_refresh)
        m_refresh();
}

} // namespace kvdxf
