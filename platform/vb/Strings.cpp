/*
 * Maps the runtime's 1-based text positions onto QString's 0-based ones and raises InvalidCall for
 * positions, lengths and counts outside the permitted range. The searches return QString's index
 * plus one, so its -1 for a miss comes out as 0. Nothing is kept between calls and arguments are
 * never changed; Trim builds on LTrim and RTrim, and Space on String, which checks the count for
 * both.
 */
#include "platform/vb/Strings.h"

#include "platform/vb/VbError.h"

namespace vb {

QString Mid(const QString &text, qsizetype start, qsizetype length) {
    if (start < 1)
        raise(Err::InvalidCall);
    if (start > text.size())
        return {};
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

QString Left(const QString &text, qsizetype length) {
    if (length < 0)
        raise(Err::InvalidCall);
    return text.left(length);
}

QString Right(const QString &text, qsizetype length) {
    if (length < 0)
        raise(Err::InvalidCall);
    return text.right(length);
}

qsizetype InStr(qsizetype start, const QString &text, const QString &find, Qt::CaseSensitivity cs) {
    if (start < 1)
        raise(Err::InvalidCall);
    // In "abc" an empty find at start 4 gives 4, but at start 5 gives 0.
    if (start > text.size())
        return find.isEmpty() && start == text.size() + 1 ? start : 0;
    if (find.isEmpty())
        return start;
    return text.indexOf(find, start - 1, cs) + 1;
}

qsizetype InStrRev(const QString &text, const QString &find, qsizetype start, Qt::CaseSensitivity cs) {
    if (start == 0 || start < -1)
        raise(Err::InvalidCall);
    if (text.isEmpty())
        return 0;
    if (start == -1)
        start = text.size();
    if (find.isEmpty())
        return start <= text.size() ? start : 0;
    if (start > text.size())
        return 0;
    // A match must end at or before start. In "abcabc" with find "bc" and start 5, from is 3, so
    // the match at index 4 is passed over and the one at index 1 gives 2.
    const qsizetype from = start - find.size();
    // lastIndexOf counts a negative from back from the end, which would search text behind start.
    if (from < 0)
        return 0;
    return text.lastIndexOf(find, from, cs) + 1;
}

QString LTrim(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == ' ')
        --n;
    return text.left(n);
}

QString Trim(const QString &text) {
    return LTrim(RTrim(text));
}

QString Space(qsizetype count) {
    return String(count, ' ');
}

QString String(qsizetype count, QChar c) {
    if (count < 0)
        raise(Err::InvalidCall);
    return QString(count, c);
}

QString Replace(const QString &text, const QString &find, const QString &with, Qt::CaseSensitivity cs) {
    // An empty find would match without moving from forward, and the loop would never end.
    if (find.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(find, from, cs);
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        result += with;
        // Replacing "aa" by "b" in "aaa" gives "ba": the search goes on at index 2, where one "a"
        // is left.
        from = at + find.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

QStringList Split(const QString &text, const QString &delimiter) {
    if (text.isEmpty())
        return {};
    return text.split(delimiter);
}

int StrComp(const QString &a, const QString &b, Qt::CaseSensitivity cs) {
    const int c = QString::compare(a, b, cs);
    // Only the sign of QString::compare has a meaning, so it is reduced to the three values
    // callers may test for.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace vb
