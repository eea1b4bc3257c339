/*
 * Turns a value into text by a named format or a user-defined pattern. Format chooses the path by
 * the value's type: date kinds go to FormatDate, texts and numbers that need a pattern to
 * FormatNumber. Most named formats are only shorthand: they call the same function again with a
 * user-defined pattern. A number pattern is split into sections, one is picked by sign, and that
 * section is read twice, first to count its placeholders and then to put the digits among its
 * literals. The sign is settled in FormatNumber, so the helpers below it work on non-negative
 * values. A date pattern is handled in one walk from left to right.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/OleDate.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace vb {

namespace {

// Splits a pattern at ";" outside quotes.
QStringList sections(const QString &pattern) {
    // Quotes and backslashes stay in the parts, because the later passes over a section need them
    // to tell literals from placeholders. There is at least one part even for an empty pattern, so
    // parts.at(0) is valid for callers; "0;" gives "0" and an empty second part.
    QStringList parts;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == '"')
            quoted = !quoted;
        // An escaped character is copied together with its backslash, so "\;" does not split and
        // "\"" does not open a quote.
        if (c == '\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern.at(++i);
            continue;
        }
        if (c == ';' && !quoted) {
            parts << current;
            current.clear();
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

// Expects bare digits without sign or point. A comma follows a digit when the count still to come
// is a multiple of three: in "1234567" that is after 1 (six left) and after 4 (three left), giving
// "1,234,567".
QString groupThousands(const QString &digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += digits.at(i);
        const qsizetype left = n - i - 1;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return out;
}

// What the placeholders of one number section ask for.
struct NumberLayout {
    // Zeros force a digit and hashes allow one, so the two are counted apart on each side of the
    // point.
    int intZeros = 0, intHashes = 0, fracZeros = 0, fracHashes = 0;
    bool seenPoint = false, grouping = false, percent = false, scientific = false;
    int expDigits = 0;
    bool expPlus = false;
    // Both ends are positions in the section and inclusive; -1 means that the section holds
    // literals alone and shows no number.
    qsizetype firstPlaceholder = -1, lastPlaceholder = -1;
};

// The first of the two passes over a section. It must skip quoted and escaped text just as the
// rebuilding pass does, or a 0 inside a literal would count as a placeholder.
NumberLayout scanNumberSection(const QString &section) {
    NumberLayout l;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == '"') {
            // Jumps to the closing quote, which the loop's own step then passes; an unclosed quote
            // makes the rest of the section literal.
            i = section.indexOf('"', i + 1);
            if (i < 0)
                break;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        // Behind "E+" or "E-" the placeholders count as exponent digits, not as decimals, and they
        // stretch the run so that the rebuild does not copy them as text.
        if (l.scientific) {
            if (c == '0' || c == '#') {
                ++l.expDigits;
                l.lastPlaceholder = i;
            }
            continue;
        }
        if (c == '0' || c == '#') {
            if (l.firstPlaceholder < 0)
                l.firstPlaceholder = i;
            l.lastPlaceholder = i;
            if (l.seenPoint)
                (c == '0' ? l.fracZeros : l.fracHashes)++;
            else
                (c == '0' ? l.intZeros : l.intHashes)++;
        } else if (c == '.' && !l.seenPoint) {
            // The point belongs to the run and can start it, as in ".00".
            l.seenPoint = true;
            if (l.firstPlaceholder < 0)
                l.firstPlaceholder = i;
            l.lastPlaceholder = i;
        } else if (c == ',' && !l.seenPoint && l.firstPlaceholder >= 0) {
            l.grouping = true;
        } else if (c == '%') {
            // The sign only sets a flag here. It does not extend the run, so in "0.00%" it is
            // written behind the digits like a literal.
            l.percent = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
                   (section.at(i + 1) == '+' || section.at(i + 1) == '-') && l.firstPlaceholder >= 0) {
            l.scientific = true;
            l.expPlus = section.at(i + 1) == '+';
            ++i;
        }
    }
    return l;
}

// value / 10^exponent. Near the ends of the double's range (the smallest doubles lie
// near 10^-324) the power alone would overflow or underflow, so it goes in two steps.
double shiftDecimal(double value, int exponent) {
    if (std::abs(exponent) < 300)
        return value / std::pow(10.0, exponent);
    // An exponent of -323 is split into -161 and -162, whose powers are both ordinary doubles.
    const int half = exponent / 2;
    return value / std::pow(10.0, half) / std::pow(10.0, exponent - half);
}

// Rounds half away from zero to the given decimals, as Format does for display. Where
// the scaled value would overflow, the double holds no fraction to round.
double roundForDisplay(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    // Adding 0.5 and taking the floor rounds halves away from zero only because value is not
    // negative here. At 0 decimals 2.5 becomes 3, where RoundHalfEven would give 2.
    return std::floor(scaled + 0.5) / scale;
}

// The digits of a non-negative value laid out as the placeholders ask.
QString numberDigits(double value, const NumberLayout &l) {
    // NaN and infinity (a REAL column may hold one; a percent may overflow to one) have
    // no digits: they read as the plain conversion writes them.
    if (!std::isfinite(value))
        return NumberText(value);
    // Rounding goes to the most decimals the pattern allows; the zeros that only a "#" made room
    // for are cut off again below. With "0.0##", 2.5 becomes "2.500" and then "2.5".
    const int decimals = l.fracZeros + l.fracHashes;
    int exponent = 0;
    double rounded = roundForDisplay(value, decimals);
    // Zero has no logarithm, so it keeps exponent 0.
    if (l.scientific && value != 0.0) {
        const int intDigits = l.intZeros + l.intHashes;
        // Leaves as many digits before the point as there are integer placeholders. For 12345,
        // log10 is about 4.09: "0.00E+00" takes exponent 4 and shows "1.23E+04", while "00.0E+00"
        // takes 3 and shows "12.3E+03".
        exponent = static_cast<int>(std::floor(std::log10(value))) - std::max(0, intDigits - 1);
        rounded = roundForDisplay(shiftDecimal(value, exponent), decimals);
        // 9.99 as "0.0E+0" rounds up to 10.0: one more digit goes to the exponent.
        if (rounded >= std::pow(10.0, std::max(1, intDigits))) {
            ++exponent;
            rounded = roundForDisplay(shiftDecimal(value, exponent), decimals);
        }
    }
    QString fixed = QString::number(rounded, 'f', decimals);
    QString intPart = fixed.section('.', 0, 0);
    QString fracPart = decimals > 0 ? fixed.section('.', 1, 1) : QString();
    while (fracPart.size() > l.fracZeros && fracPart.endsWith('0'))
        fracPart.chop(1);
    // Without a 0 before the point a lone zero is not shown: 0.5 with "#.00" gives ".50".
    if (intPart == "0" && l.intZeros == 0)
        intPart.clear();
    while (intPart.size() < l.intZeros)
        intPart.prepend('0');
    // Grouping comes after the padding so that padded zeros are grouped too: 7 with "0,000"
    // becomes "0007" and then "0,007".
    if (l.grouping)
        intPart = groupThousands(intPart);
    QString number = intPart;
    // The point stays even when no decimals are left, so 3 with "0.##" gives "3.".
    if (l.seenPoint)
        number += '.' + fracPart;
    if (l.scientific) {
        QString exp = QString::number(std::abs(exponent));
        while (exp.size() < l.expDigits)
            exp.prepend('0');
        number += 'E';
        // The number 'E' carries a minus either way; a plus is written only for "E+", not for
        // "E-".
        number += exponent < 0 ? QStringLiteral("-") : (l.expPlus ? QStringLiteral("+") : QString());
        number += exp;
    }
    return number;
}

// One section of a user-defined number pattern applied to a non-negative value.
QString applyNumberSection(double value, const QString &section) {
    const NumberLayout layout = scanNumberSection(section);
    const qsizetype firstPlaceholder = layout.firstPlaceholder, lastPlaceholder = layout.lastPlaceholder;
    // Scaled before the layout, so rounding applies to the percentage: 0.125 with "0%" is 12.5 and
    // shows "13%".
    if (layout.percent)
        value *= 100.0;
    const QString number = firstPlaceholder >= 0 ? numberDigits(value, layout) : QString();

    // Rebuild: literals before and after the placeholder run stay where they are.
    QString out;
    bool numberPlaced = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        const bool inRun = firstPlaceholder >= 0 && i >= firstPlaceholder && i <= lastPlaceholder;
        if (inRun) {
            // The whole number goes in at the first position of the run; the other positions only
            // get skipped, since numberDigits has already laid out what they ask for.
            if (!numberPlaced) {
                out += number;
                numberPlaced = true;
            }
            continue;
        }
        if (c == '"') {
            const qsizetype end = section.indexOf('"', i + 1);
            out += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            if (end < 0)
                break;
            i = end;
        } else if (c == '\\' && i + 1 < section.size()) {
            out += section.at(++i);
        } else if (c == ',' && firstPlaceholder >= 0 && i > firstPlaceholder) {
            continue; // part of the grouping
        } else {
            out += c;
        }
    }
    return out;
}

// known tells FormatNumber whether the name was recognised; when it is false the result means
// nothing and the pattern is read as user-defined. The patterns passed back to FormatNumber are
// not names themselves, so the recursion ends after one step.
QString namedNumber(double value, const QString &name, bool &known) {
    known = true;
    const QString n = name.toLower();
    if (n == "general number")
        return NumberText(value);
    if (n == "fixed")
        return FormatNumber(value, "0.00");
    if (n == "standard")
        return FormatNumber(value, "#,##0.00");
    if (n == "percent")
        return FormatNumber(value, "0.00%");
    // The second section writes its own brackets in place of a minus: -1234.5 gives "($1,234.50)".
    if (n == "currency")
        return FormatNumber(value, "$#,##0.00;($#,##0.00)");
    if (n == "scientific")
        return FormatNumber(value, "0.00E+00");
    if (n == "yes/no")
        return value != 0 ? "Yes" : "No";
    if (n == "true/false")
        return value != 0 ? "True" : "False";
    if (n == "on/off")
        return value != 0 ? "On" : "Off";
    known = false;
    return {};
}

QString twoDigits(int v) {
    return QString::number(v).rightJustified(2, '0');
}

} // namespace

QString FormatNumber(double value, const QString &pattern) {
    if (pattern.isEmpty())
        return NumberText(value);
    bool known = false;
    const QString named = namedNumber(value, pattern, known);
    if (known)
        return named;
    const QStringList parts = sections(pattern);
    // The second section gets the value without its sign and must show the sign itself. If it is
    // absent or empty, as in "0.00;", the first section is used with a minus in front.
    if (value < 0) {
        if (parts.size() >= 2 && !parts.at(1).isEmpty())
            return applyNumberSection(-value, parts.at(1));
        const QString positive = applyNumberSection(-value, parts.at(0));
        // The minus is left out when the result reads the same as zero would: -0.001 with "0.00"
        // gives "0.00", not "-0.00".
        return positive == applyNumberSection(0.0, parts.at(0)) ? positive : "-" + positive;
    }
    if (value == 0 && parts.size() >= 3 && !parts.at(2).isEmpty())
        return applyNumberSection(value, parts.at(2));
    return applyNumberSection(value, parts.at(0));
}

QString FormatDate(const QDateTime &when, const QString &pattern) {
    const QString named = pattern.toLower();
    if (named.isEmpty() || named == "general date") {
        const bool hasTime = when.time().msecsSinceStartOfDay() != 0;
        // 30 December 1899 is day zero of OLE dates, so a value on that day is taken as a time
        // alone and the day is left out. If there is no time either, the date is written, which
        // keeps the text from being empty.
        const bool hasDay = when.date() != QDate(1899, 12, 30);
        QString text;
        if (hasDay || !hasTime)
            text = FormatDate(when, "Short Date");
        if (hasTime)
            text += (text.isEmpty() ? "" : " ") + FormatDate(when, "Long Time");
        return text;
    }
    if (named == "short date")
        return FormatDate(when, "m/d/yyyy");
    if (named == "medium date")
        return FormatDate(when, "dd-mmm-yy");
    if (named == "long date")
        return FormatDate(when, "dddd, mmmm dd, yyyy");
    if (named == "short time")
        return FormatDate(when, "hh:nn");
    if (named == "medium time")
        return FormatDate(when, "hh:nn AMPM");
    if (named == "long time")
        return FormatDate(when, "h:nn:ss AMPM");

    const QDate d = when.date();
    const QTime t = when.time();
    // Looked up before the walk because the hour is normally written before the AM/PM mark is
    // reached.
    const bool twelveHour = pattern.contains("AM/PM", Qt::CaseInsensitive) ||
                            pattern.contains("A/P", Qt::CaseInsensitive) ||
                            pattern.contains("AMPM", Qt::CaseInsensitive);
    QString out;
    // Decides whether "m" means minutes or month. An hour sets it, d, m, y and s clear it, and
    // separators leave it alone, so in "m/d/yyyy h:mm" the first m is the month and the last two
    // are minutes.
    bool lastWasHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        // Counts from the current i, which it sees by reference, so it has to be called before i
        // moves on. ch must be lower case.
        auto run = [&](QChar ch) {
            qsizetype k = i;
            while (k < pattern.size() && pattern.at(k).toLower() == ch)
                ++k;
            return k - i;
        };
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        if (lc == 'd') {
            // The C locale keeps day and month names English whatever the machine's settings are.
            const auto n = run('d');
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += twoDigits(d.day());
            else if (n == 3)
                out += QLocale::c().dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += QLocale::c().dayName(d.dayOfWeek(), QLocale::LongFormat);
            i += n;
            lastWasHour = false;
        } else if (lc == 'm') {
            const auto n = run('m');
            if (lastWasHour && n <= 2) // "h:mm" means minutes
                out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            else if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += twoDigits(d.month());
            else if (n == 3)
                out += QLocale::c().monthName(d.month(), QLocale::ShortFormat);
            else
                out += QLocale::c().monthName(d.month(), QLocale::LongFormat);
            i += n;
            lastWasHour = false;
        } else if (lc == 'y') {
            const auto n = run('y');
            out += n <= 2 ? twoDigits(d.year() % 100) : QString::number(d.year()).rightJustified(4, '0');
            i += n;
            lastWasHour = false;
        } else if (lc == 'h') {
            const auto n = run('h');
            int hour = t.hour();
            if (twelveHour) {
                // Hours 0 and 12 both leave 0 and are shown as 12; 13 becomes 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : twoDigits(hour);
            i += n;
            lastWasHour = true;
        } else if (lc == 'n') {
            const auto n = run('n');
            out += n == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            i += n;
        } else if (lc == 's') {
            const auto n = run('s');
            out += n == 1 ? QString::number(t.second()) : twoDigits(t.second());
            i += n;
            lastWasHour = false;
        } else if (pattern.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
            // The case of the mark's first letter decides the case of the output. The mark is
            // consumed whole, or its M would be read as a month.
            const bool upper = c.isUpper();
            out += t.hour() < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
        } else if (pattern.mid(i, 4).compare("AMPM", Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? "AM" : "PM";
            i += 4;
        } else if (pattern.mid(i, 3).compare("A/P", Qt::CaseInsensitive) == 0) {
            const bool upper = c.isUpper();
            out += t.hour() < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
        } else if (c == '"') {
            const qsizetype end = pattern.indexOf('"', i + 1);
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            // An unclosed quote takes the rest of the pattern as text and ends the walk.
            i = end < 0 ? pattern.size() : end + 1;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern.at(i + 1);
            i += 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString Format(const QVariant &value, const QString &pattern) {
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::QDateTime)
        return FormatDate(value.toDateTime(), pattern);
    if (type == QMetaType::QDate)
        return FormatDate(QDateTime(value.toDate(), QTime(0, 0)), pattern);
    // A time is put on day zero so that "General Date" can recognise it and leave the day out.
    if (type == QMetaType::QTime)
        return FormatDate(QDateTime(QDate(1899, 12, 30), value.toTime()), pattern);
    if (type == QMetaType::QString) {
        // IsNumeric has to come before CDbl, which raises error 13 for a text that is no number. A
        // text that reads as a date is not parsed as one and comes back unchanged.
        if (pattern.isEmpty() || !IsNumeric(value))
            return value.toString();
        return FormatNumber(CDbl(value), pattern);
    }
    // Handled before the general case because QVariant turns True into 1, while the language
    // counts it as -1: True with "0" gives "-1".
    if (type == QMetaType::Bool) {
        if (pattern.isEmpty())
            return value.toBool() ? "True" : "False";
        return FormatNumber(value.toBool() ? -1.0 : 0.0, pattern);
    }
    if (pattern.isEmpty())
        return NumberText(value.toDouble());
    return FormatNumber(value.toDouble(), pattern);
}

} // namespace vb
