// Price.cpp - locale-aware reading and showing of prices.
#include "staticedit/Price.h"

#include <cmath>

namespace kvstatic {

namespace {
// The largest amount a Currency field holds (a 64-bit count of ten-thousandths).
constexpr double kCurrencyLimit = 922337203685477.5807;
} // namespace

PriceEntry ParsePrice(const QString &text, const QLocale &locale) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return {true, std::nullopt};
    const QString symbol = locale.currencySymbol();
    if (!symbol.isEmpty()) {
        if (t.startsWith(symbol))
            t = t.mid(symbol.size()).trimmed();
        else if (t.endsWith(symbol))
            t.chop(symbol.size()), t = t.trimmed();
    }
    bool ok = false;
    const double value = locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > kCurrencyLimit)
        return {};
    return {true, std::round(value * 10000.0) / 10000.0};
}

QString FormatPriceForDisplay(double value, const QLocale &locale) {
    return locale.toCurrencyString(value);
}

QString FormatPriceForEditing(double value, const QLocale &locale) {
    QString s = locale.toString(value, 'f', 4);
    // Trailing zeros of the fraction are noise while editing; two decimals stay.
    const QChar point = locale.decimalPoint().at(0);
    const int dot = s.indexOf(point);
    if (dot >= 0) {
        while (s.size() > dot + 3 && s.endsWith(QLatin1Char('0')))
            s.chop(1);
    }
    return s;
}

} // namespace kvstatic
