// CollectionWindow.h - the sheet window that a collection item opens, found through its
// framework record's form.
#pragma once

#include <memory>

namespace kvf {
class CollectionRecord;
}

namespace kvdesign {

class cScreenObject;
class cSheetWindow;

// nullptr for any other item, or a collection without a window.
cSheetWindow *sheetWindowOfCollection(const cScreenObject &item);
// The same for the collection's framework record; nullptr for none.
cSheetWindow *sheetWindowOfRecord(const std::shared_ptr<kvf::CollectionRecord> &record);

} // namespace kvdesign
