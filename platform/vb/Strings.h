// Strings.h - the runtime's text functions with their 1-based positions and
// argument rules, so code can follow the original algorithms position for position.
#pragma once

#include <QString>
#include <QStringList>

namespace vb {

// Mid(text, start[, length]): start counts from 1 (error 5 when below 1); a start
// behind the text gives ""; a negative length means "to the end".
QString Mid(const QString &text, qsizetype start, qsizetype length = -1);
// Left/Right: error 5 for a negative length; a length beyond the text gives the text.
QString Left(const QString &text, qsizetype length);
QString Right(const QString &text, qsizetype length);

// InStr([start,] text, find): position from 1, 0 when not found. An empty find gives
// start (when start <= Len+1). Start below 1 is error 5.
qsizetype InStr(qsizetype start, const QString &text, const QString &find,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);
inline qsizetype InStr(const QString &text, const QString &find, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    return InStr(1, text, find, cs);
}
// InStrRev(text, find[, start]): last position at or before start (-1 = end).
qsizetype InStrRev(const QString &text, const QString &find, qsizetype start = -1,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Trim, LTrim, RTrim remove blanks (spaces only, as the runtime does).
QString Trim(const QString &text);
QString LTrim(const QString &text);
QString RTrim(const QString &text);

QString Space(qsizetype count);
QString String(qsizetype count, QChar c);

// Replace every occurrence, left to right, continuing behind each replacement.
QString Replace(const QString &text, const QString &find, const QString &with,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Split on a delimiter; an empty text gives an empty list (the runtime's Split of "").
QStringList Split(const QString &text, const QString &delimiter);

// StrComp: -1, 0 or 1.
int StrComp(const QString &a, const QString &b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The Like operator compared without regard to case: "*" any run, "?" one character,
// "#" one digit, "[abc]", "[a-z]" and "[!a-z]" character lists. A malformed list
// (no closing "]") is error 93, whatever the text. Memory grows with the lengths, time
// at most with their product, so filter texts with many stars stay cheap.
bool Like(const QString &text, const QString &pattern);

} // namespace vb
