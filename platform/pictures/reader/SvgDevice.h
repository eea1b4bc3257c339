// SvgDevice.h - libwmf's SVG device writing into a string, mended where it draws otherwise
// than Windows.
#pragma once

#include <libwmf/ipa.h>

#include <cstddef>
#include <optional>
#include <string>

// One metafile's drawing: what the mended device writes, and what it keeps while it draws.
struct SvgDrawing {
    std::string svg;       // written so far
    bool tooLarge = false; // it would have grown past the SVG limit, and the drawing stopped

    wmfAPI *api = nullptr;
    wmfFunctionReference device{}; // the device's own functions, which the mends call
    wmfStream stream{};            // the device's output, into svg

    // The lead byte of a double-byte character that a text drew alone, as U+FFFD at
    // svg[at], when the drawing had come up to svg[drawnUpTo].
    struct LeadByte {
        char byte;
        unsigned charset;
        std::size_t at, drawnUpTo;
    };
    std::optional<LeadByte> leadByte;

    // How the bytes of a text that spaces its characters move, after its first
    // (TextPlacement.h).
    wmfD_Coord textShift{};

    // The box of the texts as they are drawn, and whether libwmf measured any text in
    // another box when it sized the drawing.
    std::optional<wmfD_Rect> textsBox;
    bool textMeasuredElsewhere = false;

    // A placeable metafile's box in its own units, for a drawing in which libwmf measured
    // nothing (texts in scripts its fonts have no widths for): put in device units by the
    // mapping of the first text, as the box of the drawing.
    std::optional<wmfD_Rect> boxInMetafileUnits;

    // Drops what a play of the metafile wrote and gathered, before the next.
    void startAgain();
};

// Makes drawing the output of api's SVG device (wmf_svg_function) and puts the mends in
// place of the device's drawing functions. The drawing must outlive api.
void mendSvgDevice(wmfAPI *api, SvgDrawing &drawing);
