/*
 * Converts between text, variants and numbers by the runtime's rules, raising its errors where a
 * value does not fit. Val reads as much of a text as forms a number, while CDbl wants the whole
 * text to be one. Variants bound for Integer or Long go through CDbl first and are then rounded
 * and range-checked by the overloads for double. IntDiv and Mod round their operands the same way,
 * and CStr and Str share NumberText for printing. Nothing is kept between calls.
 */
#include "platform/vb/Conversions.h"

#include "platform/vb/VbError.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace vb {

namespace {

bool isSkippable(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads digits from pos, passing over blanks, up to the first character that is no digit of the
// radix; no digits at all give 0. "&H8000" is -32768, but "&H10000" no longer fits 16 bits and is
// 65536.
double valRadix(const QString &text, qsizetype pos, int radix) {
    // &H and &O: the value is a 16-bit Integer when it fits, else a 32-bit Long,
    // as the runtime reads "&HFFFF" as -1.
    quint64 value = 0;
    int digits = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (isSkippable(c))
            continue;
        const int d = c.isDigit() ? c.digitValue()
                      : (radix == 16 && c.toUpper() >= 'A' && c.toUpper() <= 'F')
                          ? c.toUpper().unicode() - 'A' + 10
                          : -1;
        if (d < 0 || d >= radix)
            break;
        value = value * radix + d;
        // Checked after every digit, so value is at most 32 bits wide before the next
        // multiplication and cannot wrap in 64. Leading zeros count towards the 22 digits.
        if (++digits > 22 || value > 0xFFFFFFFFull)
            raise(Err::Overflow);
    }
    if (value <= 0xFFFF)
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

} // namespace

// The quick path for plain whole numbers: an optional sign and 1 to 15 digits. Blanks, points,
// exponents or a lone sign give nothing, which means "read it the long way", not "no number".
std::optional<double> WholeNumber(QStringView text) {
    const bool sign = !text.isEmpty() && (text.front() == u'-' || text.front() == u'+');
    const QStringView digits = sign ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 15)
        return std::nullopt;
    double value = 0; // below 10^15 every step is exact
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return text.front() == u'-' ? -value : value;
}

// What follows the number is ignored and a text without digits is 0: "12abc" is 12, "abc" is 0.
double Val(const QString &text) {
    if (const std::optional<double> whole = WholeNumber(text))
        return *whole;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n && isSkippable(text.at(pos)))
        ++pos;
    if (pos + 1 < n && text.at(pos) == '&') {
        const QChar kind = text.at(pos + 1).toUpper();
        if (kind == 'H')
            return valRadix(text, pos + 2, 16);
        if (kind == 'O')
            return valRadix(text, pos + 2, 8);
    }
    QByteArray number;
    bool sign = false, digits = false, point = false, exponent = false, expDigits = false, expSign = false;
    for (; pos < n; ++pos) {
        const QChar c = text.at(pos);
        // Blanks are passed over even between digits, so "1 2" reads as 12.
        if (isSkippable(c))
            continue;
        if ((c == '+' || c == '-') && !sign && !digits && !point && !exponent) {
            sign = true;
            number += char(c.unicode());
        } else if (c >= '0' && c <= '9') {
            number += char(c.unicode());
            (exponent ? expDigits : digits) = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            number += '.';
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && !exponent && digits) {
            exponent = true;
            number += 'e';
        } else if ((c == '+' || c == '-') && exponent && !expDigits && !expSign) {
            expSign = true;
            number += char(c.unicode());
        } else {
            break;
        }
    }
    // Cutting at the e drops a sign behind it too, so "12e+" is also 12.
    if (exponent && !expDigits) // "12e" reads as 12
        number.truncate(number.indexOf('e'));
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || std::isinf(value))
        raise(Err::Overflow);
    return value;
}

double RoundHalfEven(double value) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return std::nearbyint(value);
}

Integer CInt(double value) {
    const double r = RoundHalfEven(value);
    // The range is tested after rounding: 32767.4 passes, 32767.5 becomes 32768 and overflows.
    // Written as a negated test so that NaN, which fails every comparison, raises too.
    if (!(r >= -32768.0 && r <= 32767.0))
        raise(Err::Overflow);
    return static_cast<Integer>(r);
}

Long CLng(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        raise(Err::Overflow);
    return static_cast<Long>(r);
}

Single CSng(double value) {
    // NaN needs its own test because the comparison is false for it; an infinity is caught by the
    // comparison.
    if (std::isnan(value) || std::fabs(value) > std::numeric_limits<float>::max())
        raise(Err::Overflow);
    return static_cast<Single>(value);
}

double CDbl(const QVariant &value) {
    // A null string goes on to the string case, where it raises a type mismatch like any empty
    // text. Other nulls raise here, except an invalid variant, which is Empty and counts as 0.
    if (value.isNull() && value.typeId() != QMetaType::QString) {
        if (!value.isValid())
            return 0.0; // Empty
        raise(Err::InvalidUseOfNull);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is -1 in the runtime, so CInt and CLng of True give -1 as well.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        const QString held = value.toString();
        if (const std::optional<double> whole = WholeNumber(held))
            return *whole;
        const QString text = held.trimmed();
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok || !std::isfinite(d)) // Qt reads "nan" and "inf"; the runtime does not
            raise(Err::TypeMismatch);
        return d;
    }
    // Refused by name so that dates never reach the general conversion below.
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        raise(Err::TypeMismatch);
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        raise(Err::TypeMismatch);
    return d;
}

Integer CInt(const QVariant &value) {
    return CInt(CDbl(value));
}
Long CLng(const QVariant &value) {
    return CLng(CDbl(value));
}

// Apart from the two words, in any case, a text must be a number: "2" is true, "0" is false and
// "yes" raises a type mismatch.
bool CBool(const QVariant &value) {
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare("True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare("False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return CDbl(value) != 0.0;
}

QString CStr(const QVariant &value) {
    // Must come before the null test, since an invalid variant is null as well and would raise
    // instead of giving an empty text.
    if (!value.isValid())
        return {};
    if (value.isNull() && value.typeId() != QMetaType::QString)
        raise(Err::InvalidUseOfNull);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(value.toDouble());
    default:
        return value.toString();
    }
}

bool IsNumeric(const QVariant &value) {
    if (!value.isValid())
        return true; // Empty converts to 0
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d);
    }
    return HoldsNumber(value);
}

// Goes by the type held, not the content: the text "12" is no number here, though IsNumeric
// accepts it.
bool HoldsNumber(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Both operands are rounded to Long before dividing, so 7.5 by 2 is 8 / 2 = 4, and a divisor of
// 0.4 rounds to 0 and raises. The quotient is cut towards zero.
Long IntDiv(double dividend, double divisor) {
    const Long a = CLng(dividend);
    const Long b = CLng(divisor);
    if (b == 0)
        raise(Err::DivisionByZero);
    // The quotient would be 2147483648, one more than a Long holds.
    if (a == std::numeric_limits<Long>::min() && b == -1)
        raise(Err::Overflow);
    return a / b;
}

Long Mod(double dividend, double divisor) {
    const Long a = CLng(dividend);
    const Long b = CLng(divisor);
    if (b == 0)
        raise(Err::DivisionByZero);
    // The remainder is 0 for every dividend, and computing it for the smallest Long would be
    // undefined in C++. Otherwise the sign follows the dividend: -7 Mod 3 is -1.
    if (b == -1)
        return 0;
    return a % b;
}

// Rounds down where Fix cuts towards zero: for -2.5 Int gives -3 and Fix gives -2.
double Int(double value) {
    return std::floor(value);
}
double Fix(double value) {
    return std::trunc(value);
}

QString NumberText(double value) {
    // Negative zero compares equal as well, so it prints without a minus.
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    if (text.contains('e')) {
        // Plain digits for magnitudes the runtime prints without an exponent.
        const double magnitude = std::fabs(value);
        if (magnitude < 1e15 && magnitude >= 1e-5) {
            // 'g' already turns to an exponent below 0.0001. For example 0.00005 comes as "5e-05",
            // is printed again with 15 decimals and loses its trailing zeros to give "0.00005".
            text = QString::number(value, 'f', 15);
            if (text.contains('.')) {
                while (text.endsWith('0'))
                    text.chop(1);
                if (text.endsWith('.'))
                    text.chop(1);
            }
        } else {
            text.replace("e+", "E+").replace("e-", "E-");
        }
    }
    return text;
}

QString Str(double value) {
    // The blank holds the place of the sign: 5 gives " 5", -5 gives "-5".
    return value >= 0 ? QStringLiteral(" ") + NumberText(value) : NumberText(value);
}

} // namespace vb
