// DxfEngine.h - the world-to-pixel conversion of one render and the drawing
// primitives: each draws one item on a canvas from pixel coordinates, a colour and
// a pen style. Nothing here knows the drawing tables or layers.
#pragma once

#include "dxf/render/Canvas.h"
#include "platform/vb/VbError.h"

#include <QString>
#include <functional>

namespace kvdxf {

// A run-time error inside a primitive or a conversion, with that procedure's name.
struct DrawFault {
    QString procedure;
    vb::VbError error;
};

// Four pixel values: two corners of a box or the two ends of a line, in any order.
struct PixelRect {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

class DxfEngine {
public:
    // Where a primitive that goes on after an error reports it (DrawText does).
    using FaultSink = std::function<void(const DrawFault &)>;
    void setFaultSink(FaultSink sink) { m_sink = std::move(sink); }

    // Conversion state of a render: world OriginX at pixel column 0, world OriginY
    // at the bottom row Height, Scale pixels per world unit.
    void Initialize(int Height, float OriginX, float OriginY, float Scale);
    float OriginX() const { return m_originX; }
    float OriginY() const { return m_originY; }
    float ViewScale() const { return m_viewScale; }
    int ViewHeight() const { return m_viewHeight; }

    // World to pixel, rounded half to even; a pixel beyond the 32-bit range throws
    // DrawFault (error 6) naming the conversion.
    int CvtX(float X) const;
    int CvtY(float Y) const;
    // A text height (times its width factor) in pixels.
    int CvtTxtHt(float Height, float Factor) const;

    // Extent of a text in the canvas's own font; beyond 32767 throws DrawFault.
    static int CalcTxtWidth(Canvas &dc, const QString &Text);
    static int CalcTxtHeight(Canvas &dc, const QString &Text);

    static bool DrawLine(Canvas &dc, const PixelRect &Points, int Width, RgbColor Color, int Style);
    // The arc of the ellipse in Box from the ray through Start to the ray through
    // End, counter-clockwise on the screen (world arcs, with Y flipped, come out right).
    static bool DrawArc(Canvas &dc, const PixelRect &Box, QPoint Start, QPoint End, RgbColor Color,
                        int Style);
    static bool DrawEllipse(Canvas &dc, const PixelRect &Box, RgbColor Color, int Style);
    // Corners X1, Y1 .. X4, Y4 in outline order; filled by the even-odd rule.
    static bool DrawSolid(Canvas &dc, const int Corners[8], RgbColor Color);
    // Text with its reference point on the baseline at X, Y; Height is the cell
    // height in pixels; Angle in degrees is drawn to the nearest whole degree. Align:
    // 0 left, 1 and 4 centre, 2 right, anything else left.
    bool DrawText(Canvas &dc, const QString &Text, int X, int Y, int Height, float Angle, int Align,
                  RgbColor Color, const QString &FaceName) const;

private:
    float m_originX = 0, m_originY = 0, m_viewScale = 0;
    int m_viewHeight = 0;
    FaultSink m_sink;
};

// The bounding box of two corners in any order.
QRect normalizedBox(const PixelRect &box);

} // namespace kvdxf
