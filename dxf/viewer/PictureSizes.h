// PictureSizes.h - the eight preset picture sizes of the size dialog (landscape, then
// portrait) and which one the dialog selects for the picture's present size.
#pragma once

#include <QSize>
#include <array>

namespace kvdxf {

inline constexpr int kPresetCount = 8;

// Preset `option` (0 to 7) in pixels.
QSize PresetSize(int option);

// The option selected when the dialog opens for a picture of this size in pixels, or
// -1 when none is. Some presets are known by their width alone, as the dialog has
// always chosen them.
int PreselectedOption(float widthPixels, float heightPixels);

// The option that OK applies: the lowest one selected, else the first.
int ChosenOption(const std::array<bool, kPresetCount> &selected);

} // namespace kvdxf
