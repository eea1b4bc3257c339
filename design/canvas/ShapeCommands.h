// ShapeCommands.h - the freeform shapes of one drawing form: a new shape or line with its
// handles and its entry in the window's ShapesCollection, the handle gestures that resize
// the current shape, bringing a shape to the front or sending it to the back, and
// deleting it. The outline dragged while resizing is an overlay item above the controls.
#pragma once

#include "platform/vb/Conversions.h"

#include <QObject>
#include <QPointF>
#include <optional>

class QGraphicsLineItem;

namespace controls {
class Control;
class Image;
class RubberBand;
} // namespace controls

namespace kvdesign {

class CanvasContext;
class cSheetWindow;
class frmChild;

class ShapeCommands : public QObject {
public:
    ShapeCommands(frmChild &form, CanvasContext &canvas);

    // The shape commands of a form (nullptr for a form without).
    static ShapeCommands *of(const frmChild &form);

    // A shape of shapeType (-1 a line, 0 to 5 the Shape control's shapes) from corner to
    // corner, with its handles (selected: their look; handlesVisible defaults to
    // selected); nullptr, and a log line, when it cannot be made.
    controls::Control *Create_Shape(vb::Integer shapeType, vb::Single x1, vb::Single y1, vb::Single x2,
                                    vb::Single y2, vb::Integer lineStyle, vb::Integer lineWidth,
                                    vb::Long lineColor, vb::Integer fill, vb::Long fillColor,
                                    bool selected = true, std::optional<bool> handlesVisible = {});
    // A shape of a drawing tool in the program's drawing style, made the current shape.
    controls::Control *createWithTool(int tool, vb::Single x1, vb::Single y1, vb::Single x2, vb::Single y2);

    // Move the control's entry to the end of ShapesCollection (on top) or to its start.
    void ShapeToFront(controls::Control *control);
    void ShapeToBack(controls::Control *control);
    // Removes the shape with its drawing record and exactly its own handles.
    void Delete_Shape(controls::Control *control);
    void miShapeDelete_Click();

    void ShapeHandle_MouseDown(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void ShapeHandle_MouseMove(int Index, int Button, int Shift, vb::Single X, vb::Single Y);
    void ShapeHandle_MouseUp(int Index, int Button, int Shift, vb::Single X, vb::Single Y);

    // The handle drag: whether one runs, and the press point inside the handle.
    bool booSizingShape = false;
    vb::Single sngHandleGrabX = 0, sngHandleGrabY = 0;
    // The corner that stays, and the one that follows the pointer.
    vb::Single sngShapeX1 = 0, sngShapeY1 = 0, sngShapeX2 = 0, sngShapeY2 = 0;
    // The outline now dragged (nullptr before the first drag).
    const controls::RubberBand *outlineBox() const { return m_box; }
    const QGraphicsLineItem *outlineLine() const { return m_line; }

private:
    cSheetWindow *window() const;
    bool drawing() const;
    // The current shape while it lies on this form.
    controls::Control *currentShape() const;
    controls::Image *handle(int Index) const;
    void restack(controls::Control *control, bool toFront);
    void showOutline(bool line);
    void hideOutline();
    QPointF keptInside(double x, double y) const;

    frmChild &m_form;
    CanvasContext &m_canvas;
    controls::RubberBand *m_box = nullptr;
    QGraphicsLineItem *m_line = nullptr;
};

} // namespace kvdesign
