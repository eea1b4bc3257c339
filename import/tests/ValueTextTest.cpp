// ValueTextTest.cpp - source values as grid text, and which texts read as numbers and
// dates in the user's formats.
#include "import/ValueText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace kvimport {
namespace {

// Checks valueText, isNumberText, isDateText and dateFromText against worked examples. None of
// them is given a locale here: they follow QLocale's process-wide default, so the fixture sets US
// English before each test and puts the system locale back after it. Tests about other locales
// change that default in their own bodies and leave the restoring to the fixture. The table loops
// use EXPECT checks with SCOPED_TRACE, so a failing row is named and the rows after it still run.
class ValueTextTest : public ::testing::Test {
protected:
    // Without a fixed default, expected texts such as 2/15/1999 would depend on the settings of
    // the machine running the tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // GoogleTest also runs this after a failed ASSERT, so a locale set in a test body does not
    // leak into tests outside this fixture.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// A time of midnight is left out of the text, while 4:05:06 is kept with its AM. An invalid
// QVariant gives empty text, and 24.0 gives "24" without a decimal point.
TEST_F(ValueTextTest, ValuesBecomeTheirGridText) {
    struct Case {
        QVariant value;
        const char *text;
    } cases[] = {
        {QVariant(), ""},
        {QString("Hub A"), "Hub A"},
        {24.0, "24"},
        {199.5, "199.5"},
        {-0.25, "-0.25"},
        {QDateTime(QDate(1999, 2, 15), QTime(0, 0)), "2/15/1999"},
        {QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), "2/3/2001 4:05:06 AM"},
        {true, "True"},
        {false, "False"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(valueText(c.value), QString::fromUtf8(c.text));
    }
}

// No row is both a number and a date. 2/30/1999 has the right shape but names no real day, and
// 15/2/1999 fails because US order would make 15 the month; 1999-02-15 passes although it is not
// the US form.
TEST_F(ValueTextTest, NumbersAndDatesInTheUsersFormats) {
    struct Case {
        const char *text;
        bool number, date;
    } cases[] = {
        {"12", true, false},         {" 12.50 ", true, false},
        {"-3.5e2", true, false},     {"1,234.5", true, false},
        {"12a", false, false},       {"a12", false, false},
        {"nan", false, false},       {"2/15/1999", false, true},
        {"2/15/99", false, true},    {"2/3/2001 4:05:06 AM", false, true},
        {"1999-02-15", false, true}, {"2/30/1999", false, false},
        {"15/2/1999", false, false}, {"yesterday", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNumberText(c.text), c.number);
        EXPECT_EQ(isDateText(c.text), c.date);
    }
}

TEST_F(ValueTextTest, AnotherLocaleReadsItsOwnFormats) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(isNumberText("12,5"));
    EXPECT_TRUE(isNumberText("12.5")); // plain decimals pass everywhere
    EXPECT_TRUE(isDateText("15.02.1999"));
    // The same text is a date in the US test above, so the answer has to follow the default
    // locale.
    EXPECT_FALSE(isDateText("2/15/1999"));
    EXPECT_EQ(valueText(QDateTime(QDate(1999, 2, 15), QTime(0, 0))), "15.02.1999");
    // A round trip: whatever text valueText gives for a date with a time must be recognised again
    // under the same locale.
    EXPECT_TRUE(isDateText(valueText(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)))));
}

// Each locale's dates as people write them, with one-digit days and months or two-digit
// years, read as they are meant; the POSIX locale, which has no numeric date of its own,
// reads US dates.
TEST_F(ValueTextTest, TheLocalesDatesReadAsPeopleWriteThem) {
    struct Case {
        QLocale locale;
        const char *text;
        QDate date; // invalid: not a date
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "15.2.1999", QDate(1999, 2, 15)},
        {QLocale(QLocale::German, QLocale::Germany), "5.12.2001", QDate(2001, 12, 5)},
        {QLocale(QLocale::German, QLocale::Germany), "15.02.1999", QDate(1999, 2, 15)},
        {QLocale(QLocale::German, QLocale::Germany), "2/15/1999", QDate()},
        {QLocale(QLocale::Japanese, QLocale::Japan), "1999/2/15", QDate(1999, 2, 15)},
        {QLocale(QLocale::Japanese, QLocale::Japan), "1999/02/15", QDate(1999, 2, 15)},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2/15/1999", QDate()},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "3/4/2001", QDate(2001, 4, 3)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/4/2001", QDate(2001, 3, 4)},
        {QLocale::c(), "2/15/1999", QDate(1999, 2, 15)},
        {QLocale::c(), "15 Feb 1999", QDate(1999, 2, 15)},
        {QLocale::c(), "1999-02-15", QDate(1999, 2, 15)},
        {QLocale::c(), "15/2/1999", QDate()},
        // Two-digit years, as LibreOffice writes a sheet's dates to CSV ("05/09/00"), read
        // as the runtime reads them: 00 to 29 this century, 30 to 99 the last.
        {QLocale(QLocale::English, QLocale::UnitedStates), "05/09/00", QDate(2000, 5, 9)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2/29/00", QDate(2000, 2, 29)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/31/29", QDate(2029, 12, 31)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/1/30", QDate(1930, 1, 1)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "01/14/99", QDate(1999, 1, 14)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2/30/00", QDate()},
        {QLocale(QLocale::German, QLocale::Germany), "15.02.05", QDate(2005, 2, 15)},
        {QLocale::c(), "05/09/00", QDate(2000, 5, 9)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.text);
        // Has to come before dateFromText, which is handed only the text.
        QLocale::setDefault(c.locale);
        const std::optional<QDateTime> read = dateFromText(c.text);
        // An invalid QDate in the table stands for a text that must be refused, so "2/30/00" has
        // to give an empty optional.
        EXPECT_EQ(read.has_value(), c.date.isValid());
        // A mismatch is already reported above; the guard keeps an empty optional from being
        // dereferenced.
        if (read && c.date.isValid()) {
            EXPECT_EQ(*read, QDateTime(c.date, QTime(0, 0)));
        }
    }
    // Set again so that these checks do not depend on which row came last in the table.
    QLocale::setDefault(QLocale::c());
    const std::optional<QDateTime> withTime = dateFromText("2/15/1999 10:30:00 AM");
    // ASSERT, not EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(withTime.has_value());
    EXPECT_EQ(*withTime, QDateTime(QDate(1999, 2, 15), QTime(10, 30)));
    const std::optional<QDateTime> twoDigitsWithTime = dateFromText("5/9/00 10:30 AM");
    ASSERT_TRUE(twoDigitsWithTime.has_value());
    EXPECT_EQ(*twoDigitsWithTime, QDateTime(QDate(2000, 5, 9), QTime(10, 30)));
}

} // namespace
} // namespace kvimport
