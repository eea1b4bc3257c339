#include "import/ValueText.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace kvimport {

namespace {

// The short date format with its year written out: "M/d/yy" shows 1998 as "1998".
QString shortDateFormat(const QLocale &locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// The long time format without its time zone, which a source's dates never carry.
QString timeFormat(const QLocale &locale) {
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

// The short date with one-digit days and months allowed: "dd.MM.yyyy" reads "15.2.1999"
// as well as "15.02.1999", as people write the locale's dates.
QString withShortDayAndMonth(const QString &format) {
    static const QRegularExpression runs(QStringLiteral("d+|M+"));
    QString result;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &run : runs.globalMatch(format)) {
        result += format.mid(done, run.capturedStart() - done);
        result += run.capturedLength() == 2 ? run.captured().left(1) : run.captured();
        done = run.capturedEnd();
    }
    return result + format.mid(done);
}

// The formats a date text may come in, in the order they are tried: the short date as
// the grid writes it, with one-digit days and months, and as the locale has it, the long
// date, each alone and with a time. The POSIX locale has no date format people write
// (its short date is "d MMM yyyy"), so there US English dates are read as well, as its
// numbers are.
struct DateFormats {
    QString localeName;
    QList<QPair<QString, bool>> formats; // format, has a time

    explicit DateFormats(const QLocale &locale) : localeName(locale.name()) {
        add(locale);
        if (locale.language() == QLocale::C)
            add(QLocale(QLocale::English, QLocale::UnitedStates));
    }

private:
    void add(const QLocale &locale) {
        const QString time = timeFormat(locale), shortTime = locale.timeFormat(QLocale::ShortFormat);
        const QString dates[] = {shortDateFormat(locale), withShortDayAndMonth(shortDateFormat(locale)),
                                 locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)};
        for (const QString &date : dates) {
            if (std::any_of(formats.cbegin(), formats.cend(), [&](const auto &f) { return f.first == date; }))
                continue;
            formats.append({date, false});
            formats.append({date + QLatin1Char(' ') + time, true});
            formats.append({date + QLatin1Char(' ') + shortTime, true});
        }
    }
};

// The year of a text read with a two-digit-year format, as the runtime reads it: 30 to 99
// are 1930 to 1999 and 00 to 29 are 2000 to 2029 (Qt's "yy" would read all as 19yy, and
// a file written with two-digit years holds this century's dates). The text's year, the
// digit run in the place of the format's year among its numeric fields, is written out,
// and the format reads four digits there; nothing when the text has no such year.
std::optional<QPair<QString, QString>> withFourDigitYear(const QString &text, const QString &format) {
    static const QRegularExpression fields(QStringLiteral("d+|M+|y+|h+|H+|m+|s+|z+"));
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    qsizetype yearField = -1, numeric = 0, start = 0, length = 0;
    for (const QRegularExpressionMatch &field : fields.globalMatch(format)) {
        const QString run = field.captured();
        if (run.front() == u'y') {
            if (run.size() != 2)
                return std::nullopt;
            yearField = numeric;
            start = field.capturedStart();
            length = field.capturedLength();
            break;
        }
        if (run.size() <= 2 || (run.front() != u'd' && run.front() != u'M'))
            ++numeric; // day and month names are no numbers
    }
    if (yearField < 0)
        return std::nullopt;
    qsizetype index = 0;
    for (const QRegularExpressionMatch &run : digits.globalMatch(text)) {
        if (index++ != yearField)
            continue;
        if (run.capturedLength() != 2)
            return std::nullopt;
        const int twoDigits = run.captured().toInt();
        const QString year = QString::number(twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits);
        return QPair<QString, QString>{QString(text).replace(run.capturedStart(), 2, year),
                                       QString(format).replace(start, length, QStringLiteral("yyyy"))};
    }
    return std::nullopt;
}

} // namespace

QString dateText(const QDateTime &when) {
    const QLocale locale;
    QString text = locale.toString(when.date(), shortDateFormat(locale));
    if (when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(when.time(), timeFormat(locale));
    return text;
}

QString valueText(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::NumberText(value.toDouble());
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::QDate:
        return dateText(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

std::optional<double> numberFromText(const QString &text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double number = QLocale().toDouble(trimmed, &ok);
    if (ok && std::isfinite(number))
        return number;
    if (!vb::IsNumeric(trimmed))
        return std::nullopt;
    try {
        return vb::CDbl(trimmed);
    } catch (const vb::VbError &) {
        return vb::Val(trimmed); // a form the runtime accepts as numeric but does not convert
    }
}

bool isNumberText(const QString &text) {
    return numberFromText(text).has_value();
}

std::optional<QDateTime> dateFromText(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale locale;
    // A column's dates come in one format: the one that read the last date is tried first.
    static thread_local std::optional<DateFormats> known;
    static thread_local qsizetype lastMatch = 0;
    if (!known || known->localeName != locale.name()) {
        known.emplace(locale);
        lastMatch = 0;
    }
    auto parse = [&](qsizetype i) {
        const auto &[format, hasTime] = known->formats[i];
        QString readText = trimmed, readFormat = format;
        if (const auto fourDigits = withFourDigitYear(trimmed, format))
            std::tie(readText, readFormat) = *fourDigits;
        return hasTime ? locale.toDateTime(readText, readFormat)
                       : QDateTime(locale.toDate(readText, readFormat), QTime(0, 0));
    };
    if (const QDateTime when = parse(lastMatch); when.isValid())
        return when;
    for (qsizetype i = 0; i < known->formats.size(); ++i) {
        if (i == lastMatch)
            continue;
        if (const QDateTime when = parse(i); when.isValid()) {
            lastMatch = i;
            return when;
        }
    }
    if (const QDate day = QDate::fromString(trimmed, Qt::ISODate); day.isValid())
        return QDateTime(day, QTime(0, 0));
    if (const QDateTime when = QDateTime::fromString(trimmed, Qt::ISODate); when.isValid())
        return when;
    return std::nullopt;
}

bool isDateText(const QString &text) {
    return dateFromText(text).has_value();
}

} // namespace kvimport
