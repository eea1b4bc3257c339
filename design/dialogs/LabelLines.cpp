// LabelLines.cpp - content lines, snapping and the small numbers of the label dialogs.
#include "design/dialogs/LabelLines.h"

#include "design/model/cPropertyName.h"

#include <algorithm>
#include <cmath>

namespace kvdesign::labellines {

// Turns a label's stored content into editable lines and back, and holds the small calculations on
// label position, displacement and picture size. Stored lines are joined by %N and carry their
// field number in angle brackets; contentLines splits them and compilePropertyString rebuilds
// them. The functions keep no state between calls.
QList<ContentLine> contentLines(const QString &content, const cPropertyName &catalogue) {
    QList<ContentLine> lines;
    if (content.isEmpty())
        return lines;
    for (const QString &part : content.split(QStringLiteral("%N"), Qt::KeepEmptyParts, Qt::CaseInsensitive)) {
        ContentLine line;
        line.text = catalogue.DetokenizeFieldNames(part);
        const qsizetype open = part.indexOf(u'<');
        if (open >= 0) {
            // The number is read from the stored part, not the detokenized text: "Width <12> mm"
            // gives 12. A missing or earlier ">" gives 0.
            const qsizetype close = part.indexOf(u'>');
            line.field = close > open ? vb::CInt(vb::Val(part.mid(open + 1, close - open - 1))) : 0;
        }
        lines.append(line);
    }
    return lines;
}

QString compilePropertyString(const QList<ContentLine> &lines) {
    QStringList compiled;
    for (const ContentLine &line : lines) {
        QString head, tail;
        // Free text goes whole before its tag. In a field line the name from "[" to "]" gives way
        // to the number: "Width [Length] mm" with field 12 becomes "Width <12> mm". Without "["
        // only the tag is written.
        if (line.field == labelfields::kFreeText) {
            head = line.text;
        } else if (const qsizetype open = line.text.indexOf(u'['); open >= 0) {
            head = line.text.left(open);
            const qsizetype close = line.text.indexOf(u']');
            if (close >= 0)
                tail = line.text.mid(close + 1);
        }
        compiled.append(head + u'<' + QString::number(line.field) + u'>' + tail);
    }
    return compiled.join(QStringLiteral("%N"));
}

QString AutoSpacePrefix(const QString &prefix) {
    return prefix.isEmpty() || prefix.endsWith(u' ') ? prefix : prefix + u' ';
}

QString AutoSpaceSuffix(const QString &suffix) {
    return suffix.isEmpty() || suffix.startsWith(u' ') ? suffix : u' ' + suffix;
}

vb::Integer SnapToPosition(const QRectF &label, const QRectF &picture) {
    // Halves taken as whole numbers, as the form measured in whole twips.
    const qint64 cx = qint64(std::floor(label.left())) + qint64(std::floor(label.width())) / 2;
    const qint64 cy = qint64(std::floor(label.top())) + qint64(std::floor(label.height())) / 2;
    // A centre exactly on an edge counts as outside. With a picture from 100 to 300 across, a
    // label at left 90 and width 20 has its centre at 100, so it falls in the left column.
    const int row = cy <= picture.top() ? 0 : cy >= picture.top() + picture.height() ? 2 : 1;
    const int column = cx <= picture.left() ? 0 : cx >= picture.left() + picture.width() ? 2 : 1;
    // Places run clockwise from 1 at the top left to 8 at the left; 0 means the centre is inside
    // the picture.
    static constexpr vb::Integer kPlaces[3][3] = {{1, 2, 3}, {8, 0, 4}, {7, 6, 5}};
    return kPlaces[row][column];
}

vb::Integer firstFreePosition(const QList<vb::Integer> &used) {
    for (vb::Integer place = 1; place <= 8; ++place)
        if (!used.contains(place))
            return place;
    // All eight places are taken.
    return 0;
}

double displacementNumber(const QString &text) {
    // A decimal number only: Val would also read "&H" numbers.
    if (text.trimmed().startsWith(u'&'))
        return 0;
    const double value = vb::Val(text);
    return std::isfinite(value) ? value : 0;
}

std::optional<vb::Integer> displacementPixels(double value) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= -kMaxDisplacement && value <= kMaxDisplacement))
        return std::nullopt;
    return vb::CInt(value);
}

// Brackets and angle brackets mark where the functions above cut a line, so typed ones would shift
// the cut.
bool holdsReservedCharacter(const QString &text) {
    static const QString kReserved = QStringLiteral("[]~<>");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return kReserved.contains(c); });
}

int pictureSizeStep(int stored) {
    const int kept = std::clamp(stored, 50, 100);
    // Rounds up to the next multiple of 5: 51 gives 55, while 50 stays 50.
    return std::min(100, (kept + 4) / 5 * 5);
}

} // namespace kvdesign::labellines
