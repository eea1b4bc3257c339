// WmfToSvg.cpp - a Windows metafile drawn as SVG by libwmf's SVG device, with the
// device's faults mended where it draws otherwise than Windows.
#include "platform/controls/reader/WmfToSvg.h"

#include "platform/controls/MetafileReader.h"

#include <libwmf/api.h>
#include <libwmf/macro.h>
#include <libwmf/svg.h>

#include <cmath>

using namespace controls::metafile;

namespace {

// libwmf's SVG device fills at half opacity while the background mode is transparent,
// but Windows fills with a solid brush fully in either mode (the mode concerns hatches,
// dashed lines and the ground of texts only). So each shape with a solid brush is drawn
// with the mode opaque.
template <typename Shape, int Slot> struct SolidFill {
    static inline void (*drawn)(wmfAPI *, Shape *) = nullptr;
    static void draw(wmfAPI *api, Shape *shape) {
        wmfDC *dc = shape->dc;
        if (!dc || !WMF_DC_BRUSH(dc) || WMF_BRUSH_STYLE(WMF_DC_BRUSH(dc)) != BS_SOLID)
            return drawn(api, shape);
        const auto mode = dc->bgmode;
        WMF_DC_SET_OPAQUE(dc);
        drawn(api, shape);
        dc->bgmode = mode;
    }
    static void wrap(void (*&function)(wmfAPI *, Shape *)) {
        drawn = function;
        function = draw;
    }
};

void fillSolidShapesFully(wmfAPI *api) {
    auto *device = static_cast<wmfFunctionReference *>(api->function_reference);
    SolidFill<wmfDrawArc_t, 0>::wrap(device->draw_pie);
    SolidFill<wmfDrawArc_t, 1>::wrap(device->draw_chord);
    SolidFill<wmfDrawArc_t, 2>::wrap(device->draw_ellipse);
    SolidFill<wmfPolyLine_t, 3>::wrap(device->draw_polygon);
    SolidFill<wmfPolyPoly_t, 4>::wrap(device->draw_polypolygon);
    SolidFill<wmfDrawRectangle_t, 5>::wrap(device->draw_rectangle);
}

// The drawing's size in pixels, each side at most kMaxSide. libwmf cuts off the fraction
// of a pixel; a placeable metafile's size, in its own units to the inch, is rounded
// instead.
const char *displaySize(wmfAPI *api, unsigned int &width, unsigned int &height) {
    float w = 0, h = 0;
    const unsigned int inch = api->PlaceableMetaHeader.Inch;
    if (api->File->placeable && inch > 0 && wmf_size(api, &w, &h) == wmf_E_None) {
        const auto pixels = [inch](float units) {
            const double exact = std::round(double(units) * kSvgPixelsPerInch / inch);
            return exact >= 0 && exact <= kMaxSide ? static_cast<unsigned int>(exact) : kMaxSide + 1;
        };
        width = pixels(w);
        height = pixels(h);
    } else if (wmf_display_size(api, &width, &height, kSvgPixelsPerInch, kSvgPixelsPerInch) != wmf_E_None) {
        return "it has no size";
    }
    if (width == 0 || height == 0)
        return "it has no size";
    return width > kMaxSide || height > kMaxSide ? "it is too large" : nullptr;
}

} // namespace

const char *WmfToSvg(std::string &bytes, std::string &svgOut) {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_DEBUG, &options) !=
        wmf_E_None)
        return "libwmf does not start";
    fillSolidShapesFully(api);
    wmf_svg_t *svg = WMF_SVG_GetData(api);
    svg->flags |= WMF_SVG_INLINE_IMAGES; // pictures inside the drawing, never files beside it
    wmfD_Rect box{};
    unsigned int width = 0, height = 0;
    const char *reason = nullptr;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) != wmf_E_None)
        reason = "it is not a metafile";
    else if (wmf_scan(api, 0, &box) != wmf_E_None)
        reason = "its records cannot be read";
    else
        reason = displaySize(api, width, height);
    if (reason) {
        wmf_api_destroy(api);
        return reason;
    }
    svg->bbox = box;
    svg->width = width;
    svg->height = height;
    svg->out = wmf_stream_create(api, nullptr); // in memory
    char *text = nullptr;
    unsigned long length = 0;
    const bool drawn = svg->out && wmf_play(api, 0, &box) == wmf_E_None;
    if (svg->out)
        wmf_stream_destroy(api, svg->out, &text, &length);
    if (!drawn || !text)
        reason = "its records cannot be drawn";
    else if (length > kSvgLimit)
        reason = "its drawing is too large";
    else
        svgOut.assign(text, length);
    wmf_api_destroy(api);
    return reason;
}
