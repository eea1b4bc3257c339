/*
 * Converts day numbers to QDateTime and back from one table, then checks inputs with no valid date
 * and a fraction just short of midnight.
 */
#include "platform/vb/OleDate.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(OleDate, DayNumbers) {
    // The fraction counts forward even for negative days: -1.25 is 29 December plus a quarter day,
    // 06:00, where plain subtraction would give 28 December, 18:00.
    struct Case {
        double day;
        QDateTime when;
    } cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {1.0, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
        {2.5, QDateTime(QDate(1900, 1, 1), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {36526.75, QDateTime(QDate(2000, 1, 1), QTime(18, 0))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(FromOleDate(c.day), c.when);
        EXPECT_DOUBLE_EQ(ToOleDate(c.when), c.day);
    }
}

TEST(OleDate, OutOfRangeIsInvalid) {
    EXPECT_FALSE(FromOleDate(1e12).isValid());
    EXPECT_FALSE(FromOleDate(std::nan("")).isValid());
    // A fraction that rounds up to midnight moves to the next day.
    EXPECT_EQ(FromOleDate(0.9999999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
}
