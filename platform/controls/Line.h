// Line.h - the Line control: a line from (X1, Y1) to (X2, Y2) in the container's twips,
// solid or dashed (BorderStyle 1 to 5), BorderWidth pixels wide at every zoom. Its
// Left, Top, Width and Height are those of the rectangle between its ends; Move moves
// and stretches both ends with that rectangle.
#pragma once

#include "platform/controls/Control.h"

#include <QColor>
#include <QLineF>
#include <QPen>

namespace controls {

// Exactly the same ends (QLineF's own comparison forgives small differences).
inline bool sameEnds(const QLineF &a, const QLineF &b) {
    return a.x1() == b.x1() && a.y1() == b.y1() && a.x2() == b.x2() && a.y2() == b.y2();
}

class Line : public Control {
    Q_OBJECT
public:
    explicit Line(Control *container = nullptr);

    QString TypeName() const override { return QStringLiteral("Line"); }
    int type() const override { return LineType; }

    double X1() const { return m_line.x1(); }
    double Y1() const { return m_line.y1(); }
    double X2() const { return m_line.x2(); }
    double Y2() const { return m_line.y2(); }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    QLineF line() const { return m_line; }
    void setLine(const QLineF &line);

    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    QRectF geometry() const override;
    void setGeometry(const QRectF &rect) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void copyPropertiesFrom(const Control &other) override;

private:
    QLineF m_line; // in the container's twips; the item itself stays at (0, 0)
    int m_borderStyle = 1;
    int m_borderWidth = 1;
    QColor m_borderColor = Qt::black;
    // The pen of the three above, made at the first paint after one of them changed
    // rather than at every paint.
    QPen m_pen;
    bool m_penStale = true;
    // The bounding rectangle, asked for at every paint of a sheet's thousands of lines:
    // kept with the twips per pixel it was worked out for, 0 after the line changed.
    mutable QRectF m_bounds;
    mutable int m_boundsTwipsX = 0, m_boundsTwipsY = 0;
    void boundsChanged() { m_boundsTwipsX = 0; }
};

} // namespace controls
