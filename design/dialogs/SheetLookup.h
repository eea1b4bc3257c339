// SheetLookup.h - the open design sheet an object handed to the framework's windows
// belongs to (its user field titles, its devices for the bill of materials).
#pragma once

#include "platform/framework/FrameworkDesignSheet.h"

namespace kvf {
class KVFramework;
}

namespace kvdesign {

// The design manager whose open sheets are searched: the one the framework windows were
// registered with, else the shared one.
kvf::KVFramework &lookupFramework();

// nullptr when no open sheet of the design manager holds it.
kvf::SheetPtr sheetOfDevice(const kvf::FrameworkDevice &device);
kvf::SheetPtr sheetOfLog(const kvf::KFWLog &log);

// The design's title of user field n (1 to 10): the top sheet's named property
// "UserField<n>Name", else the default title.
QString userFieldTitle(const kvf::SheetPtr &sheet, int n);

} // namespace kvdesign
