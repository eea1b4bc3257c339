// LineStyle.h - the line style codes of media: 0 to 14 draw code \ 5 + 1 parallel lines
// of one pixel with the dash pattern code mod 5 (solid, dash, dot, dash-dot,
// dash-dot-dot); 15 to 19 one solid line code - 14 pixels wide. Any other code draws no
// line at all.
#pragma once

namespace kvdesign::LineStyle {

inline constexpr int kLowest = 0;
inline constexpr int kHighest = 19;

inline bool isValid(int code) {
    return code >= kLowest && code <= kHighest;
}
// The number of parallel line controls; 0 for an invalid code.
inline int lineCount(int code) {
    if (!isValid(code))
        return 0;
    return code <= 14 ? code / 5 + 1 : 1;
}
// The BorderStyle of each line: 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot.
inline int borderStyle(int code) {
    return code >= 0 && code <= 14 ? code % 5 + 1 : 1;
}
// The BorderWidth of each line in pixels.
inline int borderWidth(int code) {
    return code >= 15 && code <= kHighest ? code - 14 : 1;
}

} // namespace kvdesign::LineStyle
