#include "platform/vb/Format.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(Format, Numbers) {
    struct Case {
        double value;
        const char *pattern, *expected;
    } cases[] = {
        {3.14159, "0.00", "3.14"},       {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "0%", "50%"},              {5, "000", "005"},
        {-5, "0", "-5"},                 {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},   {2.5, "0", "3"},
        {0.25, "#.##", ".25"},           {12, "Fixed", "12.00"},
        {1234.5, "Standard", "1,234.50"}, {0.125, "Percent", "12.50%"},
        {1, "Yes/No", "Yes"},            {12345, "0.00E+00", "1.23E+04"},
        {7, "\"Item \"0", "Item 7"},     {42, "", "42"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(c.value, c.pattern), c.expected);
    }
}

TEST(Format, Dates) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case {
        const char *pattern, *expected;
    } cases[] = {
        {"yyyy-mm-dd", "2024-03-05"}, {"m/d/yy", "3/5/24"},         {"hh:nn:ss", "14:07:09"},
        {"h:mm AM/PM", "2:07 PM"},    {"Medium Time", "02:07 PM"},  {"Short Date", "3/5/2024"},
        {"dddd", "Tuesday"},          {"mmm d, yyyy", "Mar 5, 2024"}, {"Long Time", "2:07:09 PM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(when, c.pattern), c.expected);
    }
}

TEST(Format, TextsStayTexts) {
    EXPECT_EQ(Format(QVariant("abc"), "0.00"), "abc");
    EXPECT_EQ(Format(QVariant("2.5"), "0.00"), "2.50");
    EXPECT_EQ(Format(QVariant()), "");
}
