// DeviceTypeValuesTest.cpp - device types dropped onto rows of the device grid from a
// device database that the test writes: the mark, the ChassisID, catalogue and unmapped
// property columns with their dates and yes/no values, mapped columns left alone, a
// second drop, Delete, a type no longer there, and one database read for a whole drop.
#include "import/DeviceTypeValues.h"

#include "ImportFixture.h"
#include "import/DeviceGrid.h"
#include "import/DeviceTypeOutline.h"
#include "import/PropertyMapping.h"
#include "import/WizardView.h"
#include "platform/controls/Outline.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/OleDate.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kvimport::test {
namespace {

constexpr int colSerial = 6, colLocation = 9, colDeviceName = 3, colManufacturer = 4, colCategory = 10,
              colNickname = 11, colHeight = 13, colDatePurchased = 21, colDateInstalled = 22,
              colWarrantyStart = 28, colMaxRam = 32, colHotSwap = 36, colTelnet = 39, colAcPower = 40,
              colRedundant = 43, colUserField1 = 49;

class DeviceTypeValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dao::Database db = dao::CreateDeviceDatabase(path);
        // Fields the device database of other tools may hold beside ours.
        for (const char *column :
             {"SerialNumber TEXT(50)", "WallJack TEXT(50)", "DatePurchased DATETIME",
              "InstallationDate DATETIME", "WarrantyStartDate DATETIME", "UserField1 TEXT(50)"})
            db.Execute(QStringLiteral("ALTER TABLE chassisObjects ADD COLUMN ") + QLatin1String(column));
        const QVariant N;
        insert(db,
               {1, "Acme", "Hub 8", " Hub ", "H8", "1.75 in", 64.0, true, false, 110.0, true, "SN-1",
                "Closet 2", vb::ToOleDate(QDate(1998, 3, 12)), N, vb::ToOleDate(QDate(1999, 1, 2)), "u1"});
        insert(db, {2, "Beta", "Router", "Router", N, N, N, N, N, N, false, N, N, 0.0, N, N, N});
        db.Close();
        grid.SetupInputGrid();
        grid.grid().setRows(11); // ten data rows
        mapping.SetGrid1ForProperties();
        for (int row = 1; row < 11; ++row) { // what a source put there
            grid.grid().setText(row, 1, QString::number(row * 100));
            grid.grid().setText(row, colSerial, "imported serial");
        }
    }

    static void insert(dao::Database &db, const QVariantList &values) {
        db.Execute(
            "INSERT INTO chassisObjects (ChassisID, Manufacturer, DeviceName, DeviceCategory, Nickname, "
            "Height, RAMax, HotSwapComponents, TelnetAccess, ACPowerInput, RedundantPS, SerialNumber, "
            "WallJack, DatePurchased, InstallationDate, WarrantyStartDate, UserField1) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    }

    // The X column and Serial Number have source fields.
    void mapXAndSerial() {
        mapping.associatedField[1] = 0;
        mapping.associatedField[3] = 1;
    }

    // A drop of a device type onto the rows selected from `from` to `to`.
    bool drop(qint32 chassisId, int from, int to, const std::function<void()> &events = {}) {
        grid.grid().setSelection(from, 1, to, 1);
        return grid.Grid2_DragDrop(chassisId, types, events);
    }

    QString cell(int row, int column) const { return grid.grid().text(row, column); }

    QStringList rowTexts(int row) const {
        QStringList texts;
        for (int c = 0; c < grid.grid().columns(); ++c)
            texts.append(cell(row, c));
        return texts;
    }

    Installation installation;
    QString path = installation.data("devices/template.kdt");
    DeviceGrid grid;
    PropertyMapping mapping;
    DeviceTypeValues values{grid.grid(), mapping, path};
    controls::Outline outline;
    WizardView view;
    DeviceTypeOutline types{outline, view, path, &values};
};

TEST_F(DeviceTypeValuesTest, ADropMarksTheRowAndWritesTheTypesValues) {
    mapXAndSerial();
    EXPECT_TRUE(drop(1, 4, 4));
    EXPECT_EQ(grid.grid().rowKey(4), 1);
    EXPECT_EQ(grid.grid().row(), 4);
    struct Case {
        int column;
        const char *text;
    } cases[] = {
        {0, "*"},
        {1, "400"}, // mapped: as imported
        {colDeviceName, "Hub 8"},
        {colManufacturer, "Acme"},
        {colSerial, "imported serial"}, // mapped
        {colLocation, "Closet 2"},      // unmapped property: from the record
        {colCategory, " Hub "},
        {colNickname, "H8"},
        {colHeight, "1.75 in"},
        {colDatePurchased, "3/12/1998"},
        {colDateInstalled, ""}, // Null date
        {colWarrantyStart, "1/2/1999"},
        {colMaxRam, "64"},
        {colHotSwap, "True"},
        {colTelnet, "False"},
        {colAcPower, "110"},
        {colRedundant, "Yes"},
        {colUserField1, "u1"},
        {12, ""}, // DeviceDescriptor is Null
        {8, ""},  // nothing fills Map Location
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(cell(4, c.column), c.text);
    }
    EXPECT_EQ(cell(3, 0), ""); // the rows around are untouched
    EXPECT_EQ(cell(5, colDeviceName), "");
}

TEST_F(DeviceTypeValuesTest, NullsAndDayZeroLeaveCellsEmpty) {
    EXPECT_TRUE(drop(2, 2, 2));
    EXPECT_EQ(cell(2, colDeviceName), "Router");
    EXPECT_EQ(cell(2, colSerial), ""); // unmapped: the record's Null replaces the imported text
    for (int column :
         {colNickname, colHeight, colMaxRam, colHotSwap, colAcPower, colDatePurchased, colUserField1})
        EXPECT_EQ(cell(2, column), "") << column;
    EXPECT_EQ(cell(2, colRedundant), "No");
}

TEST_F(DeviceTypeValuesTest, ASecondDropOverwritesTheCatalogueButNotTheMappedColumns) {
    mapXAndSerial();
    ASSERT_TRUE(drop(1, 5, 5));
    ASSERT_TRUE(drop(2, 5, 5));
    EXPECT_EQ(grid.grid().rowKey(5), 2);
    EXPECT_EQ(cell(5, colDeviceName), "Router");
    EXPECT_EQ(cell(5, colLocation), "");
    EXPECT_EQ(cell(5, colRedundant), "No");
    EXPECT_EQ(cell(5, colSerial), "imported serial");
    EXPECT_EQ(cell(5, 1), "500");
}

TEST_F(DeviceTypeValuesTest, DeleteTakesTheTypeOutAndKeepsWhatASourceFeeds) {
    mapXAndSerial();
    ASSERT_TRUE(drop(1, 3, 6));
    grid.grid().setSelection(4, 2, 5, 2);
    grid.Grid2_KeyDown(46, 0, types);
    for (int row : {4, 5}) {
        SCOPED_TRACE(row);
        QStringList expected(59, QString());
        expected[1] = QString::number(row * 100);
        expected[colSerial] = "imported serial";
        EXPECT_EQ(rowTexts(row), expected);
        EXPECT_EQ(grid.grid().rowKey(row), 1); // stays; without the mark it makes no device
    }
    EXPECT_EQ(cell(3, 0), "*");
    EXPECT_EQ(cell(6, colDeviceName), "Hub 8");
    // On an unmarked row Delete leaves the mapped columns as they are.
    const QStringList before = rowTexts(8);
    grid.grid().setSelection(8, 2, 8, 2);
    grid.Grid2_KeyDown(46, 0, types);
    EXPECT_EQ(rowTexts(8), before);
}

TEST_F(DeviceTypeValuesTest, ATypeNoLongerInTheDatabaseLeavesRowsAsTheyWere) {
    ASSERT_TRUE(drop(1, 2, 2));
    const QStringList marked = rowTexts(2), unmarked = rowTexts(3);
    EXPECT_FALSE(drop(99, 2, 2));
    EXPECT_FALSE(drop(99, 3, 3));
    EXPECT_FALSE(drop(99, 2, 5));
    EXPECT_EQ(rowTexts(2), marked);
    EXPECT_EQ(rowTexts(3), unmarked);
    EXPECT_EQ(grid.grid().rowKey(2), 1);
}

TEST_F(DeviceTypeValuesTest, AMissingDatabaseFindsNothingAndIsLogged) {
    ASSERT_TRUE(QFile::remove(path));
    const QStringList before = rowTexts(2);
    EXPECT_FALSE(drop(1, 2, 2));
    EXPECT_EQ(rowTexts(2), before);
    EXPECT_TRUE(installation.log.filter("in ReadDeviceDefinition").size() == 1)
        << installation.log.join('\n').toStdString();
}

TEST_F(DeviceTypeValuesTest, ADropOntoManyRowsReadsTheDatabaseOnce) {
    // The database goes away after the first row: the rows after it still take the type,
    // read once for the whole drop; the next drop opens the database afresh and fails.
    int runs = 0;
    EXPECT_TRUE(drop(1, 1, 10, [&] {
        if (++runs == 2)
            QFile::remove(path);
    }));
    EXPECT_EQ(runs, 10);
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(cell(row, colDeviceName), "Hub 8") << row;
    EXPECT_FALSE(drop(2, 1, 1));
    EXPECT_EQ(cell(1, colDeviceName), "Hub 8");
}

TEST(DeviceTypeValueConversions, MakeStrAndMakeDate) {
    Installation installation;
    EXPECT_EQ(makeStr(QVariant()), "");
    EXPECT_EQ(makeStr(2.5), "2.5");
    EXPECT_EQ(makeStr(QString(" as is ")), " as is ");
    EXPECT_EQ(makeStr(true), "True");
    EXPECT_TRUE(makeDate(QVariant()).isNull());
    EXPECT_TRUE(makeDate(0.0).isNull()); // day 0 at midnight is the zero date
    EXPECT_TRUE(makeDate(QString("no date")).isNull());
    EXPECT_EQ(makeDate(0.5), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    EXPECT_EQ(makeDate(vb::ToOleDate(QDate(1998, 3, 12))).date(), QDate(1998, 3, 12));
}

} // namespace
} // namespace kvimport::test
