// MergeRules.cpp - day numbers, the change rule and key conditions.
#include "merge/MergeRules.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/OleDate.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace kvmerge {

qint64 DayNumber(const QVariant &recordDate) {
    if (!recordDate.isValid() || recordDate.isNull())
        return 0;
    double days = 0;
    if (recordDate.typeId() == QMetaType::QDateTime)
        days = vb::ToOleDate(recordDate.toDateTime());
    else if (recordDate.typeId() == QMetaType::QDate)
        days = vb::ToOleDate(recordDate.toDate());
    else
        days = recordDate.toDouble();
    return qint64(std::nearbyint(days)); // the default rounding: a half to the even neighbour
}

bool FieldValuesEqual(const QVariant &a, const QVariant &b) {
    const bool nullA = !a.isValid() || a.isNull(), nullB = !b.isValid() || b.isNull();
    if (nullA || nullB)
        return nullA && nullB;
    if (vb::HoldsNumber(a) && vb::HoldsNumber(b))
        return vb::CDbl(a) == vb::CDbl(b); // True is -1, as the language counts it
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // Text against text, or mixed kinds (a number kept as text in one file): by their text.
    return a.toString() == b.toString();
}

QString keyCondition(const QStringList &fields) {
    QStringList parts;
    for (const QString &f : fields)
        parts << f + QStringLiteral(" = ? COLLATE NOCASE");
    return parts.join(QStringLiteral(" AND "));
}

} // namespace kvmerge
