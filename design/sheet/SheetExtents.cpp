// SheetExtents.cpp - the box around a sheet window's contents.
#include "design/sheet/SheetExtents.h"

#include "design/model/cScreenObject.h"
#include "design/sheet/cSheetWindow.h"

#include <algorithm>

namespace kvdesign::modPrint {

// Grows one box over items, media segments and shapes by passing each one's corners to take. The
// high side starts at the sheet's size, or at 0 for items only, and the low side at 0.
SheetExtents GetSheetExtents(const cSheetWindow &window, bool booItemsOnly, bool booHighOnly) {
    vb::Single highX = booItemsOnly ? 0 : window.SheetWidth();
    vb::Single highY = booItemsOnly ? 0 : window.SheetHeight();
    vb::Single lowX = 0, lowY = 0;
    const auto take = [&](vb::Single lx, vb::Single ly, vb::Single hx, vb::Single hy) {
        highX = std::max(highX, hx);
        highY = std::max(highY, hy);
        if (!booHighOnly) {
            lowX = std::min(lowX, lx);
            lowY = std::min(lowY, ly);
        }
    };
    for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects)
        if (item->Control()) // an item without a control has no place yet
            take(item->LowExtentX(), item->LowExtentY(), item->HighExtentX(), item->HighExtentY());
    for (const std::shared_ptr<SheetSegment> &segment : window.Medias)
        take(segment->LowExtentX(), segment->LowExtentY(), segment->HighExtentX(), segment->HighExtentY());
    for (const std::shared_ptr<cShape> &shape : window.ShapesCollection)
        take(shape->X1(), shape->Y1(), shape->X2(), shape->Y2());
    // With booItemsOnly and one item from -200 to 900 across, LowX is -200 and Width is 900 + 200
    // = 1100. With booHighOnly LowX stays 0 and Width is 900.
    return {lowX, lowY, highX - lowX, highY - lowY};
}

} // namespace kvdesign::modPrint
