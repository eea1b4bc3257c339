// ExtendedMedia.h - media whose two items lie on different sheet windows of one design
// (nested collections): the window that contains both, the offpage connectors that lead
// from one window to the other, and the length texts typed in the spreadsheet view.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>

namespace kvdesign {

class cScreenObject;
class cSheetWindow;

namespace ExtendedMedia {

// The nearest window that contains both items' windows, with the offpage connectors
// from each item's window towards the other made on the way; nullptr (logged) for items
// of two designs or of windows without a common ancestor.
cSheetWindow *shtCommonParent(cScreenObject &item1, cScreenObject &item2);

// The offpage connector on from that leads to to: the one there, or a new one bound to
// the stored offpage record (or a new record) and placed down the window's left edge.
cScreenObject *FindOrCreateOffpage(cSheetWindow &from, cSheetWindow &to);

// 2 "kilometers", 0 "meters", 1 "feet", 3 "miles", found in this order anywhere in the
// text without regard to case; 0 for none.
vb::Integer ScaleUnitsFromText(const QString &text);
// The length at the start of a typed text; 0 for a text that holds no length (no
// number, a negative one, or one beyond a Single).
double ParseLength(const QString &text);

} // namespace ExtendedMedia
} // namespace kvdesign
