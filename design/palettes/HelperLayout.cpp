/*
 * Converts a helper window's state to one line of text and back, and keeps the lines in the
 * settings. helperLayoutString writes the common fields first and a file or filter last, because
 * parseHelperLayout takes all that follows that key as its value. Parsing reports no error: a
 * missing flag is false and an unusable position stays empty. The settings hold a count and
 * entries numbered from 1, and the count decides how many are read.
 */
#include "design/palettes/HelperLayout.h"

#include "foundation/RegistrySettings.h"
#include "platform/vb/Conversions.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {

QString helperBoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Positions are kept in single precision; whole numbers carry no decimal point.
QString helperNumberText(double value) {
    return vb::NumberText(double(float(value)));
}

// The field that runs to the end of the line for this type ("File:", "Filter:"), if any.
QString helperTailKey(const QString &type) {
    if (type.compare(QLatin1String("frmPalette"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("File:");
    if (type.compare(QLatin1String("frmDvcDatabase"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Filter:");
    return {};
}

bool helperAlwaysWritesRollUp(const QString &type) {
    for (const char *name : {"frmMedPal", "frmProtPal", "frmNavigator", "frmQuickLook"})
        if (type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// One number of a saved position: digits with an optional sign and decimal part, and
// a value a window can have. Anything else makes the whole position unusable.
std::optional<double> helperPositionNumber(const QString &text) {
    static const QRegularExpression number(QStringLiteral("^\\s*-?\\d{1,9}(\\.\\d+)?\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toDouble();
}

std::optional<QRectF> helperPosition(const QString &head) {
    const qsizetype at = head.indexOf(QLatin1String("Position:"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // 9 is the length of "Position:". From "10,20,300,400,RolledUp:True" come five parts, of which
    // the first four are used.
    const QStringList parts = head.mid(at + 9).split(',');
    if (parts.size() < 4)
        return std::nullopt;
    // The height is the number at the start of the rest; the fields after it do not count.
    static const QRegularExpression leading(QStringLiteral("^\\s*-?\\d{1,9}(\\.\\d+)?"));
    const QRegularExpressionMatch height = leading.match(parts.at(3));
    const auto left = helperPositionNumber(parts.at(0));
    const auto top = helperPositionNumber(parts.at(1));
    const auto width = helperPositionNumber(parts.at(2));
    if (!left || !top || !width || !height.hasMatch())
        return std::nullopt;
    const double h = height.captured(0).trimmed().toDouble();
    // Left and top may be zero or negative, but a window needs a positive width and height.
    if (*width <= 0 || h <= 0)
        return std::nullopt;
    return QRectF(*left, *top, *width, h);
}

bool helperHeadHas(const QString &head, const char *field) {
    return head.contains(QLatin1String(field), Qt::CaseInsensitive);
}

} // namespace

QString helperLayoutString(const HelperWindowState &state) {
    // Gives for example "Type:frmPalette,Docked:False,Moveable:True,Position:10,20,300,400". All
    // values go into one arg() call, so a "%" sequence in the form name is not replaced by a later
    // value.
    QString s = QStringLiteral("Type:%1,Docked:%2,Moveable:%3,Position:%4,%5,%6,%7")
                    .arg(state.formName, helperBoolText(state.docked), helperBoolText(state.moveable),
                         helperNumberText(state.place.left()), helperNumberText(state.place.top()),
                         helperNumberText(state.place.width()), helperNumberText(state.place.height()));
    const QString tailKey = helperTailKey(state.formName);
    if (!tailKey.isEmpty()) {
        // Has to stand before the tail, because the parser looks for flags only there. It is left
        // out when false, which reads back the same.
        if (state.rolledUp)
            s += QLatin1String(",RolledUp:True");
        s += ',' + tailKey + state.fileOrFilter;
    } else if (helperAlwaysWritesRollUp(state.formName)) {
        s += QLatin1String(",RolledUp:") + helperBoolText(state.rolledUp);
    }
    return s;
}

HelperLayout parseHelperLayout(const QString &layout) {
    HelperLayout parsed;
    const qsizetype colon = layout.indexOf(':');
    if (colon >= 0) {
        const qsizetype comma = layout.indexOf(',', colon + 1);
        // In "Type:frmPalette,Docked:True" the colon is at 4 and the comma at 15, so 10 characters
        // are taken from position 5. Without a comma the length of -1 takes the rest.
        parsed.type = layout.mid(colon + 1, comma < 0 ? -1 : comma - colon - 1).trimmed();
    }
    // A file name or a WHERE text may hold anything, "Docked:True" included: the flags
    // are looked for only in the fields before it.
    QString head = layout;
    const QString tailKey = helperTailKey(parsed.type);
    if (!tailKey.isEmpty()) {
        // The first match counts, so a key repeated inside the file name or filter does not shift
        // the cut.
        const qsizetype at = layout.indexOf(tailKey, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            head = layout.left(at);
            const QString tail = layout.mid(at + tailKey.size());
            if (tail.size() > 1)
                (tailKey == QLatin1String("File:") ? parsed.file : parsed.filter) = tail;
        }
    }
    parsed.docked = helperHeadHas(head, "Docked:True");
    parsed.moveable = helperHeadHas(head, "Moveable:True");
    parsed.rolledUp = helperHeadHas(head, "RolledUp:True");
    parsed.place = helperPosition(head);
    return parsed;
}

QRect keepHelperOnScreen(const QRect &window, const QRect &screen) {
    // The size is cut to the screen first; otherwise the upper bound of the clamps below could
    // fall under the lower one, which std::clamp does not allow.
    const int width = std::min(window.width(), screen.width());
    const int height = std::min(window.height(), screen.height());
    // A window 300 wide at 1900 on a screen from 0 to 1920 moves to 1920 - 300 = 1620. The edge is
    // computed as left + width because QRect::right() is one less.
    const int left = std::clamp(window.left(), screen.left(), screen.left() + screen.width() - width);
    const int top = std::clamp(window.top(), screen.top(), screen.top() + screen.height() - height);
    return QRect(left, top, width, height);
}

void saveHelperLayouts(const QStringList &layouts) {
    // Entries of a longer earlier list are not removed here, but they lie beyond the new count and
    // are not read.
    kv::SaveSettingValue(QStringLiteral("Helpers"), QStringLiteral("Count"), QString::number(layouts.size()));
    for (int i = 0; i < layouts.size(); ++i)
        kv::SaveSettingValue(QStringLiteral("Helpers"), QStringLiteral("Helper %1").arg(i + 1),
                             layouts.at(i));
    // Marks the layouts as saved even when the list is empty; the count of 0 alone would still
    // look like a first run to isFirstHelperLayoutRun.
    kv::SaveSettingValue(QStringLiteral("Palettes"), QStringLiteral("Converted"), QStringLiteral("Yes"));
}

QStringList readHelperLayouts() {
    bool isNumber = false;
    const int count = kv::ReadSetting(QStringLiteral("Helpers"), QStringLiteral("Count"), QString())
                          .trimmed()
                          .toInt(&isNumber);
    QStringList layouts;
    // A missing count reads as an empty text, which is no number, and gives an empty list.
    if (!isNumber)
        return layouts;
    // A negative count reads nothing, and maxHelperLayouts bounds the loop when the stored count
    // is too large.
    for (int i = 1; i <= std::min(count, maxHelperLayouts); ++i)
        layouts << kv::ReadSetting(QStringLiteral("Helpers"), QStringLiteral("Helper %1").arg(i), QString());
    return layouts;
}

// Both values must be untouched: a stored count other than 0 means there are layouts to restore,
// even if "Converted" was never written.
bool isFirstHelperLayoutRun() {
    return kv::ReadSetting(QStringLiteral("Palettes"), QStringLiteral("Converted"), QStringLiteral("No"))
                   .compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 &&
           kv::ReadSetting(QStringLiteral("Helpers"), QStringLiteral("Count"), QStringLiteral("0"))
                   .trimmed() == QLatin1String("0");
}

} // namespace kvdesign
