// FieldText.cpp - the checks of typed values in the framework's editors.
#include "design/dialogs/FieldText.h"

#include "design/dialogs/DialogTexts.h"
#include "foundation/modResource.h"
#include "platform/vb/Conversions.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace kvdesign {

namespace {

// A number typed with "." (or the user's decimal sign); nothing else may follow it.
bool parseNumber(const QString &text, double &value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    // The "." form is tried first, so "1.500" is 1.5 even where the user's locale takes the point
    // as a thousands separator.
    value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        value = QLocale::system().toDouble(t, &ok);
    return ok && std::isfinite(value);
}

// Days in the ISO form, with "/" as well, and in the user's short form; "31/02" or a
// day without its year is no date.
QDate parseDay(const QString &text) {
    const QString t = text.trimmed();
    // The strict forms come before the user's own: "2026-2-3" fails the two-digit forms and
    // matches the third.
    for (const char *form : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate day = QDate::fromString(t, QLatin1String(form));
        if (day.isValid())
            return day;
    }
    const QDate local = QLocale::system().toDate(t, QLocale::ShortFormat);
    return local.isValid() && local.year() > 100 ? local : QDate();
}

// FieldCheck::ok looks only at the message, so a refusal relies on its text not being empty.
FieldCheck refused(int text, const QVariantList &args) {
    return {QVariant(), kv::GetResString(text, args)};
}

} // namespace

FieldCheck checkField(FieldKind kind, const QString &caption, const QString &text, int maxLength) {
    switch (kind) {
    case FieldKind::Text:
        // A text of exactly maxLength passes, and an accepted text is returned untrimmed.
        if (maxLength > 0 && text.size() > maxLength)
            return refused(txtTooLong, {caption, maxLength});
        return {text, {}};
    case FieldKind::Number:
    case FieldKind::NonNegative: {
        double value = 0;
        if (!parseNumber(text, value))
            return refused(txtNotANumber, {caption});
        if (kind == FieldKind::NonNegative && value < 0)
            return refused(txtNegative, {caption});
        return {value, {}};
    }
    case FieldKind::Whole: {
        double value = 0;
        constexpr double top = std::numeric_limits<qint32>::max();
        // The range is tested while the value is still a double, so 2147483648 is refused before
        // the cast to qint32 could overflow. 2.5 fails because its floor is 2.
        if (!parseNumber(text, value) || value != std::floor(value) || value < 0 || value > top)
            return refused(txtNotWhole, {caption, 0, qint32(top)});
        return {qint32(value), {}};
    }
    case FieldKind::Date: {
        // An invalid value with no error means accepted and cleared, unlike a refusal, which
        // carries a message.
        if (text.trimmed().isEmpty())
            return {QVariant(), {}};
        const QDate day = parseDay(text);
        if (!day.isValid())
            return refused(txtNotADate, {caption, dateText(QDate(2026, 12, 31).startOfDay())});
        return {day.startOfDay(), {}};
    }
    case FieldKind::YesNo:
        // Only an empty text and "0" mean no; any other text, even a blank, is yes.
        return {!text.isEmpty() && text != QLatin1String("0"), {}};
    }
    return {text, {}};
}

QString numberText(double value) {
    return vb::NumberText(value);
}

QString dateText(const QDateTime &when) {
    // An invalid date becomes an empty text, which checkField reads back as a cleared date.
    return when.isValid() ? when.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString captionText(int id) {
    QString text = kv::GetResString(id);
    // Removes each "&", so a doubled "&&" disappears as well.
    return text.remove(QLatin1Char('&'));
}

} // namespace kvdesign
