// Format.h - the runtime's Format function for numbers and dates: named formats
// ("Fixed", "Standard", "Percent", "Short Date", "Medium Time", ...) and the
// user-defined patterns (0 # , . % E+ for numbers; d m y h n s AM/PM for dates;
// "quoted" and \escaped literals; sections separated by ";").
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb {

// Texts are returned as they are unless the pattern asks for a number or date and
// the text is numeric. An empty pattern is the runtime's plain conversion.
QString Format(const QVariant &value, const QString &pattern = {});
QString FormatNumber(double value, const QString &pattern);
QString FormatDate(const QDateTime &when, const QString &pattern);

} // namespace vb
