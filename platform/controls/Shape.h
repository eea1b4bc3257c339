// Shape.h - the Shape control: a rectangle, square, oval, circle, rounded rectangle or
// rounded square with a border, a background and a fill pattern.
#pragma once

#include "platform/controls/Control.h"

#include <QColor>

namespace controls {

class Shape : public Control {
    Q_OBJECT
public:
    enum ShapeKind : int {
        vbShapeRectangle = 0,
        vbShapeSquare = 1,
        vbShapeOval = 2,
        vbShapeCircle = 3,
        vbShapeRoundedRectangle = 4,
        vbShapeRoundedSquare = 5,
    };
    // FillStyle: 0 solid, 1 transparent, 2 horizontal lines, 3 vertical lines, 4 upward
    // diagonal, 5 downward diagonal, 6 cross, 7 diagonal cross.
    enum FillStyleValue : int { vbFSSolid = 0, vbFSTransparent = 1 };

    explicit Shape(Control *container = nullptr);

    QString TypeName() const override { return QStringLiteral("Shape"); }
    int type() const override { return ShapeType; }

    // Shape: 0 to 5; any other value is error 380.
    int ShapeValue() const { return m_shape; }
    void setShape(int shape);
    int BackStyle() const { return m_backStyle; } // 0 transparent, 1 opaque
    void setBackStyle(int style);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    int BorderWidth() const { return m_borderWidth; } // pixels
    void setBorderWidth(int pixels);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style);
    QColor FillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);

    // The outline within the control: squares and circles are centred in it.
    QRectF outline() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void copyPropertiesFrom(const Control &other) override;

private:
    void drawOutline(QPainter *painter, const QRectF &rect) const;

    int m_shape = vbShapeRectangle;
    int m_backStyle = 0;
    QColor m_backColor = Qt::white;
    int m_borderStyle = 1;
    QColor m_borderColor = Qt::black;
    int m_borderWidth = 1;
    int m_fillStyle = vbFSTransparent;
    QColor m_fillColor = Qt::black;
};

} // namespace controls
