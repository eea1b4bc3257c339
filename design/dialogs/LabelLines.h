// LabelLines.h - the plain rules under the label layout dialogs: a label's content as a
// list of lines and back, automatic spacing, snapping a dropped label to one of the nine
// places around its picture, the displacement box's number, the characters label text
// may not hold, and the offpage picture size the slider shows.
#pragma once

#include "design/model/LabelFields.h"
#include "platform/vb/Conversions.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace kvdesign {

class cPropertyName;

namespace labellines {

// One line of a label: a field line reads prefix "[name]" suffix; a free-text line is its
// text alone.
struct ContentLine {
    QString text;
    vb::Integer field = labelfields::kFreeText;
    bool operator==(const ContentLine &) const = default;
};

// The lines of a content string (split at "%N" in any case), each shown with its fields
// named in brackets. An empty content has no lines: a label that says nothing yet.
QList<ContentLine> contentLines(const QString &content, const cPropertyName &catalogue);
// The content string of the lines: a field line keeps the text before its first "[" and
// after its first "]" around its token; a free-text line is its text and "<55>".
QString compilePropertyString(const QList<ContentLine> &lines);

// A prefix gets a blank at its end, a suffix one at its start, unless empty or there.
QString AutoSpacePrefix(const QString &prefix);
QString AutoSpaceSuffix(const QString &suffix);

// The place code (0 to 8) of a label whose rectangle is label, by where its centre lies
// against the picture's edges; a centre on an edge belongs to the outer row or column.
vb::Integer SnapToPosition(const QRectF &label, const QRectF &picture);

// The smallest of the places 1 to 8 no label takes, 0 when all are taken.
vb::Integer firstFreePosition(const QList<vb::Integer> &used);

inline constexpr int kMaxDisplacement = 20;
// The number at the start of the displacement box's text (0 when it begins with none).
double displacementNumber(const QString &text);
// The whole pixels every label takes, rounded half to even; nothing outside -20 to 20.
std::optional<vb::Integer> displacementPixels(double value);

// Characters that would end or cut a label's content, or turn text into a field, in the
// label serial string; typed label text may not hold them.
bool holdsReservedCharacter(const QString &text);

// The offpage picture size the slider shows for a stored value: kept within 50 to 100
// and raised to the next multiple of 5.
int pictureSizeStep(int stored);

} // namespace labellines
} // namespace kvdesign
