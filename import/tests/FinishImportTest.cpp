// FinishImportTest.cpp - Finish Import against a stand-in for the design application on
// the test's own bus: where the devices go, what is written into them and in which order,
// the refusals before anything is created, and a design application that gives nothing,
// refuses a value, cannot be created or ends in the middle.
#include "foundation/MessageBox.h"
#include "import/DeviceColumns.h"
#include "import/ImportTexts.h"
#include "import/SourceTypes.h"
#include "import/tests/ImportFixture.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "testing/TestFiles.h"

#include <QRegularExpression>

namespace kvimport::test {
namespace {

// The wizard is given this class name and the test creates its own object from it, so the log read
// through the test's object holds what Finish Import did.
const QString kStandIn = QStringLiteral("KVImportTest.Design3");

// Lines as one text, so that a failed comparison shows them.
std::string lines(const QStringList &list) {
    return list.join('\n').toStdString();
}

class FinishImportTest : public WizardTest {
protected:
    // The base class makes the wizard, so it runs first. The class name has to be in place before
    // Finish Import is pressed, which is when the wizard turns to the design application.
    void SetUp() override {
        WizardTest::SetUp();
        wizard->designClass = kStandIn;
        // The test's own object keeps the stand-in running, to read its log afterwards.
        standIn = automation::CreateObject(kStandIn);
    }
    // The test's object is released first, then the base class unloads the wizard and removes the
    // installation.
    void TearDown() override {
        standIn.release();
        WizardTest::TearDown();
    }

    // Screens 1 to 4 on a text source with these lines, its n-th column mapped to
    // property row n for each n in `mapped`; then the rows get device types 101, 102...
    void toScreenFour(const QStringList &lines, const QList<int> &mapped) {
        const QString path = installation->data(QStringLiteral("devices.txt"));
        kvtest::writeFile(path, csvLines(lines));
        // A failed ASSERT leaves only this helper and the calling test goes on, so later failures
        // in a test can follow from one here.
        ASSERT_EQ(toScreenThree(srcText, path), 3);
        // List positions count from 0 and property rows from 1, so column 3 is picked at position
        // 2 and dropped on row 3.
        for (int n : mapped)
            map(n - 1, n);
        wizard->NextButton_Click();
        ASSERT_EQ(wizard->currentScreen, 4) << installation->prompts().join('\n').toStdString();
        // Row 0 is the heading. Type 100 + row lets a log line name its grid row: "from row 103"
        // can only be the third data row.
        for (int row = 1; row < grid().rows(); ++row)
            setType(row, 100 + row);
        // Set by hand, because setType writes straight into the grid model and not through the
        // wizard.
        wizard->view.NextButton.enabled = true;
    }
    // A device type is two things, the visible mark and the chassis id kept as the row's key.
    // Clearing the mark alone takes the row out of the import, even with its key still there.
    void setType(int row, qint64 chassisId) {
        grid().setText(row, kMarkColumn, importText(txtTypeMark));
        grid().setRowKey(row, chassisId);
    }
    controls::GridModel &grid() { return wizard->deviceGrid().grid(); }
    // The stand-in's log lines that match the pattern.
    QStringList logged(const QString &pattern = QStringLiteral(".")) {
        return standIn.get("Log")
            .toString()
            .split('\n', Qt::SkipEmptyParts)
            .filter(QRegularExpression(pattern));
    }
    QStringList placed() { return logged(QStringLiteral(" from row ")); }

    automation::Object standIn;
};

// X is multiplied by 300 and Y by 600: 10,3 lands at 3000, 1800 and the largest pair 40,15 at
// 12000, 9000. The skipped row has the largest Y of the source, 30. Had it counted, the Y factor
// would be 300 and the first device would land at 900.
TEST_F(FinishImportTest, MappedCoordinatesAreScaledToTheSheetAndTheWizardEnds) {
    toScreenFour({"10,3,first", "20,30,second", "40,15,third"}, {1, 2, 3});
    grid().setText(2, kMarkColumn,
                   ""); // no device type: neither checked, nor counted in the largest Y, nor created
    wizard->NextButton_Click();
    // Devices are numbered as they are created, not by grid row, so the third row becomes device
    // 2.
    EXPECT_EQ(lines(placed()), "device 1 from row 101 at 3000, 1800\ndevice 2 from row 103 at 12000, 9000");
    EXPECT_EQ(lines(logged("SerialNumber")),
              "device 1 asset.SerialNumber = \"first\"\ndevice 2 asset.SerialNumber = \"third\"");
    EXPECT_EQ(ui.hiddenTimes, 1);
    EXPECT_TRUE(ui.unloaded) << "the program ends";
    EXPECT_FALSE(wizard->importDatabase.isOpen()) << "the source is closed";
    EXPECT_TRUE(installation->prompts().isEmpty()) << installation->prompts().join('\n').toStdString();
}

// Devices stand 510 apart, and the first is already one step in. Device 23 is at 23 * 510 = 11730.
// Device 24 would be at 12240, which is the sheet's width, so it starts the next row at X 0 and Y
// 610. Later rows therefore begin at 0, unlike the first.
TEST_F(FinishImportTest, WithoutCoordinatesTheDevicesGoInRows) {
    // Exactly 24 steps of 510, so the test also settles that a device falling right on the edge
    // wraps.
    standIn.let("SheetWidth", 12240.0f);
    QStringList lines;
    for (int i = 1; i <= 25; ++i)
        lines << QStringLiteral("SN-%1").arg(i);
    toScreenFour(lines, {3});
    // Counting starts on screen 4, so event runs from the earlier screens are left out.
    int events = 0;
    ui.onEvents = [&] { ++events; };
    wizard->NextButton_Click();
    const QStringList places = placed();
    ASSERT_EQ(places.size(), 25);
    EXPECT_EQ(places[0], "device 1 from row 101 at 510, 0");
    EXPECT_EQ(places[22], "device 23 from row 123 at 11730, 0");
    EXPECT_EQ(places[23], "device 24 from row 124 at 0, 610");
    EXPECT_EQ(places[24], "device 25 from row 125 at 510, 610");
    // A lower bound, since the wizard may let events run at other moments of the import too.
    EXPECT_GE(events, 25) << "window events run between rows";
    EXPECT_TRUE(ui.unloaded);
}

TEST_F(FinishImportTest, EveryPropertyIsWrittenInItsOrderWithItsValue) {
    // Columns 1 to 34 feed property rows 1 to 34: X, Y and the 32 properties.
    QStringList values = {"5", "5"};
    // Row n gets the text "vn", so a value written into the wrong property shows at once. The list
    // counts from 0, so values[3] belongs to property row 4.
    for (int n = 3; n <= 34; ++n)
        values << QStringLiteral("v%1").arg(n);
    // An empty text property is still written, as "", while the empty date below leaves no line in
    // the log at all.
    values[3] = "";                      // Device Identifier: written empty
    // Dates are read month first, as the fixture's United States locale has them: the warranty
    // start 3/1/2000 must arrive as the first of March.
    values[5] = "2/15/1999";             // Date Purchased
    values[6] = "12.50";                 // Purchase Price
    values[14] = "";                     // Date Installed: nothing written
    values[17] = "3/1/2000 10:30:00 AM"; // Warranty Start Date
    values[18] = "24";                   // Warranty Duration
    // These three come from number columns but are expected as quoted text, whereas price and
    // warranty duration arrive as numbers.
    values[20] = "300";                  // the number columns: Processor Clock,
    values[21] = "64";                   // RAM Installed
    values[23] = "2048";                 // and Disk Size
    QList<int> all;
    for (int n = 1; n <= 34; ++n)
        all << n;
    toScreenFour({values.join(',')}, all);
    // The log must still show the number 24 for Warranty Duration, so the leading number counts
    // and the words after it are dropped.
    grid().setText(1, 29, "24 months"); // a value the source's number column would not let in
    wizard->NextButton_Click();
    // The whole sequence is compared, so a change of order fails as much as a wrong value. The 32
    // properties give 31 lines because Date Installed is empty. The placement line has no " = "
    // and stays out.
    EXPECT_EQ(lines(logged(" = ")), lines({
                                        "device 1 asset.SerialNumber = \"v3\"",
                                        "device 1.deviceIdentifier = \"\"",
                                        "device 1 asset.WallJack = \"v5\"",
                                        "device 1 asset.DatePurchased = date 1999-02-15T00:00:00",
                                        "device 1 asset.Price = number 12.5",
                                        "device 1 asset.PlacePurchased = \"v8\"",
                                        "device 1 asset.Applications = \"v9\"",
                                        "device 1 asset.OperatingSystem = \"v10\"",
                                        "device 1 asset.InternalReqNum = \"v11\"",
                                        "device 1 asset.PurchaseOrderNum = \"v12\"",
                                        "device 1 asset.Firmware = \"v13\"",
                                        "device 1.BelongsTo = \"v14\"",
                                        "device 1 asset.AssetTag = \"v16\"",
                                        "device 1 asset.CostCenter = \"v17\"",
                                        "device 1 asset.WarrantyStartDate = date 2000-03-01T10:30:00",
                                        "device 1 asset.WarrantyDuration = number 24",
                                        "device 1 asset.Processor = \"v20\"",
                                        "device 1 asset.ProcessorClock = \"300\"",
                                        "device 1 asset.RAMInstalled = \"64\"",
                                        "device 1 asset.DiskType = \"v23\"",
                                        "device 1 asset.DiskSize = \"2048\"",
                                        "device 1.UData(0) = \"v25\"",
                                        "device 1.UData(1) = \"v26\"",
                                        "device 1.UData(2) = \"v27\"",
                                        "device 1.UData(3) = \"v28\"",
                                        "device 1.UData(4) = \"v29\"",
                                        "device 1.UData(5) = \"v30\"",
                                        "device 1.UData(6) = \"v31\"",
                                        "device 1.UData(7) = \"v32\"",
                                        "device 1.UData(8) = \"v33\"",
                                        "device 1.UData(9) = \"v34\"",
                                    }));
    EXPECT_EQ(logged("AssetDynamic").size(), 1) << "fetched once for the device";
}

// The bad value goes into the last row, behind two good ones. An empty log then proves that all
// rows are checked before the design application is asked for anything.
TEST_F(FinishImportTest, ARefusedRowLeadsBackToScreenFourWithNothingCreated) {
    const struct {
        const char *what;
        int column;
        const char *cell;
        const char *message;
    } cases[] = {
        {"empty X", kXColumn, "",
         "A coordinate value is empty and cannot be used as a X coordinate. Please  correct before "
         "completing "
         "import."},
        {"text Y", kYColumn, "north",
         "north is not a numeric value and cannot be used as a Y coordinate. Please  correct before "
         "completing "
         "import."},
        {"price", 23, "a lot",
         "a lot is not a valid price, cannot continue import. Please correct and retry."},
        {"date", 28, "soon",
         "soon is not a valid warranty start date, cannot continue import. Please correct and retry."},
    };
    toScreenFour({"10,3", "20,30", "40,15"}, {1, 2});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Price and warranty start date are not mapped from the source in this test. Values that
        // reach the grid another way are checked just the same.
        grid().setText(3, c.column, QString::fromUtf8(c.cell));
        wizard->NextButton_Click();
        // Prompts pile up over the cases, so only the last one belongs to this case.
        EXPECT_EQ(installation->prompts().last(), QString::fromUtf8(c.message));
        // The icon of a message box style sits in these four bits; the mask drops the buttons and
        // the default button.
        EXPECT_EQ(installation->answers.last().style & 0xF0, kv::vbCritical);
        ASSERT_EQ(wizard->currentScreen, 4);
        EXPECT_EQ(wizard->view.NextButton.caption, "Finish Import");
        EXPECT_TRUE(logged().isEmpty()) << "not even a design was opened";
        EXPECT_EQ(wizard->view.HelpContextID, 11720);
        EXPECT_EQ(ui.hiddenTimes, 0);
        EXPECT_FALSE(ui.unloaded);
        // Screen 4 was read afresh from the source: the device types are to be set again.
        EXPECT_EQ(grid().text(1, kMarkColumn), "");
        // The fresh reading also replaced the bad cell with the source's value, so the next case
        // starts from good rows once the types are back.
        for (int row = 1; row < grid().rows(); ++row)
            setType(row, 100 + row);
    }
}

// The unknown id is found only when the device is made: row 9001 is already in the log, row 3
// never follows. Unlike a refused property value, this closes the window and does not return to
// screen 4.
TEST_F(FinishImportTest, ARowTheDeviceDatabaseNoLongerHasEndsTheImport) {
    toScreenFour({"a", "b", "c"}, {3});
    setType(2, 9001);
    wizard->NextButton_Click();
    EXPECT_EQ(lines(placed()), "device 1 from row 101 at 510, 0\ndevice 2 from row 9001 at 1020, 0");
    EXPECT_EQ(installation->prompts(),
              QStringList({"Problem converting one row in the grid to a device from the Database."}));
    EXPECT_TRUE(ui.unloaded);
}

TEST_F(FinishImportTest, NoDesignOrNoSheetWindowIsShownAndTheImportEnds) {
    const struct {
        const char *switchName;
        const char *message;
    } cases[] = {{"NoDesign", "Couldn't open a sheet!"}, {"NoWindow", "Couldn't create a window`!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.switchName);
        // Each case ends the import, so it needs a new wizard. The framework has already run SetUp
        // once, hence the TearDown first.
        TearDown();
        SetUp();
        standIn.let(QString::fromLatin1(c.switchName), true);
        toScreenFour({"a"}, {3});
        wizard->NextButton_Click();
        EXPECT_EQ(installation->prompts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(installation->answers.last().style & 0xF0, 0) << "no icon";
        EXPECT_TRUE(placed().isEmpty());
        EXPECT_TRUE(ui.unloaded);
        // Put back so that the next case runs with its own switch only.
        standIn.let(QString::fromLatin1(c.switchName), false);
    }
}

TEST_F(FinishImportTest, ARefusedValueIsShownAndTheWizardKeepsItsData) {
    standIn.let("RefusedMember", "Firmware");
    toScreenFour({"a,,,,,,,,,,,,f1", "b,,,,,,,,,,,,f2"}, {3, 13}); // Serial Number, Firmware/BIOS Rev.
    wizard->NextButton_Click();
    ASSERT_EQ(wizard->currentScreen, 4);
    EXPECT_FALSE(ui.hidden) << "the window is back";
    EXPECT_FALSE(ui.unloaded);
    ASSERT_EQ(installation->prompts().size(), 1);
    // The refused device is in the design.
    EXPECT_EQ(installation->prompts().last().toStdString(),
              "The design application refused a device (Invalid property value). 1 of 2 devices were "
              "created. The devices already created stay in its new design. The import is kept: correct "
              "the problem and choose Finish Import again.");
    // The user's message gives the error in words; row, member and error number go to the log.
    EXPECT_TRUE(installation->log.filter("row 1, Firmware refused: #380").size() == 1);
    // AssetTag comes after Firmware in the writing order, so its line can only be there if writing
    // continued past the refusal.
    EXPECT_EQ(logged("device 1 asset.AssetTag").size(), 1) << "the device's other writes went on";
    EXPECT_TRUE(placed().size() == 1) << "no row after it";
    // Here the grid is not read again from the source, unlike after a row refused by the checks,
    // so the user can press Finish Import again without setting the types anew.
    EXPECT_EQ(grid().text(2, kMarkColumn), "*") << "the device types are kept";
    EXPECT_TRUE(wizard->view.Grid2Visible);
    EXPECT_TRUE(wizard->view.NextButton.enabled);
    EXPECT_EQ(wizard->view.NextButton.caption, "Finish Import");
}

TEST_F(FinishImportTest, ADesignApplicationThatEndsOrCannotBeCreatedLeavesTheWizardOnScreenFour) {
    const struct {
        const char *what;
        QString designClass;
        int endAtDevice;
        int createdBefore;
        const char *message;
    } cases[] = {
        {"ends at the third device", kStandIn, 3, 2,
         "The design application ended before all the devices were created. 2 of 4 devices were "
         "created. The devices already created are gone with its new design. The import is kept: "
         "choose Finish Import again."},
        {"cannot be created", QStringLiteral("KVImportTest.Missing"), 0, 0,
         "The design application could not be started. 0 of 4 devices were created. The import is "
         "kept: choose Finish Import again once the design application can be started."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        wizard->designClass = c.designClass;
        standIn.let("EndAtDevice", c.endAtDevice);
        QStringList log;
        toScreenFour({"a", "b", "c", "d"}, {3});
        if (c.endAtDevice)
            ui.onEvents = [&] {
                if (!standIn.isNothing())
                    log = standIn.get("Log").toString().split('\n').filter(" from row ");
            };
        wizard->NextButton_Click();
        ASSERT_EQ(wizard->currentScreen, 4);
        EXPECT_FALSE(ui.hidden);
        EXPECT_FALSE(ui.unloaded);
        ASSERT_EQ(installation->prompts().size(), 1);
        EXPECT_EQ(installation->prompts().last().toStdString(), c.message);
        EXPECT_EQ(log.size(), c.createdBefore);
        EXPECT_EQ(grid().text(4, kMarkColumn), "*");
        if (c.endAtDevice) {
            // The dead object is dropped and its name must leave the bus before a new one is
            // created; otherwise the creation could still reach the server that is going away.
            standIn = automation::Object(); // its server has gone
            ASSERT_TRUE(automation::test::waitUntilNameGone(kStandIn));
            standIn = automation::CreateObject(kStandIn);
        }
    }
}

} // namespace
} // namespace kvimport::test
