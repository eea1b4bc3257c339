// SheetExtents.h - modPrint.GetSheetExtents: the box around everything on a sheet window
// (items with their labels, media segments, shapes), in twips of the drawing area. The
// drawing form sizes its sheet by it, printing places the sheet image by it, and the
// background loader checks a picture against it.
#pragma once

#include "platform/vb/Conversions.h"

namespace kvdesign {

class cSheetWindow;

namespace modPrint {

struct SheetExtents {
    vb::Single LowX = 0, LowY = 0;    // the smallest left and top, never above 0
    vb::Single Width = 0, Height = 0; // the largest right and bottom minus LowX and LowY
};

// booItemsOnly: the box starts at (0, 0) instead of at the sheet's size. booHighOnly:
// only the right and bottom are looked for, and LowX, LowY stay 0.
SheetExtents GetSheetExtents(const cSheetWindow &window, bool booItemsOnly, bool booHighOnly);

} // namespace modPrint

} // namespace kvdesign
