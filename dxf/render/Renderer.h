// Renderer.h - draws the drawing tables into a picture for a window of world
// coordinates: fits the window to the picture's shape, sets up the world-to-pixel
// conversion and walks the items in order, drawing each item whose layer is on and
// whose box touches the picture. Keeps the view state between renders.
#pragma once

#include "dxf/DrawingTables.h"
#include "dxf/render/DxfEngine.h"
#include "dxf/render/RenderFaults.h"

namespace kvdxf {

class Canvas;
class ErrorReporter;
class RenderTarget;
class ScreenPointer;

// Text numbers of the renderer's messages.
enum RenderTextId : int {
    txtNoEntities = 1051, // "Error: There are no entities to draw."
    txtBadExtents = 1052, // "Error: The drawing extents were not read in correctly. ..."
};

// A pixel rectangle widened to 64 bits, so that the visibility test never overflows.
struct TestRect {
    qint64 X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

class Renderer {
public:
    Renderer(DrawingTables &tables, ErrorReporter &reporter, ScreenPointer *pointer = nullptr);

    // View state, kept between renders.
    WorldWindow ViewWindow; // the window of the last render, fitted to the picture
    WorldWindow NewWindow;  // the window about to be drawn
    int ViewWidth = 0, ViewHeight = 0;
    float ViewAspect = 0;
    float ViewScale = 0; // pixels per world unit
    bool UseLayerColors = true;

    // Draws the tables for Window into Target (which the caller has cleared). True
    // after a completed render; False when nothing or not all was drawn.
    bool Zoom(const WorldWindow &Window, RenderTarget &Target);
    // Magnifies by Percent (200 shows half the width) about pixel X, Y of Target and
    // renders. A window too small to tell its sides apart is refused: the view and
    // the picture stay as they are and the result is False.
    bool StationaryZoom(float X, float Y, int Percent, RenderTarget &Target);

    // The layer's State (non-zero: on); every layer is on when the drawing has no
    // layer table. -1 (on) on any error.
    int LayerField(int Layer) const;
    // The colour to draw with: the layer's colour for items of colour 0 while
    // UseLayerColors is on, else the item's own. 0 on any error.
    RgbColor EntityColor(int Layer, RgbColor Color) const;
    // The rectangle of the visibility test for an item's pixel rectangle.
    static TestRect MakeTestRect(const PixelRect &Rect);

    // True from the start to the end of a render.
    bool rendering() const { return m_rendering; }
    const DxfEngine &engine() const { return m_engine; }
    const RenderFaults &faults() const { return m_faults; }

    // A window whose sides can be told apart in single precision.
    static bool hasArea(const WorldWindow &window);
    // The pixels from the first column (row) of a picture to its last, which a rendered
    // window spans: its left edge falls on column 0, its right edge on the last column.
    static int spanOf(int pixels);

private:
    void drawItem(const LineRecord &r, Canvas &dc);
    void drawItem(const PolySegmentRecord &r, Canvas &dc);
    void drawItem(const TextRecord &r, Canvas &dc); // texts and attributes
    void drawItem(const ArcRecord &r, Canvas &dc);
    void drawItem(const SolidRecord &r, Canvas &dc);
    void drawItem(std::monostate, Canvas &) {} // an entry of no known kind draws nothing
    bool visible(const PixelRect &rect) const;
    int Px(float x) const { return m_engine.CvtX(x); }
    int Py(float y) const { return m_engine.CvtY(y); }
    void hourglass();
    void normalPointer();

    DrawingTables &m_tables;
    ErrorReporter &m_reporter;
    ScreenPointer *m_pointer;
    DxfEngine m_engine;
    RenderFaults m_faults;
    bool m_rendering = false;
};

} // namespace kvdxf
