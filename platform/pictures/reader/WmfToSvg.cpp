// WmfToSvg.cpp - a Windows metafile drawn as SVG by libwmf's SVG device, with the
// device's faults mended where it draws otherwise than Windows.
#include "platform/pictures/reader/WmfToSvg.h"

#include "platform/pictures/MetafileReader.h"
#include "platform/pictures/reader/BoxWithoutTexts.h"
#include "platform/pictures/reader/DeviceBox.h"
#include "platform/pictures/reader/SvgDevice.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

using namespace pictures::metafile;
using pictures::RefusalReason;

namespace {

// libwmf writes every number of the drawing with printf, which takes the decimal separator
// of the locale: in a program that took the user's locale (as every Qt application does),
// a decimal comma turned each coordinate into two. libwmf runs in the C locale on its
// thread, whatever the program's locale.
class CLocaleOnThisThread {
public:
    CLocaleOnThisThread() : m_c(newlocale(LC_ALL_MASK, "C", locale_t(nullptr))) {
        if (m_c)
            m_before = uselocale(m_c);
    }
    ~CLocaleOnThisThread() {
        if (!m_c)
            return;
        uselocale(m_before);
        freelocale(m_c);
    }
    CLocaleOnThisThread(const CLocaleOnThisThread &) = delete;
    CLocaleOnThisThread &operator=(const CLocaleOnThisThread &) = delete;

private:
    locale_t m_c;
    locale_t m_before = locale_t(nullptr);
};

// Pixels at 96 an inch of units of a placeable metafile, inch to the inch, rounded; past
// kMaxSide (or below 0) more than it.
unsigned int pixelsOf(double units, unsigned int inch) {
    const double exact = std::round(units * kSvgPixelsPerInch / inch);
    return exact >= 0 && exact <= kMaxSide ? static_cast<unsigned int>(exact) : kMaxSide + 1;
}

// A placeable metafile's size in pixels from its frame alone, as libwmf's wmf_size gives it:
// each side a 16-bit difference whose absolute value stays 16 bits (so that one of 32768
// units is negative, and too large). False when its header gives none: no placeable header,
// no units to the inch, or a side of its frame empty (libwmf then measures the records).
bool frameSize(const wmfAPI *api, unsigned int &width, unsigned int &height) {
    const wmfPlaceableMetaHeader &header = api->PlaceableMetaHeader;
    if (!api->File->placeable || header.Inch == 0)
        return false;
    const auto side = [](int from, int to) {
        const auto difference = static_cast<std::int16_t>(to - from);
        return static_cast<std::int16_t>(difference < 0 ? -difference : difference);
    };
    const std::int16_t w = side(header.Left, header.Right), h = side(header.Top, header.Bottom);
    if (w == 0 || h == 0)
        return false;
    width = pixelsOf(w, header.Inch);
    height = pixelsOf(h, header.Inch);
    return true;
}

std::optional<WmfRefusal> checkedSize(unsigned int width, unsigned int height) {
    if (width == 0 || height == 0)
        return WmfRefusal{RefusalReason::NoSize, "it has no size"};
    if (width > kMaxSide || height > kMaxSide)
        return WmfRefusal{RefusalReason::TooLarge, "it is too large"};
    return std::nullopt;
}

// The drawing's size in pixels, each side at most kMaxSide. libwmf cuts off the fraction
// of a pixel; a placeable metafile's size, in its own units to the inch, is rounded
// instead.
std::optional<WmfRefusal> displaySize(wmfAPI *api, unsigned int &width, unsigned int &height) {
    float w = 0, h = 0;
    const unsigned int inch = api->PlaceableMetaHeader.Inch;
    if (frameSize(api, width, height))
        return checkedSize(width, height);
    if (api->File->placeable && inch > 0 && wmf_size(api, &w, &h) == wmf_E_None) {
        width = pixelsOf(w, inch);
        height = pixelsOf(h, inch);
    } else if (wmf_display_size(api, &width, &height, kSvgPixelsPerInch, kSvgPixelsPerInch) != wmf_E_None) {
        return WmfRefusal{RefusalReason::NoSize, "it has no size"};
    }
    return checkedSize(width, height);
}

// libwmf with its SVG device; nullptr when it does not start.
wmfAPI *createApi() {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_DEBUG, &options) !=
        wmf_E_None)
        return nullptr;
    return api;
}

bool openIn(wmfAPI *api, std::string &bytes) {
    return wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) ==
           wmf_E_None;
}

// Plays the metafile into the drawing with box as the drawing's box, in device units.
bool play(wmfAPI *api, SvgDrawing &drawing, wmfD_Rect box) {
    if (isEmpty(box) && api->File->placeable) {
        // Nothing libwmf could measure, so the placeable header's box is the drawing's (the
        // size came from there too); until the first text, a box that the device accepts.
        const wmfPlaceableMetaHeader &header = api->PlaceableMetaHeader;
        drawing.boxInMetafileUnits =
            wmfD_Rect{{float(header.Left), float(header.Top)}, {float(header.Right), float(header.Bottom)}};
        box = {{0, 0}, {1, 1}};
    }
    WMF_SVG_GetData(api)->bbox = box;
    return wmf_play(api, 0, &box) == wmf_E_None;
}

} // namespace

std::optional<WmfRefusal> WmfToSvg(std::string &bytes, std::string &svgOut) {
    const CLocaleOnThisThread cLocale;
    wmfAPI *api = createApi();
    if (!api)
        return WmfRefusal{RefusalReason::DrawingFailed, "libwmf does not start"};
    wmf_svg_t *svg = WMF_SVG_GetData(api);
    svg->flags |= WMF_SVG_INLINE_IMAGES; // pictures inside the drawing, never files beside it
    wmfD_Rect box{};
    unsigned int width = 0, height = 0;
    std::optional<WmfRefusal> reason;
    if (!openIn(api, bytes))
        reason = WmfRefusal{RefusalReason::Damaged, "it is not a metafile"};
    else if (wmf_scan(api, 0, &box) != wmf_E_None)
        reason = WmfRefusal{RefusalReason::Damaged, "its records cannot be read"};
    else
        reason = displaySize(api, width, height);
    if (reason) {
        wmf_api_destroy(api);
        return reason;
    }
    svg->width = width;
    svg->height = height;
    SvgDrawing drawing;
    mendSvgDevice(api, drawing);
    bool drawn = play(api, drawing, box);
    // libwmf sized the drawing by texts where it would have put them: measured again with
    // the texts where they are drawn, and drawn again.
    if (drawn && !drawing.tooLarge && drawing.textMeasuredElsewhere) {
        if (const std::optional<wmfD_Rect> others = boxWithoutTexts(bytes)) {
            std::optional<wmfD_Rect> remeasured = drawing.textsBox;
            if (!isEmpty(*others))
                remeasured = remeasured ? united(*remeasured, *others) : *others;
            drawing.startAgain();
            drawn = play(api, drawing, remeasured.value_or(wmfD_Rect{}));
        }
    }
    if (drawing.tooLarge)
        reason = WmfRefusal{RefusalReason::TooLarge, "its drawing is too large"};
    else if (!drawn)
        reason = WmfRefusal{RefusalReason::Damaged, "its records cannot be drawn"};
    else
        svgOut = std::move(drawing.svg);
    wmf_api_destroy(api);
    return reason;
}

std::optional<WmfRefusal> WmfHeaderSize(std::string &bytes, unsigned int &width, unsigned int &height) {
    width = height = 0;
    wmfAPI *api = createApi();
    if (!api)
        return WmfRefusal{RefusalReason::DrawingFailed, "libwmf does not start"};
    std::optional<WmfRefusal> reason;
    if (!openIn(api, bytes))
        reason = WmfRefusal{RefusalReason::Damaged, "it is not a metafile"};
    else if (wmf_header_read(api) != wmf_E_None)
        reason = WmfRefusal{RefusalReason::Damaged, "its records cannot be read"};
    else if (frameSize(api, width, height))
        reason = checkedSize(width, height);
    wmf_api_destroy(api);
    return reason;
}
