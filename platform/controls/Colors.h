// Colors.h - colours as the forms keep them: 32-bit values with red in the low byte,
// then green, then blue (so &HFFFF00 is light cyan).
#pragma once

#include <QColor>
#include <cstdint>

namespace controls {

inline QColor fromVbColor(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

inline std::int32_t toVbColor(const QColor &color) {
    return std::int32_t(std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 |
                        std::uint32_t(color.blue()) << 16);
}

} // namespace controls
