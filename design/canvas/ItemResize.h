// ItemResize.h - the rectangle an item takes while one of its tracker handles is dragged:
// the handle's place decides which edges move, and unless the ratio is free the item
// keeps the width-to-height ratio it had at the press, the smaller displacement deciding
// at the corners.
#pragma once

#include <QRectF>

namespace kvdesign {

// place: the handle's place on the item (its control number modulo 8): 1 top-left,
// 2 top middle, 3 top-right, 4 right middle, 5 bottom-right, 6 bottom middle,
// 7 bottom-left, 0 left middle. start: the item at the press; dx, dy: the pointer's
// displacement from the press point, in twips.
QRectF resizedItemRect(int place, const QRectF &start, double dx, double dy, bool holdRatio);

// Whether the selection rectangle may follow rect: at least minimum wide and high, and
// inside the drawing area of size area.
bool resizeRectAllowed(const QRectF &rect, double minimum, const QSizeF &area);

} // namespace kvdesign
