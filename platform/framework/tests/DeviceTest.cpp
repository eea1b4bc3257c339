/*
 * Takes a design sheet through its work on devices, ports, slots, media and combined devices, with
 * devices made from the sample device database. Most tests make devices, join their ports with
 * media, change something and compare, often after saving the sheet and opening the file again, so
 * that the objects and the file are both checked. Others inject refusals or disk errors and expect
 * a step to be done whole or not at all. The database path is taken back by the fixture, but a
 * test that sets connection rules or object editors has to take them off itself. The last two
 * tests cover parsers that need no sheet.
 */
#include "DeviceFixture.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/ObjectEditors.h"
#include "platform/framework/PortText.h"
#include "testing/Faults.h"

#include <cerrno>

using namespace kvf;
using kvtest::raisedError;

namespace {

// Adds nothing to the shared fixture, which sets the sample database before each test and clears
// the path after it. A test may therefore point the path at another file and leave it so.
class Devices : public kvftest::DeviceTest {};

} // namespace

// One chassis row is followed into all the places its columns end up: plain members, the two asset
// groups, the management group, and the ports, slots and cards built from its texts.
TEST_F(Devices, ChassisRowBringsFieldsPortsSlotsAndInstalledCards) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr chassis = make(sheet, "CRV", "CRV-C5000");
    EXPECT_EQ(chassis->partNumber(), QStringLiteral("CRV-C5000"));
    EXPECT_EQ(chassis->DeviceName(), QStringLiteral("CorvelStar 5000"));
    EXPECT_EQ(chassis->Manufacturer(), QStringLiteral("Corvel Networks"));
    EXPECT_EQ(chassis->Member(QStringLiteral("NickName")).toString(), QStringLiteral("CS5K"));
    EXPECT_EQ(chassis->Member(QStringLiteral("embeddedLinks")).toString(),
              QStringLiteral("Console,1,RS-232,Serial,DB-9;"));
    EXPECT_EQ(chassis->Member(QStringLiteral("CardsInstalled")).toString(),
              QStringLiteral("CRV 12x10BASET,CRV 12x10BASET"));
    EXPECT_EQ(chassis->AssetStatic().value(QStringLiteral("Height")).toString(), QStringLiteral("12.25 in"));
    EXPECT_EQ(chassis->AssetStatic().value(QStringLiteral("BtuConsumption")).toDouble(), 1365.0);
    EXPECT_EQ(chassis->AssetDynamic().value(QStringLiteral("Processor")).toString(), QStringLiteral("i960"));
    EXPECT_EQ(chassis->SysMgmt().value(QStringLiteral("SystemOID")).toString(),
              QStringLiteral("1.3.6.1.4.1.1201.1.4"));
    // The new device keeps the id of the row it was made from; only that there is one is checked,
    // so the sample database may number its rows freely.
    EXPECT_TRUE(chassis->Field(QStringLiteral("TemplateChassisID")).toLongLong() > 0);

    // One console port, then the two 12-port cards in slots 1 and 2.
    EXPECT_EQ(chassis->GetChassisPortCount(), 1);
    // The total is the console port plus two cards of 12: 1 + 12 + 12 = 25. The chassis count
    // above leaves the card ports out.
    EXPECT_EQ(chassis->GetAllPortCount(), 25);
    EXPECT_EQ(chassis->GetAllSlotCount(), 5);
    EXPECT_EQ(chassis->Ports(0)->PhysicalProtocol(), QStringLiteral("RS-232"));
    EXPECT_EQ(chassis->Ports(0)->ConnectorType(), QStringLiteral("DB-9"));
    EXPECT_TRUE(chassis->Ports(0)->EmbeddedPort());
    const SlotPtr first = chassis->Slots(0);
    EXPECT_EQ(first->CardName(), QStringLiteral("CRV 12x10BASET"));
    EXPECT_EQ(first->BusName(), QStringLiteral("XBUS"));
    EXPECT_EQ(first->partNumber(), QStringLiteral("CRV-M12T"));
    EXPECT_EQ(first->NumOfOwnedPorts(), 12);
    EXPECT_EQ(first->SlotNumDisplayString(1), QStringLiteral("1"));
    EXPECT_EQ(chassis->Slots(1)->CardName(), QStringLiteral("CRV 12x10BASET"));
    EXPECT_FALSE(chassis->Slots(2)->hasCard());
    EXPECT_EQ(chassis->Slots(2)->NumOfOwnedPorts(), 0);
    // Over the whole device, index 0 is the console port, 1 to 12 belong to the first card and 13
    // to 24 to the second. Index 13 is thus the first port of slot 2, shown as "2/1".
    const PortPtr cardPort = chassis->AnyPort(13);
    EXPECT_EQ(cardPort->Slot(), chassis->Slots(1));
    EXPECT_EQ(cardPort->PortNumDisplayString(3), QStringLiteral("2/1"));
    EXPECT_EQ(cardPort->PortNumDisplayString(2), QStringLiteral("Ports 1-12 1"));
    EXPECT_EQ(cardPort->PhysicalProtocol(), QStringLiteral("10BASET"));
    EXPECT_EQ(cardPort->PortIndex(), 13);
    EXPECT_FALSE(cardPort->EmbeddedPort());
    // The same port under two numberings: the twelfth port of the first card has index 11 on its
    // slot and 12 on the chassis, because the console port comes before it.
    EXPECT_EQ(first->PortsOwned(11), chassis->AnyPort(12));
    // An index equal to the count is the first one out of range; device ports, slots and a card's
    // ports all answer it with error 9.
    EXPECT_EQ(raisedError([&] { chassis->AnyPort(25); }).number(), 9);
    EXPECT_EQ(raisedError([&] { chassis->Slots(5); }).number(), 9);
    EXPECT_EQ(raisedError([&] { first->PortsOwned(12); }).number(), 9);
}

// A network of four devices and three media is written to a file and read back. The values cover
// each group of fields, both ends of a media, the membership and order of a combined device, and
// the contents of a collection.
TEST_F(Devices, SmallNetworkSurvivesSaveAndOpen) {
    const QString path = file("network.kds");
    // Only ids and the path cross from the first sheet to the second. They are declared outside
    // the block because the objects of the first sheet end with it, while the ids must find the
    // same things in the file.
    qint64 routerId = 0, hubId = 0, pcId = 0, mediaId = 0;
    {
        SheetPtr sheet = framework.NewSheet();
        DevicePtr router = make(sheet, "HLX", "HLX-4000");
        DevicePtr hub = make(sheet, "CRV", "CRV-H812");
        DevicePtr pc1 = make(sheet, "KST", "KST-PW166");
        DevicePtr pc2 = make(sheet, "KST", "KST-PW166");
        routerId = router->ID(), hubId = hub->ID(), pcId = pc1->ID();
        router->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Core router"));
        router->AssetDynamic().setValue(QStringLiteral("SerialNumber"), QStringLiteral("SN-4711"));
        router->AssetDynamic().setValue(QStringLiteral("InstallationDate"), QStringLiteral("1998-06-01"));
        router->SysMgmt().setValue(QStringLiteral("SystemLocation"), QStringLiteral("Room 12"));
        router->SheetData().setValue(QStringLiteral("UserLocation"), QStringLiteral("Rack A"));
        // The index here counts from 0 and the field names from 1, so what is set at 3 is read
        // below as UserField4.
        router->UData().setValue(3, QStringLiteral("user four"));

        MediaPtr uplink =
            sheet->MediaSet().Connect(freePort(router, "10BASET"), freePort(hub, "10BASET"), 2, 2);
        mediaId = uplink->ID();
        uplink->setCaption(QStringLiteral("Uplink"));
        uplink->setCircutIDInternal(QStringLiteral("INT-1"));
        uplink->setCircutIDExternal(QStringLiteral("EXT-9"));
        uplink->setText(QStringLiteral("LEC"), QStringLiteral("Pacific Bell"));
        uplink->setMediaSpeed(10);
        // The unit 0 stands for feet, as the strings below show: the same length comes back as
        // "100.0 ft" and, converted by 0.3048, as 30.48, shown as "30.5 m".
        uplink->SetMediaLength(100, 0);
        uplink->setUseScaleForLength(true);
        MediaPtr drop1 = sheet->MediaSet().Connect(freePort(pc1, "10BASET"), freePort(hub, "10BASET"), 2, 2);
        // This media has type 1, read back below as "10BASE2". It goes to a given port of the hub,
        // because that port's protocol differs from that of the other end.
        MediaPtr drop2 = sheet->MediaSet().Connect(freePort(pc2, "10BASE2"), hub->AnyPort(12 /*AUI*/), 1, 0);
        uplink->Connector1()->setText(QStringLiteral("IP"), QStringLiteral("10.1.0.1"));
        // Field names are matched without regard to case: written as "mac", the value is asked for
        // as "MAC" after the file is opened.
        uplink->Connector1()->setText(QStringLiteral("mac"), QStringLiteral("00-A0-24-11-22-33"));

        AggregatePtr combined = sheet->AggregateSet().Create();
        combined->setDeviceIdentifier(QStringLiteral("Wiring closet"));
        // The order in which members are added is kept in the file. It settles both their places
        // in the member list and how the combined device numbers its ports.
        combined->AddObject(router);
        combined->AddObject(hub);
        combined->AddObject(uplink);
        CollectionRecordPtr window = sheet->CollectionSet().Create();
        window->AddDevice(combined);
        window->AddDevice(pc1);
        window->AddDevice(pc2);
        window->AddMedia(drop1);
        window->AddMedia(drop2);
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    DevicePtr router = sheet->DeviceSet().FindByID(routerId);
    DevicePtr hub = sheet->DeviceSet().FindByID(hubId);
    ASSERT_TRUE(router && hub);
    EXPECT_EQ(router->deviceIdentifier(), QStringLiteral("Core router"));
    EXPECT_EQ(router->AssetDynamic().value(QStringLiteral("serialnumber")).toString(),
              QStringLiteral("SN-4711"));
    EXPECT_EQ(router->AssetDynamic().value(QStringLiteral("InstallationDate")).toString(),
              QStringLiteral("1998-06-01"));
    EXPECT_EQ(router->SysMgmt().value(QStringLiteral("SystemLocation")).toString(),
              QStringLiteral("Room 12"));
    EXPECT_EQ(router->SheetData().value(QStringLiteral("UserLocation")).toString(), QStringLiteral("Rack A"));
    EXPECT_EQ(router->UData().value(3).toString(), QStringLiteral("user four"));
    EXPECT_EQ(router->Field(QStringLiteral("UserField4")).toString(), QStringLiteral("user four"));
    // The router: a console port, then 4 Ethernet and 2 serial ports on its cards.
    EXPECT_EQ(router->GetAllPortCount(), 7);
    EXPECT_EQ(router->Slots(0)->CardName(), QStringLiteral("HLX 4xEthernet"));
    EXPECT_EQ(router->Slots(1)->CardName(), QStringLiteral("HLX 2xV.35"));
    EXPECT_EQ(router->Slots(1)->PortsOwned(1)->PortNumDisplayString(3), QStringLiteral("2/2"));
    EXPECT_EQ(router->UsedPortCount(), 1);
    EXPECT_EQ(hub->UsedPortCount(), 3);
    // The hub's three used ports are those of the uplink and the two drops; of its 13 ports that
    // leaves 10.
    EXPECT_EQ(hub->AvailablePortCount(), 10);

    MediaPtr uplink = sheet->MediaSet().FindByID(mediaId);
    ASSERT_TRUE(uplink);
    EXPECT_EQ(uplink->Device1(), router);
    EXPECT_EQ(uplink->Device2(), hub);
    // The uplink took the first free port with the wanted protocol. Index 0 is the console port,
    // so that was port 1.
    EXPECT_EQ(uplink->Connector1(), router->AnyPort(1));
    // Port and media name each other, and after an open both directions must lead to the same
    // objects, not to equal copies.
    EXPECT_EQ(uplink->Connector1()->Media(), uplink);
    EXPECT_EQ(uplink->Connector2()->Media(), uplink);
    EXPECT_EQ(uplink->GetOtherPort(uplink->Connector1()), uplink->Connector2());
    EXPECT_EQ(uplink->GetOtherDevice(hub), router);
    EXPECT_EQ(uplink->Connector1()->IP(), QStringLiteral("10.1.0.1"));
    EXPECT_EQ(uplink->Connector1()->Text(QStringLiteral("MAC")), QStringLiteral("00-A0-24-11-22-33"));
    EXPECT_EQ(uplink->Caption(), QStringLiteral("Uplink"));
    EXPECT_EQ(uplink->CircutIDInternal(), QStringLiteral("INT-1"));
    EXPECT_EQ(uplink->CircutIDExternal(), QStringLiteral("EXT-9"));
    EXPECT_EQ(uplink->Text(QStringLiteral("lec")), QStringLiteral("Pacific Bell"));
    EXPECT_EQ(uplink->MediaSpeed(), 10.0);
    EXPECT_EQ(uplink->MediaLength(), 100.0);
    EXPECT_EQ(uplink->MediaUnits(), 0);
    EXPECT_TRUE(uplink->UseScaleForLength());
    EXPECT_EQ(uplink->GetMediaLengthString(0), QStringLiteral("100.0 ft"));
    EXPECT_EQ(uplink->GetMediaLengthString(1), QStringLiteral("30.5 m"));
    EXPECT_EQ(uplink->MediaTypeIndex(), 2);
    EXPECT_EQ(uplink->MediaSubtypeIndex(), 2);
    EXPECT_EQ(uplink->MediaTypeString(), QStringLiteral("Cat 5"));
    EXPECT_TRUE(uplink->MediaIsRealized());
    EXPECT_EQ(uplink->GetPhysicalProtocol(), QStringLiteral("10BASET"));

    AggregatePtr combined = sheet->AggregateSet().GetFirst();
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->deviceIdentifier(), QStringLiteral("Wiring closet"));
    // The argument picks the kind of member: 1 gives the devices, 4 the media, and 2 is refused
    // with error 5 further down.
    const FrameworkObjectList members = combined->Objects(1);
    ASSERT_EQ(members.ObjectCount(), 2);
    EXPECT_EQ(members.Item(0), router);
    EXPECT_EQ(members.Item(1), hub);
    EXPECT_EQ(combined->Objects(4).Count(), 1);
    EXPECT_EQ(combined->Objects(4).Item(0), uplink);
    EXPECT_TRUE(combined->ObjectInCollection(router));
    EXPECT_EQ(router->InAggregate(), combined);
    EXPECT_EQ(combined->GetAllPortCount(), router->GetAllPortCount() + hub->GetAllPortCount());
    // Port numbers of a combined device run on through its members. The router has ports 0 to 6,
    // so number 7 is the hub's port 0.
    EXPECT_EQ(combined->AnyPort(7), hub->AnyPort(0));
    EXPECT_EQ(raisedError([&] { combined->Objects(2); }).number(), 5);

    CollectionRecordPtr window = sheet->CollectionSet().GetFirst();
    ASSERT_TRUE(window);
    // The combined device counts as one entry beside the two PCs; its members are not listed on
    // their own.
    EXPECT_EQ(window->DeviceCount(), 3);
    EXPECT_EQ(window->Devices(0), combined);
    EXPECT_EQ(window->Devices(1)->ID(), pcId);
    EXPECT_EQ(window->MediaCount(), 2);
    // Media come back in the order they were added, so index 1 is the second drop, the one of type
    // 1.
    EXPECT_EQ(window->Media(1)->MediaTypeString(), QStringLiteral("10BASE2"));
    EXPECT_EQ(raisedError([&] { window->Devices(3); }).number(), 9);
}

// The user's location is one field under its two names: the asset's WallJack (what the
// import writes and a file search reads) and the sheet data's UserLocation. A sheet saved
// while it was a named property keeps it until the field is written.
TEST_F(Devices, TheUserLocationIsTheWallJackField) {
    const QString path = file("location.kds");
    {
        SheetPtr sheet = framework.NewSheet();
        DevicePtr imported = make(sheet, "CRV", "CRV-H812");
        // Written under one name and read back through the sheet data and as a plain member. The
        // non-ASCII letter also has to survive the file.
        imported->AssetDynamic().setValue(QStringLiteral("WallJack"), QString::fromUtf8("Zürich 2F"));
        EXPECT_EQ(imported->SheetData().value(QStringLiteral("UserLocation")).toString(),
                  QString::fromUtf8("Zürich 2F"));
        EXPECT_EQ(imported->Member(QStringLiteral("UserLocation")).toString(),
                  QString::fromUtf8("Zürich 2F"));
        DevicePtr older = make(sheet, "CRV", "CRV-H812");
        // Stores the location the way older sheets hold it, as a named property and not as the
        // field.
        older->SetProperty(QStringLiteral("UserLocation"), QStringLiteral("Rack A"));
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    // The set itself keeps the place of the walk, so GetNext goes on from this GetFirst; no other
    // walk over the devices may come between the two.
    DevicePtr imported = sheet->DeviceSet().GetFirst();
    DevicePtr older = sheet->DeviceSet().GetNext();
    ASSERT_TRUE(imported && older);
    EXPECT_EQ(imported->SheetData().value(QStringLiteral("UserLocation")).toString(),
              QString::fromUtf8("Zürich 2F"));
    EXPECT_EQ(older->SheetData().value(QStringLiteral("UserLocation")).toString(), QStringLiteral("Rack A"));
    older->SheetData().setValue(QStringLiteral("UserLocation"), QStringLiteral("Rack B"));
    EXPECT_EQ(older->Field(QStringLiteral("WallJack")).toString(), QStringLiteral("Rack B"));
    // The file still brought the old property along. Emptying the field must count as a write, or
    // the reader would fall back to "Rack A".
    older->SheetData().setValue(QStringLiteral("UserLocation"), QString());
    EXPECT_EQ(older->SheetData().value(QStringLiteral("UserLocation")).toString(), QString())
        << "an emptied location stays empty";
    sheet->CloseSheet(false);
}

// Goes through joins and edits that must be refused, each with its error number, and checks that a
// refused one changes nothing.
TEST_F(Devices, BadJoinsAreRefused) {
    SheetPtr sheet = framework.NewSheet();
    SheetPtr other = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
    DevicePtr far = make(other, "CRV", "CRV-H812");
    const PortPtr a = hub->AnyPort(0), b = pc->AnyPort(0);
    // Three joins that cannot be: a port with itself, ports of two different sheets, and two ports
    // of one sheet through the media set of another.
    EXPECT_EQ(raisedError([&] { sheet->MediaSet().Connect(a, a, 2, 0); }).number(), 5);
    EXPECT_EQ(raisedError([&] { sheet->MediaSet().Connect(a, far->AnyPort(0), 2, 0); }).number(), 5);
    EXPECT_EQ(raisedError([&] { other->MediaSet().Connect(a, b, 2, 0); }).number(), 5);
    // The question whether two ports may be joined answers false where the join itself raises an
    // error, so callers can ask without handling one.
    EXPECT_FALSE(a->ConnectionAssert(*a, 2, 0));
    EXPECT_FALSE(a->ConnectionAssert(*far->AnyPort(0), 2, 0));
    MediaPtr m = sheet->MediaSet().Connect(a, b, 2, 0);
    // The port already carries a media, so a second join is refused, and the count shows that no
    // stray media was left behind by any attempt so far.
    EXPECT_EQ(raisedError([&] { sheet->MediaSet().Connect(a, hub->AnyPort(1), 2, 0); }).number(), 5);
    EXPECT_EQ(sheet->MediaSet().Count(), 1);
    // An end on another sheet is refused before the media changes: it still has the end it had.
    EXPECT_EQ(raisedError([&] { m->setConnector2(far->AnyPort(0)); }).number(), 5);
    EXPECT_EQ(m->Connector2(), b);
    // A port that carries a media cannot be removed, which gives 5, while an index out of range
    // gives 9.
    EXPECT_EQ(raisedError([&] { hub->RemovePort(0); }).number(), 5);
    EXPECT_EQ(raisedError([&] { hub->RemovePort(-1); }).number(), 9);
    // A name that is no field raises 438, on a port as on a device, instead of reading as empty.
    EXPECT_EQ(raisedError([&] { a->Text(QStringLiteral("Colour")); }).number(), 438);
    EXPECT_EQ(raisedError([&] { hub->Member(QStringLiteral("NoSuchMember")); }).number(), 438);
    EXPECT_EQ(raisedError([&] { m->SetMediaLength(-1, 0); }).number(), 380);

    // A T connector takes a second media; a third is refused.
    const PortPtr t = hub->AnyPort(2);
    // The flag raises the number of media a port may take from one to two; the second is then
    // reached through MediaObject2.
    t->setHasTConnector(true);
    sheet->MediaSet().Connect(t, hub->AnyPort(3), 2, 0);
    MediaPtr second = sheet->MediaSet().Connect(t, hub->AnyPort(4), 2, 0);
    EXPECT_EQ(t->MediaObject2(), second);
    EXPECT_EQ(raisedError([&] { sheet->MediaSet().Connect(t, hub->AnyPort(5), 2, 0); }).number(), 5);
    // The flag cannot be taken back while a second media depends on it.
    EXPECT_EQ(raisedError([&] { t->setHasTConnector(false); }).number(), 5);
}

// Rules that refuse every join.
class RefusingRules : public ConnectionRules {
public:
    // Gives the same refusal whatever the ports or the media. The join turns it into error 5, as
    // the test below shows.
    RuleVerdict judge(const FrameworkPort &, const FrameworkPort *, int, int) override {
        return {false, QStringLiteral("E503 - 503 - 0 - The port does not carry this media.")};
    }
    // Four bytes are a header with no records after it, which the descriptor test at the end reads
    // as an empty list of media.
    QByteArray compatibilityDescriptor(const FrameworkPort &) override { return QByteArray(4, '\0'); }
};

// A join writes to a media and to two ports. It is stopped at different points here, and each time
// no media and no taken port may remain, neither in the open sheet nor in the file saved from it.
TEST_F(Devices, JoinIsWholeOrLeavesNoMediaAndFreePorts) {
    const QString path = file("join.kds");
    SheetPtr sheet = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
    const PortPtr one = hub->AnyPort(0), two = pc->AnyPort(0);
    // The check is shared by all the failures; the text given names the one it follows, so a
    // failed line can be placed.
    const auto expectNothingJoined = [&](const char *why) {
        SCOPED_TRACE(why);
        EXPECT_EQ(sheet->MediaSet().Count(), 0);
        EXPECT_FALSE(one->IsConnected());
        EXPECT_FALSE(two->IsConnected());
    };

    // Refused by the rules.
    {
        setConnectionRules(std::make_shared<RefusingRules>());
        EXPECT_EQ(raisedError([&] { sheet->MediaSet().Connect(one, two, 2, 0); }).number(), 5);
        // The rules are not tied to this sheet, so they come off before the next part, whose joins
        // have to get as far as the disk.
        setConnectionRules(nullptr);
        expectNothingJoined("refused");
    }
    // The disk fails under the second port: the first one lets go again.
    {
        // The hook is asked at each write and returns 0 to let it go on. It fails only the join
        // write of the second port, so the first port has already been dealt with when the error
        // comes and has to be undone.
        kvtest::FaultScope failingDisk([&](win::faults::Point point, const QString &, qint64 port) {
            return point == win::faults::Point::MediaJoinWrite && port == two->PortID() ? EIO : 0;
        });
        EXPECT_EQ(raisedError([&] { sheet->MediaSet().Connect(one, two, 2, 0); }).number(), 57);
    }
    expectNothingJoined("failed part-way");
    // The same for a media the caller made: it keeps no end.
    {
        // Here the media exists before the join and must outlive its failure, so the test looks at
        // its ends as well as at the ports.
        MediaPtr made = sheet->MediaSet().Create();
        kvtest::FaultScope failingDisk([&](win::faults::Point point, const QString &, qint64 port) {
            return point == win::faults::Point::MediaJoinWrite && port == two->PortID() ? EIO : 0;
        });
        EXPECT_EQ(raisedError([&] { made->JoinPorts(one, two, 2, 0); }).number(), 57);
        EXPECT_FALSE(made->Connector1());
        EXPECT_FALSE(made->Connector2());
        // Destroyed by hand, because the failed join leaves the caller's own media in place and
        // the check that follows expects none.
        made->Destroy();
    }
    expectNothingJoined("a made media failed part-way");
    // The file is checked too: a join undone only in the objects would still leave its rows behind
    // here.
    ASSERT_TRUE(sheet->SaveSheetAs(path));
    {
        SheetPtr saved = framework.OpenSheetFile(path);
        EXPECT_EQ(saved->MediaSet().Count(), 0);
        saved->CloseSheet(false);
    }

    // Tried again, the join is made whole and survives the file.
    MediaPtr m = sheet->MediaSet().Connect(one, two, 2, 3);
    // The same two ports, refused once and failed twice, now take a media, so none of the attempts
    // left them blocked. The last argument, 3, is the subtype looked for after the open.
    EXPECT_EQ(one->Media(), m);
    EXPECT_EQ(two->Media(), m);
    ASSERT_TRUE(sheet->SaveSheetAs(path));
    SheetPtr saved = framework.OpenSheetFile(path);
    MediaPtr again = saved->MediaSet().FindByID(m->ID());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->MediaSubtypeIndex(), 3);
    EXPECT_EQ(again->Connector1()->Media(), again);
    EXPECT_EQ(again->Connector2()->Media(), again);
    saved->CloseSheet(false);
}

// A media is released by one call from each of its two ends. The first call is only held; the
// second one frees both ports together, or neither if its write fails.
TEST_F(Devices, DisconnectReleasesBothEndsOrNeither) {
    const QString path = file("disconnect.kds");
    SheetPtr sheet = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
    MediaPtr m = sheet->MediaSet().Connect(hub->AnyPort(0), pc->AnyPort(0), 2, 0);
    const PortPtr one = m->Connector1(), two = m->Connector2();

    // The second end fails: both ends stay connected, also in the saved file.
    one->DisconnectMedia(m);
    EXPECT_TRUE(one->IsConnected()) << "the first end lets go only with the second";
    {
        // The hook ignores which port is being written, so any release write fails. Only the
        // second call gets that far, as the first has written nothing that would free a port.
        kvtest::FaultScope failingDisk([](win::faults::Point point, const QString &, qint64) {
            return point == win::faults::Point::MediaEndWrite ? EIO : 0;
        });
        EXPECT_EQ(raisedError([&] { two->DisconnectMedia(m); }).number(), 57);
    }
    // After the error both ports must name the media again, and the saved file, read back just
    // below, must agree with them.
    EXPECT_EQ(one->Media(), m);
    EXPECT_EQ(two->Media(), m);
    ASSERT_TRUE(sheet->SaveSheetAs(path));
    {
        SheetPtr saved = framework.OpenSheetFile(path);
        MediaPtr again = saved->MediaSet().FindByID(m->ID());
        EXPECT_EQ(again->Connector1()->Media(), again);
        EXPECT_EQ(again->Connector2()->Media(), again);
        saved->CloseSheet(false);
    }

    // Tried again, the two calls release both ends together.
    one->DisconnectMedia(m);
    two->DisconnectMedia(m);
    EXPECT_FALSE(one->IsConnected());
    EXPECT_FALSE(two->IsConnected());
    // Releasing frees the ports but leaves the media's own record of its ends, so it can still
    // tell where it was until Destroy.
    EXPECT_EQ(m->Connector1(), one) << "the media keeps its ends until it is destroyed";
    // Once both ends are free there is nothing left to release, and another call is an error
    // instead of the start of a new pair.
    EXPECT_EQ(raisedError([&] { one->DisconnectMedia(m); }).number(), 5);
    m->Destroy();
    EXPECT_EQ(sheet->MediaSet().Count(), 0);

    // A media whose other end holds no port lets go at once.
    MediaPtr half = sheet->MediaSet().Create();
    // The end is set by hand on both sides, on the media and on the port, so that the media has
    // one end only. With no second end to wait for, a single call frees the port.
    half->setConnector1(hub->AnyPort(1));
    hub->AnyPort(1)->setMedia(half);
    hub->AnyPort(1)->DisconnectMedia(half);
    EXPECT_FALSE(hub->AnyPort(1)->IsConnected());
}

// Between the two release calls another device is destroyed, which makes the sheet read its ports
// and media anew. The held first call must survive that, or the second would be taken for a first
// one and free nothing.
TEST_F(Devices, AHeldDisconnectOutlivesChangesElsewhere) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
    DevicePtr spare = make(sheet, "QRT", "QRT-Q1");
    MediaPtr m = sheet->MediaSet().Connect(hub->AnyPort(0), pc->AnyPort(0), 2, 0);
    const PortPtr one = m->Connector1(), two = m->Connector2();
    one->DisconnectMedia(m);
    // The first Delete only marks a device and can be undone; the second, on a device already
    // marked, destroys it.
    spare->Delete();
    spare->Delete(); // destroyed: the sheet reads its ports and media again
    two->DisconnectMedia(m);
    EXPECT_FALSE(one->IsConnected()) << "the first end's call was still held";
    EXPECT_FALSE(two->IsConnected());
}

// Follows a grey port from its adding through a join to its mapping onto an ordinary port, and
// then the removal of an unused one.
TEST_F(Devices, GreyPortsAreAddedMappedAndRemoved) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
    // The result is the place among the grey ports, not among all ports. Over the whole device
    // grey ports come after the ordinary ones, so place 0 on a hub with 13 ports is index 13.
    const int greyIndex = hub->AddGreyPort(true);
    EXPECT_EQ(greyIndex, 0);
    const PortPtr grey = hub->AnyPort(greyIndex + hub->GetAllPortCount());
    // The argument of AddGreyPort settles the kind: true makes this one, false the other kind
    // checked near the end.
    EXPECT_EQ(grey->PortKind(), int(portNewGrey));
    EXPECT_EQ(grey->PortNumDisplayString(3), QStringLiteral("W1"));
    EXPECT_TRUE(grey->EmbeddedPort()) << "a grey port is the chassis's, as no card holds it";
    EXPECT_EQ(hub->GreyPortCount(), 1);
    EXPECT_EQ(hub->GreyPort(0), grey);
    EXPECT_EQ(hub->GetAllPortCount(), 13) << "ordinary ports only";
    EXPECT_EQ(hub->GetCountOfEveryPort(), 14);
    MediaPtr m = sheet->MediaSet().Connect(grey, pc->AnyPort(0), 2, 0);
    EXPECT_EQ(grey->GreyMedia(), m);
    // A media with a grey end does not count as realized; it becomes so once that end has been
    // mapped to an ordinary port.
    EXPECT_FALSE(m->MediaIsRealized());
    hub->AnyPort(0)->setText(QStringLiteral("Notes"), QStringLiteral("taken"));
    // Takes ports 0 and 1, so that the mapping below has to pass over both and settle on port 2.
    sheet->MediaSet().Connect(hub->AnyPort(0), hub->AnyPort(1), 2, 0);

    // Mapping moves each media from its grey port to an ordinary one, removes the grey port and
    // reports the media moved. The media object stays the same and only its end changes.
    const FrameworkDevice::GreyPortMapping mapped = hub->MapGreyPorts(false);
    EXPECT_FALSE(mapped.stop);
    ASSERT_EQ(mapped.Count(), 1);
    EXPECT_EQ(mapped.media[0], m);
    EXPECT_EQ(hub->GreyPortCount(), 0);
    EXPECT_EQ(m->Connector1(), hub->AnyPort(2)) << "the first free ordinary port";
    EXPECT_EQ(hub->AnyPort(2)->Media(), m);
    EXPECT_TRUE(m->MediaIsRealized());

    const PortPtr spare = hub->GreyPort(hub->AddGreyPort(false));
    EXPECT_EQ(spare->PortKind(), int(portGrey));
    hub->RemovePort(spare->PortIndex());
    EXPECT_EQ(hub->GreyPortCount(), 0);
    // The variable still holds the port object after the port was removed; using it gives error 91
    // instead of old values.
    EXPECT_EQ(raisedError([&] { spare->PortKind(); }).number(), 91);
}

// A media's ends are read port by port when a design opens; the device's ports read
// later take those rows in, in their order: ordinary ports first, grey ones after.
TEST_F(Devices, PortsReadOneByOneJoinTheirDevicesPortsInOrder) {
    const QString path = file("ends.kds");
    qint64 hubId = 0, greyMediaId = 0, mediaId = 0;
    {
        SheetPtr sheet = framework.NewSheet();
        DevicePtr hub = make(sheet, "CRV", "CRV-H812");
        DevicePtr pc1 = make(sheet, "QRT", "QRT-Q1"), pc2 = make(sheet, "QRT", "QRT-Q1");
        hubId = hub->ID();
        const PortPtr grey = hub->AnyPort(hub->AddGreyPort(true) + hub->GetAllPortCount());
        // Only the id is kept, since the media is to be found again in the opened file.
        greyMediaId = sheet->MediaSet().Connect(grey, pc1->AnyPort(0), 2, 0)->ID();
        mediaId = sheet->MediaSet().Connect(hub->AnyPort(4), pc2->AnyPort(0), 2, 0)->ID();
        hub->AnyPort(4)->setText(QStringLiteral("Notes"), QStringLiteral("to the printer"));
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    // The media are asked for before the hub, so that their ends are read one at a time while the
    // hub's ports have not been read as a whole. Fetching the hub first would skip the case under
    // test.
    const MediaPtr greyMedia = sheet->MediaSet().FindByID(greyMediaId);
    const MediaPtr media = sheet->MediaSet().FindByID(mediaId);
    ASSERT_TRUE(greyMedia && media);
    EXPECT_FALSE(greyMedia->MediaIsRealized());
    EXPECT_TRUE(media->MediaIsRealized());
    const PortPtr grey = greyMedia->Connector1(), fifth = media->Connector1();
    EXPECT_EQ(fifth->Text(QStringLiteral("Notes")), QStringLiteral("to the printer"));

    const DevicePtr hub = sheet->DeviceSet().FindByID(hubId);
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->GetAllPortCount(), 13);
    EXPECT_EQ(hub->GetCountOfEveryPort(), 14);
    // Compared by identity: a second object for the same port would let edits through one go
    // unseen by the other.
    EXPECT_EQ(hub->AnyPort(4), fifth) << "the port read alone is the device's own";
    EXPECT_EQ(hub->GreyPort(0), grey);
    EXPECT_EQ(hub->AnyPort(13), grey) << "grey ports after the ordinary ones";
    // Two media end on the hub, but the count of used ports covers ordinary ports only, so the
    // grey one is left out.
    EXPECT_EQ(hub->UsedPortCount(), 1);
    // A grey port is added and removed at once, and the total must be back at 14. This shows that
    // the ports read one by one and those read later were put together without a gap or a double.
    hub->RemovePort(hub->GreyPort(hub->AddGreyPort(false))->PortIndex());
    EXPECT_EQ(hub->GetCountOfEveryPort(), 14);
}

// A device can let go of the ports and slots it has read and read them again when next asked.
// Objects that callers still hold must remain the ones for their port and slot, with their texts
// and media.
TEST_F(Devices, PartsLetGoOfAreReadAgainAndHeldObjectsStayTheirPorts) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr chassis = make(sheet, "CRV", "CRV-C5000");
    DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
    const QString notes = QStringLiteral("Notes");
    // Index 13 is the first port of the second card, so the port held and the slot held below
    // belong together, and their link can be checked after the parts are read again.
    const PortPtr held = chassis->AnyPort(13);
    held->setText(notes, QStringLiteral("kept in the file"));
    const SlotPtr slot = chassis->Slots(1);
    const MediaPtr media = sheet->MediaSet().Connect(chassis->AnyPort(14), pc->AnyPort(0), 2, 0);
    ASSERT_TRUE(media);
    EXPECT_TRUE(chassis->partsRead());
    chassis->forgetParts();
    EXPECT_FALSE(chassis->partsRead());
    EXPECT_TRUE(pc->partsRead()) << "another device's stay";
    // Objects held elsewhere stay the ones of their port and slot.
    EXPECT_EQ(chassis->AnyPort(13), held);
    EXPECT_EQ(chassis->Slots(1), slot);
    EXPECT_EQ(held->Slot(), slot);
    // Asking for a port was enough to read the parts again; nothing has to be called for it.
    EXPECT_TRUE(chassis->partsRead());
    EXPECT_EQ(held->Text(notes), QStringLiteral("kept in the file"));
    EXPECT_EQ(chassis->GetAllPortCount(), 25);
    EXPECT_EQ(chassis->GetAllSlotCount(), 5);
    EXPECT_EQ(media->Connector1(), chassis->AnyPort(14));
    EXPECT_TRUE(chassis->AnyPort(14)->IsConnected());
    // Edits after go through as before.
    chassis->forgetParts();
    // The write goes through a port object whose device has just let go of its parts. Letting go
    // once more before the check makes sure the text came from the sheet's data and not from
    // memory.
    held->setText(notes, QStringLiteral("written after"));
    chassis->forgetParts();
    EXPECT_EQ(chassis->AnyPort(13)->Text(notes), QStringLiteral("written after"));
}

// Moves the media of one hub to a larger one. A refusal returns 1 and a success 0, so the result
// is not a truth value.
TEST_F(Devices, UpliftMovesMediaToTheNewDevice) {
    SheetPtr sheet = framework.NewSheet();
    SheetPtr other = framework.NewSheet();
    DevicePtr oldHub = make(sheet, "CRV", "CRV-H812");
    DevicePtr newHub = make(sheet, "CRV", "CRV-H824");
    DevicePtr pc1 = make(sheet, "QRT", "QRT-Q1"), pc2 = make(sheet, "QRT", "QRT-U2");
    DevicePtr coax = make(sheet, "CRV", "CRV-H8C");
    MediaPtr m1 = sheet->MediaSet().Connect(oldHub->AnyPort(3), pc1->AnyPort(0), 2, 0);
    // The hub is the second end of this media and the first end of the one before, so both ends of
    // a media are seen to be replaced.
    MediaPtr m2 = sheet->MediaSet().Connect(pc2->AnyPort(0), oldHub->AnyPort(12 /*AUI*/), 0, 1);
    MediaPtr m3 = sheet->MediaSet().Connect(coax->AnyPort(0), oldHub->AnyPort(5), 1, 0);

    // A device of another sheet and the device itself are refused as targets, and the three used
    // ports show that neither attempt moved anything.
    EXPECT_EQ(oldHub->Uplift(make(other, "CRV", "CRV-H824")), 1);
    EXPECT_EQ(oldHub->Uplift(oldHub), 1);
    EXPECT_EQ(oldHub->UsedPortCount(), 3);

    EXPECT_EQ(oldHub->Uplift(newHub), 0);
    EXPECT_EQ(oldHub->UsedPortCount(), 0);
    EXPECT_EQ(m1->Device1(), newHub);
    EXPECT_EQ(m1->Connector1(), newHub->AnyPort(3)) << "the same port where it fits";
    EXPECT_EQ(m2->Device2(), newHub);
    // A port is chosen by protocol before index. Port 12 of the new hub does not match the old AUI
    // port, so the media goes to the new hub's AUI port at 24, after its 24 ordinary ones.
    EXPECT_EQ(m2->Connector2()->PhysicalProtocol(), QStringLiteral("10BASE5"));
    EXPECT_EQ(m2->Connector2(), newHub->AnyPort(24)) << "the AUI port moved from 12 to 24";
    EXPECT_EQ(m3->Connector2(), newHub->AnyPort(5));
    EXPECT_EQ(newHub->UsedPortCount(), 3);
    EXPECT_EQ(pc1->AnyPort(0)->Media(), m1);
}

// Copies a single device to another sheet, then a combined device within its sheet. Fields,
// properties, port texts and cards come along; media do so only when they are members of the
// combined device.
TEST_F(Devices, CopiesTakeFieldsPortsAndCardsButNoMedia) {
    SheetPtr source = framework.NewSheet();
    SheetPtr target = framework.NewSheet();
    DevicePtr router = make(source, "HLX", "HLX-4000");
    DevicePtr hub = make(source, "CRV", "CRV-H812");
    router->SetProperty(QStringLiteral("ScreenLeft"), QStringLiteral("1440"));
    router->AnyPort(1)->setText(QStringLiteral("IP"), QStringLiteral("10.0.0.1"));
    MediaPtr link = source->MediaSet().Connect(router->AnyPort(1), hub->AnyPort(0), 2, 0);
    link->setCaption(QStringLiteral("inside"));
    // The icon is the number of a picture row in this sheet and means nothing in another one,
    // which is why the copy on the target sheet below starts with 0.
    router->SetMember(QStringLiteral("DisplayIcon"), source->StorePictureBytes("the router's picture"));

    DevicePtr copy = target->DeviceSet().CopyDevice(router);
    EXPECT_EQ(copy->DisplayIcon(), 0) << "no row of the sheet it came from";
    EXPECT_EQ(copy->partNumber(), QStringLiteral("HLX-4000"));
    EXPECT_EQ(copy->GetProperty(QStringLiteral("screenleft")), QStringLiteral("1440"));
    EXPECT_EQ(copy->GetAllPortCount(), 7);
    EXPECT_EQ(copy->Slots(0)->CardName(), QStringLiteral("HLX 4xEthernet"));
    EXPECT_EQ(copy->AnyPort(1)->IP(), QStringLiteral("10.0.0.1"));
    // The copied port must hang on the copy's own slot, not on that of the router it came from.
    EXPECT_EQ(copy->AnyPort(1)->Slot(), copy->Slots(0));
    EXPECT_EQ(copy->UsedPortCount(), 0);

    AggregatePtr combined = source->AggregateSet().Create();
    combined->AddObject(router);
    combined->AddObject(hub);
    combined->AddObject(link);
    AggregatePtr second = source->AggregateSet().Create();
    // The router is already a member of the first combined device, so the second one has to refuse
    // it.
    EXPECT_EQ(raisedError([&] { second->AddObject(router); }).number(), 5)
        << "a device joins one combined device";
    AggregatePtr twin = source->AggregateSet().CopyAggregate(combined);
    ASSERT_EQ(twin->Objects(1).ObjectCount(), 2);
    ASSERT_EQ(twin->Objects(4).ObjectCount(), 1);
    const auto twinLink = std::static_pointer_cast<FrameworkMedia>(twin->Objects(4).Item(0));
    EXPECT_NE(twinLink, link);
    EXPECT_EQ(twinLink->Caption(), QStringLiteral("inside"));
    // The copied media joins the copied devices: its first device is the twin's first member, on
    // the same port index as the original.
    EXPECT_EQ(twinLink->Device1(), twin->Objects(1).Item(0));
    EXPECT_EQ(twinLink->Connector1()->PortIndex(), 1);
    // The router and the hub, and a copy of each in the twin, make four; the copy made on the
    // target sheet does not count here.
    EXPECT_EQ(source->DeviceSet().Count(), 4);
    EXPECT_EQ(source->DeviceSet().CopyDevice(router)->DisplayIcon(), router->DisplayIcon())
        << "within its sheet, the same row";
}

// A combined device copied to another sheet brings its members' pictures along: each member
// names a row of its own sheet holding the picture it showed, stored once for the members
// that share it; copied within its sheet, its members share its rows.
TEST_F(Devices, ACombinedDeviceCopiedToAnotherSheetBringsItsMembersPictures) {
    SheetPtr source = framework.NewSheet();
    SheetPtr target = framework.NewSheet();
    // Stored first so that the row numbers of the two sheets do not line up. A number carried over
    // unchanged would then lead to this picture and not to the member's own.
    target->StorePictureBytes("a picture of the target's own");
    const QByteArray shared("a picture two members share"), own("a member's own picture");
    const int sharedRow = source->StorePictureBytes(shared), ownRow = source->StorePictureBytes(own);
    AggregatePtr combined = source->AggregateSet().Create();
    for (const int row : {sharedRow, sharedRow, ownRow}) {
        DevicePtr member = make(source, "CRV", "CRV-H812");
        member->SetMember(QStringLiteral("DisplayIcon"), row);
        combined->AddObject(member);
    }
    // Gives the picture bytes in the order of the members, together with how many different rows
    // they name. The bytes show that the right pictures came along, the count that a shared one
    // was not stored twice.
    const auto picturesOf = [](const SheetPtr &sheet, const AggregatePtr &aggregate) {
        QList<QByteArray> bytes;
        QSet<int> rows;
        const FrameworkObjectList members = aggregate->Objects(1);
        for (int i = 0; i < members.ObjectCount(); ++i) {
            const int row = std::static_pointer_cast<FrameworkDevice>(members.Item(i))->DisplayIcon();
            rows.insert(row);
            bytes.append(sheet->PictureBytes(row));
        }
        return std::make_pair(bytes, rows.size());
    };
    const auto [copied, copiedRows] = picturesOf(target, target->AggregateSet().CopyAggregate(combined));
    EXPECT_EQ(copied, (QList<QByteArray>{shared, shared, own}));
    EXPECT_EQ(copiedRows, 2) << "a picture two members share is stored once";
    const auto [twin, twinRows] = picturesOf(source, source->AggregateSet().CopyAggregate(combined));
    EXPECT_EQ(twin, (QList<QByteArray>{shared, shared, own}));
    // The rows are counted in the sheet's working database itself, since a picture stored once too
    // often would not show through the members.
    dao::Statement rows(target->workingConnection(), "SELECT COUNT(*) FROM pictures");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.int64(0), 3) << "its own and the two the members show";
}

TEST_F(Devices, RemovedDevicesTakeTheirPortsAndMediaOutOfSavedFiles) {
    const QString path = file("removed.kds");
    SheetPtr sheet = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
    DevicePtr keep = make(sheet, "QRT", "QRT-U2");
    sheet->MediaSet().Connect(hub->AnyPort(0), pc->AnyPort(0), 2, 0);
    MediaPtr kept = sheet->MediaSet().Connect(hub->AnyPort(1), keep->AnyPort(0), 2, 0);
    pc->Delete(); // restorable: the saved file leaves it out with all that hangs on it
    ASSERT_TRUE(sheet->SaveSheetAs(path));
    // The saved file is queried directly, because reading it through a sheet could hide leftover
    // rows: no port may lack its device, and the one media left accounts for exactly two port
    // rows.
    EXPECT_EQ(kvftest::queryText(path, "SELECT COUNT(*) FROM portObjects WHERE ChassisID NOT IN "
                                       "(SELECT ChassisID FROM chassisObjects)"),
              QStringLiteral("0"));
    EXPECT_EQ(kvftest::queryText(path, "SELECT COUNT(*) FROM mediaObjects"), QStringLiteral("1"));
    EXPECT_EQ(kvftest::queryText(path, "SELECT COUNT(*) FROM portObjects WHERE MediaID IS NOT NULL"),
              QStringLiteral("2"));
    // Saving left the removed device out of the file only. In the open sheet it is still whole, so
    // undoing the removal brings its media back too.
    pc->Undelete();
    EXPECT_EQ(pc->AnyPort(0)->Media()->GetOtherDevice(pc), hub) << "undeleted whole in the open sheet";
    EXPECT_EQ(kept->Device2(), keep);

    // Removed for good: its ports go, and so does every media that ended on it.
    keep->Delete();
    // The second call destroys the device. Its media goes with it and the hub's port becomes free,
    // which leaves just the media restored above.
    keep->Delete();
    EXPECT_EQ(sheet->MediaSet().Count(), 1);
    EXPECT_FALSE(hub->AnyPort(1)->IsConnected());
    EXPECT_EQ(hub->UsedPortCount(), 1);
}

TEST_F(Devices, AWalkOverMediaPassesOverThoseThatWentWithADeviceRemovedMeanwhile) {
    const QString path = file("walk.kds");
    {
        SheetPtr sheet = framework.NewSheet();
        DevicePtr hub = make(sheet, "CRV", "CRV-H812");
        DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
        DevicePtr other = make(sheet, "QRT", "QRT-U2");
        sheet->MediaSet().Connect(hub->AnyPort(0), other->AnyPort(0), 2, 0);
        sheet->MediaSet().Connect(hub->AnyPort(1), pc->AnyPort(0), 2, 0);
        // The sheet is saved so that the walk can start from a freshly opened file; the ids are
        // the same there.
        ASSERT_TRUE(sheet->SaveSheetAs(path));
    }
    // Opened again, no media has its object yet when the walk begins.
    SheetPtr sheet = framework.OpenSheetFile(path);
    KFWMedias &media = sheet->MediaSet();
    MediaPtr first = media.GetFirst();
    ASSERT_TRUE(first);
    // Ids follow the order of making, so 2 is the first PC, the one at the end of the second
    // media.
    DevicePtr pc = sheet->DeviceSet().FindByID(2);
    ASSERT_TRUE(pc);
    pc->Delete();
    pc->Delete(); // for good, and its media with it
    // The media that was next in the walk has gone with its device. The walk has to pass over it
    // and end, not stop at it with an error or hand out something destroyed.
    EXPECT_FALSE(media.GetNext());
    EXPECT_EQ(media.Count(), 1);
}

// A walk over the media in key order, as an open draws them, reads the rows ahead of it in
// one query, with the kinds of their ends: each media answers with its own row, also one
// changed ahead of the walk, and is realized as its own ends' kinds say, and those it
// passed, whose rows it lets go of, answer theirs again, changed or not.
TEST_F(Devices, AWalkOverMediaReadsEachMediasOwnRowAlsoWhenChangedAheadOfIt) {
    const QString path = file("lengths.kds");
    QHash<qint64, double> lengths;
    QHash<qint64, bool> realized;
    {
        SheetPtr sheet = framework.NewSheet();
        // 25 pairs with 12 media each make the 300 that the walk must count.
        for (int pair = 0; pair < 25; ++pair) { // more media than the rows read ahead at once
            DevicePtr a = make(sheet, "CRV", "CRV-H812"), b = make(sheet, "CRV", "CRV-H812");
            for (int p = 0; p < 12; ++p) {
                // Grey ends on either side of some media.
                const bool grey = p % 4 == 1 || p % 4 == 2;
                const PortPtr end = p % 4 == 1   ? a->AnyPort(a->AddGreyPort(true) + a->GetAllPortCount())
                                    : p % 4 == 2 ? b->AnyPort(b->AddGreyPort(true) + b->GetAllPortCount())
                                                 : nullptr;
                // Remainder 1 puts a grey port at the first end, remainder 2 at the second, and
                // the others get none. Six of each twelve media therefore are not realized, with
                // the grey end on either side, so the kinds of both ends have to be read.
                const MediaPtr m = sheet->MediaSet().Connect(p % 4 == 1 ? end : a->AnyPort(p),
                                                             p % 4 == 2 ? end : b->AnyPort(p), 2, 0);
                ASSERT_TRUE(m);
                realized.insert(m->ID(), !grey);
                // Each media gets a length of its own, for example 2 * 12 + 3 + 0.5 = 27.5 for
                // pair 2 and port 3, so an answer taken from a neighbouring row cannot match by
                // chance.
                lengths.insert(m->ID(), pair * 12 + p + 0.5);
                m->SetMediaLength(lengths.value(m->ID()), 0);
            }
        }
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    // Has to come before GetFirst, as the walk is meant to run with the reading ahead that this
    // switches on.
    sheet->beginReadingWhole(); // as a design's open does
    KFWMedias &media = sheet->MediaSet();
    int walked = 0;
    for (MediaPtr m = media.GetFirst(); m; m = media.GetNext(), ++walked) {
        if (walked == 10) { // ahead of the walk, among the rows read with the media before
            // The media ten ids further on is changed before the walk gets there. Its new length
            // is noted as expected, so the walk fails if it answers from a row read earlier.
            const MediaPtr ahead = media.FindByID(m->ID() + 10);
            ASSERT_TRUE(ahead);
            ahead->SetMediaLength(1234.5, 0);
            lengths.insert(ahead->ID(), 1234.5);
        }
        SCOPED_TRACE(m->ID());
        EXPECT_EQ(m->MediaLength(), lengths.value(m->ID()));
        EXPECT_EQ(m->MediaIsRealized(), realized.value(m->ID()));
    }
    EXPECT_EQ(walked, 300);
    // A QHash has no order, so this may be any of the media; after the full walk all of them lie
    // behind it.
    const qint64 behind = lengths.keys().first();
    media.FindByID(behind)->SetMediaLength(77.5, 0);
    lengths.insert(behind, 77.5);
    const auto eachAnswersItsOwn = [&] {
        for (auto it = lengths.cbegin(); it != lengths.cend(); ++it) {
            SCOPED_TRACE(it.key());
            const MediaPtr m = media.FindByID(it.key());
            ASSERT_TRUE(m);
            EXPECT_EQ(m->MediaLength(), it.value());
            EXPECT_EQ(m->MediaIsRealized(), realized.value(it.key()));
        }
    };
    eachAnswersItsOwn();
    sheet->releaseReadCaches(); // as a design read into its windows does
    // Asked once more with the caches gone, so the answers have to come from the sheet's data
    // again, including both lengths that were changed.
    eachAnswersItsOwn();
}

TEST_F(Devices, DeviceDatabaseProblemsAreClearErrors) {
    const QString db = file("bad.kdt");
    // Each chassis row carries one flaw, named by its part number, except row 1, which is empty
    // but valid, and row 10, which is good throughout. The tables are made by hand with few
    // columns, so the device code also has to manage without the others.
    kvftest::makeDatabase(db, R"SQL(
        CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT, PartNumber TEXT,
            EmbeddedLinks TEXT, SlotsDescription TEXT, CardsInstalled TEXT, FirstPortNumber INTEGER, FirstSlotNumber INTEGER);
        CREATE TABLE card_template (CardName TEXT, CardBus TEXT, ManufacturerTag TEXT, PartNumber TEXT,
            LinkModules TEXT, FirstPortNumber INTEGER, Price REAL);
        INSERT INTO card_template VALUES ('Good', 'B', 'T', 'G1', 'P,2,10BASET,Ethernet,RJ-45;', 1, 10);
        INSERT INTO card_template VALUES ('Broken', 'B', 'T', 'B1', 'P,two,10BASET;', 1, 10);
        INSERT INTO card_template VALUES ('Far', 'B', 'T', 'F1', 'P,2,10BASET,Ethernet,RJ-45;', 2147483647, 10);
        INSERT INTO card_template VALUES ('Beyond', 'B', 'T', 'F2', 'P,2,10BASET,Ethernet,RJ-45;', 4294967297, 10);
        INSERT INTO chassisObjects VALUES (1, 'T', 'EMPTY', NULL, '', NULL, NULL, NULL);
        INSERT INTO chassisObjects VALUES (2, 'T', 'NOCOUNT', 'Ports,abc,10BASET;', NULL, NULL, 1, 1);
        INSERT INTO chassisObjects VALUES (3, 'T', 'SHORT', 'Ports 8;', NULL, NULL, 1, 1);
        INSERT INTO chassisObjects VALUES (4, 'T', 'HUGE', 'Ports,99999,10BASET;', NULL, NULL, 1, 1);
        INSERT INTO chassisObjects VALUES (5, 'T', 'NEGATIVE', 'Ports,-2,10BASET;', NULL, NULL, 1, 1);
        INSERT INTO chassisObjects VALUES (6, 'T', 'UNKNOWNCARD', 'C,1,RS-232;', '2 Slots(Bus=B,CardName=[Good;Ghost]);', 'Ghost', 1, 1);
        INSERT INTO chassisObjects VALUES (7, 'T', 'NOSLOT', 'C,1,RS-232;', '1 Slot(Bus=B,CardName=[Good]);', 'Good,Good', 1, 1);
        INSERT INTO chassisObjects VALUES (8, 'T', 'BADSLOT', NULL, 'x Slots(Bus=B,CardName=[Good]);', NULL, 1, 1);
        INSERT INTO chassisObjects VALUES (9, 'T', 'BADCARD', NULL, '1 Slot(Bus=B,CardName=[Broken]);', 'Broken', 1, 1);
        INSERT INTO chassisObjects VALUES (10, 'T', 'GOOD', 'C,1,RS-232;', '2 Slots(Bus=B,CardName=[Good]);', 'Good', 5, 3);
        INSERT INTO chassisObjects VALUES (11, 'T', 'FIRSTPORT', 'Ports,4,10BASET;', NULL, NULL, 2147483647, 1);
        INSERT INTO chassisObjects VALUES (12, 'T', 'FIRSTSLOT', NULL, '2 Slots(Bus=B,CardName=[Good]);', NULL, 1, -2147483648);
        INSERT INTO chassisObjects VALUES (13, 'T', 'FARCARD', NULL, '1 Slot(Bus=B,CardName=[Far]);', 'Far', 1, 1);
        INSERT INTO chassisObjects VALUES (14, 'T', 'BEYONDPORT', 'Ports,4,10BASET;', NULL, NULL, 4294967297, 1);
        INSERT INTO chassisObjects VALUES (15, 'T', 'BEYONDCARD', NULL, '1 Slot(Bus=B,CardName=[Beyond]);', 'Beyond', 1, 1);
        INSERT INTO chassisObjects VALUES (16, 'T', 'BEYONDSLOT', NULL, '2 Slots(Bus=B,CardName=[Good]);', NULL, 1, -4294967295);
        INSERT INTO chassisObjects VALUES (17, 'T', 'FARFRACTION', 'Ports,4,10BASET;', NULL, NULL, 1e300, 1);
    )SQL");
    setDeviceDatabasePath(db);
    SheetPtr sheet = framework.NewSheet();
    // Each case gives the row, the error number and a piece of text that the message must contain,
    // so that the user is shown the very entry at fault. Rows 11 to 13 start numbering at the edge
    // of 32 bits; in row 11 four ports from 2147483647 would run past it.
    const struct {
        qint64 row;
        int error;
        const char *inText;
    } cases[] = {
        {42, 5, "row id 42"},
        {2, 5, "Ports,abc"},
        {3, 5, "Ports 8"},
        {4, 5, "Ports,99999"},
        {5, 5, "Ports,-2"},
        {6, 5, "Ghost"},
        {7, 5, "Good"},
        {8, 5, "x Slots"},
        {9, 5, "Broken"},
        {11, 5, "first port number 2147483647"},
        {12, 5, "first slot number -2147483648"},
        {13, 5, "first port of the card \"Far\" number 2147483647"},
        // Beyond 32 bits a number is not taken for what its low bits make (1).
        {14, 5, "first port number 4294967297"},
        {15, 5, "first port of the card \"Beyond\" number 4294967297"},
        {16, 5, "first slot number -4294967295"},
        {17, 5, "first port number 9200000000000000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const vb::VbError e = raisedError([&] { sheet->DeviceSet().CreateFromRowId(c.row); });
        EXPECT_EQ(e.number(), c.error);
        EXPECT_TRUE(e.description().contains(QLatin1String(c.inText))) << e.description().toStdString();
        // The sheet is looked at after every failure, as a device half made from a bad row must
        // not stay behind.
        EXPECT_EQ(sheet->DeviceSet().Count(), 0) << "nothing is made";
    }
    DevicePtr empty = sheet->DeviceSet().CreateFromRowId(1);
    // Missing or empty texts mean no ports and no slots, which is not an error.
    EXPECT_EQ(empty->GetAllPortCount(), 0);
    EXPECT_EQ(empty->GetAllSlotCount(), 0);
    // Tag and part number are given in lower case while the row has capitals, so the search
    // ignores case.
    DevicePtr good = sheet->DeviceSet().CreateFromPartNumber(QStringLiteral("t"), QStringLiteral("good"));
    // One console port and the two ports of a single installed card make 3; the second slot stays
    // empty.
    EXPECT_EQ(good->GetAllPortCount(), 3);
    EXPECT_EQ(good->Ports(0)->PortNumDisplayString(1), QStringLiteral("5"));
    EXPECT_EQ(good->Slots(0)->SlotNumDisplayString(1), QStringLiteral("3"));
    // The row starts its slots at 3 and the card its ports at 1, so index 2, the second port of
    // the card in the first slot, is shown as "3/2".
    EXPECT_EQ(good->AnyPort(2)->PortNumDisplayString(3), QStringLiteral("3/2"));
    EXPECT_EQ(raisedError([&] {
                  sheet->DeviceSet().CreateFromPartNumber(QStringLiteral("T"), QStringLiteral("NONE"));
              }).number(),
              5);

    kvftest::makeDatabase(file("foreign.db"), "CREATE TABLE things (a)");
    // A proper database without the device tables and a path without a file are told apart by
    // their numbers, 3343 and 3024.
    setDeviceDatabasePath(file("foreign.db"));
    EXPECT_EQ(raisedError([&] { sheet->DeviceSet().CreateFromRowId(1); }).number(), 3343);
    setDeviceDatabasePath(file("missing.kdt"));
    EXPECT_EQ(raisedError([&] { sheet->DeviceSet().CreateFromRowId(1); }).number(), 3024);
}

TEST_F(Devices, EditorsAreTheOnesTheProgramRegisters) {
    // Stands in for the program's dialogs and notes what it was asked to edit. One method returns
    // true and the other false, so the test can see that each result is handed back to the caller
    // unchanged.
    struct Recorder : ObjectEditors {
        QStringList opened;
        bool editDevice(FrameworkDevice &d, const QString &caption) override {
            opened.append(d.partNumber() + u' ' + caption);
            return true;
        }
        bool editMedia(FrameworkMedia &m, const QString &) override {
            opened.append(m.Caption());
            return false;
        }
    } recorder;
    SheetPtr sheet = framework.NewSheet();
    DevicePtr hub = make(sheet, "CRV", "CRV-H812");
    DevicePtr pc = make(sheet, "QRT", "QRT-Q1");
    MediaPtr m = sheet->MediaSet().Connect(hub->AnyPort(0), pc->AnyPort(0), 2, 0);
    m->setCaption(QStringLiteral("drop 4"));
    // With no editors registered the call is an error, not a silent false that would look like a
    // cancelled edit.
    EXPECT_EQ(raisedError([&] { hub->ObjectEdit(QStringLiteral("hello")); }).number(), 438);

    // Registered by address, and the recorder lives on this test's stack, so it has to be taken
    // off again before the test ends.
    setObjectEditors(&recorder);
    EXPECT_TRUE(hub->ObjectEdit(QStringLiteral("hello")));
    EXPECT_FALSE(m->EditMedia());
    EXPECT_EQ(recorder.opened, (QStringList{"CRV-H812 hello", "drop 4"}));
    sheet->CloseSheet(false);
    // The device object outlives its sheet here; using it after the close gives error 91 even
    // though editors are registered.
    EXPECT_EQ(raisedError([&] { hub->ObjectEdit(QString()); }).number(), 91);
    setObjectEditors(nullptr);
}

TEST_F(Devices, PortsOfAnOlderFileTakeTheLaterTextsToo) {
    const QString path = file("older.kds");
    {
        SheetPtr sheet = framework.NewSheet();
        make(sheet, "CRV", "CRV-H812")->AnyPort(2)->setText(QStringLiteral("IP"), QStringLiteral("10.0.0.2"));
        sheet->SaveSheetAs(path);
        sheet->CloseSheet(false);
    }
    // Dropping the column from the saved file gives it the shape of one written before that text
    // existed.
    kvftest::makeDatabase(path, "ALTER TABLE portObjects DROP COLUMN BehaviorCurrent");
    {
        SheetPtr sheet = framework.OpenSheetFile(path);
        const PortPtr port = sheet->DeviceSet().GetFirst()->AnyPort(2);
        EXPECT_EQ(port->IP(), QStringLiteral("10.0.0.2"));
        // A text without a column reads as empty, while the other texts of the port are still
        // there.
        EXPECT_EQ(port->Text(QStringLiteral("BehaviorCurrent")), QString());
        // Writing the text must work although the file came without a place for it, and it must
        // last through the save and the next open.
        port->setText(QStringLiteral("behaviorcurrent"), QStringLiteral("MDI-X"));
        EXPECT_TRUE(sheet->SaveSheet());
        sheet->CloseSheet(false);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    EXPECT_EQ(sheet->DeviceSet().GetFirst()->AnyPort(2)->Text(QStringLiteral("BehaviorCurrent")),
              QStringLiteral("MDI-X"));
}

TEST_F(Devices, APortHoldsTextWhileAnyOfItsTextMembersDoes) {
    // The place in this list is also the number of the port it is written to. An empty text
    // written to a port does not count as holding one, which is what the last case shows.
    const struct {
        const char *member; // nullptr: none written
        const char *value;
        bool holds;
    } cases[] = {
        {nullptr, nullptr, false},    {"Notes", "taken", true}, {"behaviorcurrent", "MDI-X", true},
        {"X25Address", "3110", true}, {"AppleTalk", "", false},
    };
    const QString path = file("texts.kds");
    // Used twice, on the ports just written and on those read from the file, since the answer may
    // come about differently in the two. The port after the listed ones had a text that was taken
    // away again.
    const auto check = [&](const DevicePtr &hub, const char *when) {
        for (int i = 0; i < int(std::size(cases)); ++i) {
            SCOPED_TRACE(QStringLiteral("%1, port %2").arg(QLatin1String(when)).arg(i).toStdString());
            EXPECT_EQ(hub->AnyPort(i)->HoldsText(), cases[i].holds);
        }
        SCOPED_TRACE(when);
        EXPECT_FALSE(hub->AnyPort(int(std::size(cases)))->HoldsText()) << "its only text cleared";
    };
    {
        SheetPtr sheet = framework.NewSheet();
        DevicePtr hub = make(sheet, "CRV", "CRV-H812");
        for (int i = 0; i < int(std::size(cases)); ++i)
            if (cases[i].member)
                hub->AnyPort(i)->setText(QLatin1String(cases[i].member), QLatin1String(cases[i].value));
        const PortPtr cleared = hub->AnyPort(int(std::size(cases)));
        cleared->setText(QStringLiteral("IP"), QStringLiteral("10.0.0.1"));
        EXPECT_TRUE(cleared->HoldsText());
        cleared->setText(QStringLiteral("IP"), QString());
        check(hub, "written");
        ASSERT_TRUE(sheet->SaveSheetAs(path));
        sheet->CloseSheet(false);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    const DevicePtr hub = sheet->DeviceSet().GetFirst();
    check(hub, "read from the file");
    const PortPtr spare = hub->GreyPort(hub->AddGreyPort(false));
    hub->RemovePort(spare->PortIndex());
    // A port object that is still held after its port was removed raises 91 here too, instead of
    // answering false.
    EXPECT_EQ(raisedError([&] { spare->HoldsText(); }).number(), 91);
}

TEST(PortText, CountsPortsOfAProtocolAsTheCatalogueTextsSay) {
    // The number in an entry counts when its protocol matches: 8 for 10BASET and 4 for 10BASET-hub
    // make 12, so an ending after the name is allowed. Case matters, so "10baset" gives 0, and an
    // entry whose number cannot be read adds nothing.
    const struct {
        const char *text;
        const char *protocol;
        int ports;
    } cases[] = {
        {"a,8,10BASET;b,4,10BASET-hub;c,2,FDDI", "10BASET", 12},
        {"a,8,10BASET;b,4,10BASET-hub;c,2,FDDI", "FDDI", 2},
        {"a,8,10baset;", "10BASET", 0},
        {"a,x,10BASET;b,3,10BASET;", "10BASET", 3},
        {"a,8,10BASET;", "10BASET", 8},
        {"", "10BASET", 0},
        {"T1 0,1,T1 (DS-1),PPP,RJ-48C;", "T1 (DS-1)", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(countProtocolPorts(QLatin1String(c.text), QLatin1String(c.protocol)), c.ports);
    }
    // A ";" divides groups outside the brackets and card names inside them, so this text gives two
    // groups, the first with two cards, and not three entries.
    const QList<SlotGroup> groups =
        parseSlotList(QStringLiteral("1 Slot(Bus=XBUS,CardName=[CRV 2xFDDI;CRV 4x100BASETX]);8 "
                                     "Slots(Bus=XBUS,CardName=[CRV 8x10BASET]);"));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].count, 1);
    EXPECT_EQ(groups[0].busName, QStringLiteral("XBUS"));
    EXPECT_EQ(groups[0].cardNames,
              QStringList({QStringLiteral("CRV 2xFDDI"), QStringLiteral("CRV 4x100BASETX")}));
    EXPECT_EQ(groups[1].count, 8);
    EXPECT_EQ(groups[1].cardNames, QStringList{QStringLiteral("CRV 8x10BASET")});
    EXPECT_TRUE(parseSlotList(QStringLiteral("2 Slots(Bus=ISA)")).value(0).cardNames.isEmpty());
}

TEST(CompatibilityDescriptor, RecordsAreReadWithinTheBytes) {
    // Takes ints because bytes above 127, such as 130 and 200, would not fit a signed char without
    // a conversion.
    const auto bytes = [](std::initializer_list<int> b) {
        QByteArray out;
        for (int v : b)
            out.append(char(v));
        return out;
    };
    // After a header of four bytes, each record has a count, a media type and then as many subtype
    // bytes as the count says. In "two records", 2, 1, 3, 130 is type 1 with two subtypes, and 1,
    // 2, 0 is type 2 with one. A record whose count reaches past the end, such as 200 with one
    // byte left, is dropped and ends the reading.
    struct Case {
        const char *name;
        QByteArray descriptor;
        QList<int> types; // of the records read
        int lastSubtypes; // of the last record
    } cases[] = {
        {"empty", QByteArray(), {}, 0},
        {"header only", QByteArray(4, '\0'), {}, 0},
        {"two records", bytes({0, 0, 0, 0, 2, 1, 3, 130, 1, 2, 0}), {1, 2}, 1},
        {"count past the end stops", bytes({0, 0, 0, 0, 1, 1, 3, 200, 2, 0}), {1}, 1},
        {"half a record", bytes({0, 0, 0, 0, 1}), {}, 0},
        {"no subtypes", bytes({0, 0, 0, 0, 0, 5}), {5}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<MediaCompatibility> records = readCompatibilityDescriptor(c.descriptor);
        QList<int> types;
        for (const MediaCompatibility &r : records)
            types.append(r.mediaType);
        EXPECT_EQ(types, c.types);
        // Some cases read no record at all, and last() may not be called on an empty list.
        if (!records.isEmpty()) {
            EXPECT_EQ(records.last().subtypes.size(), c.lastSubtypes);
        }
    }
    const QList<MediaCompatibility> two = readCompatibilityDescriptor(bytes({0, 0, 0, 0, 2, 1, 3, 130}));
    ASSERT_EQ(two.size(), 1);
    EXPECT_FALSE(two[0].subtypes[0].withAdaptor);
    // A subtype byte carries the adaptor mark in its top bit: 130 is 128 + 2, so it reads as
    // subtype 2 with an adaptor, while 3 has no mark.
    EXPECT_TRUE(two[0].subtypes[1].withAdaptor);
    EXPECT_EQ(two[0].subtypes[1].subtype, 2);
    // Writing the records read must give the same bytes, header and adaptor bit included.
    EXPECT_EQ(writeCompatibilityDescriptor(two), bytes({0, 0, 0, 0, 2, 1, 3, 130}));
}
