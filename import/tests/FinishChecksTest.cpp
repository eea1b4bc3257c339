// FinishChecksTest.cpp - what Finish Import works out before and while it creates devices,
// without a design application: the checks of every marked row with their messages, the
// value each cell gives its property, and the places of the devices on the sheet.
#include "import/DeviceGrid.h"
#include "import/DevicePlacement.h"
#include "import/DeviceProperties.h"
#include "import/ImportChecks.h"
#include "import/tests/ImportFixture.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace kvimport::test {
namespace {

constexpr int kX = 1, kY = 2, kDeviceIdentifier = 7, kDatePurchased = 21, kInstalled = 22, kPrice = 23,
              kWarrantyStart = 28, kWarrantyDuration = 29;

class FinishChecksTest : public ::testing::Test {
protected:
    // Texts such as "1,234.5678" and "2/15/1999" are read by the default locale, so it is fixed
    // here and the results do not depend on the machine. Six rows give data rows 1 to 5.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        grid.SetupInputGrid();
        grid.grid().setRows(6); // five data rows
    }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // A marked row with its coordinates.
    void mark(int row, const QString &x = {}, const QString &y = {}) {
        // The asterisk in column 0 is what makes markedRows pick the row up. Both coordinates are
        // written every time, so marking a row again without arguments empties them.
        cells().setText(row, 0, QStringLiteral("*"));
        cells().setText(row, kX, x);
        cells().setText(row, kY, y);
    }
    controls::GridModel &cells() { return grid.grid(); }
    // Finds the property by its grid column. The result refers into the list from
    // writtenProperties, so that list has to outlive the call.
    const DeviceProperty &propertyOf(int column) {
        for (const DeviceProperty &p : writtenProperties())
            if (p.column == column)
                return p;
        // Reached for a column that is not written as a property, X and Y among them; the
        // exception makes the test fail at once.
        throw std::logic_error("no such property");
    }

    Installation installation; // the string table
    DeviceGrid grid;
};

// The largest value is found for each axis on its own: 40 comes from row 3 and 5 from row 1. Row 2
// holds text that would be refused, but it has no mark and is passed over. An empty result means
// that no row was refused.
TEST_F(FinishChecksTest, OnlyMarkedRowsAreCheckedAndTheLargestCoordinatesFound) {
    mark(1, "10", "5");
    cells().setText(2, kX, "not a number, but not marked");
    mark(3, "40", "2.5");
    mark(5, "20", "-7");
    const QList<int> rows = markedRows(cells());
    EXPECT_EQ(rows, QList<int>({1, 3, 5}));
    LargestCoordinates largest;
    EXPECT_FALSE(checkCoordinates(cells(), rows, largest));
    EXPECT_FLOAT_EQ(largest.x, 40);
    EXPECT_FLOAT_EQ(largest.y, 5);
    EXPECT_FLOAT_EQ(coordinateOf(cells(), 3, kY), 2.5f);
}

// Row 1 is good in each case, so the check has to go on to row 4 and name that one. An empty cell
// has a wording of its own. The whole text must be a number, which rules out "12 east", and it
// must fit a float: 1e39 is past the limit of about 3.4e38 and counts as not numeric.
TEST_F(FinishChecksTest, ABadCoordinateIsRefusedWithTheComposedMessage) {
    const struct {
        const char *x, *y;
        const char *message;
    } cases[] = {
        {"", "1",
         "A coordinate value is empty and cannot be used as a X coordinate. Please  correct before "
         "completing import."},
        {"abc", "1",
         "abc is not a numeric value and cannot be used as a X coordinate. Please  correct before "
         "completing import."},
        {"1", "",
         "A coordinate value is empty and cannot be used as a Y coordinate. Please  correct before "
         "completing import."},
        {"1", "12 east",
         "12 east is not a numeric value and cannot be used as a Y coordinate. Please  correct "
         "before completing import."},
        {"1e39", "1",
         "1e39 is not a numeric value and cannot be used as a X coordinate. Please  correct before "
         "completing import."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        mark(1, "10", "10");
        mark(4, QString::fromUtf8(c.x), QString::fromUtf8(c.y));
        LargestCoordinates largest;
        const std::optional<Refusal> refusal = checkCoordinates(cells(), markedRows(cells()), largest);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->row, 4);
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
    }
}

// The factor is the sheet's size over the largest coordinate: 12000 / 40 = 300 across, so 10 lands
// at 3000 and 20 at 6000. Down the sheet it is 9000 / 30, again 300.
TEST_F(FinishChecksTest, MappedCoordinatesAreScaledToTheSheet) {
    const CoordinateScale scale(12000, 9000, 40, 30);
    EXPECT_FLOAT_EQ(scale.x(10), 3000);
    EXPECT_FLOAT_EQ(scale.x(20), 6000);
    EXPECT_FLOAT_EQ(scale.x(40), 12000) << "the largest lands on the right edge";
    EXPECT_FLOAT_EQ(scale.y(30), 9000);
    // Nothing to scale by: the coordinates stay as they are, and nothing is divided by 0.
    const CoordinateScale flat(12000, 9000, 0, -5);
    EXPECT_FLOAT_EQ(flat.x(0), 0);
    EXPECT_FLOAT_EQ(flat.y(-5), -5);
    EXPECT_FLOAT_EQ(flat.y(-20), -20);
    const CoordinateScale tiny(12000, 9000, 1e-30f, 1);
    EXPECT_FLOAT_EQ(tiny.x(-3e38f), -std::numeric_limits<float>::max()) << "finite, not minus infinity";
    // The axes do not depend on each other: x is still scaled by 300 while y, with a largest value
    // of 0, keeps its coordinate.
    const CoordinateScale oneAxis(12000, 9000, 40, 0);
    EXPECT_FLOAT_EQ(oneAxis.x(20), 6000);
    EXPECT_FLOAT_EQ(oneAxis.y(0), 0);
}

// Places are 510 apart across and 610 down, and devices count from 1, so the place at 0, 0 stays
// free. A width of 12240 holds 12240 / 510 = 24 places: device 23 stands at 23 * 510 = 11730 and
// device 24 begins the next row. A width below 510, zero or not a number still gives one place in
// a row, so device 3 at width 0 goes to 3 * 610 = 1830.
TEST_F(FinishChecksTest, WithoutCoordinatesDevicesGoInRows) {
    const struct {
        float width;
        int device;
        float x, y;
    } cases[] = {
        {12240, 1, 510, 0},   {12240, 23, 11730, 0}, {12240, 24, 0, 610}, {12240, 25, 510, 610},
        {12240, 48, 0, 1220}, {509, 1, 0, 610},      {509, 2, 0, 1220},   {0, 3, 0, 1830},
        {NAN, 1, 0, 610},     {1020, 1, 510, 0},     {1020, 2, 0, 610},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", device " << c.device);
        // No expected coordinate is negative, so a value that the call failed to set would show.
        float x = -1, y = -1;
        SetLayoutCoordinates(x, y, c.device, 0, c.width);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

// An empty cell is treated by kind: a text is written as empty, a price or date is skipped, and a
// warranty duration becomes 0. Prices are rounded to four decimals, so 0.123456 becomes 0.1235,
// and 1e300 is refused as too large. The duration takes the number at the start of the text, 24
// from "24 months", and 0 when there is none.
TEST_F(FinishChecksTest, EachCellGivesItsPropertyItsValue) {
    const struct {
        int column;
        const char *cell;
        CellValue::Outcome outcome;
        QVariant value;
    } cases[] = {
        {kDeviceIdentifier, "", CellValue::Write, QString("")},
        {kDeviceIdentifier, "HUB-1", CellValue::Write, QString("HUB-1")},
        {kPrice, "12.50", CellValue::Write, 12.5},
        {kPrice, "1,234.5678", CellValue::Write, 1234.5678},
        {kPrice, "0.123456", CellValue::Write, 0.1235},
        {kPrice, "abc", CellValue::Refuse, {}},
        {kPrice, "1e300", CellValue::Refuse, {}},
        {kPrice, "", CellValue::Skip, {}},
        {kDatePurchased, "2/15/1999", CellValue::Write, QDateTime(QDate(1999, 2, 15), QTime(0, 0))},
        {kDatePurchased, "1999-02-15", CellValue::Write, QDateTime(QDate(1999, 2, 15), QTime(0, 0))},
        {kDatePurchased, "15.02.1999", CellValue::Refuse, {}},
        {kDatePurchased, "", CellValue::Skip, {}},
        {kWarrantyDuration, "24 months", CellValue::Write, 24.0},
        {kWarrantyDuration, "months", CellValue::Write, 0.0},
        {kWarrantyDuration, "", CellValue::Write, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ": " << c.cell);
        const CellValue value = propertyValue(propertyOf(c.column), QString::fromUtf8(c.cell));
        EXPECT_EQ(value.outcome, c.outcome);
        // A skipped or refused cell has no value to compare, only its outcome.
        if (c.outcome == CellValue::Write) {
            EXPECT_EQ(value.value, c.value);
        }
    }
}

// Row 1 is good, row 2 has two bad dates and row 3 a bad price. The check goes row by row and,
// within a row, in the order in which properties are written. It stops at the first bad cell, so
// row 3 is not reported.
TEST_F(FinishChecksTest, TheFirstBadDateOrPriceIsRefusedNamingTheCell) {
    mark(1);
    cells().setText(1, kPrice, "12.50");
    cells().setText(1, kDatePurchased, "2/15/1999");
    mark(2);
    cells().setText(2, kWarrantyStart, "someday");
    cells().setText(2, kInstalled, "last year");
    mark(3);
    cells().setText(3, kPrice, "cheap");
    const std::optional<Refusal> refusal = checkDeviceValues(cells(), markedRows(cells()));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->row, 2);
    EXPECT_EQ(refusal->message, "last year is not a valid installation date, cannot continue import. Please "
                                "correct and retry.")
        << "the installation date is written before the warranty start";

    const struct {
        int column;
        const char *message;
    } texts[] = {
        {kDatePurchased,
         "x is not a valid date of purchase, cannot continue import. Please correct and retry."},
        {kPrice, "x is not a valid price, cannot continue import. Please correct and retry."},
        {kInstalled, "x is not a valid installation date, cannot continue import. Please correct and retry."},
        {kWarrantyStart,
         "x is not a valid warranty start date, cannot continue import. Please correct and retry."},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.column);
        // Empties columns 3 to 58 of all data rows but leaves column 0, so rows 1 to 3 keep their
        // marks. Their empty dates and prices are skipped, which leaves the "x" in row 5 as the
        // one thing to refuse.
        cells().clearRange(1, 3, 5, 58);
        cells().setText(5, 0, "*");
        cells().setText(5, t.column, "x");
        const std::optional<Refusal> one = checkDeviceValues(cells(), markedRows(cells()));
        ASSERT_TRUE(one);
        EXPECT_EQ(one->row, 5);
        EXPECT_EQ(one->message, QString::fromUtf8(t.message));
    }
    // Row 5 is still marked but empty again, and row 4 has had no mark in this test, so its bad
    // price must not be found.
    cells().clearRange(1, 3, 5, 58);
    cells().setText(4, kPrice, "unmarked rows are not checked");
    EXPECT_FALSE(checkDeviceValues(cells(), markedRows(cells())));
}

// The order matters beyond the writing itself: it decides which of several bad cells in a row is
// reported, as with InstallationDate ahead of WarrantyStartDate. User fields are listed by number,
// counted from 0, where the grid's titles count from 1.
TEST_F(FinishChecksTest, ThePropertiesAreWrittenInTheirOrder) {
    QStringList members;
    for (const DeviceProperty &p : writtenProperties())
        members << (p.owner == PropertyOwner::UserField ? QStringLiteral("UData%1").arg(p.userField)
                                                        : QString::fromLatin1(p.member));
    EXPECT_EQ(members.join(','),
              "SerialNumber,deviceIdentifier,WallJack,DatePurchased,Price,PlacePurchased,Applications,"
              "OperatingSystem,InternalReqNum,PurchaseOrderNum,Firmware,BelongsTo,InstallationDate,AssetTag,"
              "CostCenter,WarrantyStartDate,WarrantyDuration,Processor,ProcessorClock,RAMInstalled,DiskType,"
              "DiskSize,UData0,UData1,UData2,UData3,UData4,UData5,UData6,UData7,UData8,UData9");
}

} // namespace
} // namespace kvimport::test
