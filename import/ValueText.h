// ValueText.h - source values as the device grid shows them, and the two tests a value
// passes before it enters a number or date column. Numbers and dates follow the user's
// regional formats (QLocale()); plain decimal numbers with "." and ISO dates pass too.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace kvimport {

// Texts as they are; numbers as the runtime writes them ("2.5", "40"); dates in the short
// date format with a four-digit year, and the time when it is not midnight; yes/no as
// "True" or "False". A Null value gives "".
QString valueText(const QVariant &value);
QString dateText(const QDateTime &when);

bool isNumberText(const QString &text);
bool isDateText(const QString &text);

// The number or date a cell's text holds, read as the two tests above read it; nothing
// for a text that is not one.
std::optional<double> numberFromText(const QString &text);
std::optional<QDateTime> dateFromText(const QString &text);

} // namespace kvimport
