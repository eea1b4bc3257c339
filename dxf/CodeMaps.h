// CodeMaps.h - small pure functions that turn DXF codes into what the drawing
// tables and the renderer use: colour numbers to RGB colours, line type names to
// pen styles, text styles to font faces, the "%%" codes of DXF text, double quotes,
// layer names to layer indices, and one bit of a flag word.
#pragma once

#include <QString>
#include <string_view>

namespace kvdxf {

class DrawingTables;

// A colour number of group 62 as an RGB value (red in the lowest byte).
int ColorMap(int colorNumber);
// A line type name of group 6 as a pen style: 0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot. Compared exactly, case and blanks included.
int LineTypeMap(std::string_view lineType);
inline int LineTypeMap(const QString &lineType) {
    return LineTypeMap(std::string_view(lineType.toLatin1()));
}

// A text style of group 7 as the font face and width factor to draw it with.
struct FontChoice {
    QString FaceName;
    float WidthFactor = 1;
};
FontChoice FontNameMap(const QString &styleName);

// The character that a "%%" code letter stands for: diameter, degree, plus-minus,
// "U" for the underline marker, and the empty text for anything else.
QString SpecialChar(const QString &letter);
// Expands every "%%" code of a text; an underline code sets `underline`.
QString ExpandSpecialChars(QString text, bool &underline);
// Every double quote becomes two apostrophes.
QString ReplaceQuote(const QString &text);

// The index of the first layer whose trimmed name equals `name` exactly; 1 when
// there is none (items of an unknown layer belong to the first layer).
int LayerIndex(const DrawingTables &tables, const QString &name);

// Bit `bit` (0 to 8) of a flag word, by the subtracting walk from bit 8 down: a
// negative word has no bit set and a word of 512 or more has every bit set.
bool BitFlag(int flags, int bit);

} // namespace kvdxf
