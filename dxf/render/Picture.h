// Picture.h - the persistent picture the drawing is rendered into: an image of a
// size in pixels with a background colour, which keeps what was drawn until it is
// cleared. A window shows it; tests and the bitmap export read the image.
#pragma once

#include "dxf/render/RenderTarget.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <functional>
#include <memory>

namespace kvdxf {

class PictureCanvas;

class Picture : public RenderTarget {
public:
    explicit Picture(QSize size = QSize(640, 480));
    ~Picture() override;

    QSize size() const { return m_image.size(); }
    // A new size keeps what was drawn at the top left; new parts show the background.
    void setSize(QSize size);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color) { m_backColor = color; }
    // The picture's own font and pen colour: texts are measured in the font (the
    // renderer's visibility test) and solids are outlined in the colour.
    void setFont(const QFont &font) { m_font = font; }
    void setForeColor(const QColor &color) { m_foreColor = color; }

    const QImage &image() const { return m_image; }
    // Called by Refresh, so that a window repaints itself.
    void setRefreshHandler(std::function<void()> handler) { m_refresh = std::move(handler); }

    int ScaleWidth() const override { return m_image.width(); }
    int ScaleHeight() const override { return m_image.height(); }
    Canvas &beginDrawing() override;
    void endDrawing() override;
    void Cls() override;
    void Refresh() override;

private:
    QImage m_image;
    QColor m_backColor = Qt::white;
    QColor m_foreColor = Qt::black;
    QFont m_font;
    std::unique_ptr<PictureCanvas> m_canvas;
    std::function<void()> m_refresh;
};

} // namespace kvdxf
