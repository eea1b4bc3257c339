// ItemResize.cpp - the rectangle of an item dragged by a tracker handle.
#include "design/canvas/ItemResize.h"

#include "foundation/Log.h"

#include <cmath>

namespace kvdesign {

namespace {

// Ties dx and dy together at a corner so that the smaller displacement decides, for an
// item of width w and height h.
void tieCorner(int place, double w, double h, double &dx, double &dy) {
    if (h == 0)
        return;
    const double b = w / h;
    const bool widthLeads = std::abs(dx) > std::abs(dy);
    switch (place) {
    case 1: // top-left and bottom-right
    case 5:
        if (widthLeads)
            dx = b * (dy + h) - w;
        else
            dy = (dx + w) / b - h;
        break;
    case 3: // top-right and bottom-left
    case 7:
        if (widthLeads)
            dx = b * (h - dy) - w;
        else
            dy = (w - dx) / b - h;
        break;
    default:
        kv::LogMessage(QStringLiteral("unsupported constraint index"));
    }
}

} // namespace

QRectF resizedItemRect(int place, const QRectF &start, double dx, double dy, bool holdRatio) {
    const double L = start.left(), T = start.top(), W = start.width(), H = start.height();
    const double a = H != 0 ? W / H : 1;
    const bool corner = place == 1 || place == 3 || place == 5 || place == 7;
    if (holdRatio && corner)
        tieCorner(place, W, H, dx, dy);
    switch (place) {
    case 1:
        return {L + dx, T + dy, W - dx, H - dy};
    case 2: {
        const double c = holdRatio ? a * dy : 0;
        return {L + c / 2, T + dy, W - c, H - dy};
    }
    case 3:
        return {L, T + dy, W + dx, H - dy};
    case 4: {
        const double c = holdRatio ? dx / a : 0;
        return {L, T - c / 2, W + dx, H + c};
    }
    case 5:
        return {L, T, W + dx, H + dy};
    case 6: {
        const double c = holdRatio ? a * dy : 0;
        return {L - c / 2, T, W + c, H + dy};
    }
    case 7:
        return {L + dx, T, W - dx, H + dy};
    default: { // 0, left middle
        const double c = holdRatio ? dx / a : 0;
        return {L + dx, T + c / 2, W - dx, H - c};
    }
    }
}

bool resizeRectAllowed(const QRectF &rect, double minimum, const QSizeF &area) {
    return rect.width() >= minimum && rect.height() >= minimum && rect.left() >= 0 && rect.top() >= 0 &&
           rect.right() <= area.width() && rect.bottom() <= area.height();
}

} // namespace kvdesign
