// TextPlacement.h - where a metafile's text is drawn. libwmf moves a text from its reference
// point by its own reading of the alignment before the device sees it: a text aligned to
// its right it centres, one aligned to its bottom it leaves on the baseline. The move is
// undone and the text put where the dc's alignment puts it.
#pragma once

#include <libwmf/ipa.h>

#include <optional>

// Where a text is drawn: the start of its baseline, in device units, and how the text
// stands to that point (SVG's text-anchor: "start", "middle" or "end").
struct TextPlace {
    wmfD_Coord at;
    const char *anchor;
    // The box of the whole text as it is drawn, as libwmf measures a text (its estimate of
    // the width; 0.77 of the font's height above the baseline, 0.23 below); none for the
    // bytes after the first of a spaced text.
    std::optional<wmfD_Rect> box;
    // Whether libwmf measured the text in another box when it sized the drawing.
    bool boxMoved = false;
};

// The place of the text that libwmf hands the device. A text whose record spaces its
// characters comes a byte at a time, only its first byte with the text's box: each is
// moved as its first byte was (shift, kept for the bytes after it).
TextPlace placeText(const wmfDrawText_t &text, wmfD_Coord &shift);
