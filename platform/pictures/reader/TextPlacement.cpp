// TextPlacement.cpp - libwmf's reading of a text's alignment undone, Windows' applied.
#include "platform/pictures/reader/TextPlacement.h"

#include "platform/pictures/reader/DeviceBox.h"

#include <libwmf/defs.h>
#include <libwmf/macro.h>

#include <cmath>
#include <cstring>

namespace {

// How libwmf divides a text's height about the baseline when it measures the text's box. A
// text aligned to its bottom ends where that box ends.
constexpr double kAscent = 0.77, kDescent = 0.23;

// The text's own axes, turned by its font's escapement as libwmf turns them.
struct Axes {
    double cos, sin;

    // The point along the baseline and down from it, in device units.
    wmfD_Coord along(double baseline, double down) const {
        return {float(baseline * cos - down * sin), float(baseline * sin + down * cos)};
    }
    double alongBaseline(const wmfD_Coord &d) const { return d.x * cos + d.y * sin; }
};

// How far along the text its reference point lies, in its widths: Windows' alignment, and
// libwmf's, which takes any horizontal flag for centred.
double windowsAlong(unsigned align) {
    switch (align & TA_CENTER) {
    case TA_CENTER:
        return 0.5;
    case TA_RIGHT:
        return 1;
    default:
        return 0;
    }
}
double libwmfAlong(unsigned align) {
    return (align & TA_CENTER) ? 0.5 : 0;
}

// How far below the reference point the baseline lies, in font heights. libwmf puts a text
// aligned to its top a whole height down, which stays; any vertical flag it takes for the
// baseline.
double windowsDown(unsigned align) {
    switch (align & TA_BASELINE) {
    case TA_BASELINE:
        return 0;
    case TA_BOTTOM:
        return -kDescent;
    default:
        return 1;
    }
}
double libwmfDown(unsigned align) {
    return (align & TA_BASELINE) ? 0 : 1;
}

bool isZero(const wmfD_Coord &p) {
    return p.x == 0 && p.y == 0;
}

wmfD_Coord plus(const wmfD_Coord &a, const wmfD_Coord &b) {
    return {a.x + b.x, a.y + b.y};
}

bool sameBox(const wmfD_Rect &a, const wmfD_Rect &b, double tolerance) {
    return std::abs(a.TL.x - b.TL.x) <= tolerance && std::abs(a.TL.y - b.TL.y) <= tolerance &&
           std::abs(a.BR.x - b.BR.x) <= tolerance && std::abs(a.BR.y - b.BR.y) <= tolerance;
}

} // namespace

TextPlace placeText(const wmfDrawText_t &text, wmfD_Coord &shift) {
    // The bytes after a spaced text's first come with the box cleared.
    const auto &libwmfBox = text.bbox;
    if (isZero(libwmfBox.TL) && isZero(libwmfBox.TR) && isZero(libwmfBox.BL) && isZero(libwmfBox.BR))
        return {plus(text.pt, shift), "start", std::nullopt};
    if (!text.dc || !WMF_DC_FONT(text.dc))
        return {text.pt, "start", std::nullopt};
    const unsigned align = WMF_DC_TEXTALIGN(text.dc);
    const double angle = -WMF_TEXT_ANGLE(WMF_DC_FONT(text.dc));
    const Axes axes{std::cos(angle), std::sin(angle)};
    // Whether libwmf centres the text or not, the top right and bottom left corners of its
    // box lie a width apart along the baseline.
    const double width =
        axes.alongBaseline({libwmfBox.TR.x - libwmfBox.BL.x, libwmfBox.TR.y - libwmfBox.BL.y});
    const double height = text.font_height, libwmfMove = libwmfAlong(align) * width;
    const double down = (windowsDown(align) - libwmfDown(align)) * height;
    TextPlace place;
    wmfD_Coord start; // of the whole text's baseline
    if (text.str && std::strlen(text.str) == 1) {
        // A byte of a spaced text starts where the text's width puts it.
        shift = axes.along(libwmfMove - windowsAlong(align) * width, down);
        place = {plus(text.pt, shift), "start", std::nullopt};
        start = place.at;
    } else {
        // A text drawn whole stands to its reference point as the SVG reader measures it.
        const double along = windowsAlong(align);
        place = {plus(text.pt, axes.along(libwmfMove, down)),
                 along == 0   ? "start"
                 : along == 1 ? "end"
                              : "middle",
                 std::nullopt};
        start = plus(place.at, axes.along(-along * width, 0));
    }
    place.box = boxAround({plus(start, axes.along(0, -kAscent * height)),
                           plus(start, axes.along(0, kDescent * height)),
                           plus(start, axes.along(width, -kAscent * height)),
                           plus(start, axes.along(width, kDescent * height))});
    const wmfD_Rect measured = boxAround({libwmfBox.TL, libwmfBox.TR, libwmfBox.BL, libwmfBox.BR});
    place.boxMoved = !sameBox(*place.box, measured, 1e-4 * (std::abs(width) + height));
    return place;
}
