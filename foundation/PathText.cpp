// PathText.cpp - path, text and value helpers.
#include "foundation/PathText.h"

#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QList>
#include <QSysInfo>

namespace kv {

namespace {

// Cuts and shortens paths, searches and pads text, and picks the larger or smaller of two values.
// PathOnly, FileNameOnly and CompactPath find their cut through lastSeparator, while VarMax and
// VarMin share compareValues. The functions keep no state between calls; JValue on an error and
// GetOSVersionString on every call also write to the log.
bool isSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Looks only at indexes below before: size() covers the whole text, size() - 1 passes over a final
// separator. The -1 for none lets FileNameOnly add 1 and keep the whole text.
qsizetype lastSeparator(const QString &text, qsizetype before) {
    for (qsizetype i = before - 1; i >= 0; --i)
        if (isSeparator(text.at(i)))
            return i;
    return -1;
}

// Full-width forms (U+FF01..U+FF5E) and the ideographic space, as a Japanese input
// method types them, turned into their ASCII forms.
QString narrow(const QString &text) {
    QString out = text;
    // The reference writes back into out. One fixed offset serves the whole range: U+FF11 becomes
    // 0xFF11 - 0xFF01 + 0x21 = 0x31, the digit 1. Other characters stay as they are.
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

bool isText(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

// Dates become their OLE day number, which puts them on one scale with plain numbers.
double numberOf(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return vb::ToOleDate(v.toDateTime());
    case QMetaType::QDate:
        return vb::ToOleDate(v.toDate());
    default:
        return vb::CDbl(v);
    }
}

// Below zero when a sorts before b, as the runtime compares two Variants.
int compareValues(const QVariant &a, const QVariant &b) {
    const bool textA = isText(a), textB = isText(b);
    if (textA && textB)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    // With one text and one number the content is not looked at: the text "5" ranks above the
    // number 10.
    if (textA != textB)
        return textA ? 1 : -1;
    const double x = numberOf(a), y = numberOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

QString PathOnly(const QString &fileName) {
    const qsizetype at = lastSeparator(fileName, fileName.size());
    return at < 0 ? QString() : fileName.left(at + 1);
}

QString FileNameOnly(const QString &fileName) {
    return fileName.mid(lastSeparator(fileName, fileName.size()) + 1);
}

QString CompactPath(const QString &path, int maxLen) {
    if (path.size() <= maxLen)
        return path.toLower();
    // The name behind the last separator that is not the final character, with
    // that separator.
    const qsizetype last = lastSeparator(path, path.size() - 1);
    if (last < 0)
        return path.toLower(); // no folder to leave out
    const QString tail = path.mid(last);
    QList<qsizetype> separators; // 1-based positions
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isSeparator(path.at(i)))
            separators.append(i + 1);
    // The most leading folders that still fit: up to the fourth, third or second
    // separator, else just the drive.
    qsizetype cut = 0;
    // With maxLen 30, "C:\Program Files\Kavo\Sub\plan.kds" has separators at 3, 17, 22 and 26 and
    // a tail of 9. 26 + 9 and 22 + 9 exceed 28, but 17 + 9 = 26 passes, giving "c:\program
    // files\...\plan.kds".
    for (int n : {4, 3, 2}) {
        if (separators.size() >= n && separators.at(n - 1) + tail.size() <= maxLen - 2) {
            cut = separators.at(n - 1);
            break;
        }
    }
    if (cut == 0)
        cut = path.indexOf(QLatin1Char(':')) + 2; // behind the drive's ":"; 1 without one
    return (path.left(cut) + QLatin1String("...") + tail).toLower();
}

QString MenuTextAsWritten(const QString &name) {
    return QString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Positions are 1-based and limit where a match begins, not where it ends. In "a\b\c", fromEnd 1
// starts at 5 and finds "\" at 4; fromEnd 3 starts at 3 and finds the one at 2. A miss turns Qt's
// -1 into 0.
int InStrReverse(int fromEnd, const QString &text, const QString &find) {
    if (text.isEmpty() || find.isEmpty() || find.size() > text.size())
        return 0;
    // A negative fromEnd would start behind the text: it starts at the end.
    const qsizetype start = text.size() - qMax(fromEnd, 1) + 1;
    // Without this return, start - 1 would be negative, which lastIndexOf counts from the end of
    // the text.
    if (start < 1)
        return 0;
    return int(text.lastIndexOf(find, start - 1, Qt::CaseInsensitive) + 1);
}

QString ReplaceAll(const QString &text, const QString &find, const QString &replaceWith) {
    return ResReplace(text, find, replaceWith);
}

QString YesNo(bool value) {
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString FirstTwoChars(const QString &text) {
    return text.size() < 2 ? QString() : text.left(2);
}

QString PadLineEnds(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool lineEnd =
            text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        // Tests out rather than text, so a blank already copied is not doubled. A CR or LF on its
        // own gets none.
        if (lineEnd && !out.endsWith(QLatin1Char(' ')))
            out += QLatin1Char(' ');
        out += text.at(i);
    }
    // Trimming first leaves exactly one blank at the end: "a\r\nb  " becomes "a \r\nb ", and an
    // empty text becomes a single blank.
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out + QLatin1Char(' ');
}

QString InfoUnavailableText() {
    return QStringLiteral("unavailable at this time...");
}

float JValue(const QString &text) {
    // The conversion to Single stays inside the try, so its overflow error ends as a log line and
    // 0. Exceptions other than VbError still reach the caller.
    try {
        return vb::CSng(vb::Val(narrow(text)));
    } catch (const vb::VbError &e) {
        LogMessage(QLatin1String("error calculating JValue -- ") + QString::number(e.number()) +
                   QLatin1String(": ") + e.description());
        return 0.0f;
    }
}

// On a tie both VarMax and VarMin return b: for "abc" and "ABC" each gives "ABC". The chosen value
// keeps its own type, since the conversions serve only the comparison.
QVariant VarMax(const QVariant &a, const QVariant &b) {
    return compareValues(a, b) > 0 ? a : b;
}
QVariant VarMin(const QVariant &a, const QVariant &b) {
    return compareValues(a, b) < 0 ? a : b;
}

QString GetOSVersionString(bool longForm) {
    const bool isLinux = QSysInfo::kernelType() == QLatin1String("linux");
    // "6.1.0-18-amd64": major, minor and build are the first three numbers.
    const QStringList numbers =
        QSysInfo::kernelVersion().section(QLatin1Char('-'), 0, 0).split(QLatin1Char('.'));
    // A part that is absent or not a plain number counts as 0, so "6.1" gives build 0.
    const auto number = [&](int i) { return i < numbers.size() ? numbers.at(i).toInt() : 0; };
    // These traces come before the form is chosen, so a short-form call makes them too.
    LogTrace(isLinux ? QStringLiteral("platform: Linux")
                     : QLatin1String("platform: unknown (") + QSysInfo::kernelType() + QLatin1Char(')'));
    LogTrace(QLatin1String("version major: ") + QString::number(number(0)));
    LogTrace(QLatin1String("version minor: ") + QString::number(number(1)));
    LogTrace(QLatin1String("version build: ") + QString::number(number(2)));
    const QString family = isLinux ? QStringLiteral("Linux") : QStringLiteral("??");
    if (!longForm)
        return family;
    return family + QLatin1Char(' ') + QString::number(number(0)) + QLatin1Char('.') +
           QString::number(number(1));
}

} // namespace kv
