// DxfEngine.cpp - world-to-pixel conversion and the drawing primitives.
#include "dxf/render/DxfEngine.h"

#include "platform/vb/Conversions.h"

#include <QtMath>
#include <cmath>
#include <limits>

namespace kvdxf {

namespace {

// CLng rounds a tie to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Its error is rethrown
// as a DrawFault carrying the caller's name, which tells whoever catches it which conversion
// failed.
int pixel(double value, const char *procedure) {
    try {
        return vb::CLng(value);
    } catch (const vb::VbError &e) {
        throw DrawFault{QString::fromLatin1(procedure), e};
    }
}

// Only the upper bound is tested: 32767 passes and 32768 raises the overflow error.
int extent16(int value, const char *procedure) {
    if (value > std::numeric_limits<qint16>::max())
        throw DrawFault{QString::fromLatin1(procedure), vb::VbError(vb::Err::Overflow)};
    return value;
}

// The angle of the ray from the centre through a point, in screen degrees
// (counter-clockwise from three o'clock with Y growing downwards).
double rayAngle(QPointF centre, QPoint point) {
    // The Y difference is taken as centre minus point because rows grow downwards, so a point
    // straight above the centre gives +90. Results run from -180 to 180.
    return qRadiansToDegrees(std::atan2(centre.y() - point.y(), point.x() - centre.x()));
}

} // namespace

// Both corners belong to the QRect: X values 20 and 10 give left 10, right 20 and a width of 11.
QRect normalizedBox(const PixelRect &box) {
    return QRect(QPoint(std::min(box.X1, box.X2), std::min(box.Y1, box.Y2)),
                 QPoint(std::max(box.X1, box.X2), std::max(box.Y1, box.Y2)));
}

// Must run before any conversion, since the initial scale of 0 puts every X at column 0.
void DxfEngine::Initialize(int Height, float OriginX, float OriginY, float Scale) {
    m_viewHeight = Height;
    m_originX = OriginX;
    m_originY = OriginY;
    m_viewScale = Scale;
}

int DxfEngine::CvtX(float X) const {
    return pixel((double(X) - double(m_originX)) * double(m_viewScale), "CvtX");
}

int DxfEngine::CvtY(float Y) const {
    // With height 480, origin 0 and scale 2, a Y of 100 lands on row 280.
    return pixel(double(m_viewHeight) - (double(Y) - double(m_originY)) * double(m_viewScale), "CvtY");
}

int DxfEngine::CvtTxtHt(float Height, float Factor) const {
    return pixel(double(Factor) * double(Height) * double(m_viewScale), "CvtTxtHt");
}

int DxfEngine::CalcTxtWidth(Canvas &dc, const QString &Text) {
    return extent16(dc.textExtent(Text).width(), "CalcTxtWidth");
}

int DxfEngine::CalcTxtHeight(Canvas &dc, const QString &Text) {
    return extent16(dc.textExtent(Text).height(), "CalcTxtHeight");
}

bool DxfEngine::DrawLine(Canvas &dc, const PixelRect &Points, int Width, RgbColor Color, int Style) {
    // The ends go through unsorted. Sorting X and Y separately, as for a box, would turn a line
    // from (0,10) to (10,0) into the other diagonal.
    dc.line(QPoint(Points.X1, Points.Y1), QPoint(Points.X2, Points.Y2), PenSpec{Color, Width, Style});
    return true;
}

bool DxfEngine::DrawArc(Canvas &dc, const PixelRect &Box, QPoint Start, QPoint End, RgbColor Color,
                        int Style) {
    const QRect box = normalizedBox(Box);
    // Kept in half pixels, since a box from 10 to 21 has its centre at 15.5 and a rounded centre
    // would tilt the rays of small arcs.
    const QPointF centre((double(box.left()) + box.right()) / 2.0, (double(box.top()) + box.bottom()) / 2.0);
    const double start = rayAngle(centre, Start);
    // A start at 90 and an end at 0 differ by -90, which the loop turns into 270, the
    // counter-clockwise way round.
    double span = rayAngle(centre, End) - start;
    while (span <= 0) // equal rays give the whole ellipse, as the system's arc does
        span += 360.0;
    dc.arc(box, start, span, PenSpec{Color, 1, Style});
    return true;
}

bool DxfEngine::DrawEllipse(Canvas &dc, const PixelRect &Box, RgbColor Color, int Style) {
    dc.ellipse(normalizedBox(Box), PenSpec{Color, 1, Style});
    return true;
}

bool DxfEngine::DrawSolid(Canvas &dc, const int Corners[8], RgbColor Color) {
    QPolygon polygon;
    for (int i = 0; i < 8; i += 2)
        polygon << QPoint(Corners[i], Corners[i + 1]);
    dc.solid(polygon, Color);
    return true;
}

bool DxfEngine::DrawText(Canvas &dc, const QString &Text, int X, int Y, int Height, float Angle, int Align,
                         RgbColor Color, const QString &FaceName) const {
    TextSpec spec;
    spec.face = FaceName;
    spec.cellHeight = Height;
    spec.color = Color;
    try {
        // Rounding comes before the multiplication, so 12.6 degrees become 130 tenths, not 126.
        // The product is 64 bits wide so that the range test sees its true value.
        const qint64 tenths = qint64(vb::CLng(double(Angle))) * 10;
        if (tenths > std::numeric_limits<qint32>::max() || tenths < std::numeric_limits<qint32>::min())
            vb::raise(vb::Err::Overflow);
        // Assigned only after both checks, so a failing angle leaves the default 0 in place.
        spec.escapement = int(tenths);
    } catch (const vb::VbError &e) {
        // The text is still written, unturned, after the report.
        if (m_sink)
            m_sink(DrawFault{QStringLiteral("DrawText"), e});
    }
    switch (Align) {
    case 1:
    case 4:
        spec.align = TextAlign::Center;
        break;
    case 2:
        spec.align = TextAlign::Right;
        break;
    default:
        spec.align = TextAlign::Left;
    }
    dc.text(QPoint(X, Y), Text, spec);
    return true;
}

} // namespace kvdxf
