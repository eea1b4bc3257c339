// DrawingValues.h - the drawing tool and style that every new freeform shape takes, and
// the current shape that the drawing toolbar and the style dialog act on. One set lives
// in the canvas context for the whole run: the drawing toolbar sets the tool, the style
// dialog the style, and the drawing forms the current shape.
#pragma once

#include "platform/controls/Control.h"
#include "platform/vb/Conversions.h"

#include <QPointer>

namespace kvdesign {

struct DrawingValues {
    // The current shape: a Shape or Line control of some drawing form, nullptr for none.
    // A control unloaded by any path leaves it empty, never dangling.
    QPointer<controls::Control> objCurrentShape;
    // 0 select, 1 rectangle, 2 square, 3 rounded rectangle, 4 oval, 5 circle, 6 line.
    vb::Integer intDrawTool = 0;
    // List positions 0 to 4: a shape's border style and border width are these plus 1.
    vb::Integer intDrawLineStyle = 0;
    vb::Integer intDrawLineWidth = 0;
    bool booDrawFill = false; // new shapes are opaque (back style 1)
    vb::Long lngDrawLineColor = 0;
    vb::Long lngDrawFillColor = 0;
};

// The shape type a drawing tool makes: the Shape control's numbering, -1 for a line;
// the select tool and unknown tools make none (-2).
int shapeTypeOfTool(int tool);
// The square and circle tools keep the dragged corner square.
bool toolSquaresCorner(int tool);

// Gives a Shape or Line control the style: border style, width and colour, and for a
// Shape also its back style and back colour. Other controls are left alone.
void applyDrawingStyle(controls::Control &shape, const DrawingValues &style);

} // namespace kvdesign
