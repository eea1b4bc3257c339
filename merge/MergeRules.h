// MergeRules.h - the rules every merge step shares: the day number of a record date that
// decides between a merge record and the device database row, the change rule that
// decides whether a field is written, and the lookups by key.
#pragma once

#include <QString>
#include <QVariant>

namespace kvmerge {

// Record_Date as whole days since 30 December 1899, the nearest day with a half going to
// the even day; Null gives 0.
qint64 DayNumber(const QVariant &recordDate);

// True when both are Null, false when one is; otherwise equal by value: numbers by
// number, dates by date, text exactly (case matters). Empty text is not Null.
bool FieldValuesEqual(const QVariant &a, const QVariant &b);

// The condition that finds a row by its key fields, compared without regard to case
// whatever collation the file's columns declare: "A = ? COLLATE NOCASE AND B = ? ...".
QString keyCondition(const QStringList &fields);

} // namespace kvmerge
