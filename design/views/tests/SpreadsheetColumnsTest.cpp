// SpreadsheetColumnsTest.cpp - the spreadsheet view's three grids over a fixture sheet:
// every column of the device, media and fixed port tables, the rows and keys of the
// items, segments and ports, and what is left out.
#include "design/views/tests/SpreadsheetFixture.h"

#include "design/views/SpreadsheetColumns.h"
#include "design/views/SpreadsheetRows.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

#include <QDate>
#include <QLocale>

namespace kvsheettest {
namespace {

// Fills the spreadsheet's grids from a small sheet and compares them cell by cell. A test first
// draws the items and writes their fields, then calls showSpreadsheet, or fillAll where the port
// grid must be loaded too, and only then reads the grid models. Row 0 holds the titles and data
// starts at row 1, while the row keys lead back to an item's position, a media or a port. The last
// tests call the key, date and line helpers directly, without a filled grid. shortDate writes
// expected dates in the default locale's short format, so they follow the machine's settings.
QString shortDate(int y, int m, int d) {
    return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat);
}

class SpreadsheetColumnsTest : public SpreadsheetTest {};

// A device surrogate whose every read fails, as one over a broken framework object.
class FailingSurrogate : public ItemActual {
public:
    // The kind still answers, so the item passes for a device and fails only once one of its
    // fields is read.
    sotType kind() const override { return sotDevice; }
    QString className() const override { return QStringLiteral("cSurrogateDevice"); }
    QVariant Member(const QString &) const override { vb::raise(vb::Err::ObjectNotSet); }
};

// One device gets a distinct value in nearly every field, so a column that reads the wrong field
// shows up as a wrong text. Each entry of the table serves twice: its value is written to the
// device before the fill, and its shown text, kind and alignment are compared afterwards.
TEST_F(SpreadsheetColumnsTest, EveryDeviceColumnShowsItsFieldUnderItsTitle) {
    hubA = deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    ItemActual &s = *hubA->objActual();
    // The titles of the user fields belong to the design, their values to the device. Field n
    // stands in column 47 + n, so field 1 is in column 48 and field 10 in column 57.
    design->setUserFieldTitle(1, QStringLiteral("Rack"));
    design->setUserFieldTitle(10, QStringLiteral("Tenth"));
    // The cast holds only because deviceOn put a device on the sheet; another kind of item would
    // make it undefined behaviour.
    static_cast<cSurrogateDevice &>(s).setUData(1, QStringLiteral("R12"));
    static_cast<cSurrogateDevice &>(s).setUData(10, QStringLiteral("last"));

    struct Case {
        int column;
        const char *title;
        const char *member; // nullptr: the value is the product's own, read from the device
        QVariant value;
        QString shown;
        int kind;
        bool centred;
    };
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    // The two dates around 1 January 1920 test the limit: "Date Installed" holds the day before
    // and stays empty, "Warranty Start" holds that day itself and is shown. Truth values appear as
    // Yes or No, and the price without a thousands separator.
    const Case cases[] = {
        {0, "Device", nullptr, {}, QStringLiteral("1"), ColumnReadOnly, true},
        {1, "Identifier", "deviceIdentifier", QStringLiteral("hub A"), QStringLiteral("hub A"), ColumnText,
         false},
        {2, "Product Name", "DeviceName", QStringLiteral("Hub 24"), QStringLiteral("Hub 24"), ColumnReadOnly,
         false},
        {3, "Manufacturer", "Manufacturer", QStringLiteral("Corvane"), QStringLiteral("Corvane"),
         ColumnReadOnly, false},
        {4, "Part Number", "partNumber", QStringLiteral("H-24"), QStringLiteral("H-24"), ColumnReadOnly,
         false},
        {5, "Serial Number", "SerialNumber", QStringLiteral("SN1"), QStringLiteral("SN1"), ColumnText, false},
        {6, "Map Location", "MapLocation", QStringLiteral("B2"), QStringLiteral("B2"), ColumnReadOnly, true},
        {7, "Location", "UserLocation", QStringLiteral("Room 1"), QStringLiteral("Room 1"), ColumnText, true},
        {8, "Category", "DeviceCategory", QStringLiteral("Hubs"), QStringLiteral("Hubs"), ColumnReadOnly,
         false},
        {9, "Short Name", "NickName", QStringLiteral("h24"), QStringLiteral("h24"), ColumnReadOnly, false},
        {10, "Height", "Height", QStringLiteral("4.5"), QStringLiteral("4.5"), ColumnReadOnly, true},
        {11, "Width", "Width", QStringLiteral("19"), QStringLiteral("19"), ColumnReadOnly, true},
        {12, "Depth", "Depth", QStringLiteral("12"), QStringLiteral("12"), ColumnReadOnly, true},
        {13, "Weight", "Weight", QStringLiteral("8"), QStringLiteral("8"), ColumnReadOnly, true},
        {14, "Date Purchased", "DatePurchased", QDate(2001, 2, 3).startOfDay(), shortDate(2001, 2, 3),
         ColumnDate, false},
        {15, "Date Installed", "InstallationDate", QDate(1919, 12, 31).startOfDay(), QString(), ColumnDate,
         false},
        {16, "Price", "Price", 1234.5, QStringLiteral("1234.5"), ColumnPrice, true},
        {17, "Vendor", "PlacePurchased", QStringLiteral("Shop"), QStringLiteral("Shop"), ColumnText, false},
        {18, "Description", "Description", QStringLiteral("A hub"), QStringLiteral("A hub"), ColumnReadOnly,
         false},
        {19, "Applications", "Applications", QStringLiteral("none"), QStringLiteral("none"), ColumnText,
         false},
        {20, "Operating System", "OperatingSystem", QStringLiteral("OS 2"), QStringLiteral("OS 2"),
         ColumnText, false},
        {21, "Internal Req Num", "InternalReqNum", QStringLiteral("IR7"), QStringLiteral("IR7"), ColumnText,
         false},
        {22, "Purchase Order", "PurchaseOrderNum", QStringLiteral("PO8"), QStringLiteral("PO8"), ColumnText,
         false},
        {23, "Firmware", "Firmware", QStringLiteral("1.2"), QStringLiteral("1.2"), ColumnText, false},
        {24, "Owner", "BelongsTo", QStringLiteral("IT"), QStringLiteral("IT"), ColumnText, false},
        {25, "Cost Center", "CostCenter", QStringLiteral("CC9"), QStringLiteral("CC9"), ColumnText, false},
        {26, "Asset Tag", "AssetTag", QStringLiteral("AT1"), QStringLiteral("AT1"), ColumnText, false},
        {27, "Warranty Duration", "WarrantyDuration", 36, QStringLiteral("36"), ColumnText, true},
        {28, "Warranty Start", "WarrantyStartDate", QDate(1920, 1, 1).startOfDay(), shortDate(1920, 1, 1),
         ColumnDate, true},
        {29, "Processor", "Processor", QStringLiteral("x86"), QStringLiteral("x86"), ColumnText, false},
        {30, "Processor Clock (mHz", "ProcessorClock", QStringLiteral("66"), QStringLiteral("66"), ColumnText,
         false},
        {31, "Maximum RAM (MB)", "RAMax", QStringLiteral("64"), QStringLiteral("64"), ColumnReadOnly, false},
        {32, "Installed RAM (MB)", "RAMInstalled", QStringLiteral("32"), QStringLiteral("32"), ColumnText,
         false},
        {33, "Disk Type", "DiskType", QStringLiteral("SCSI"), QStringLiteral("SCSI"), ColumnText, false},
        {34, "Disk Size (MB)", "DiskSize", QStringLiteral("540"), QStringLiteral("540"), ColumnText, false},
        {35, "Hot Swappable", "HotSwapComponents", true, yes, ColumnReadOnly, true},
        {36, "Flash EPROM", "FlashEprom", false, no, ColumnReadOnly, true},
        {37, "Local Console Mgmt", "LocalConsoleManagement", true, yes, ColumnReadOnly, true},
        {38, "Telnet Access", "TelnetAccess", false, no, ColumnReadOnly, true},
        {39, "AC Input (VAC)", "ACPowerInput", QStringLiteral("115"), QStringLiteral("115"), ColumnReadOnly,
         true},
        {40, "DC Input (VDC)", "DCPowerInput", QStringLiteral("48"), QStringLiteral("48"), ColumnReadOnly,
         true},
        {41, "Receptacle", "Receptacle", QStringLiteral("NEMA"), QStringLiteral("NEMA"), ColumnText, false},
        {42, "Redundant Power", "RedundantPS", true, yes, ColumnReadOnly, true},
        {43, "Max Altitude (m)", "MaxAltitude", QStringLiteral("3000"), QStringLiteral("3000"),
         ColumnReadOnly, true},
        {44, "Min Temperature (C)", "MinOpTemp", QStringLiteral("5"), QStringLiteral("5"), ColumnReadOnly,
         true},
        {45, "Max Temperature (C)", "MaxOpTemp", QStringLiteral("40"), QStringLiteral("40"), ColumnReadOnly,
         true},
        {46, "BTU Consumption", "BtuConsumption", QStringLiteral("300"), QStringLiteral("300"),
         ColumnReadOnly, true},
        {47, "Max Humidity (%)", "MaxOpHumidity", QStringLiteral("90"), QStringLiteral("90"), ColumnReadOnly,
         true},
        {48, "Rack", nullptr, {}, QStringLiteral("R12"), ColumnText, false},
        {57, "Tenth", nullptr, {}, QStringLiteral("last"), ColumnText, false},
    };
    // Entries without a member are skipped: column 0 is the row number, and the user fields were
    // written through setUData above.
    for (const Case &c : cases)
        if (c.member)
            s.SetMember(QLatin1String(c.member), c.value);

    showSpreadsheet(*top);
    const controls::GridModel &g = gridModel(DeviceGrid);
    // Fatal checks, because the loop below reads these columns and row 1. The two rows are the
    // titles and the one device.
    ASSERT_EQ(g.columns(), kDeviceColumnCount);
    ASSERT_EQ(g.rows(), 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(g.text(0, c.column), QLatin1String(c.title));
        EXPECT_EQ(g.text(1, c.column), c.shown);
        EXPECT_EQ(grid->fill().lngDvcColKind[size_t(c.column)], c.kind);
        EXPECT_EQ(g.displayCode(c.column), c.centred ? controls::DisplayCentred : controls::DisplayLeft);
        // The key equals the column only while no column was moved; after a move it keeps naming
        // the field.
        EXPECT_EQ(g.columnKey(c.column), c.column);
    }
    // The user fields without a title or a value are empty, under their own column.
    EXPECT_EQ(g.text(0, 49), QString());
    EXPECT_EQ(g.text(1, 49), QString());
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedColumns(), 1);
    // The current cell starts at the first one outside the fixed row and column.
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.column(), 1);
}

// The keys are positions in the window's ScreenObjects, counted from 1. The items at positions 2,
// 4 and 6 get no row, so the row numbers run 1 to 4 while the keys run 1, 3, 5, 7. A key therefore
// cannot be worked out from the row number, and code that goes from a row to its item has to use
// the key. The device at position 7 has an empty identifier and keeps its row all the same.
TEST_F(SpreadsheetColumnsTest, OnlyDevicesAndCombinedDevicesHaveRowsKeyedByTheirPosition) {
    buildSheet();
    showSpreadsheet(*top);
    const controls::GridModel &g = gridModel(DeviceGrid);
    ASSERT_EQ(g.rows(), 5);
    struct Row {
        const char *identifier;
        qint64 position;
    };
    const Row rows[] = {{"hub A", 1}, {"hub B", 3}, {"pair", 5}, {"", 7}};
    // The table starts at 0 and the grid's data at 1, hence r + 1.
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(rows[r].identifier);
        EXPECT_EQ(g.text(r + 1, 0), QString::number(r + 1));
        EXPECT_EQ(g.text(r + 1, 1), QLatin1String(rows[r].identifier));
        EXPECT_EQ(g.rowKey(r + 1), rows[r].position);
    }
    EXPECT_TRUE(logged(QStringLiteral("not supported yet... if ever")));
}

// Both members get a different first user field, so a fill that read the second member would be
// noticed. The index in UData() starts at 0, whereas setUData counts from 1: index 0 here is the
// field shown in column 48.
TEST_F(SpreadsheetColumnsTest, ACombinedDeviceShowsItsPrimaryDevicesFields) {
    buildSheet();
    member1->UData().setValue(0, QStringLiteral("first's field"));
    member1->SetMember(QStringLiteral("DeviceName"), QStringLiteral("Primary"));
    member2->UData().setValue(0, QStringLiteral("second's field"));
    showSpreadsheet(*top);
    const controls::GridModel &g = gridModel(DeviceGrid);
    // The row is looked up by its identifier, and the check that follows rules out both a failed
    // search and the title row.
    const int row = rowWith(DeviceGrid, 1, QStringLiteral("pair"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(g.text(row, 2), QStringLiteral("Primary"));
    EXPECT_EQ(g.text(row, 48), QStringLiteral("first's field"));
}

// The unreadable item stands between two good ones, at position 2. It takes no row number, so hub
// B becomes row 2, but it still counts as a position, so hub B's key is 3. One failing item must
// not end the fill for those after it.
TEST_F(SpreadsheetColumnsTest, AnItemThatCannotBeReadIsLeftOutAndTheOthersNumberOn) {
    hubA = deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    std::shared_ptr<cScreenObject> broken = top->NewScreenDevice(nullptr, sotDevice);
    // Replacing the item's object before the fill makes each of its field reads fail.
    broken->setObjActual(std::make_shared<FailingSurrogate>());
    hubB = deviceOn(*top, "CRV-H812", QStringLiteral("hub B"), 6000, 1500);
    showSpreadsheet(*top);
    const controls::GridModel &g = gridModel(DeviceGrid);
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(2, 0), QStringLiteral("2"));
    EXPECT_EQ(g.text(2, 1), QStringLiteral("hub B"));
    EXPECT_EQ(g.rowKey(1), 1);
    EXPECT_EQ(g.rowKey(2), 3);
}

// The label makes the window non-empty without giving any grid a row. An empty grid has no title
// row and no columns either, so code that reads titles must allow for 0 rows. The port grid is
// loaded through fillAll, as before its load it would be empty in any case.
TEST_F(SpreadsheetColumnsTest, AWindowWithoutDevicesMediaOrPortsShowsEmptyGrids) {
    top->NewLabel();
    fillAll(*top);
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(gridModel(g).rows(), 0);
        EXPECT_EQ(gridModel(g).columns(), 0);
    }
}

// The values go to the sheet's first media and to hub A before the fill. The other two media serve
// only the row numbers and keys checked at the end.
TEST_F(SpreadsheetColumnsTest, EveryMediaColumnShowsItsFieldUnderItsTitle) {
    buildSheet();
    const kvf::MediaPtr m = local->kfwMedia();
    m->setCaption(QStringLiteral("uplink"));
    m->setMediaSpeed(100.5);
    // With the scale switched off the "Calculate Length" column reads No, and the length shown is
    // the 12.5 stored on the next line.
    m->setUseScaleForLength(false);
    m->SetMediaLength(12.5, 0);
    m->setCircutIDInternal(QStringLiteral("IC-1"));
    m->setCircutIDExternal(QStringLiteral("EC-2"));
    m->setText(QStringLiteral("LEC"), QStringLiteral("Local Co"));
    m->setText(QStringLiteral("IEC"), QStringLiteral("Long Co"));
    // The location cell joins the two fields with a blank, giving "Room 1 B2". Hub B has neither
    // field, and its cell must be empty rather than hold a lone blank.
    hubA->objActual()->SetMember(QStringLiteral("UserLocation"), QStringLiteral("Room 1"));
    hubA->objActual()->SetMember(QStringLiteral("MapLocation"), QStringLiteral("B2"));
    showSpreadsheet(*top);

    const controls::GridModel &g = gridModel(MediaGrid);
    ASSERT_EQ(g.columns(), kMediaColumnCount);
    ASSERT_EQ(g.rows(), 4);
    const DevicePtr a = deviceOf(hubA), b = deviceOf(hubB);
    // The expected device cell: the manufacturer's tag, a blank and the product name.
    const auto device = [](const DevicePtr &d) {
        return d->Member(QStringLiteral("ManufacturerTag")).toString() + u' ' + d->DeviceName();
    };
    struct Case {
        int column;
        const char *title;
        QString shown;
        int kind;
        bool centred;
    };
    // "Identifier" and "Location" occur once for each end of the media, so the column number and
    // not the title tells the two ends apart.
    const Case cases[] = {
        {0, "Media", QStringLiteral("1"), ColumnReadOnly, true},
        {1, "Type", m->MediaTypeString(), ColumnReadOnly, true},
        {2, "Name", QStringLiteral("uplink"), ColumnText, false},
        {3, "Speed", QStringLiteral("100.5"), ColumnText, false},
        {4, "Calculate Length", QStringLiteral("No"), ColumnYesNo, true},
        {5, "Length", m->GetMediaLengthString(0), ColumnText, true},
        {6, "Internal Circuit ID", QStringLiteral("IC-1"), ColumnText, true},
        {7, "External Circuit ID", QStringLiteral("EC-2"), ColumnText, true},
        {8, "Local Exchange Carrier", QStringLiteral("Local Co"), ColumnText, true},
        {9, "Inter-Exchange Carrier", QStringLiteral("Long Co"), ColumnText, true},
        {10, "Device 1", device(a), ColumnReadOnly, false},
        {11, "Identifier", QStringLiteral("hub A"), ColumnReadOnly, false},
        {12, "Location", QStringLiteral("Room 1 B2"), ColumnReadOnly, false},
        {13, "Device 2", device(b), ColumnReadOnly, false},
        {14, "Identifier", QStringLiteral("hub B"), ColumnReadOnly, false},
        {15, "Location", QString(), ColumnReadOnly, false},
    };
    // These two expected texts are asked of the media itself, so an empty answer could match an
    // empty cell. The checks make sure that there is something to compare.
    EXPECT_FALSE(m->MediaTypeString().isEmpty());
    EXPECT_TRUE(m->GetMediaLengthString(0).startsWith(QStringLiteral("12.5")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(g.text(0, c.column), QLatin1String(c.title));
        EXPECT_EQ(g.text(1, c.column), c.shown);
        EXPECT_EQ(grid->fill().lngMedColKind[size_t(c.column)], c.kind);
        EXPECT_EQ(g.displayCode(c.column), c.centred ? controls::DisplayCentred : controls::DisplayLeft);
    }
    // The rows are unsorted and every media has one, so the key, a position in Medias, equals the
    // row number.
    for (int r = 1; r < 4; ++r) {
        EXPECT_EQ(g.text(r, 0), QString::number(r));
        EXPECT_EQ(g.rowKey(r), r);
    }
}

// The media is drawn between both hubs, but only its first connector is set. The end cells follow
// the connectors and not the drawing: hub A is named, while the three cells of the second device
// stay empty although hub B is on the sheet. The row itself must remain, since the media can still
// be named and removed.
TEST_F(SpreadsheetColumnsTest, AMediaWhoseEndDeviceIsMissingKeepsItsRowWithEmptyEndCells) {
    hubA = deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
    hubB = deviceOn(*top, "CRV-H812", QStringLiteral("hub B"), 6000, 1500);
    const kvf::MediaPtr loose = design->CreateFrameworkMedia();
    loose->setConnector1(chassisPort(hubA, 0));
    loose->setCaption(QStringLiteral("loose end"));
    fakes::drawMedia(model, *top, *hubA, *hubB, loose);
    showSpreadsheet(*top);
    const controls::GridModel &g = gridModel(MediaGrid);
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.text(1, 2), QStringLiteral("loose end"));
    EXPECT_EQ(g.text(1, 11), QStringLiteral("hub A"));
    for (int c = 13; c <= 15; ++c)
        EXPECT_EQ(g.text(1, c), QString()) << c;
}

TEST_F(SpreadsheetColumnsTest, PortRowsDescribeEachPortAndAreKeyedByItemAndPort) {
    buildSheet();
    // Index 1 is hub A's second port and so row 2. Marking it before the load makes that row say
    // Yes where row 3 says No.
    chassisPort(hubA, 1)->setIsPortMultipersonality(true);
    fillAll(*top);
    const controls::GridModel &g = gridModel(PortGrid);
    ASSERT_GE(g.columns(), kFixedPortColumnCount); // the protocol columns follow
    const char *titles[] = {
        "Port",           "Description", "Multi-personality", "Physical Protocol", "Logical Protocol",
        "Connector Type", "Connected"};
    for (int c = 0; c < kFixedPortColumnCount; ++c)
        EXPECT_EQ(g.text(0, c), QLatin1String(titles[c]));
    // Port number and description both stay fixed, so the current cell starts in column 2 and not
    // in column 1 as in the device grid.
    EXPECT_EQ(g.fixedColumns(), 2);
    EXPECT_EQ(g.column(), 2);
    ASSERT_EQ(g.rows(), 1 + fixturePortRows());

    // Rows number from 1 in the order added; the first are hub A's.
    for (int r = 1; r < g.rows(); ++r)
        ASSERT_EQ(g.text(r, 0), QString::number(r));
    const PortPtr a2 = chassisPort(hubA, 1);
    // The key joins the item's position, 1 for hub A, with the port's ID, because the row number
    // alone leads back to neither.
    EXPECT_EQ(g.rowKey(2), (PortRowKey{1, a2->PortID()}.value()));
    // The description starts with the device's identifier. An embedded port adds the words
    // "Embedded Port" and its number in display form 1, any other port just the number in form 3.
    EXPECT_EQ(g.text(2, 1),
              QStringLiteral("hub A ") + (a2->EmbeddedPort()
                                              ? QStringLiteral("Embedded Port ") + a2->PortNumDisplayString(1)
                                              : a2->PortNumDisplayString(3)));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("Yes"));
    EXPECT_EQ(g.text(3, 2), QStringLiteral("No"));
    EXPECT_EQ(g.text(2, 3), a2->PhysicalProtocol());
    EXPECT_EQ(g.text(2, 4), a2->LogicalProtocol());
    EXPECT_EQ(g.text(2, 5), a2->ConnectorType());
    EXPECT_EQ(g.text(2, 6), QStringLiteral("Unused"));
    // Hub A's first port is in use, so its cell ends in an arrow, the far device's identifier, tag
    // and product name. The second port has no connection and reads "Unused".
    EXPECT_TRUE(g.text(1, 6).endsWith(QStringLiteral(" -> hub B ") +
                                      deviceOf(hubB)->Member(QStringLiteral("ManufacturerTag")).toString() +
                                      u' ' + deviceOf(hubB)->DeviceName()));

    // The combined device's members' ports carry its position.
    const PortPtr memberPort = member2->AnyPort(0);
    // The search covers all rows, since the test fixes no row for this port. Position 5 is that of
    // the combined device, as its members are not items of the window themselves.
    bool found = false;
    for (int r = 1; r < g.rows(); ++r)
        found = found || g.rowKey(r) == PortRowKey{5, memberPort->PortID()}.value();
    EXPECT_TRUE(found);
}

// Both rows describe the same port of hub B, the item at position 3, so they share one key and
// stand next to each other. Code that looks up a row by its key has to expect two hits here, and
// only the text tells the sides apart.
TEST_F(SpreadsheetColumnsTest, ATConnectorPortHasTwoRowsWithOneKey) {
    buildSheet();
    fillAll(*top);
    const controls::GridModel &g = gridModel(PortGrid);
    const PortPtr t = chassisPort(hubB, 1);
    QList<int> rows;
    for (int r = 1; r < g.rows(); ++r)
        if (g.rowKey(r) == PortRowKey{3, t->PortID()}.value())
            rows.append(r);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], rows[0] + 1);
    EXPECT_TRUE(g.text(rows[0], 1).endsWith(QStringLiteral(" T-Conn 1")));
    EXPECT_TRUE(g.text(rows[1], 1).endsWith(QStringLiteral(" T-Conn 2")));
    EXPECT_TRUE(g.text(rows[0], 6).contains(QStringLiteral(" -> hub A ")));
    // The second side leads to no device: blanks follow the arrow where the first side names hub
    // A.
    EXPECT_TRUE(g.text(rows[1], 6).contains(QStringLiteral(" ->  ")));
}

// A key packs two numbers into one 64-bit value. This one lies above 2,147,483,647, so passing it
// through a 32-bit integer would lose part of it. Reading it back must return both numbers
// unchanged.
TEST_F(SpreadsheetColumnsTest, PortKeysHoldPositionsAndIdsBeyondThirtyTwoBits) {
    const PortRowKey far{40'000, 987'654'321};
    EXPECT_GT(far.value(), qint64(INT32_MAX));
    EXPECT_EQ(PortRowKey::fromValue(far.value()), far);
}

TEST(SpreadsheetRowsTest, DatesBeforeTheirFirstShownDayAndUnsetDatesAreEmpty) {
    struct Case {
        const char *name;
        QVariant value;
        bool shown;
    };
    // Day 7306 is 1 January 1920, the first day shown. 7305.99 is late on the evening before and
    // must not be rounded up to it. The last case passes a bare number instead of a date, which is
    // accepted as a day count.
    const Case cases[] = {
        {"unset", QVariant(), false},
        {"invalid", QDateTime(), false},
        {"the zero day", vb::FromOleDate(0), false},
        {"the day before", vb::FromOleDate(7305.99), false},
        {"the first shown day", vb::FromOleDate(7306), true},
        {"a day number", 40000.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!CleanDate(c.value).isEmpty(), c.shown);
    }
}

// The cells of a line are separated by tabs, so a tab within a value would split it in two and
// push the rest one column to the right. It becomes a blank: the three values give three cells,
// not four.
TEST(SpreadsheetRowsTest, ATabInsideAValueStaysInItsCell) {
    EXPECT_EQ(rowLine({QStringLiteral("1"), QStringLiteral("a\tb"), QStringLiteral("c")}),
              QStringLiteral("1\ta b\tc"));
}

} // namespace
} // namespace kvsheettest
