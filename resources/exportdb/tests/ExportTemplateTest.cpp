// ExportTemplateTest.cpp - the export database the build writes: its five empty tables
// with every column the export fills, the counters and the group index.
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"
#include "testing/RunDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace dao;

namespace {

// The expected shape of one table, which both tests walk through.
struct TableColumns {
    const char *table;
    QStringList columns;
};

// Spliced into the chassisObjects list below, so it must stay defined above it: objects of one
// source file are initialised in the order they are written.
const QStringList kUserFields = {"UserField1", "UserField2", "UserField3", "UserField4", "UserField5",
                                 "UserField6", "UserField7", "UserField8", "UserField9", "UserField10"};

// The tables and columns the template must have. A column added to or taken from the SQL needs the
// same change here, because the count is compared as well as the names. For chassisObjects the
// three joined lists give 22 + 10 + 19 = 51 columns.
const TableColumns kTables[] = {
    {"chassisObjects",
     QStringList{"partNumber",     "deviceIdentifier",
                 "DeviceName",     "DeviceDescriptor",
                 "Manufacturer",   "Height",
                 "Width",          "Depth",
                 "Weight",         "OperatingSystem",
                 "DeviceCategory", "Applications",
                 "SerialNumber",   "VendorForPurchase",
                 "PurchasePrice",  "Location",
                 "Processor",      "ProcessorClock",
                 "RAMInstalled",   "RAMax",
                 "DiskType",       "DiskSize"} +
         kUserFields +
         QStringList{"Firmware", "InternalReqNum", "PurchaseOrderNum", "InstallationDate", "AssetTag",
                     "CostCenter", "WarrantyStartDate", "WarrantyDuration", "DatePurchased", "SystemOID",
                     "SystemDescription", "SystemLocation", "SystemContact", "SystemServices",
                     "DeviceUniqueID", "ScreenXCoord", "ScreenYCoord", "ScreenIndex", "MapLocation"}},
    {"mediaObjects",
     {"mediaType", "mediaTypeExtension", "MediaSpeed", "mediaLength", "MediaUnits", "CircuitIDInternal",
      "CircuitIDExternal", "Device1Name", "Device2Name", "Device1Type", "Device2Type", "Device1Location",
      "Device2Location", "MediaUniqueID", "Device1UniqueID", "Device2UniqueID"}},
    {"slotTable",
     {"slotID", "slotNumber", "BusName", "CardName", "DeviceUniqueID", "Manufacturer", "partNumber", "Price",
      "parentSlotID"}},
    {"portTable",
     {"DeviceUniqueID",
      "EmbeddedPort",
      "embeddedPortNumber",
      "slotTableID",
      "cardPortNumber",
      "portConnector",
      "portPhysicalProtocol",
      "portLogicalProtocol",
      "OnTConnector",
      "MediaUniqueID",
      "ConnectedDeviceID",
      "ConnectedDeviceLabelTop",
      "portused",
      "PortBehavior",
      "Notes",
      "IP",
      "DECnet",
      "IPX",
      "Netbios",
      "DLCI",
      "X25",
      "Mac",
      "AppleTalk",
      "IPNetwork",
      "IPXNetwork",
      "DecNetNetwork",
      "ATNetwork"}},
    {"networkGroups", {"ID", "majorProtocolID", "majProtocolString", "NetworkGroupName"}},
};

TEST(ExportTemplate, HoldsTheFiveEmptyTablesWithEveryColumn) {
    // Stops the test with the path in the message when the template was not built, before the
    // database layer reports something less clear.
    ASSERT_TRUE(QFileInfo::exists(kvtest::exportTemplate())) << qPrintable(kvtest::exportTemplate());
    Database db = OpenDatabase(kvtest::exportTemplate(), false, true);
    EXPECT_EQ(db.TableDefs().Count(), 5);
    for (const TableColumns &t : kTables) {
        // Adds the table's name to each failure inside the loop, which otherwise could not be told
        // apart.
        SCOPED_TRACE(t.table);
        const TableDef def = db.TableDefs()(QLatin1String(t.table));
        // An equal count together with every listed name being found means there is neither a
        // missing nor an extra column.
        EXPECT_EQ(def.FieldCount(), t.columns.size());
        for (const QString &column : t.columns)
            EXPECT_TRUE(def.hasField(column)) << qPrintable(column);
        EXPECT_EQ(db.OpenRecordset(QLatin1String(t.table)).RecordCount(), 0);
    }
}

// Goes over each field of each table, so a property that should belong to a few fields is also
// shown to be absent from the rest.
TEST(ExportTemplate, CutsOnlyLocationAndCountsSlotsAndGroups) {
    Database db = OpenDatabase(kvtest::exportTemplate(), false, true);
    for (const TableColumns &t : kTables) {
        const TableDef def = db.TableDefs()(QLatin1String(t.table));
        for (int i = 0; i < def.FieldCount(); ++i) {
            const FieldDef f = def.Fields(i);
            SCOPED_TRACE(qPrintable(f.Name));
            // A sized text is cut by the export; every other text is written whole.
            EXPECT_EQ(f.Type == dbText, f.Name == QLatin1String("Location"));
            // Comparing two truth values checks both directions: slotID must be a counter, and
            // parentSlotID, where both sides are false, must not be one. The attributes are
            // compared as a whole, so a counter with a further flag set would fail too.
            EXPECT_EQ(f.Attributes == dbAutoIncrField,
                      f.Name == QLatin1String("slotID") || f.Name == QLatin1String("ID"));
        }
    }
    // The loop shows only that Location is the sized text; this fixes its width.
    EXPECT_EQ(db.TableDefs()(QStringLiteral("chassisObjects")).Fields(QStringLiteral("Location")).Size, 100);

    // The group look-up of every port runs on the index.
    Statement plan(db.connection(), QStringLiteral("EXPLAIN QUERY PLAN SELECT ID FROM networkGroups "
                                                   "WHERE majorProtocolID = ? AND NetworkGroupName = ?"));
    // The placeholders can stay unbound because SQLite only describes the query here and does not
    // run it.
    ASSERT_TRUE(plan.step());
    // Column 3 of a plan row is its readable detail. The match starts at the word INDEX, so it
    // holds for both USING INDEX and USING COVERING INDEX, while a full scan of the table names no
    // index and fails.
    EXPECT_TRUE(plan.text(3).contains(QLatin1String("INDEX networkGroups_Group")))
        << qPrintable(plan.text(3));
}

} // namespace
