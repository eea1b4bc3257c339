// Price.h - prices as the user types them: read with the locale into a number for the
// database's Currency field, and shown in the locale's currency form.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace kvstatic {

struct PriceEntry {
    bool valid = false;          // the text is empty or a number a Currency field holds
    std::optional<double> value; // nothing for an empty text (stored as Null)
};

// Reads a typed price: blanks around it and the locale's currency symbol are allowed;
// "inf", "nan" and numbers beyond the Currency range are not prices. The value is
// rounded to the four decimals a Currency field keeps.
PriceEntry ParsePrice(const QString &text, const QLocale &locale = QLocale());

// The price as the grid shows it, and as its editor offers it for editing.
QString FormatPriceForDisplay(double value, const QLocale &locale = QLocale());
QString FormatPriceForEditing(double value, const QLocale &locale = QLocale());

} // namespace kvstatic
