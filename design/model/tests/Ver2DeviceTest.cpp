// Tests of a device read from a row of an older sheet's device table: columns copied by
// name, missing, null and mistyped columns left unset, an unusable row made a black box,
// the two date columns, and the upgrade to the device database.
#include "ModelFixture.h"
#include "design/model/SurrogateProperties.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"

namespace kvdesigntest {

namespace {

// Supplies a usable row of an old device table, which the tests below copy and bend to their case.
// Several columns have names that differ from the property they feed, such as WallJack for
// UserLocation, and some hold null or empty text. A test hands its row to GetVer2Device, which
// gives the surrogate a new device in the sheet's set, and then reads the properties back, mostly
// through read().
QVariantMap hubRow() {
    return {
        {QStringLiteral("ChassisID"), 4},
        {QStringLiteral("DeviceCategory"), QStringLiteral("Hub")},
        {QStringLiteral("ManufacturerTag"), QStringLiteral("CRV")},
        {QStringLiteral("partNumber"), QStringLiteral("CRV-H812")},
        {QStringLiteral("slotsDescription"), QString()},
        {QStringLiteral("GreyPortDef"), QVariant()},
        {QStringLiteral("NickName"), QStringLiteral("hub")},
        {QStringLiteral("DeviceName"), QStringLiteral("StackHub 12")},
        {QStringLiteral("PurchasePrice"), QStringLiteral("125.5 USD")},
        {QStringLiteral("WallJack"), QStringLiteral("J-12")},
        {QStringLiteral("UserField1"), QStringLiteral("first")},
        {QStringLiteral("UserField3"), QVariant()},
        {QStringLiteral("SuggestedAccessories"), QVariant()},
        {QStringLiteral("OwnedBy"), QStringLiteral("Finance")},
        {QStringLiteral("LabelTop"), QStringLiteral("HUB-1")},
        {QStringLiteral("LabelBottom"), QStringLiteral("spare")},
    };
}

} // namespace

class Ver2Device : public ModelTest {
protected:
    // The ID is fixed so that the first test can find it again as the ExtraData of the new device.
    Ver2Device() : item(newItem(sotDevice)), surrogate(static_cast<cSurrogateDevice *>(item->objActual())) {
        item->ID = QStringLiteral("Image7");
    }
    // Through the surrogate, or on the device for what the surrogate only writes.
    QVariant read(const char *name) const {
        const SurrogateProperty *p = findSurrogateProperty(QLatin1String(name));
        if (p && p->has(DeviceGet))
            return surrogate->Member(QLatin1String(name));
        // A let-only property is asked for by its member name; a name outside the surrogate's
        // table goes to the device as it stands.
        return surrogate->KFWDevice()->Member(QLatin1String(p ? p->member : name));
    }

    std::unique_ptr<cScreenObject> item;
    cSurrogateDevice *surrogate;
};

TEST_F(Ver2Device, ARowBecomesANewDeviceOfTheSetWithItsColumnsAsProperties) {
    const int before = sheet->DeviceSet().Count();
    EXPECT_TRUE(surrogate->GetVer2Device(sheet->DeviceSet(), hubRow(), false));
    // An ASSERT and not an EXPECT, since the lines below follow this pointer.
    ASSERT_TRUE(surrogate->KFWDevice());
    EXPECT_EQ(sheet->DeviceSet().Count(), before + 1);
    EXPECT_EQ(surrogate->KFWDevice()->ExtraData(), QStringLiteral("Image7"));
    const struct {
        const char *property;
        QVariant expected;
    } cases[] = {
        {"DeviceCategory", QStringLiteral("Hub")},
        {"ManufacturerTag", QStringLiteral("CRV")},
        {"partNumber", QStringLiteral("CRV-H812")},
        {"GreyPortDef", QString()},
        {"NickName", QStringLiteral("hub")},
        {"DeviceName", QStringLiteral("StackHub 12")},
        {"Price", 125.5},
        {"UserLocation", QStringLiteral("J-12")},
        {"SuggestedAccessories", QString()},
        {"BelongsTo", QStringLiteral("Finance")},
        {"deviceIdentifier", QStringLiteral("HUB-1")},
        {"AlternateIdentifier", QStringLiteral("spare")},
        {"BlackBox", false},
    };
    // Compared as text, so that the 125.5 taken from "125.5 USD" and the false of the absent
    // BlackBox column fit one table; a null column equals the empty text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(read(c.property).toString(), c.expected.toString());
    }
    EXPECT_EQ(surrogate->UData(1), QStringLiteral("first"));
    EXPECT_EQ(surrogate->UData(3), QString()) << "a null user field is the empty text";
}

TEST_F(Ver2Device, EveryTextColumnOfTheOldTableLandsInItsProperty) {
    const struct {
        const char *property, *column;
    } cases[] = {
        {"EmbeddedLinkConfig", "EmbeddedLinkConfig"},
        {"DaughterCardBus", "DaughterBusConfig"},
        {"DaughterCardConfig", "DaughterCardConfig"},
        {"AltMfgTag", "AlternateManufacturer"},
        {"AltPartNum", "AlternatePartNumber"},
        {"NickName", "NickName"},
        {"DeviceName", "DeviceName"},
        {"Manufacturer", "Manufacturer"},
        {"Description", "DeviceDescriptor"},
        {"Height", "Height"},
        {"Width", "Width"},
        {"Depth", "Depth"},
        {"Weight", "Weight"},
        {"PowerSupplies", "PowerSupplies"},
        {"SpecNotes", "SpecNotes"},
        {"PeripheralNotes", "PeripheralNotes"},
        {"OperatingSystem", "OperatingSystem"},
        {"Applications", "Applications"},
        {"SerialNumber", "SerialNumber"},
        {"SysMgmtSystemOID", "SystemOID"},
        {"SysMgmtSystemDescription", "SystemDescription"},
        {"SysMgmtSystemLocation", "SystemLocation"},
        {"SysMgmtSystemContact", "SystemContact"},
        {"SysMgmtSystemServices", "SystemServices"},
        {"PlacePurchased", "VendorForPurchase"},
        {"CardPortAddress", "CardPortAddress"},
        {"UserNotes", "UserNotes"},
        {"PictureFrontName", "FrontPanelPicture"},
        {"UserLocation", "WallJack"},
        {"MapLocation", "MapLocation"},
        {"Receptacle", "Receptacle"},
        {"PowerBusDescription", "PowerBusDescription"},
        {"Processor", "Processor"},
        {"DiskType", "DiskType"},
        {"Firmware", "Firmware"},
        {"InternalReqNum", "InternalReqNum"},
        {"PurchaseOrderNum", "PurchaseOrderNum"},
        {"AssetTag", "AssetTag"},
        {"CostCenter", "CostCenter"},
        {"BelongsTo", "OwnedBy"},
    };
    // Each listed column gets a text naming itself, so two swapped columns show at once: AltMfgTag
    // has to read "from AlternateManufacturer". The rest of the row stays that of the hub, whose
    // tag and part number keep the device from becoming a black box.
    QVariantMap row = hubRow();
    for (const auto &c : cases)
        row[QLatin1String(c.column)] = QStringLiteral("from ") + QLatin1String(c.column);
    EXPECT_TRUE(surrogate->GetVer2Device(sheet->DeviceSet(), row, false));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(read(c.property).toString(), QStringLiteral("from ") + QLatin1String(c.column));
    }
}

TEST_F(Ver2Device, AnUnusableRowBecomesAMarkedBlackBoxAndItsLaterColumnsAreStillRead) {
    // A tag or part number that is empty, blank or null makes the row unusable, and one of the two
    // is enough. The import still returns true; the device gets the tag "GENDEV ", trailing space
    // included, and the part number INVALID.
    const struct {
        const char *what;
        QVariant tag, part;
    } cases[] = {
        {"empty tag", QString(), QStringLiteral("CRV-H812")},
        {"blank tag", QStringLiteral("   "), QStringLiteral("CRV-H812")},
        {"null part", QStringLiteral("CRV"), QVariant()},
        {"blank part", QStringLiteral("CRV"), QStringLiteral(" ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a message left by the previous case could satisfy the check at the end of
        // the loop.
        log.clear();
        QVariantMap row = hubRow();
        row[QStringLiteral("ManufacturerTag")] = c.tag;
        row[QStringLiteral("partNumber")] = c.part;
        // This column and the next hold text and yet read back empty: they are skipped for an
        // unusable row, while NickName and LabelTop are still taken.
        row[QStringLiteral("slotsDescription")] = QStringLiteral("2 Slots(Bus=XBUS,CardName=[CRV T1 WAN]);");
        row[QStringLiteral("GreyPortDef")] = QStringLiteral("never read");
        EXPECT_TRUE(surrogate->GetVer2Device(sheet->DeviceSet(), row, true));
        EXPECT_EQ(read("ManufacturerTag").toString(), QStringLiteral("GENDEV "));
        EXPECT_EQ(read("partNumber").toString(), QStringLiteral("INVALID"));
        EXPECT_TRUE(read("BlackBox").toBool());
        EXPECT_EQ(read("slotsDescription").toString(), QString());
        EXPECT_EQ(read("GreyPortDef").toString(), QString());
        EXPECT_EQ(read("NickName").toString(), QStringLiteral("hub"));
        EXPECT_EQ(read("deviceIdentifier").toString(), QStringLiteral("HUB-1"));
        EXPECT_TRUE(logged(QStringLiteral("invalid record encountered: mantag <")));
    }
}

TEST_F(Ver2Device, TheRevisionDateComesFromRecordDateWithOrWithoutItsUnderscore) {
    const QDateTime first(QDate(1997, 3, 4), QTime(0, 0));
    const QDateTime second(QDate(1998, 6, 7), QTime(0, 0));
    // Record_Date wins when both columns are usable; a text that is no date counts as absent, and
    // RecordDate is tried. A number is taken as days since 30 December 1899, so 35493 is 4 March
    // 1997.
    const struct {
        const char *what;
        QVariantMap columns;
        QDateTime expected;
    } cases[] = {
        {"both", {{"Record_Date", first}, {"RecordDate", second}}, first},
        {"only the older name", {{"RecordDate", second}}, second},
        {"a day number", {{"RecordDate", 35493.0}}, first},
        {"an unusable first", {{"Record_Date", QStringLiteral("soon")}, {"RecordDate", second}}, second},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap row = hubRow();
        // The hub row has neither date column, so the ones a case lists are all that the import
        // finds.
        row.insert(c.columns);
        surrogate->GetVer2Device(sheet->DeviceSet(), row, false);
        EXPECT_EQ(read("DateRevision").toDateTime(), c.expected);
    }
}

TEST_F(Ver2Device, MissingNullAndMistypedColumnsLeaveTheirPropertiesUnset) {
    // The tag and part number must be found despite their spelling, or the row would turn into a
    // black box. A value that does not convert costs only its own property: "perhaps" leaves
    // BlackBox false and the row is imported all the same.
    QVariantMap row{{QStringLiteral("manufacturertag"), QStringLiteral("CRV")},
                    {QStringLiteral("PARTNUMBER"), QStringLiteral("CRV-H812")},
                    {QStringLiteral("BlackBox"), QStringLiteral("perhaps")},
                    {QStringLiteral("InstallationDate"), QStringLiteral("not a date")},
                    {QStringLiteral("NickName"), QVariant()}};
    EXPECT_TRUE(surrogate->GetVer2Device(sheet->DeviceSet(), row, false));
    EXPECT_EQ(read("ManufacturerTag").toString(), QStringLiteral("CRV")) << "names compare without case";
    EXPECT_FALSE(read("BlackBox").toBool());
    EXPECT_EQ(read("DeviceName").toString(), QString());
    EXPECT_EQ(surrogate->KFWDevice()->GetCountOfEveryPort(), 0) << "no upgrade was asked for";
}

TEST_F(Ver2Device, WithTheUpgradeTheDeviceTakesItsPortsFromTheDeviceDatabase) {
    EXPECT_TRUE(surrogate->GetVer2Device(sheet->DeviceSet(), hubRow(), true));
    // Measured against a fresh device of the same tag and part number. Two devices without ports
    // would be equal too, which the check for more than 0 rules out.
    EXPECT_EQ(surrogate->KFWDevice()->GetAllPortCount(), sampleDevice("CRV", "CRV-H812")->GetAllPortCount());
    EXPECT_GT(surrogate->KFWDevice()->GetAllPortCount(), 0);
    // Has to stand before the second import, as the log is not cleared in between.
    EXPECT_FALSE(logged(QStringLiteral("uplift failed")));

    // An unknown part number is not treated like a blank one: the upgrade fails with a log entry,
    // but the device keeps its part number and the import returns true.
    QVariantMap unknown = hubRow();
    unknown[QStringLiteral("partNumber")] = QStringLiteral("NOT-THERE^");
    EXPECT_TRUE(surrogate->GetVer2Device(sheet->DeviceSet(), unknown, true));
    EXPECT_TRUE(logged(QStringLiteral("uplift failed")));
    EXPECT_EQ(read("partNumber").toString(), QStringLiteral("NOT-THERE^"));
}

} // namespace kvdesigntest
