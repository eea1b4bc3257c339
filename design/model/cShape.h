// cShape.h - a freeform shape or straight line that the user draws on a sheet window: it
// wraps the Shape or Line control that shows it and keeps its geometry and look on one
// drawing record of the design sheet, unzoomed. Its key in the window's ShapesCollection
// is "S" or "L" followed by the control's index.
#pragma once

#include "design/model/SheetParts.h"
#include "platform/controls/Control.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Conversions.h"

#include <QPointer>
#include <QString>

class QPainter;

namespace kvdesign {

class ItemParent;

class cShape : public SheetShape {
public:
    cShape() = default;
    cShape(const cShape &) = delete;
    cShape &operator=(const cShape &) = delete;

    // The key of a control's shape: "L" and the index for a line, "S" and the index for
    // any other control.
    static QString keyOf(const controls::Control &control);

    QString ID;
    int Index = 0;
    // The window that shows the shape; set with the control.
    ItemParent *SheetWindow = nullptr;
    vb::Long lngRestoreZIndex = 0; // the stored stacking position; 0 or less: none

    // The zoom (read as 1 while unset). A let first takes over the control's geometry when
    // the user moved or sized it since, then scales from there.
    vb::Single zoomFactor() const;
    void setZoomFactor(vb::Single z) override;

    controls::Control *myShape() const { return m_shape; }
    void setMyShape(controls::Control *control, ItemParent *window);
    kvf::ForeignObjectPtr kfwShape() const { return m_record; }
    void setKfwShape(kvf::ForeignObjectPtr record) { m_record = std::move(record); }

    // "Label", "Line", "Shape" or "unknown", by the kind of control.
    QString mytype() const;
    // -1 a line; 0 to 5 the Shape control's shape.
    vb::Integer ShapeType() const;
    // The control's name (its control array's).
    QString getName() const;
    vb::Long BorderColor() const;
    vb::Integer BorderStyle() const;
    vb::Integer BorderWidth() const;
    vb::Long BackColor() const; // 0 for a line
    vb::Integer BackStyle() const;
    // A line's ends; a shape's top-left and bottom-right corners.
    vb::Single X1() const override;
    vb::Single Y1() const override;
    vb::Single X2() const override;
    vb::Single Y2() const override;
    void SetSizePosition(double left, double top, double width, double height);

    // Writes each stored value that differs, creating the drawing record on first save.
    void Save();
    // Shows the control as stored (unzoomed); nothing without a record.
    void Restore();

    // Draws the shape with its border and fill, every coordinate c at c * scale + offset;
    // a rounded shape's corners are min(width, height) / cornerDivisor twips (unscaled).
    void Draw(QPainter &painter, double scale = 1, QPointF offset = {}, double cornerDivisor = 4) const;

private:
    bool isLine() const;
    // The geometry the control shows, in the kept form.
    void currentGeometry(double geometry[4]) const;
    void applyGeometry();

    QPointer<controls::Control> m_shape;
    kvf::ForeignObjectPtr m_record;
    double m_zoom = 0;
    // A shape: left, top, width, height; a line: X1, Y1, X2 - X1, Y2 - Y1 (zoomed).
    double m_kept[4] = {0, 0, 0, 0};
};

} // namespace kvdesign
