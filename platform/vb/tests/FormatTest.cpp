/*
 * Compares the output of the pattern formatter, character for character, with expected texts for
 * numbers, dates and variants. Ordinary values go through Format; the extreme doubles go straight
 * to FormatNumber. Tables pair a pattern with its result, and SCOPED_TRACE names the pattern that
 * failed.
 */
#include "platform/vb/Format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace vb;

// Semicolons part the sections for positive, negative and zero values. A negative section brings
// its own sign, so -5 under "0;(0)" is "(5)", while under "0" alone it keeps the minus. Halves
// round away from zero here: 2.5 gives 3, where CInt gives 2. "#" leaves out a zero that "0" would
// write, hence ".25".
TEST(Format, Numbers) {
    struct Case {
        double value;
        const char *pattern, *expected;
    } cases[] = {
        {3.14159, "0.00", "3.14"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "0%", "50%"},
        {5, "000", "005"},
        {-5, "0", "-5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {2.5, "0", "3"},
        {0.25, "#.##", ".25"},
        {12, "Fixed", "12.00"},
        {1234.5, "Standard", "1,234.50"},
        {0.125, "Percent", "12.50%"},
        {1, "Yes/No", "Yes"},
        {12345, "0.00E+00", "1.23E+04"},
        {7, "\"Item \"0", "Item 7"},
        {42, "", "42"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(c.value, c.pattern), c.expected);
    }
}

// NaN and infinity come from REAL columns and from percents that overflow: they read as
// the plain conversion writes them, inside the section's literals, and never reach the
// exponent arithmetic. Values at the ends of the double's range keep their digits.
TEST(Format, NumbersOutsideTheOrdinaryRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char *pattern, *expected;
    } cases[] = {
        {nan, "0E+0", "nan"},
        {nan, "Scientific", "nan"},
        {nan, "0.00", "nan"},
        {nan, "Percent", "nan%"},
        {nan, "", "nan"},
        {inf, "0.00E+00", "inf"},
        {inf, "#,##0.00", "inf"},
        {inf, "\"Item \"0", "Item inf"},
        {-inf, "0.00", "-inf"},
        {-inf, "0;(0)", "(inf)"},
        {-inf, "0E+0", "-inf"},
        {1e307, "0%", "inf%"},
        {1e307, "0.00%", "inf%"},
        {5e-324, "0.0E+0", "4.9E-324"},
        {1.7976931348623157e308, "0.00E+00", "1.80E+308"},
        {9.99, "0.0E+0", "1.0E+1"},
        {99999, "00.0E+00", "10.0E+04"},
        {0.000999, "0.0E-0", "1.0E-3"},
    };
    // In the last rows rounding carries into the exponent: 9.99 with one decimal becomes 10.0 and
    // is written 1.0E+1. 1e307 times 100 is past the largest double, hence "inf%".
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " of " + QString::number(c.value).toStdString());
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected);
    }
    // Scaling for the decimals overflows here; the digits of the double stay.
    const QString huge = FormatNumber(1e308, "0.00");
    EXPECT_TRUE(huge.startsWith("10000000000000000109790636")) << huge.toStdString();
    EXPECT_TRUE(huge.endsWith(".00")) << huge.toStdString();
    // 1e308 has 309 digits before the point, and ".00" adds three characters.
    EXPECT_EQ(huge.size(), 309 + 3);
}

// "m" means the month, but minutes after an hour: "yyyy-mm-dd" gives 03 and "h:mm" gives 07 for
// the same moment. AM/PM turns hour 14 into 2.
TEST(Format, Dates) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case {
        const char *pattern, *expected;
    } cases[] = {
        {"yyyy-mm-dd", "2024-03-05"}, {"m/d/yy", "3/5/24"},           {"hh:nn:ss", "14:07:09"},
        {"h:mm AM/PM", "2:07 PM"},    {"Medium Time", "02:07 PM"},    {"Short Date", "3/5/2024"},
        {"dddd", "Tuesday"},          {"mmm d, yyyy", "Mar 5, 2024"}, {"Long Time", "2:07:09 PM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(when, c.pattern), c.expected);
    }
}

// A text that reads as a number is formatted as one, any other comes back unchanged, and an empty
// variant gives an empty text.
TEST(Format, TextsStayTexts) {
    EXPECT_EQ(Format(QVariant("abc"), "0.00"), "abc");
    EXPECT_EQ(Format(QVariant("2.5"), "0.00"), "2.50");
    EXPECT_EQ(Format(QVariant()), "");
}
