// LabelLines.h - the lines a label's caption shows, measured in twips with the label's own
// font, so that pictures and printouts of a sheet draw each line where the label has it.
#pragma once

#include "platform/vb/Conversions.h"

#include <QStringList>
#include <functional>

namespace controls {
class Label;
}

namespace kvdesign {

// The caption of the label split at CR LF pairs and wrapped at blanks to the label's
// width; a word wider than the label is broken between characters.
QStringList WrapLabelLines(const controls::Label &label);
// The same for a caption, a width in twips and a measure of text width in twips.
QStringList WrapLabelLines(const QString &caption, double width,
                           const std::function<double(const QString &)> &textWidth);

// The 1-based position of the last occurrence of find (without regard to case) that starts
// at or before position Len(text) - fromEnd + 1 and lies within text; 0 for none, for an
// empty text or find, and for a find longer than text. A fromEnd of 0 or less searches from
// the very end, one of Len(text) or more from position 1.
vb::Integer FindLastBefore(vb::Integer fromEnd, const QString &text, const QString &find);

} // namespace kvdesign
