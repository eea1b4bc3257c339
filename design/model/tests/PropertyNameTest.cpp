// Tests of the property-name catalogue (cPropertyName): field names, the value of every
// field on a device, a combined device, a collection, an offpage connector and a media,
// templates turned into shown text, the field lists, and label lists applied to items.
#include "LabelFixture.h"
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "foundation/modResource.h"

#include <QDateTime>
#include <QListWidget>

namespace kvdesigntest {

// Field numbers are the key to everything here: names, values, templates and lists all use the
// same ones. Which numbers have a value depends on the kind of the owner.
class PropertyNames : public LabelTest {
protected:
    // Gives the text that a label would show, so a price of 12.5 is compared as "12.5". Tests that
    // must tell a missing value from an empty text ask FieldValue directly.
    QString shown(vb::Integer field, cScreenObject &item) {
        return vb::CStr(catalogue.FieldValue(field, item));
    }

    // The cast is not checked, so this may be used only on items of the device kind. The reference
    // lasts no longer than the item.
    static cSurrogateDevice &deviceOf(cScreenObject &item) {
        return static_cast<cSurrogateDevice &>(*item.objActual());
    }
};

TEST_F(PropertyNames, FieldNamesComeFromTheTextsOfTheirNumbers) {
    // Names up to 58 lie in one run of resources: field 1 is text 561 and field 58 is text 618.
    for (vb::Integer n = 0; n <= 58; ++n) {
        // 42 is a gap in the run and raises an error, which is checked below.
        if (n == 42)
            continue;
        SCOPED_TRACE(n);
        EXPECT_EQ(catalogue.FieldName(n), kv::GetResString(560 + n));
        // With the second argument the name comes in angle brackets.
        EXPECT_EQ(catalogue.FieldName(n, true), u'<' + kv::GetResString(560 + n) + u'>');
    }
    // The names of the media fields are not in one run, so they are listed from field 59 on: field
    // 65 is the entry at index 6, text 2371.
    const int mediaTexts[] = {3670, 3669, 3673, 3674, 3675, 3676, 2371, 3685, 3684};
    for (vb::Integer n = 59; n <= 67; ++n)
        EXPECT_EQ(catalogue.FieldName(n), kv::GetResString(mediaTexts[n - 59]));
    // Fixed words, because the loops above compare resources only with themselves and would not
    // notice a wrong text behind a number.
    EXPECT_EQ(catalogue.FieldName(1), QStringLiteral("Product Name"));
    EXPECT_EQ(catalogue.FieldName(65), QStringLiteral("Inter-Exchange Carrier"));

    // The gap at 42 raises an error, while numbers outside the range return a marker text and are
    // logged. Callers need to catch only the first.
    EXPECT_EQ(errorOf([&] { catalogue.FieldName(42); }), vb::Err::InvalidCall);
    EXPECT_TRUE(logged(QStringLiteral("unexpected value for fieldname...")));
    // One below the range, one above it, and the largest value an Integer can hold.
    for (vb::Integer n : {-1, 68, 32767}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(catalogue.FieldName(n), QStringLiteral("ERROR!"));
        EXPECT_TRUE(logged(QStringLiteral("FieldName called with invalid index: %1").arg(n)));
    }
}

TEST_F(PropertyNames, EveryDeviceFieldReadsItsProperty) {
    auto item = newDevice();
    cSurrogateDevice &s = deviceOf(*item);
    // Each row writes a property by its name and reads it by its field number, so two numbers
    // swapped in the catalogue show up as the wrong text.
    struct Case {
        vb::Integer field;
        const char *member;
        QVariant value;
        const char *shown;
    } cases[] = {
        {0, "deviceIdentifier", "Hub 1", "Hub 1"},
        {1, "DeviceName", "Stack hub", "Stack hub"},
        {2, "Manufacturer", "Corvid Inc.", "Corvid Inc."},
        {3, "partNumber", "H-812", "H-812"},
        {6, "DeviceCategory", "Hub", "Hub"},
        {7, "CostCenter", "CC-7", "CC-7"},
        {8, "AssetTag", "A-8", "A-8"},
        {9, "SerialNumber", "S-9", "S-9"},
        {10, "Price", 12.5, "12.5"},
        {21, "AlternateIdentifier", "Alt", "Alt"},
        {23, "AltPartNum", "AP-23", "AP-23"},
        {24, "AltMfgTag", "AM", "AM"},
        {25, "ManufacturerTag", "CRV", "CRV"},
        {35, "Weight", "4 kg", "4 kg"},
        {36, "Firmware", "2.1", "2.1"},
        {37, "OperatingSystem", "IOS", "IOS"},
        {38, "RAMInstalled", "64", "64"},
        {39, "DiskType", "SSD", "SSD"},
        {40, "SpecNotes", "Spec", "Spec"},
        {43, "Description", "Desc", "Desc"},
        {44, "UserNotes", "Notes", "Notes"},
        {45, "Width", "17 in", "17 in"},
        {46, "Depth", "9 in", "9 in"},
        {48, "PurchaseOrderNum", "PO-48", "PO-48"},
        {49, "Height", "2U", "2U"},
        {50, "RAMax", "128", "128"},
        {51, "DiskSize", "500", "500"},
        {53, "Applications", "Mail", "Mail"},
        {54, "NickName", "hub", "hub"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        s.SetMember(QLatin1String(c.member), c.value);
        EXPECT_EQ(shown(c.field, *item), QLatin1String(c.shown));
        // The same value must come through a template; for the price this is "<10>", which gives
        // 12.5.
        EXPECT_EQ(catalogue.Detokenize(*item, QStringLiteral("<%1>").arg(c.field)), QLatin1String(c.shown));
    }
    // Dates are compared as dates, so the test does not depend on how they are written as text.
    // The two lie three days apart, so that fields 34 and 47 cannot be confused.
    const QDateTime bought(QDate(2020, 5, 6), QTime(7, 8, 9));
    s.SetMember(QStringLiteral("DatePurchased"), bought);
    s.SetMember(QStringLiteral("InstallationDate"), bought.addDays(3));
    EXPECT_EQ(catalogue.FieldValue(34, *item).toDateTime(), bought);
    EXPECT_EQ(catalogue.FieldValue(47, *item).toDateTime(), bought.addDays(3));
    // The catalogue passes on these descriptions as the device builds them, so they are compared
    // with the member and not with fixed words.
    EXPECT_EQ(catalogue.FieldValue(41, *item), s.Member(QStringLiteral("EnviroDescription")));
    EXPECT_EQ(catalogue.FieldValue(52, *item), s.Member(QStringLiteral("PowerDescription")));
    // User data 1 to 10 are fields 11 to 20. The count starts at 1, so field 10, the price, is not
    // touched.
    for (int k = 1; k <= 10; ++k) {
        s.setUData(k, QStringLiteral("user %1").arg(k));
        EXPECT_EQ(shown(10 + k, *item), QStringLiteral("user %1").arg(k));
    }
    // The four address fields belong to a port and not to the device; the catalogue finds them on
    // the port at index 0.
    const kvf::PortPtr port = s.KFWDevice()->AnyPort(0);
    port->setText(QStringLiteral("IP"), QStringLiteral("10.0.0.5"));
    port->setText(QStringLiteral("IPX"), QStringLiteral("0A:1"));
    port->setText(QStringLiteral("Mac"), QStringLiteral("00-A0-24-11-22-33"));
    port->setText(QStringLiteral("SubnetMask"), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(shown(5, *item), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(shown(22, *item), QStringLiteral("0A:1"));
    EXPECT_EQ(shown(32, *item), QStringLiteral("00-A0-24-11-22-33"));
    EXPECT_EQ(shown(33, *item), QStringLiteral("255.255.255.0"));
    // Each count field asks for its own kind of port: 26 for 6, 27 for 32 and 28 for 16. The order
    // of the fields is not that of the kinds.
    EXPECT_EQ(catalogue.FieldValue(26, *item), QVariant(s.PortCount(6)));
    EXPECT_EQ(catalogue.FieldValue(27, *item), QVariant(s.PortCount(32)));
    EXPECT_EQ(catalogue.FieldValue(28, *item), QVariant(s.PortCount(16)));
    EXPECT_EQ(catalogue.FieldValue(29, *item), QVariant(s.SlotCount()));
}

TEST_F(PropertyNames, TheDeviceLocationJoinsMapAndUserLocation) {
    auto item = newDevice();
    // A blank joins the two parts only when both are there, so no row starts or ends with one. The
    // map part is dropped when it is exactly "unknown"; the comparison minds case, and "Unknown"
    // is shown like any other name.
    struct Case {
        const char *map, *user, *shown;
    } cases[] = {{"unknown", "Room 4", "Room 4"},
                 {"Floor 2", "Room 4", "Floor 2 Room 4"},
                 {"", "Room 4", "Room 4"},
                 {"Floor 2", "", "Floor 2"},
                 {"Unknown", "Room 4", "Unknown Room 4"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.map);
        // Both parts are written for each row, since all rows use the same item.
        deviceOf(*item).SetMember(QStringLiteral("MapLocation"), QLatin1String(c.map));
        deviceOf(*item).SetMember(QStringLiteral("UserLocation"), QLatin1String(c.user));
        EXPECT_EQ(shown(4, *item), QLatin1String(c.shown));
    }
}

TEST_F(PropertyNames, NumbersADeviceHasNoFieldForAreLogged) {
    auto item = newDevice();
    // Three outcomes: 30 and 31 are empty and logged, 55 and -1 are empty and make no claim about
    // the log, and the others give the marker text. 56, 58 and 59 are good numbers for a
    // collection, an offpage connector and a media, but not for a device.
    struct Case {
        vb::Integer field;
        const char *shown;
        const char *logged;
    } cases[] = {{30, "", "field is no longer supported... bad idea"},
                 {31, "", "field is no longer supported... bad idea"},
                 {55, "", nullptr},
                 {-1, "", nullptr},
                 {56, "ERROR!", "DvcFieldValue called with invalid index: 56"},
                 {58, "ERROR!", "DvcFieldValue called with invalid index: 58"},
                 {59, "ERROR!", "DvcFieldValue called with invalid index: 59"},
                 {-7, "ERROR!", "DvcFieldValue called with invalid index: -7"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // 30 and 31 log the same words, so the second row must not find the line of the first.
        log.clear();
        kv::resetLogMemory();
        EXPECT_EQ(shown(c.field, *item), QLatin1String(c.shown));
        if (c.logged) {
            EXPECT_TRUE(logged(QLatin1String(c.logged)));
        }
    }
    // Asked for directly, field 42 raises an error; inside a template it is caught, as the test of
    // the templates shows.
    EXPECT_EQ(errorOf([&] { catalogue.FieldValue(42, *item); }), vb::Err::InvalidCall);
    EXPECT_TRUE(logged(QStringLiteral("unexpected value for field value")));
}

TEST_F(PropertyNames, ACombinedDeviceReadsItselfAndItsPrimaryDevice) {
    auto item = newItem(sotAggie);
    auto &surrogate = static_cast<cSurrogateAggie &>(*item->objActual());
    const kvf::AggregatePtr aggregate = sheet->AggregateSet().Create();
    const kvf::DevicePtr hub = sampleDevice("CRV", "CRV-H812"), router = sampleDevice("HLX", "HLX-4000");
    aggregate->AddObject(hub);
    aggregate->AddObject(router);
    surrogate.setKFWDevice(aggregate);
    // The primary device is the one added second, so a catalogue that simply took the first member
    // would show the name of the hub.
    surrogate.setPrimaryDevice(router);
    surrogate.SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Closet"));
    surrogate.SetMember(QStringLiteral("MapLocation"), QStringLiteral("Floor 1"));
    surrogate.SetMember(QStringLiteral("UserLocation"), QStringLiteral("Closet B"));
    router->SetMember(QStringLiteral("DeviceName"), QStringLiteral("Edge router"));
    surrogate.setUData(2, QStringLiteral("second"));
    EXPECT_EQ(shown(0, *item), QStringLiteral("Closet"));
    // The device name is read from the primary device, while identifier, location, user data and
    // port counts come from the combined device itself.
    EXPECT_EQ(shown(1, *item), QStringLiteral("Edge router"));
    EXPECT_EQ(shown(4, *item), QStringLiteral("Floor 1 Closet B"));
    EXPECT_EQ(shown(12, *item), QStringLiteral("second"));
    EXPECT_EQ(catalogue.FieldValue(26, *item), QVariant(surrogate.PortCount(6)));
    EXPECT_EQ(catalogue.FieldValue(28, *item), QVariant(surrogate.PortCount(16)));
    // The type of a collection is not a field of a combined device.
    EXPECT_EQ(shown(57, *item), QStringLiteral("ERROR!"));
}

TEST_F(PropertyNames, ACollectionShowsItsIdentifierTypeAndKnownLocation) {
    auto item = newItem(sotCollection);
    auto &surrogate = static_cast<cSurrogateColl &>(*item->objActual());
    surrogate.setKFWDevice(sheet->CollectionSet().Create());
    surrogate.setDeviceIdentifier(QStringLiteral("Building A"));
    surrogate.setDeviceCategory(QStringLiteral("Campus"));
    surrogate.setMapLocation(QStringLiteral("unknown"));
    EXPECT_EQ(shown(56, *item), QStringLiteral("Building A"));
    EXPECT_EQ(shown(57, *item), QStringLiteral("Campus"));
    // An unknown location is shown as nothing, as it is for devices.
    EXPECT_EQ(shown(4, *item), QString());
    surrogate.setMapLocation(QStringLiteral("North wing"));
    EXPECT_EQ(shown(4, *item), QStringLiteral("North wing"));
    EXPECT_EQ(shown(55, *item), QString());
    // A collection answers a foreign number with no value at all and logs it, where a device gives
    // the text "ERROR!".
    EXPECT_FALSE(catalogue.FieldValue(0, *item).isValid());
    EXPECT_TRUE(logged(QStringLiteral("Collection FieldValue called with invalid index: 0")));
}

TEST_F(PropertyNames, AnOffpageConnectorShowsTheTitleOfTheSheetItLeadsTo) {
    auto item = newItem(sotOffpage);
    fakes::FakeWindow other(QStringLiteral("4"));
    other.title = QStringLiteral("Basement");
    auto &offpage = static_cast<cOffpage &>(*item->objActual());
    // With no sheet to lead to, the title is empty and not an error.
    EXPECT_EQ(shown(58, *item), QString());
    offpage.AssociatedSheet = &other;
    EXPECT_EQ(shown(58, *item), QStringLiteral("Basement"));
    // Cuts the template out of the default label: everything before the bracket, less the two
    // characters for position and colon. This works for a position of one digit.
    EXPECT_EQ(catalogue.Detokenize(*item, kv::GetOffpageLabelString().section(u'[', 0, 0).mid(2)),
              QStringLiteral("Offpage\r\nBasement"));
    EXPECT_FALSE(catalogue.FieldValue(0, *item).isValid());
    EXPECT_TRUE(logged(QStringLiteral("Offpage FieldValue called with invalid index: 0")));

    // Free texts have no fields.
    cScreenObject text(context);
    text.setParent(&window);
    text.setIntType(sotText);
    EXPECT_FALSE(catalogue.FieldValue(0, text).isValid());
}

TEST_F(PropertyNames, AMediaShowsItsOwnFieldsAndThoseOfItsFirstPort) {
    const kvf::DevicePtr hub = sampleDevice("CRV", "CRV-H812"), other = sampleDevice("CRV", "CRV-H812");
    // The media runs between the first ports of two devices of the same part; the field for the
    // protocol is later read from its first connector.
    const kvf::MediaPtr media = sheet->MediaSet().Connect(hub->AnyPort(0), other->AnyPort(0), 2, 0);
    // The lines that follow use the media directly, so the test has to stop here if the connection
    // was not made.
    ASSERT_NE(media, nullptr);
    media->setCaption(QStringLiteral("Uplink"));
    media->setCircutIDInternal(QStringLiteral("INT-1"));
    media->setCircutIDExternal(QStringLiteral("EXT-2"));
    media->setText(QStringLiteral("LEC"), QStringLiteral("Local Tel"));
    media->setText(QStringLiteral("IEC"), QStringLiteral("Long Lines"));
    media->SetMediaLength(100, 1);
    media->Connector1()->setLogicalProtocol(QStringLiteral("IP"));
    fakes::FakeLabelledSegment segment(catalogue, window);
    // A segment without a media gives no value, and labels on it can still be made before the
    // media is there.
    EXPECT_FALSE(catalogue.MediaFieldValue(59, segment).isValid()); // no media yet
    segment.media = media;
    // Type and length are compared with what the media itself returns, since their wording belongs
    // to the media. The last row is the free text field, which is empty here as well.
    struct Case {
        vb::Integer field;
        QString shown;
    } cases[] = {{59, QStringLiteral("Uplink")},       {60, media->MediaTypeString()},
                 {61, media->GetMediaLengthString(1)}, {62, QStringLiteral("INT-1")},
                 {63, QStringLiteral("EXT-2")},        {64, QStringLiteral("Local Tel")},
                 {65, QStringLiteral("Long Lines")},   {66, QStringLiteral("IP")},
                 {67, QStringLiteral("10BASET")},      {55, QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(vb::CStr(catalogue.FieldValue(c.field, segment)), c.shown);
    }
    // Guards the rows for type and length, which would also pass if both sides were empty.
    EXPECT_FALSE(media->MediaTypeString().isEmpty());
    EXPECT_TRUE(media->GetMediaLengthString(1).contains(QStringLiteral("100")));
    // Has to stand before the next call, which logs this very message on purpose.
    EXPECT_FALSE(logged(QStringLiteral("Media FieldValue called with invalid index")));
    EXPECT_FALSE(catalogue.MediaFieldValue(0, segment).isValid());
    EXPECT_TRUE(logged(QStringLiteral("Media FieldValue called with invalid index: 0")));
    // Field 0 is not a media field. It leaves nothing behind in the text, and the line break
    // before it stays.
    EXPECT_EQ(catalogue.Detokenize(segment, QStringLiteral("<59> (<61>)%n<0>")),
              QStringLiteral("Uplink (") + media->GetMediaLengthString(1) + QStringLiteral(")\r\n"));
}

TEST_F(PropertyNames, TemplatesBecomeShownText) {
    auto item = newDevice();
    cSurrogateDevice &s = deviceOf(*item);
    s.SetMember(QStringLiteral("MapLocation"), QStringLiteral("unknown"));
    s.SetMember(QStringLiteral("UserLocation"), QStringLiteral("Room 4"));
    // A value that itself looks like a template: its field mark must stay as it is, while its %N
    // still becomes a line break, because breaks are replaced after the values are in place.
    s.SetMember(QStringLiteral("DeviceName"), QStringLiteral("<3> and %N"));
    // Reading runs from left to right and stops at the first bracket that does not hold a usable
    // number; the rest is shown as written. So "<ab>x<0>" keeps its <0>, while in "Hub <0> <1" the
    // first field is already replaced. A closing bracket with no opening one before it is plain
    // text.
    struct Case {
        const char *text, *shown, *logged;
    } cases[] = {
        {"<0>%N<4>", "CRV-H812 hub\r\nRoom 4", nullptr},
        {"<0>%n", "CRV-H812 hub\r\n", nullptr},
        {"Name: <1>", "Name: <3> and \r\n", nullptr}, // an inserted value is not scanned again
        {"<ab>x<0>", "<ab>x<0>", "contains extraneous open or close brackets: <ab>x<0>"},
        {"Hub <0> <1", "Hub CRV-H812 hub <1", "contains extraneous open or close brackets: Hub <0> <1"},
        {"<>", "<>", "contains extraneous"},
        {"<-1>", "<-1>", "contains extraneous"},
        {"<99999999999>z", "<99999999999>z", "contains extraneous"},
        {"a > b <0>", "a > b CRV-H812 hub", nullptr},
        {"<42>end", "end", "unexpected value for field value"},
        {"", "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        kv::resetLogMemory();
        // Field 42 does not raise an error here: the mark vanishes, the rest of the text is shown
        // and the log has the reason.
        EXPECT_EQ(catalogue.Detokenize(*item, QLatin1String(c.text)), QLatin1String(c.shown));
        if (c.logged) {
            EXPECT_TRUE(logged(QLatin1String(c.logged)));
        }
    }
    // Used where there is no item to read from: each mark becomes the name of its field in square
    // brackets, and the free text mark disappears.
    EXPECT_EQ(catalogue.DetokenizeFieldNames(QStringLiteral("<55>Port<1>")),
              QStringLiteral("Port[Product Name]"));
    // Device and media fields may stand in the same template, because names need no owner that has
    // them.
    EXPECT_EQ(catalogue.DetokenizeFieldNames(QStringLiteral("<0>%N<61>")),
              QStringLiteral("[Device Identifier]\r\n[Length]"));
    // Unlike Detokenize, this lets the error for 42 through to the caller.
    EXPECT_EQ(errorOf([&] { catalogue.DetokenizeFieldNames(QStringLiteral("<42>")); }), vb::Err::InvalidCall);
}

TEST_F(PropertyNames, FieldListsCarryTheirNumbersInTheGivenOrder) {
    // Each row shows a name and carries its field number as user data. Code that reads a choice
    // must use that number, since the rows are not in the order of the numbers.
    const auto entries = [](const QListWidget &list) {
        QList<QPair<QString, QVariant>> all;
        for (int i = 0; i < list.count(); ++i)
            all.append({list.item(i)->text(), list.item(i)->data(Qt::UserRole)});
        return all;
    };
    // -100 stands for a row without a number; it is not a field, so it cannot be mistaken for one.
    const auto numbers = [&](const QListWidget &list) {
        QList<int> all;
        for (const auto &e : entries(list))
            all.append(e.second.isValid() ? e.second.toInt() : -100);
        return all;
    };
    QListWidget devices;
    catalogue.DvcFieldsToControl(devices);
    // The order is fixed by hand and groups related fields, such as 21 right after 0; the user
    // fields come last. A new field needs its place here as well as a number.
    EXPECT_EQ(numbers(devices),
              (QList<int>{0,  21, 6,  1,  54, 3,  23, 2,  25, 24, 4,  5,  22, 32, 33, 7,  8,  9,
                          10, 26, 27, 28, 29, 30, 31, 34, 47, 48, 49, 45, 46, 35, 36, 37, 38, 50,
                          39, 51, 40, 41, 52, 53, 43, 44, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(devices.item(1)->text(), QStringLiteral("Alternate Identifier"));
    QListWidget collections, offpages, media;
    // The first flag adds the row "[None]" at the end, which carries no number; the second adds
    // free text, number 55, at the front. The offpage list below sets only the second and so has
    // no "[None]".
    catalogue.ColFieldsToControl(collections, true, true);
    catalogue.OPFieldsToControl(offpages, false, true);
    catalogue.MedFieldsToControl(media);
    EXPECT_EQ(numbers(collections), (QList<int>{55, 56, 57, 4, -100}));
    EXPECT_EQ(entries(collections).first().first, QStringLiteral("Freeform Text"));
    EXPECT_EQ(entries(collections).last().first, QStringLiteral("[None]"));
    EXPECT_EQ(numbers(offpages), (QList<int>{55, 58}));
    // The list names this field by text 2192 and not by 618, which FieldName returns for 58.
    EXPECT_EQ(entries(offpages).last().first, kv::GetResString(2192));
    EXPECT_EQ(numbers(media), (QList<int>{59, 60, 61, 62, 63, 64, 65, 66, 67}));
    EXPECT_EQ(entries(media).at(2).first, QStringLiteral("Length"));
    // Lists are added to, not replaced.
    catalogue.MedFieldsToControl(media);
    // Nine fields added twice. A caller that fills a list again has to clear it first.
    EXPECT_EQ(media.count(), 18);
}

namespace {
// Each element ends with a tilde, the last one too. The three differ in place, field and size, so
// a mix-up of their order shows.
const QString kThree =
    QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=0 F=0]~6:<1>[Arial; S=9 BOLD CENTER D=1 B=0 F=0]~"
                   "8:<3>[Arial; S=10 LEFT D=0 B=0 F=255]~");
}

TEST_F(PropertyNames, ALabelListGivesTheOwnerOneLabelPerElement) {
    auto item = newDevice();
    catalogue.SerializeLabels(*item, kThree);
    ASSERT_EQ(item->Labels.Count(), 3);
    // Without a text the same call reads the list back from the owner.
    EXPECT_EQ(catalogue.SerializeLabels(*item), kThree);
    EXPECT_EQ(item->SerialString(), kThree);
    // The list is also written to the record of the device, which must stay in step with the
    // labels on screen.
    EXPECT_EQ(deviceOf(*item).KFWDevice()->GetProperty(QStringLiteral("LabelString")), kThree);
    EXPECT_EQ(labelOf(*item, 2).FontSize(), 9);
    // IDs are kept to show that a new list reuses the labels in place and does not make them anew.
    const QString firstId = labelOf(*item, 1).ID(), secondId = labelOf(*item, 2).ID();
    // This pointer becomes null when the control is destroyed, so it can prove that the label took
    // its control along.
    const QPointer<controls::Control> third = labelOf(*item, 3).Control();

    // Two elements: the third label goes, the first two read their elements anew.
    const QString two = QStringLiteral("4:<3>[Arial; S=12 ITALIC CENTER D=0 B=0 F=0]~6:<1>~");
    catalogue.SerializeLabels(*item, two);
    ASSERT_EQ(item->Labels.Count(), 2);
    EXPECT_TRUE(third.isNull());
    EXPECT_EQ(labelOf(*item, 1).ID(), firstId);
    EXPECT_EQ(labelOf(*item, 2).ID(), secondId);
    EXPECT_EQ(labelOf(*item, 1).Position(), 4);
    EXPECT_EQ(labelOf(*item, 1).Caption(), QStringLiteral("CRV-H812"));
    EXPECT_TRUE(labelOf(*item, 1).FontItalic());
    EXPECT_EQ(labelOf(*item, 1).FontSize(), 8); // an existing label keeps its size
    EXPECT_EQ(labelOf(*item, 2).ContentString(), QStringLiteral("<1>"));
    // The owner keeps the list as it was given: it still says S=12 and has the short second
    // element, although the first label shows 8 points.
    EXPECT_EQ(item->SerialString(), two);

    // An element that breaks off does not stop the others, and its label stays.
    const QString broken = QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=0 F=0]~5:<9>[Arial; S=8~"
                                          "1:<6>[Arial; S=8 CENTER D=0 B=0 F=0]~");
    // The error of the second element does not reach the caller; the third is still read, and its
    // label, removed by the list before, is made again.
    catalogue.SerializeLabels(*item, broken);
    ASSERT_EQ(item->Labels.Count(), 3);
    EXPECT_EQ(labelOf(*item, 2).ContentString(), QStringLiteral("<9>"));
    EXPECT_EQ(labelOf(*item, 3).ContentString(), QStringLiteral("<6>"));
    // Loading a list that makes a new label must not leave size changes allowed.
    EXPECT_FALSE(item->FontSizeChangeEnabled);

    // The empty list removes every label.
    catalogue.SerializeLabels(*item, QString());
    EXPECT_EQ(item->Labels.Count(), 0);
    EXPECT_EQ(catalogue.SerializeLabels(*item), QString());
    // The record is emptied too, so the removed labels do not come back from it.
    EXPECT_EQ(deviceOf(*item).KFWDevice()->GetProperty(QStringLiteral("LabelString")), QString());
}

TEST_F(PropertyNames, LabelsFollowTheIdentifierAndAreRefreshedPerWindow) {
    auto first = newDevice();
    auto second = newDevice("HLX", "HLX-4000");
    catalogue.SerializeLabels(*first, QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=0 F=0]~"));
    catalogue.SerializeLabels(*second, QStringLiteral("6:<0> / <9>[Arial; S=8 CENTER D=0 B=0 F=0]~"));
    // Written through the surrogate, a new identifier reaches the label with no call to refresh
    // it.
    deviceOf(*first).SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Core hub"));
    EXPECT_EQ(labelOf(*first).Caption(), QStringLiteral("Core hub"));

    // Written straight to the record, past the surrogate, so the label does not learn of it and
    // shows the old text until it is refreshed.
    deviceOf(*second).KFWDevice()->AssetDynamic().setValue(QStringLiteral("SerialNumber"),
                                                           QStringLiteral("SN-1"));
    EXPECT_EQ(labelOf(*second).Caption(), QStringLiteral("HLX-4000 hub / "));
    // RefreshFormLabels takes any type with a ScreenObjects collection, so a small local one will
    // do. It hides the window of the fixture for the rest of this test.
    struct {
        vb::Collection<std::shared_ptr<cScreenObject>> ScreenObjects;
    } window;
    // The item still belongs to its unique_ptr. The empty deleter keeps the collection from
    // destroying it a second time.
    window.ScreenObjects.Add(std::shared_ptr<cScreenObject>(second.get(), [](cScreenObject *) {}));
    catalogue.RefreshFormLabels(window);
    EXPECT_EQ(labelOf(*second).Caption(), QStringLiteral("HLX-4000 hub / SN-1"));
}

TEST_F(PropertyNames, MediaSegmentsTakeLabelListsToo) {
    fakes::FakeLabelledSegment segment(catalogue, window);
    segment.handleX = 2000;
    segment.handleY = 1000;
    // The second element has free text and a short font part, and still gives a label.
    catalogue.SerializeLabels(segment,
                              QStringLiteral("0:<59>[Arial; S=8 CENTER D=0 B=0 F=0]~4:x[Arial; S=8]~"));
    ASSERT_EQ(segment.Labels.Count(), 2);
    EXPECT_EQ(static_cast<cLabel &>(*segment.Labels.Item(1)).Caption(), QString()); // no media yet
    const kvf::DevicePtr a = sampleDevice(), b = sampleDevice();
    segment.media = sheet->MediaSet().Connect(a->AnyPort(0), b->AnyPort(0), 2, 0);
    segment.media->setCaption(QStringLiteral("Backbone"));
    // The caption is read from the media when the labels are refreshed, so this comes after the
    // media is attached and named.
    catalogue.RefreshLabels(segment);
    EXPECT_EQ(static_cast<cLabel &>(*segment.Labels.Item(1)).Caption(), QStringLiteral("Backbone"));
    // A shorter list drops the surplus label, just as it does on an item.
    catalogue.SerializeLabels(segment, QStringLiteral("0:<59>[Arial; S=8 CENTER D=0 B=0 F=0]~"));
    EXPECT_EQ(segment.Labels.Count(), 1);
}

} // namespace kvdesigntest
