#include "import/DevicePlacement.h"

#include "platform/vb/Conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvimport {

float CoordinateScale::scaled(float value, float size, float largest) {
    if (!(largest > 0))
        return value;
    // A coordinate far below a small largest one could leave the single-precision range;
    // it stays at the range's end, so that only finite numbers go to the sheet.
    const float limit = std::numeric_limits<float>::max();
    return float(std::clamp(double(value) * size / largest, -double(limit), double(limit)));
}

void SetLayoutCoordinates(float &x, float &y, int deviceNumber, int /*devicesToLayout*/, float sheetWidth) {
    // The width is taken as a whole number of twips; one that is no usable width at all
    // (not a number, beyond the 32-bit range) counts as narrow.
    vb::Long width = 0;
    if (std::isfinite(sheetWidth) && std::abs(sheetWidth) < float(std::numeric_limits<vb::Long>::max()))
        width = vb::CLng(sheetWidth);
    const vb::Long perRow = std::max<vb::Long>(1, width / kLayoutColumnStep);
    const vb::Long row = deviceNumber / perRow;
    const vb::Long column = deviceNumber - row * perRow;
    x = float(kLayoutColumnStep * column);
    y = float(kLayoutRowStep * row);
}

} // namespace kvimport
