// modResource.cpp - filling of placeholders in texts by number.
#include "foundation/modResource.h"

#include "foundation/Log.h"
#include "foundation/Program.h"
#include "foundation/StringTable.h"
#include "foundation/UserIdentity.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

#include <QDateTime>

namespace kv {

namespace {

bool isCaseless(QChar c) {
    return c.toLower() == c && c.toUpper() == c;
}

// The next Find at or behind From without regard to case. Placeholders start with
// "%", which has no case: the fast exact search for it finds the candidates, and
// only those are compared without regard to case (Qt's own caseless search is
// several times slower and this runs for every text shown).
qsizetype indexOfCaseless(const QString &text, const QString &find, qsizetype from) {
    const QChar first = find.at(0);
    if (!isCaseless(first))
        return text.indexOf(find, from, Qt::CaseInsensitive);
    for (qsizetype at = text.indexOf(first, from); at >= 0 && at + find.size() <= text.size();
         at = text.indexOf(first, at + 1)) {
        if (QStringView(text).mid(at, find.size()).compare(find, Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

// One step of the filling. A step that fails (an argument that has no text, a
// provider that throws) leaves the text as it was and the next step runs.
template <class Step> void tryStep(QString &text, Step step) {
    try {
        step(text);
    } catch (const std::exception &) {
    }
}

// The letters that follow a "%" in a text, one bit each (case folded): one pass over
// the text tells which lettered placeholders are worth looking for at all.
class Letters {
public:
    explicit Letters(const QString &text) { rescan(text); }
    void rescan(const QString &text) {
        m_bits = 0;
        for (qsizetype i = text.indexOf(QLatin1Char('%')); i >= 0 && i + 1 < text.size();
             i = text.indexOf(QLatin1Char('%'), i + 1)) {
            const char16_t c = text.at(i + 1).toUpper().unicode();
            if (c >= u'A' && c <= u'Z')
                m_bits |= 1u << (c - u'A');
        }
    }
    bool has(char letter) const { return m_bits & (1u << (letter - 'A')); }

private:
    quint32 m_bits = 0;
};

// Replaces a lettered placeholder, asking for its value only when the text holds it:
// the time and the error text are not worth building for texts that never show them.
// Text brought in by a value is looked at by the placeholders that follow.
template <class Value> void fill(QString &text, Letters &letters, char letter, Value value) {
    if (!letters.has(letter))
        return;
    tryStep(text, [&](QString &t) {
        t = ResReplace(t, QString(QLatin1Char('%')) + QLatin1Char(letter), value());
        letters.rescan(t);
    });
}

QString argumentText(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return vb::Format(value); // the date form of the runtime, not ISO
    default:
        return vb::CStr(value);
    }
}

void fillArguments(QString &text, const QVariantList &args) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        tryStep(text, [&](QString &t) {
            const QString placeholder = QLatin1Char('%') + QString::number(i + 1);
            if (t.contains(placeholder)) // digits have no case
                t = ResReplace(t, placeholder, argumentText(args.at(i)));
        });
    }
}

void fillIdentity(QString &text) {
    Letters letters(text);
    fill(text, letters, 'U', [] { return userName(); });
    fill(text, letters, 'A', [] { return applicationTitle(); });
    fill(text, letters, 'C', [] { return organisation(); });
    fill(text, letters, 'V', [] { return programVersion(); });
}

void fillErrorTimeAndBreaks(QString &text) {
    Letters letters(text);
    fill(text, letters, 'E', [] {
        return QString::number(vb::Err::current().Number) + QLatin1String(": ") +
               vb::Err::current().Description;
    });
    if (programHasDatePlaceholder())
        fill(text, letters, 'D',
             [] { return vb::Format(QDateTime(QDate::currentDate(), QTime(0, 0)), "Medium Date"); });
    fill(text, letters, 'T', [] { return vb::Format(QDateTime::currentDateTime(), "Medium Time"); });
    fill(text, letters, 'N', [] { return QStringLiteral("\r\n"); });
}

} // namespace

QString ResReplace(const QString &text, const QString &find, const QString &replacement) {
    if (find.isEmpty())
        return text;
    qsizetype at = indexOfCaseless(text, find, 0);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size() + replacement.size());
    qsizetype from = 0;
    // Going on behind the inserted text: a replacement holding Find cannot loop.
    for (; at >= 0; at = indexOfCaseless(text, find, from)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + find.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

QString GetResString(int id, const QVariantList &args) {
    const std::optional<QString> stored = StringTable::find(id);
    if (!stored)
        return {};
    QString text = *stored;
    fillArguments(text, args);
    if (!text.contains(QLatin1Char('%')))
        return text;
    fillIdentity(text);
    fillErrorTimeAndBreaks(text);
    return text;
}

QString ExpandPlaceholders(const QString &text, const QVariantList &args) {
    QString filled = text;
    fillIdentity(filled);
    fillArguments(filled, args);
    fillErrorTimeAndBreaks(filled);
    return filled;
}

QString LoadResText(int id, const std::optional<QString> &expected) {
    const QString text = StringTable::find(id).value_or(QString());
    if (expected && text.compare(*expected, Qt::CaseInsensitive) != 0)
        LogTrace(QStringLiteral("mismatch at number %1: %2<>%3").arg(id).arg(*expected, text));
    if (text.isEmpty())
        return expected.value_or(QStringLiteral("Error"));
    if (text.contains(QLatin1Char('%')))
        return ExpandPlaceholders(text);
    return text;
}

QString ResFirstLine(int id) {
    const QString text = GetResString(id);
    const qsizetype first = text.indexOf(QLatin1Char('\n'));
    return first < 0 ? text : text.left(first);
}

QString ResSecondPart(int id) {
    const QString text = GetResString(id);
    const qsizetype first = text.indexOf(QLatin1Char('\n'));
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(QLatin1Char('\n'), first + 1);
    return second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
}

QString ResThirdPart(int id) {
    const QString text = GetResString(id);
    const qsizetype first = text.indexOf(QLatin1Char('\n'));
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(QLatin1Char('\n'), first + 1);
    return second < 0 ? text.mid(first + 1) : text.mid(second + 1);
}

} // namespace kv
