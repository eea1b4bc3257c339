// BorderPen.h - the pen of a Shape's or Line's border: BorderStyle 0 transparent,
// 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid; the width is in
// pixels at every zoom.
#pragma once

#include <QColor>
#include <QPen>

namespace controls {

inline QPen borderPen(const QColor &color, int style, int widthPixels) {
    static constexpr Qt::PenStyle kStyles[] = {Qt::NoPen,       Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
    QPen pen(color, std::max(1, widthPixels), style >= 0 && style <= 6 ? kStyles[style] : Qt::SolidLine);
    pen.setCosmetic(true);
    return pen;
}

// The same pen as borderPen, shared by every line of one look: the raster engine sets a
// pen up again whenever it is handed another pen than the last, even an equal one.
QPen sharedBorderPen(const QColor &color, int style, int widthPixels);

} // namespace controls
