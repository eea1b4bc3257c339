// PictureSizes.cpp - the preset sizes and the pre-selection of the size dialog.
#include "dxf/viewer/PictureSizes.h"

namespace kvdxf {

namespace {
constexpr std::array<QSize, kPresetCount> kPresets{QSize(640, 480),  QSize(800, 600), QSize(1024, 768),
                                                   QSize(1152, 864), QSize(480, 640), QSize(600, 800),
                                                   QSize(768, 1024), QSize(864, 1152)};
} // namespace

QSize PresetSize(int option) {
    return option >= 0 && option < kPresetCount ? kPresets[std::size_t(option)] : kPresets[0];
}

int PreselectedOption(float widthPixels, float heightPixels) {
    // Compared exactly, in this order: 1024 x 768 and 864 x 1152 need their height too.
    if (widthPixels == 640.0f)
        return 0;
    if (widthPixels == 800.0f)
        return 1;
    if (widthPixels == 1024.0f && heightPixels == 768.0f)
        return 2;
    if (widthPixels == 1152.0f)
        return 3;
    if (widthPixels == 480.0f)
        return 4;
    if (widthPixels == 600.0f)
        return 5;
    if (widthPixels == 768.0f)
        return 6;
    if (widthPixels == 864.0f && heightPixels == 1152.0f)
        return 7;
    return -1;
}

int ChosenOption(const std::array<bool, kPresetCount> &selected) {
    for (int i = 0; i < kPresetCount; ++i)
        if (selected[std::size_t(i)])
            return i;
    return 0;
}

} // namespace kvdxf
