// SvgDevice.cpp - each drawing function of libwmf's SVG device wrapped: the device's own
// function draws, and the mend corrects what it wrote.
#include "platform/pictures/reader/SvgDevice.h"

#include "platform/pictures/MetafileReader.h"
#include "platform/pictures/reader/DeviceBox.h"
#include "platform/pictures/reader/ExactColours.h"
#include "platform/pictures/reader/TextAsXml.h"
#include "platform/pictures/reader/TextPlacement.h"

#include <libwmf/api.h>
#include <libwmf/macro.h>
#include <libwmf/svg.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

using pictures::metafile::kSvgLimit;

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD"; // U+FFFD

SvgDrawing &drawingOf(wmfAPI *api) {
    return *static_cast<SvgDrawing *>(WMF_SVG_GetData(api)->out->context);
}

// Whether the drawing may grow by more bytes; past the limit it stops, and is refused.
bool mayGrow(SvgDrawing &drawing, std::size_t more) {
    if (drawing.svg.size() + more <= kSvgLimit)
        return true;
    drawing.tooLarge = true;
    drawing.api->err = wmf_E_DeviceError;
    return false;
}

int appendToSvg(char *text, void *context) {
    auto &drawing = *static_cast<SvgDrawing *>(context);
    const std::size_t length = std::strlen(text);
    if (!mayGrow(drawing, length))
        return EOF;
    drawing.svg.append(text, length);
    return 0;
}

int restartSvg(void *context) {
    static_cast<SvgDrawing *>(context)->svg.clear();
    return 0;
}

// The device names each colour by the nearest SVG colour name; the fill and the stroke
// are written back as the dc's brush and pen give them.
void writeExactShapeColours(std::string &svg, std::size_t from, wmfDC *dc) {
    if (!dc)
        return;
    std::size_t to = svg.size();
    if (WMF_DC_BRUSH(dc))
        writeExactColour(svg, from, to, "fill", *WMF_BRUSH_COLOR(WMF_DC_BRUSH(dc)));
    if (WMF_DC_PEN(dc))
        writeExactColour(svg, from, to, "stroke", *WMF_PEN_COLOR(WMF_DC_PEN(dc)));
}

template <typename Shape> using DeviceFunction = void (*)(wmfAPI *, Shape *);

// A shape with an inside. The device fills at half opacity while the background mode is
// transparent, but Windows fills with a solid brush fully in either mode (the mode
// concerns hatches, dashed lines and the ground of texts only). So each shape with a solid
// brush is drawn with the mode opaque.
template <typename Shape, DeviceFunction<Shape> wmfFunctionReference::*Function>
void drawFilled(wmfAPI *api, Shape *shape) {
    SvgDrawing &drawing = drawingOf(api);
    const std::size_t from = drawing.svg.size();
    wmfDC *dc = shape->dc;
    if (dc && WMF_DC_BRUSH(dc) && WMF_BRUSH_STYLE(WMF_DC_BRUSH(dc)) == BS_SOLID) {
        const U16 mode = dc->bgmode;
        WMF_DC_SET_OPAQUE(dc);
        (drawing.device.*Function)(api, shape);
        dc->bgmode = mode;
    } else {
        (drawing.device.*Function)(api, shape);
    }
    writeExactShapeColours(drawing.svg, from, dc);
}

// The device gives a line's element no fill, and SVG fills what has none in black: a
// polyline or an arc came out as a black wedge. Windows never fills them.
void leaveUnfilled(std::string &svg, std::size_t from) {
    constexpr std::string_view style = "style=\"";
    const std::size_t at = svg.find(style, from);
    if (at != std::string::npos && svg.find("fill:", at) == std::string::npos)
        svg.insert(at + style.size(), "fill:none; ");
}

// A line, or an arc without an inside.
template <typename Shape, DeviceFunction<Shape> wmfFunctionReference::*Function>
void drawOutline(wmfAPI *api, Shape *shape) {
    SvgDrawing &drawing = drawingOf(api);
    const std::size_t from = drawing.svg.size();
    (drawing.device.*Function)(api, shape);
    leaveUnfilled(drawing.svg, from);
    writeExactShapeColours(drawing.svg, from, shape->dc);
}

void drawPixel(wmfAPI *api, wmfDrawPixel_t *pixel) {
    SvgDrawing &drawing = drawingOf(api);
    const std::size_t from = drawing.svg.size();
    drawing.device.draw_pixel(api, pixel);
    std::size_t to = drawing.svg.size();
    writeExactColour(drawing.svg, from, to, "fill", pixel->color);
}

// ExtTextOut with character spacing comes to the device a byte at a time, so a
// double-byte character's lead byte was drawn alone (as U+FFFD) just before its trail
// byte comes: the two are drawn as the one character where the lead byte stands.
bool joinedToLeadByte(SvgDrawing &drawing, std::string_view bytes, unsigned charset) {
    const auto lead = std::exchange(drawing.leadByte, std::nullopt);
    if (!lead || lead->drawnUpTo != drawing.svg.size() || bytes.size() != 1 || lead->charset != charset)
        return false;
    const XmlText character = xmlTextOf(std::string{lead->byte, bytes[0]}, charset);
    if (!character.whole)
        return false;
    drawing.svg.replace(lead->at, kReplacementUtf8.size(), character.data);
    return true;
}

// A point in the metafile's own units in device units, as libwmf's player maps it through
// the dc's window (and a viewport origin, which the device cannot see and metafiles hardly
// set, at 0).
wmfD_Coord deviceUnits(const wmfDC &dc, double x, double y) {
    constexpr U16 kIsotropic = 7, kAnisotropic = 8; // MM_ISOTROPIC, MM_ANISOTROPIC
    const bool byExtents = dc.map_mode == kIsotropic || dc.map_mode == kAnisotropic;
    // In the other modes a unit has one size, and a negative extent turns the axis.
    const double w = byExtents || dc.Window.width >= 0 ? dc.pixel_width : -dc.pixel_width;
    const double h = byExtents || dc.Window.height >= 0 ? dc.pixel_height : -dc.pixel_height;
    return {float((x - dc.Window.Ox) * w), float((y - dc.Window.Oy) * h)};
}

void takeBoxInMetafileUnits(wmfAPI *api, SvgDrawing &drawing, const wmfDC &dc) {
    const wmfD_Rect own = *std::exchange(drawing.boxInMetafileUnits, std::nullopt);
    WMF_SVG_GetData(api)->bbox =
        boxAround({deviceUnits(dc, own.TL.x, own.TL.y), deviceUnits(dc, own.BR.x, own.BR.y)});
}

// Adds with to the box, which may be none yet.
void unite(std::optional<wmfD_Rect> &box, const wmfD_Rect &with) {
    box = box ? united(*box, with) : with;
}

// Writes the anchor into the style of the text element that starts at svg[from].
void anchorText(std::string &svg, std::size_t from, std::string_view anchor) {
    constexpr std::string_view style = "style=\"";
    const std::size_t at = svg.find(style, from);
    if (at != std::string::npos && anchor != "start")
        svg.insert(at + style.size(), "text-anchor:" + std::string(anchor) + "; ");
}

// The device writes a text's bytes into its element as they stand, through a printf of
// limited length: markup in a text became elements, texts in a font's code page were not
// UTF-8, and a long text was cut. So the device draws the element empty, in the text's
// font at the place its alignment gives it, and the text goes in as XML character data.
void drawText(wmfAPI *api, wmfDrawText_t *text) {
    SvgDrawing &drawing = drawingOf(api);
    const std::string_view bytes(text->str ? text->str : "");
    const unsigned charset = text->dc && WMF_DC_FONT(text->dc) ? WMF_FONT_CHARSET(WMF_DC_FONT(text->dc)) : 0;
    if (joinedToLeadByte(drawing, bytes, charset))
        return;
    if (drawing.boxInMetafileUnits && text->dc)
        takeBoxInMetafileUnits(api, drawing, *text->dc);
    const TextPlace place = placeText(*text, drawing.textShift);
    if (place.box) {
        unite(drawing.textsBox, *place.box);
        drawing.textMeasuredElsewhere = drawing.textMeasuredElsewhere || place.boxMoved;
        if (text->flags) // ExtTextOut's clipping or opaque box, which libwmf measures too
            unite(drawing.textsBox, {text->TL, text->BR});
    }
    const std::size_t from = drawing.svg.size();
    char *own = text->str;
    char nothing[] = "";
    const wmfD_Coord libwmfPoint = std::exchange(text->pt, place.at);
    text->str = nothing;
    drawing.device.draw_text(api, text);
    text->str = own;
    text->pt = libwmfPoint;
    if (!mayGrow(drawing, 32))
        return;
    anchorText(drawing.svg, from, place.anchor);
    std::size_t end = drawing.svg.find("</text>", from);
    if (end == std::string::npos)
        return;
    if (text->dc)
        writeExactColour(drawing.svg, from, end, "fill", *WMF_DC_TEXTCOLOR(text->dc));
    const XmlText xml = xmlTextOf(bytes, charset);
    if (!mayGrow(drawing, xml.data.size()))
        return;
    drawing.svg.insert(end, xml.data);
    if (bytes.size() == 1 && xml.endsInsideCharacter)
        drawing.leadByte = SvgDrawing::LeadByte{bytes[0], charset, end, drawing.svg.size()};
}

} // namespace

void SvgDrawing::startAgain() {
    svg.clear();
    leadByte.reset();
    textShift = {};
    textsBox.reset();
    textMeasuredElsewhere = false;
    boxInMetafileUnits.reset();
}

void mendSvgDevice(wmfAPI *api, SvgDrawing &drawing) {
    drawing.api = api;
    drawing.stream = {&drawing, appendToSvg, restartSvg};
    WMF_SVG_GetData(api)->out = &drawing.stream;
    auto *device = static_cast<wmfFunctionReference *>(api->function_reference);
    drawing.device = *device;
    using F = wmfFunctionReference;
    device->draw_pie = drawFilled<wmfDrawArc_t, &F::draw_pie>;
    device->draw_chord = drawFilled<wmfDrawArc_t, &F::draw_chord>;
    device->draw_ellipse = drawFilled<wmfDrawArc_t, &F::draw_ellipse>;
    device->draw_polygon = drawFilled<wmfPolyLine_t, &F::draw_polygon>;
    device->draw_polypolygon = drawFilled<wmfPolyPoly_t, &F::draw_polypolygon>;
    device->draw_rectangle = drawFilled<wmfDrawRectangle_t, &F::draw_rectangle>;
    device->draw_arc = drawOutline<wmfDrawArc_t, &F::draw_arc>;
    device->draw_line = drawOutline<wmfDrawLine_t, &F::draw_line>;
    device->poly_line = drawOutline<wmfPolyLine_t, &F::poly_line>;
    device->draw_pixel = drawPixel;
    device->draw_text = drawText;
}
