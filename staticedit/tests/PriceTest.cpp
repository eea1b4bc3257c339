// PriceTest.cpp - typed prices read with the locale, as numbers or Null, never as text.
#include "staticedit/Price.h"

#include <gtest/gtest.h>

namespace kvstatic {

// Feeds typed texts to ParsePrice under US English and German settings, then checks that
// FormatPriceForEditing writes text that ParsePrice reads back. The two parts of a PriceEntry are
// tested separately: valid tells whether the text is accepted, value holds the number. Blank text
// is valid without a value, which stands for Null, while refused text has neither.
TEST(Price, TypedTextsByLocale) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        const char *text;
        QLocale locale;
        bool valid;
        std::optional<double> value;
    } cases[] = {
        {"12.50", en, true, 12.5},
        {"12,50", en, false, {}}, // a misplaced thousands separator is no
                                  // price
        {"12,50", de, true, 12.5},
        {"12.50", de, false, {}},
        {"1,250.5", en, true, 1250.5},
        {"abc", en, false, {}},
        {"1e3", en, true, 1000.0}, // the locale's number test takes an
                                   // exponent
        {"", en, true, std::nullopt},
        {"   ", en, true, std::nullopt},
        {" 7 ", en, true, 7.0},
        {"$12.50", en, true, 12.5},
        {"-3", en, true, -3.0},
        {"inf", en, false, {}},
        {"nan", en, false, {}},
        {"1e20", en, false, {}}, // beyond what a Currency field holds
        {"12.345678", en, true, 12.3457},
    };
    for (const Case &c : cases) {
        // The locale is part of the trace because the same text can pass in one and fail in the
        // other, as "12,50" does.
        SCOPED_TRACE(std::string(c.text) + " in " + c.locale.name().toStdString());
        const PriceEntry entry = ParsePrice(QString::fromUtf8(c.text), c.locale);
        EXPECT_EQ(entry.valid, c.valid);
        EXPECT_EQ(entry.value.has_value(), c.value.has_value());
        if (entry.value && c.value) {
            // Accepted numbers are rounded to four decimals: 12.345678 comes back as 12.3457.
            EXPECT_DOUBLE_EQ(*entry.value, *c.value);
        }
    }
}

TEST(Price, EditingTextReadsBackToTheSameValue) {
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        // 1234.5678 needs all four decimals; text cut to two would read back as 1234.57 and fail.
        for (double value : {12.5, 0.0, 1234.5678, -3.0}) {
            const QString text = FormatPriceForEditing(value, locale);
            SCOPED_TRACE(text.toStdString());
            const PriceEntry back = ParsePrice(text, locale);
            ASSERT_TRUE(back.valid);
            EXPECT_DOUBLE_EQ(*back.value, value);
        }
    }
    // Two decimals are shown even where one would do.
    EXPECT_EQ(FormatPriceForEditing(12.5, QLocale(QLocale::English)), QStringLiteral("12.50"));
}

} // namespace kvstatic
