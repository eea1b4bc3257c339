// Shape.cpp - the Shape control.
#include "platform/controls/Shape.h"

#include "platform/controls/BorderPen.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QPainter>

namespace controls {

// A shape has no mouse of its own: a press on it belongs to what lies beneath.
Shape::Shape(Control *container) : Control(container) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

// The check relies on the kinds being numbered 0 to 5 without a gap: -1 or 6 raises before m_shape
// is touched.
void Shape::setShape(int shape) {
    if (shape < vbShapeRectangle || shape > vbShapeRoundedSquare)
        vb::raise(vb::Err::InvalidPropertyValue);
    m_shape = shape;
    update();
}

// Kept unchecked; paint fills the background for 1 alone, so every other value shows as
// transparent.
void Shape::setBackStyle(int style) {
    m_backStyle = style;
    update();
}

void Shape::setBackColor(const QColor &color) {
    m_backColor = color;
    update();
}

void Shape::setBorderStyle(int style) {
    m_borderStyle = style;
    update();
}

void Shape::setBorderColor(const QColor &color) {
    m_borderColor = color;
    update();
}

void Shape::setBorderWidth(int pixels) {
    // A width of 0 or less is stored as 1, so the border and its inset in paint never vanish.
    m_borderWidth = std::max(1, pixels);
    update();
}

void Shape::setFillStyle(int style) {
    m_fillStyle = style;
    update();
}

void Shape::setFillColor(const QColor &color) {
    m_fillColor = color;
    update();
}

QRectF Shape::outline() const {
    QRectF r = boundingRect();
    if (m_shape == vbShapeSquare || m_shape == vbShapeCircle || m_shape == vbShapeRoundedSquare) {
        // The shorter side sets the size: a bounding rectangle of 3000 by 1200 at (0, 0) gives
        // side 1200 about the centre (1500, 600), so the square runs from x 900 to 2100.
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    return r;
}

// Uses whatever pen and brush the painter holds, which lets paint run the same path for
// background, pattern and border. Squares take the default branch, since outline() has already
// made rect square.
void Shape::drawOutline(QPainter *painter, const QRectF &rect) const {
    switch (m_shape) {
    case vbShapeOval:
    case vbShapeCircle:
        painter->drawEllipse(rect);
        break;
    case vbShapeRoundedRectangle:
    case vbShapeRoundedSquare: {
        const double radius = std::min(rect.width(), rect.height()) / 6;
        painter->drawRoundedRect(rect, radius, radius);
        break;
    }
    default:
        painter->drawRect(rect);
    }
}

void Shape::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    // Indexed by FillStyle, so the order of the entries must follow its values 0 to 7.
    static constexpr Qt::BrushStyle kFills[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
    QRectF rect = outline();
    // The border is drawn inside the outline, so a wide border does not grow the shape.
    const double insetX = m_borderWidth * win::TwipsPerPixelX() / 2.0,
                 insetY = m_borderWidth * win::TwipsPerPixelY() / 2.0;
    // Half the width on each side, because a stroke is centred on its path: a 3 pixel border at 15
    // twips per pixel moves each edge in by 22.5.
    rect.adjust(insetX, insetY, -insetX, -insetY);
    painter->setPen(Qt::NoPen);
    if (m_backStyle == 1) {
        painter->setBrush(m_backColor);
        drawOutline(painter, rect);
    }
    // The range test guards the index into kFills, as setFillStyle accepts any int.
    if (m_fillStyle >= 0 && m_fillStyle <= 7 && m_fillStyle != vbFSTransparent) {
        painter->setBrush(QBrush(m_fillColor, kFills[m_fillStyle]));
        drawOutline(painter, rect);
    }
    // Without clearing the brush, this last pass would fill over the background and pattern just
    // drawn.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(borderPen(m_borderColor, m_borderStyle, m_borderWidth));
    drawOutline(painter, rect);
}

void Shape::copyPropertiesFrom(const Control &other) {
    // Another kind of control passes on only what the base class copies.
    if (const auto *o = dynamic_cast<const Shape *>(&other)) {
        m_shape = o->m_shape;
        m_backStyle = o->m_backStyle;
        m_backColor = o->m_backColor;
        m_borderStyle = o->m_borderStyle;
        m_borderColor = o->m_borderColor;
        m_borderWidth = o->m_borderWidth;
        m_fillStyle = o->m_fillStyle;
        m_fillColor = o->m_fillColor;
    }
    Control::copyPropertiesFrom(other);
}

} // namespace controls
