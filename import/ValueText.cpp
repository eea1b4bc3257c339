#include "import/ValueText.h"

#include "platform/vb/Conversions.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <optional>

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

// The formats a date text may come in, in the order they are tried: the short date as
// the grid writes it and as the locale has it, the long date, each alone and with a time.
struct DateFormats {
    QString localeName;
    QList<QPair<QString, bool>> formats; // format, has a time

    explicit DateFormats(const QLocale &locale) : localeName(locale.name()) {
        const QString time = timeFormat(locale), shortTime = locale.timeFormat(QLocale::ShortFormat);
        for (const QString &date : {shortDateFormat(locale), locale.dateFormat(QLocale::ShortFormat),
                                    locale.dateFormat(QLocale::LongFormat)}) {
            formats.append({date, false});
            formats.append({date + QLatin1Char(' ') + time, true});
            formats.append({date + QLatin1Char(' ') + shortTime, true});
        }
    }
};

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

bool isNumberText(const QString &text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double number = QLocale().toDouble(trimmed, &ok);
    if (ok && std::isfinite(number))
        return true;
    return vb::IsNumeric(trimmed);
}

bool isDateText(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QLocale locale;
    // A column's dates come in one format: the one that read the last date is tried first.
    static thread_local std::optional<DateFormats> known;
    static thread_local qsizetype lastMatch = 0;
    if (!known || known->localeName != locale.name()) {
        known.emplace(locale);
        lastMatch = 0;
    }
    auto parses = [&](qsizetype i) {
        const auto &[format, hasTime] = known->formats[i];
        return hasTime ? locale.toDateTime(trimmed, format).isValid()
                       : locale.toDate(trimmed, format).isValid();
    };
    if (parses(lastMatch))
        return true;
    for (qsizetype i = 0; i < known->formats.size(); ++i) {
        if (i != lastMatch && parses(i)) {
            lastMatch = i;
            return true;
        }
    }
    return QDate::fromString(trimmed, Qt::ISODate).isValid() ||
           QDateTime::fromString(trimmed, Qt::ISODate).isValid();
}

} // namespace kvimport
