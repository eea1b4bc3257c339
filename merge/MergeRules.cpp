// MergeRules.cpp - day numbers, the change rule and key conditions.
#include "merge/MergeRules.h"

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

namespace {
bool isNumber(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
double numberOf(const QVariant &v) {
    // A Yes/No value counts as the language counts it: True is -1.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    return v.toDouble();
}
} // namespace

bool FieldValuesEqual(const QVariant &a, const QVariant &b) {
    const bool nullA = !a.isValid() || a.isNull(), nullB = !b.isValid() || b.isNull();
    if (nullA || nullB)
        return nullA && nullB;
    if (isNumber(a) && isNumber(b))
        return numberOf(a) == numberOf(b);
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
