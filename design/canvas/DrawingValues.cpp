// DrawingValues.cpp - the tool table and the style of new shapes.
#include "design/canvas/DrawingValues.h"

#include "platform/controls/Colors.h"
#include "platform/controls/Line.h"
#include "platform/controls/Shape.h"

namespace kvdesign {

int shapeTypeOfTool(int tool) {
    switch (tool) {
    case 1:
        return controls::Shape::vbShapeRectangle;
    case 2:
        return controls::Shape::vbShapeSquare;
    case 3:
        return controls::Shape::vbShapeRoundedRectangle;
    case 4:
        return controls::Shape::vbShapeOval;
    case 5:
        return controls::Shape::vbShapeCircle;
    case 6:
        return -1;
    default:
        return -2;
    }
}

// Tools 2 and 5 make the two shapes whose sides must stay equal, so a caller dragging one has to
// force width and height to match.
bool toolSquaresCorner(int tool) {
    return tool == 2 || tool == 5;
}

void applyDrawingStyle(controls::Control &shape, const DrawingValues &style) {
    const QColor lineColor = controls::fromVbColor(style.lngDrawLineColor);
    if (auto *line = qobject_cast<controls::Line *>(&shape)) {
        // The style holds list positions that start at 0, while the control's border styles start
        // one higher: position 0 sets border style 1 and position 4 sets 5. The width is shifted
        // in the same way.
        line->setBorderStyle(style.intDrawLineStyle + 1);
        line->setBorderWidth(style.intDrawLineWidth + 1);
        line->setBorderColor(lineColor);
    } else if (auto *box = qobject_cast<controls::Shape *>(&shape)) {
        box->setBorderStyle(style.intDrawLineStyle + 1);
        box->setBorderWidth(style.intDrawLineWidth + 1);
        box->setBorderColor(lineColor);
        box->setBackStyle(style.booDrawFill ? 1 : 0);
        // The fill colour is set even when the back style is 0, so the shape already has it if it
        // is made opaque later.
        box->setBackColor(controls::fromVbColor(style.lngDrawFillColor));
    }
}

} // namespace kvdesign
