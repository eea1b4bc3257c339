// PathText.h - small path, text and value helpers that procedures all over the
// suite share. Paths are accepted with "\" or "/" as separator.
#pragma once

#include <QString>
#include <QVariant>

namespace kv {

// The text up to and including the last separator; "" when there is none.
QString PathOnly(const QString &fileName);
// The text behind the last separator; the whole text when there is none.
QString FileNameOnly(const QString &fileName);

// A path shortened for menus and made lower case: the leading folders that fit,
// "...", the separator and the file name ("c:\program files\...\plan.kds"). A path
// of at most maxLen characters only becomes lower case. The recent-file menus use 30.
QString CompactPath(const QString &path, int maxLen);
// A name (a path, a window's title) as a menu entry shows it written: every "&" doubled,
// since a menu takes a single one for the mark of its key.
QString MenuTextAsWritten(const QString &name);

// The last 1-based position of find in text, without regard to case, searching
// backwards from position Len(text) - fromEnd + 1 (fromEnd 0 counts as 1; a start
// beyond the text starts at its end). 0 when not found, when either text is empty
// or when find is longer than text.
int InStrReverse(int fromEnd, const QString &text, const QString &find);

// Every find replaced without regard to case, the search going on behind the
// inserted text (the same substitution as ResReplace).
QString ReplaceAll(const QString &text, const QString &find, const QString &replaceWith);

QString YesNo(bool value); // "Yes" or "No"
// The first two characters; "" when the text is shorter than two.
QString FirstTwoChars(const QString &text);
// A blank before every CR LF pair that has none, trailing blanks removed, then one
// blank at the end.
QString PadLineEnds(const QString &text);
QString InfoUnavailableText(); // "unavailable at this time..."

// The leading number of a text as Single. Full-width (Japanese input) digits, signs
// and points are read as their narrow forms. A number beyond Single's range is
// logged ("error calculating JValue -- 6: Overflow") and gives 0.
float JValue(const QString &text);

// The larger and the smaller of two values: numbers (and dates, booleans, empty
// values) compare as numbers, texts without regard to case, and a number is smaller
// than a text, as the runtime compares mixed values.
QVariant VarMax(const QVariant &a, const QVariant &b);
QVariant VarMin(const QVariant &a, const QVariant &b);

// The operating system, also logged as trace lines ("platform: Linux", "version
// major: 6", ...). Short form "Linux", long form "Linux <major>.<minor>" of the kernel.
QString GetOSVersionString(bool longForm = false);

} // namespace kv
