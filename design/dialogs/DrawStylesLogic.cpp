// DrawStylesLogic.cpp - the style and width rules, the three load sources and the colour
// column of the drawing style dialog.
#include "design/dialogs/DrawStylesLogic.h"

#include "design/dialogs/ColorSwatches.h"

#include "platform/controls/Colors.h"
#include "platform/controls/Line.h"
#include "platform/controls/Shape.h"

#include <algorithm>

namespace kvdesign {

namespace {
constexpr int kChoices = 5;

// A control's border style or width (1 to 5) as a list position; anything else a control
// may hold (a transparent border, an inside-solid one, a wide line) is taken as the
// nearest choice.
int choiceOf(int border) {
    return std::clamp(border - 1, 0, kChoices - 1);
}
} // namespace

void DrawStylesLogic::Load(const DrawingValues &values, const controls::Control *currentShape) {
    int style = values.intDrawLineStyle, width = values.intDrawLineWidth;
    m_fillEnabled = true;
    if (const auto *line = qobject_cast<const controls::Line *>(currentShape)) {
        style = choiceOf(line->BorderStyle());
        width = choiceOf(line->BorderWidth());
        m_fillColor = values.lngDrawFillColor;
        m_lineColor = controls::toVbColor(line->BorderColor());
        m_fill = false;
        m_fillEnabled = false;
    } else if (const auto *shape = qobject_cast<const controls::Shape *>(currentShape)) {
        style = choiceOf(shape->BorderStyle());
        width = choiceOf(shape->BorderWidth());
        m_fillColor = controls::toVbColor(shape->BackColor());
        m_lineColor = controls::toVbColor(shape->BorderColor());
        m_fill = shape->BackStyle() != 0;
    } else {
        m_fillColor = values.lngDrawFillColor;
        m_lineColor = values.lngDrawLineColor;
        m_fill = values.booDrawFill;
    }
    m_wide = false;
    m_column = Column::Line;
    ChooseStyle(std::clamp(style, 0, kChoices - 1));
    ChooseWidth(std::clamp(width, 0, kChoices - 1));
}

void DrawStylesLogic::ChooseStyle(int i) {
    m_style = std::clamp(i, 0, kChoices - 1);
    if (m_style > 0)
        m_width = 0;
}

void DrawStylesLogic::ChooseWidth(int i) {
    m_width = std::clamp(i, 0, kChoices - 1);
    if (m_width > 0)
        m_style = 0;
}

void DrawStylesLogic::OpenColumn(Column column) {
    if (column == Column::Fill)
        m_fill = true;
    m_column = column;
    m_wide = true;
    m_swatchesShown = true;
}

void DrawStylesLogic::ChooseColor(int i) {
    (m_column == Column::Line ? m_lineColor : m_fillColor) = standardColor(i);
    m_wide = false;
}

void DrawStylesLogic::Store(DrawingValues &values) const {
    values.intDrawLineStyle = m_style;
    values.intDrawLineWidth = m_width;
    values.booDrawFill = m_fill;
    values.lngDrawFillColor = m_fillColor;
    values.lngDrawLineColor = m_lineColor;
}

} // namespace kvdesign
