// Line.cpp - the Line control.
#include "platform/controls/Line.h"

#include "platform/controls/BorderPen.h"
#include "platform/controls/ScreenTwips.h"

#include <QPainter>

namespace controls {

Line::Line(Control *container) : Control(container) {}

void Line::setX1(double v) {
    setLine(QLineF(checkedTwips(v), m_line.y1(), m_line.x2(), m_line.y2()));
}

void Line::setY1(double v) {
    setLine(QLineF(m_line.x1(), checkedTwips(v), m_line.x2(), m_line.y2()));
}

void Line::setX2(double v) {
    setLine(QLineF(m_line.x1(), m_line.y1(), checkedTwips(v), m_line.y2()));
}

void Line::setY2(double v) {
    setLine(QLineF(m_line.x1(), m_line.y1(), m_line.x2(), checkedTwips(v)));
}

void Line::setLine(const QLineF &line) {
    prepareGeometryChange();
    m_line = line;
}

void Line::setBorderStyle(int style) {
    m_borderStyle = style;
    update();
}

void Line::setBorderWidth(int pixels) {
    prepareGeometryChange();
    m_borderWidth = std::max(1, pixels);
}

void Line::setBorderColor(const QColor &color) {
    m_borderColor = color;
    update();
}

QRectF Line::geometry() const {
    return QRectF(m_line.p1(), m_line.p2()).normalized();
}

void Line::setGeometry(const QRectF &rect) {
    // Each end keeps its side of the rectangle, so the line keeps its direction.
    const QRectF now = geometry();
    const auto map = [&](QPointF p) {
        const double fx = now.width() > 0 ? (p.x() - now.left()) / now.width() : 0;
        const double fy = now.height() > 0 ? (p.y() - now.top()) / now.height() : 0;
        return QPointF(rect.left() + fx * rect.width(), rect.top() + fy * rect.height());
    };
    setLine(QLineF(map(m_line.p1()), map(m_line.p2())));
}

QRectF Line::boundingRect() const {
    const double mx = m_borderWidth * TwipsPerPixelX(), my = m_borderWidth * TwipsPerPixelY();
    return geometry().adjusted(-mx, -my, mx, my);
}

void Line::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->setPen(borderPen(m_borderColor, m_borderStyle, m_borderWidth));
    painter->drawLine(m_line);
}

void Line::copyPropertiesFrom(const Control &other) {
    if (const auto *o = dynamic_cast<const Line *>(&other)) {
        m_borderStyle = o->m_borderStyle;
        m_borderWidth = o->m_borderWidth;
        m_borderColor = o->m_borderColor;
        setLine(o->m_line);
    }
    setTag(other.Tag());
    setToolTip(other.ToolTipText());
}

} // namespace controls
