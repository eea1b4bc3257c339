// DrawStylesLogic.h - what the drawing style dialog shows and keeps: the line style and
// width chosen (a dashed or dotted line is always one pixel wide, a wider line always
// solid), the line and fill colours, the fill switch, and the colour column that opens
// beside the samples. The dialog paints it; tests drive it without a screen.
#pragma once

#include "design/canvas/DrawingValues.h"

namespace controls {
class Control;
}

namespace kvdesign {

class DrawStylesLogic {
public:
    enum class Column { Line, Fill };

    // Starts from the current shape's style when there is one (a line keeps the
    // program-wide fill colour, and its fill switch is off and disabled), else from the
    // program-wide style.
    void Load(const DrawingValues &values, const controls::Control *currentShape);

    // A press on style image i (0 solid .. 4 dash-dot-dot) and on width image i (0 one
    // pixel .. 4 five pixels).
    void ChooseStyle(int i);
    void ChooseWidth(int i);
    // A click on the line sample or the fill sample: the colour column opens for it (the
    // fill sample also switches the fill on).
    void OpenColumn(Column column);
    // A click on swatch i of the open column: its colour goes to that sample and the
    // column closes.
    void ChooseColor(int i);
    void setFill(bool fill) { m_fill = fill; }

    // OK: the five program-wide values.
    void Store(DrawingValues &values) const;

    int lineStyle() const { return m_style; }
    int lineWidth() const { return m_width; }
    bool fill() const { return m_fill; }
    bool fillEnabled() const { return m_fillEnabled; }
    vb::Long lineColor() const { return m_lineColor; }
    vb::Long fillColor() const { return m_fillColor; }
    // The dialog is wide while the colour column is open.
    bool wide() const { return m_wide; }
    Column column() const { return m_column; }
    // The swatches show their colours once a sample was clicked.
    bool swatchesShown() const { return m_swatchesShown; }

private:
    int m_style = 0, m_width = 0;
    bool m_fill = false, m_fillEnabled = true;
    vb::Long m_lineColor = 0, m_fillColor = 0;
    bool m_wide = false, m_swatchesShown = false;
    Column m_column = Column::Line;
};

} // namespace kvdesign
