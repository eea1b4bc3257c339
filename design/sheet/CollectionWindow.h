// CollectionWindow.h - the sheet window that a collection item opens, found through its
// framework record's form.
#pragma once

namespace kvdesign {

class cScreenObject;
class cSheetWindow;

// nullptr for any other item, or a collection without a window.
cSheetWindow *sheetWindowOfCollection(const cScreenObject &item);

} // namespace kvdesign
