// SheetDropParts.h - what the drops of the program's own drags and the drops of other
// programs share: the picture questions with their remembered answers, an item's
// picture from the design's cache, and the items that leave a window once a drop made
// them anew in another window of the design.
#pragma once

#include "platform/vb/Conversions.h"

#include <QList>

namespace pictures {
class ShownPicture;
}

namespace kvdesign {

class CanvasContext;
class cScreenObject;
class cSheetWindow;
class frmChild;

// A question with the box "Don't ask this question again.", unless its answer is
// remembered: 6 Yes, 7 No, 0 when it was closed unanswered. A ticked box remembers the
// answer.
int askRemembered(vb::Integer &remembered, int text);

// The item's picture from the design's cache, added there when it is not held yet.
void giveItemPicture(cSheetWindow &window, cScreenObject &item, const pictures::ShownPicture &picture);

// A new free picture on the window with the picture; it stays hidden. Free pictures are
// made by their own part of the program: without it, nothing is made (a log line) and
// nullptr comes back.
cScreenObject *makeFreePicture(cSheetWindow &window, const pictures::ShownPicture &picture);

// The window of a collection item; nullptr (and a log line) for one without.
cSheetWindow *collectionWindow(cScreenObject &collection);

// What a protocol dropped on an item of a window binds: the selection when at least two
// items are selected, more than one of them devices or combined devices, the target
// among them (the items in selection); otherwise the target alone (false).
bool bindsSelection(cSheetWindow &window, cScreenObject &target, QList<cScreenObject *> &selection);

// The item's floor-plan location from its centre ("" while the form shows no plan).
void setMapLocation(frmChild &form, cScreenObject &item);

// The items moved from shtFrom leave it: free pictures and texts at once, a device or
// combined device once another item of the design shows its framework object; the
// media of the devices that left are drawn again. The selection of shtFrom is cleared.
void takeMovedItemsOff(cSheetWindow &shtFrom, const QList<cScreenObject *> &moved);

} // namespace kvdesign
