// Line.cpp - the Line control.
#include "platform/controls/Line.h"

#include "platform/controls/BorderPen.h"
#include "platform/win/ScreenTwips.h"

#include <QPainter>
#include <vector>

namespace controls {

// Lines of one look share one pen. The raster engine sets a pen up again whenever it is
// handed another pen than the last, even an equal one, and a sheet paints thousands of
// lines of a few looks one after another.
QPen sharedBorderPen(const QColor &color, int style, int width) {
    struct Kept {
        QColor color;
        int style, width;
        QPen pen;
    };
    static std::vector<Kept> kept;
    for (const Kept &k : kept)
        if (k.style == style && k.width == width && k.color == color)
            return k.pen;
    constexpr size_t kMostKept = 16;
    if (kept.size() == kMostKept)
        kept.erase(kept.begin());
    kept.push_back({color, style, width, borderPen(color, style, width)});
    return kept.back().pen;
}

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

// A media restyle sets every property of thousands of lines, most to what they hold: an
// unchanged value neither repaints the line nor moves it in the scene's index.
void Line::setLine(const QLineF &line) {
    if (sameEnds(line, m_line))
        return;
    prepareGeometryChange();
    m_line = line;
    boundsChanged();
}

void Line::setBorderStyle(int style) {
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    m_penStale = true;
    update();
}

void Line::setBorderWidth(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == m_borderWidth)
        return;
    prepareGeometryChange();
    m_borderWidth = pixels;
    m_penStale = true;
    boundsChanged();
}

void Line::setBorderColor(const QColor &color) {
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    m_penStale = true;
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
    const int tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    if (tx != m_boundsTwipsX || ty != m_boundsTwipsY) {
        const double mx = m_borderWidth * tx, my = m_borderWidth * ty;
        m_bounds = geometry().adjusted(-mx, -my, mx, my);
        m_boundsTwipsX = tx;
        m_boundsTwipsY = ty;
    }
    return m_bounds;
}

void Line::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    if (m_penStale) {
        m_pen = sharedBorderPen(m_borderColor, m_borderStyle, m_borderWidth);
        m_penStale = false;
    }
    painter->setPen(m_pen);
    painter->drawLine(m_line);
}

void Line::copyPropertiesFrom(const Control &other) {
    if (const auto *o = dynamic_cast<const Line *>(&other)) {
        if (o->m_borderWidth != m_borderWidth || !sameEnds(o->m_line, m_line))
            prepareGeometryChange();
        else
            update();
        m_borderStyle = o->m_borderStyle;
        m_borderWidth = o->m_borderWidth;
        m_borderColor = o->m_borderColor;
        m_penStale = true;
        m_line = o->m_line;
        boundsChanged();
    }
    setTag(other.Tag());
    // Setting even an empty tip gives the item a list of extras to keep it in.
    if (other.ToolTipText() != ToolTipText())
        setToolTipText(other.ToolTipText());
}

} // namespace controls
