// ItemKind.h - the kinds of items on a sheet window or device palette (sotType).
#pragma once

#include <cstdint>

namespace kvdesign {

enum sotType : std::int32_t {
    sotDevice = 1,
    sotCollection = 2,
    sotText = 3,
    sotOLE = 4,   // refused
    sotMedia = 5, // refused: media are media segments, not items
    sotAggie = 6,
    sotPicture = 7,
    sotOffpage = 8,
};

} // namespace kvdesign
