// main.cpp - kv_metafile_reader, the process in which libwmf draws a Windows metafile as
// SVG, so that a crash or a runaway drawing on a damaged file ends this process and never
// the program that asked.
//
//   kv_metafile_reader svg     the metafile's bytes on standard input, its drawing as SVG
//                              on standard output (at 96 pixels an inch)
//
// Exit status 0: standard output holds the whole drawing. Otherwise the drawing is
// refused; the reason is the last line on standard error, to follow "…cannot be shown: ".
#include "platform/common/Sanitizers.h"
#include "platform/controls/MetafileReader.h"

#include <libwmf/api.h>
#include <libwmf/macro.h>
#include <libwmf/svg.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace controls::metafile;

namespace {

void limit(int resource, rlim_t value) {
    const rlimit l{value, value};
    setrlimit(resource, &l);
}

// Bounds on this run: processor time for a drawing that loops, memory for a record
// that asks for more than the file could hold.
void limitResources() {
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_CPU, 10);
    // AddressSanitizer holds terabytes of address space from the start, so that under it
    // any bound on the address space fails every allocation.
    if (!KV_ADDRESS_SANITIZER)
        limit(RLIMIT_AS, rlim_t(2) << 30);
}

int refuse(const char *reason) {
    std::fprintf(stderr, "%s\n", reason);
    return kExitRefused;
}

bool readInput(std::string &bytes) {
    char block[65536];
    for (;;) {
        const ssize_t n = read(0, block, sizeof block);
        if (n == 0)
            return true;
        if (n < 0 || bytes.size() + size_t(n) > kInputLimit)
            return false;
        bytes.append(block, size_t(n));
    }
}

bool writeAll(const char *data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(1, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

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

int drawSvg(std::string &bytes) {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_DEBUG, &options) !=
        wmf_E_None)
        return refuse("libwmf does not start");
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
        return refuse(reason);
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
    int status = 0;
    if (!drawn || !text)
        status = refuse("its records cannot be drawn");
    else if (length > kSvgLimit)
        status = refuse("its drawing is too large");
    else if (!writeAll(text, length))
        status = refuse("the drawing cannot be handed over");
    wmf_api_destroy(api);
    return status;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2 || std::strcmp(argv[1], "svg") != 0) {
        static const char text[] = "usage: kv_metafile_reader svg < METAFILE > SVG\n";
        (void)!write(2, text, sizeof text - 1);
        return 2;
    }
    limitResources();
    std::string bytes;
    if (!readInput(bytes))
        return refuse("it is too large, or cannot be read");
    return drawSvg(bytes);
}
