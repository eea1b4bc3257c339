// Upgrading devices to the device database as the conversion of older sheets does it,
// the port maps it fills, black boxes, and the marks conversion leaves on objects.
#include "DeviceFixture.h"
#include "platform/framework/FrameworkProtocols.h"
#include "platform/framework/PortText.h"

using namespace kvf;
using kvtest::raisedError;

namespace {

// These tests run device upgrades against a small database made for each test, which holds two
// cards and two chassis rows. A device is either built from bare fields, as an older sheet gives
// it, or made whole from the database. Uplift then rebuilds its ports from the matching row, and
// connections recorded by place in the old port map come out in the new one. Layouts are compared
// as text before and after, in two tests also across a save and a reopen.
class DeviceUpgrade : public kvftest::DeviceTest {
protected:
    void SetUp() override {
        // ROUTER has one console port and two slots, with only a Quad card installed, so a plain
        // one has 1 + 4 = 5 ports. BROKEN has a row too, but its port count is the letter x, so
        // the row is found and yet cannot be used.
        kvftest::makeDatabase(file("upgrade.kdt"), R"SQL(
            CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT, PartNumber TEXT,
                EmbeddedLinks TEXT, SlotsDescription TEXT, CardsInstalled TEXT, FirstPortNumber INTEGER,
                FirstSlotNumber INTEGER);
            CREATE TABLE card_template (CardName TEXT, CardBus TEXT, ManufacturerTag TEXT, PartNumber TEXT,
                LinkModules TEXT, FirstPortNumber INTEGER, Price REAL);
            INSERT INTO card_template VALUES ('Quad', 'B', 'T', 'Q4', 'P,4,10BASET,Ethernet,RJ-45;', 1, 10);
            INSERT INTO card_template VALUES ('Fiber', 'B', 'T', 'F2', 'F,2,FDDI,FDDI,SC;', 1, 20);
            INSERT INTO chassisObjects VALUES (1, 'T', 'ROUTER', 'Console,1,RS-232,Serial,DB-9;',
                '2 Slots(Bus=B,CardName=[Quad;Fiber]);', 'Quad', 1, 1);
            INSERT INTO chassisObjects VALUES (2, 'T', 'BROKEN', 'Ports,x,10BASET;', NULL, NULL, 1, 1);
        )SQL");
        setDeviceDatabasePath(file("upgrade.kdt"));
    }

    // A device as the reader of older sheets makes it: fields only, no ports yet.
    static DevicePtr olderDevice(SheetPtr &sheet, const char *part, const char *links, const char *cards) {
        DevicePtr d = sheet->DeviceSet().Create();
        d->SetMember(QStringLiteral("ManufacturerTag"), QStringLiteral("T"));
        d->SetMember(QStringLiteral("partNumber"), QLatin1String(part));
        d->SetMember(QStringLiteral("embeddedLinks"), QLatin1String(links));
        // This is the same text as in the ROUTER row, so both Quad and Fiber are cards its slots
        // accept.
        d->SetMember(QStringLiteral("slotsDescription"),
                     QStringLiteral("2 Slots(Bus=B,CardName=[Quad;Fiber]);"));
        d->SetMember(QStringLiteral("CardsInstalled"), QLatin1String(cards));
        return d;
    }

    // Every port of a device as "place:protocol", to compare layouts.
    static QStringList layout(const DevicePtr &d) {
        QStringList ports;
        // AnyPort counts through ordinary ports first and grey ports after them, so a grey port
        // shows up in the layout as well. A port on a card reads as slot/port, such as 1/2, and
        // one on the chassis as a bare number.
        for (int i = 0; i < d->GetCountOfEveryPort(); ++i)
            ports.append(d->AnyPort(i)->PortNumDisplayString(3) + u':' + d->AnyPort(i)->PhysicalProtocol());
        return ports;
    }
};

} // namespace

TEST_F(DeviceUpgrade, OlderConnectionsFollowTheirPortsOntoTheDatabaseLayout) {
    SheetPtr sheet = framework.NewSheet();
    // The older file knew an AUI port the database no longer lists, which moved every
    // card port one place up.
    DevicePtr router = olderDevice(
        sheet, "ROUTER", "Console,1,RS-232,Serial,DB-9;AUI,1,10BASE5,Ethernet,DB-15;", "Quad,Fiber");
    // The count is worked out from the text fields and the card templates: console 1, AUI 1, Quad
    // 4 and Fiber 2 make 8, although no port object exists yet.
    EXPECT_EQ(router->Ver2PortCount(), 8);
    EXPECT_EQ(router->GetAllPortCount(), 0);

    const std::shared_ptr<FrameworkPortMap> old = router->OldPortMap();
    // The count has to be set before any place is filled, because Ports raises an error for an
    // index at or beyond it.
    old->setPortCount(router->Ver2PortCount());
    old->Ports(0).setConnections(0, 500); // console
    old->Ports(1).setConnections(0, 501); // the AUI port: nowhere to go
    old->Ports(2).setConnections(0, 502); // Quad port 1
    old->Ports(3).setConnections(0, 503); // Quad port 2, twice on a port without a T connector
    old->Ports(3).setConnections(1, 504);
    old->Ports(7).setConnections(0, 505); // Fiber port 2
    EXPECT_TRUE(old->Ports(3).IsPortUsed());
    EXPECT_FALSE(old->Ports(4).IsPortUsed());

    ASSERT_EQ(router->Uplift(nullptr), 0);
    // The old places were 0 console, 1 AUI, 2 to 5 Quad and 6 to 7 Fiber. Without the AUI port the
    // cards move down by one, to 1 to 4 and 5 to 6.
    EXPECT_EQ(layout(router), (QStringList{"1:RS-232", "1/1:10BASET", "1/2:10BASET", "1/3:10BASET",
                                           "1/4:10BASET", "2/1:FDDI", "2/2:FDDI"}));
    // Slots counts from 0, so this is the slot shown as 2. The database row installs Quad alone,
    // so Fiber here can only have come from the device.
    EXPECT_EQ(router->Slots(1)->CardName(), QStringLiteral("Fiber")) << "the device's own cards stay";
    // Unlike the cards, the embedded links are taken from the database row, which is why the AUI
    // port disappears.
    EXPECT_EQ(router->Member(QStringLiteral("embeddedLinks")).toString(),
              QStringLiteral("Console,1,RS-232,Serial,DB-9;"));
    EXPECT_GT(router->Field(QStringLiteral("TemplateChassisID")).toLongLong(), 0);

    const std::shared_ptr<FrameworkPortMap> now = router->NewPortMap();
    ASSERT_EQ(now->PortCount(), 7);
    QList<qint64> placed;
    for (int i = 0; i < now->PortCount(); ++i)
        placed.append(now->Ports(i).Connections(0));
    // 502 goes from place 2 to 1, 503 from 3 to 2 and 505 from 7 to 6. 504 shared a port with 503,
    // so it takes the next free place, 3. 501 belonged to the AUI port and is dropped.
    EXPECT_EQ(placed, (QList<qint64>{500, 502, 503, 504, -1, -1, 505}));
    for (int i = 0; i < now->PortCount(); ++i)
        EXPECT_EQ(now->Ports(i).Connections(1), -1) << "no port has a T connector";

    // Taken while the sheet is open, to show that the ports made by the upgrade are stored in the
    // file and not only held in memory.
    const QStringList before = layout(router);
    sheet->SaveSheetAs(file("converted.kds"));
    sheet->CloseSheet(false);
    SheetPtr reopened = framework.OpenSheetFile(file("converted.kds"));
    EXPECT_EQ(layout(reopened->DeviceSet().GetFirst()), before);
}

// An upgrade that cannot be done must leave the device untouched: no ports or slots half made, the
// cards text as it was and the new port map empty. The answer tells a part with no row (2) from a
// row that cannot be read (3).
TEST_F(DeviceUpgrade, DevicesTheDatabaseCannotDescribeStayAsTheyAre) {
    SheetPtr sheet = framework.NewSheet();
    const struct {
        const char *part;
        int answer;
    } cases[] = {{"GONE", 2}, {"CUSTOM^", 2}, {"BROKEN", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        DevicePtr d = olderDevice(sheet, c.part, "Console,1,RS-232,Serial,DB-9;", "Quad");
        // The console and the Quad card give 5 places here, so place 0 exists and can hold a
        // connection.
        d->OldPortMap()->setPortCount(d->Ver2PortCount());
        d->OldPortMap()->Ports(0).setConnections(0, 7);
        EXPECT_EQ(d->Uplift(nullptr), c.answer);
        EXPECT_EQ(d->GetCountOfEveryPort(), 0);
        EXPECT_EQ(d->GetAllSlotCount(), 0);
        EXPECT_EQ(d->Member(QStringLiteral("CardsInstalled")).toString(), QStringLiteral("Quad"));
        EXPECT_EQ(d->NewPortMap()->PortCount(), 0);
    }
    // Cards the slots no longer take give way to the cards the database's row comes with.
    DevicePtr ghost = olderDevice(sheet, "ROUTER", "", "Ghost");
    // With no embedded links and a card the database does not know, nothing is left to count.
    EXPECT_EQ(ghost->Ver2PortCount(), 0);
    EXPECT_EQ(ghost->Uplift(nullptr), 0);
    EXPECT_EQ(ghost->Slots(0)->CardName(), QStringLiteral("Quad"));
    // The row's own Quad card replaces Ghost: 1 console port + 4 card ports.
    EXPECT_EQ(ghost->GetAllPortCount(), 5);

    // Changing the path comes last, since the upgrades above need the real database. A file that
    // is not there raises an error instead of giving an answer such as 2 or 3.
    setDeviceDatabasePath(file("missing.kdt"));
    EXPECT_EQ(raisedError([&] { olderDevice(sheet, "ROUTER", "", "")->Uplift(nullptr); }).number(), 3024);
}

TEST_F(DeviceUpgrade, UpgradingADeviceWithPortsKeepsItsConnectionsAndAddresses) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr router = make(sheet, "T", "ROUTER");
    DevicePtr peer = make(sheet, "T", "ROUTER");
    MediaPtr serial = sheet->MediaSet().Connect(router->AnyPort(0), peer->AnyPort(0), 0, 0);
    // Index 3 on the router is port 1/3, after the console at 0, and index 1 on the peer is port
    // 1/1. The check after reopening relies on this pairing.
    MediaPtr lan = sheet->MediaSet().Connect(peer->AnyPort(1), router->AnyPort(3), 2, 0);
    router->AnyPort(3)->setText(QStringLiteral("IP"), QStringLiteral("10.0.0.3"));
    const ProtocolPtr ip = sheet->GetProtocolFactory().Protocol(protocolIP);
    ip->CreateNewBinding(router->AnyPort(3))->setNetworkGroupName(QStringLiteral("LAN"));
    const PortPtr grey = router->GreyPort(router->AddGreyPort(false));
    MediaPtr pending = sheet->MediaSet().Connect(grey, peer->AnyPort(2), 2, 0);
    const QStringList before = layout(router);

    ASSERT_EQ(router->Uplift(nullptr), 0);
    EXPECT_EQ(layout(router), before);
    // The port is looked up again after the upgrade, so the media must be joined to whatever port
    // now stands at that place.
    EXPECT_EQ(serial->Connector1(), router->AnyPort(0));
    EXPECT_EQ(lan->Connector2(), router->AnyPort(3));
    EXPECT_EQ(router->AnyPort(3)->IP(), QStringLiteral("10.0.0.3"));
    ASSERT_TRUE(ip->PortBinding(router->AnyPort(3)));
    EXPECT_EQ(ip->PortBinding(router->AnyPort(3))->NetworkGroupName(), QStringLiteral("LAN"));
    EXPECT_EQ(pending->Connector1(), router->GreyPort(0)) << "grey ports stay after the ordinary ones";
    // Only the serial and LAN ports count as used; the connected grey port is left out.
    EXPECT_EQ(router->UsedPortCount(), 2);

    sheet->SaveSheetAs(file("upgraded.kds"));
    sheet->CloseSheet(false);
    SheetPtr reopened = framework.OpenSheetFile(file("upgraded.kds"));
    DevicePtr again = reopened->DeviceSet().FindByID(router->ID());
    ASSERT_TRUE(again);
    EXPECT_EQ(layout(again), before);
    EXPECT_EQ(again->AnyPort(3)->IP(), QStringLiteral("10.0.0.3"));
    EXPECT_EQ(again->AnyPort(3)->Media()->GetOtherPort(again->AnyPort(3))->PortNumDisplayString(3),
              QStringLiteral("1/1"));
}

TEST_F(DeviceUpgrade, BlackBoxesAlwaysOfferAFreeLastPort) {
    SheetPtr sheet = framework.NewSheet();
    DevicePtr box = sheet->DeviceSet().Create();
    DevicePtr peer = make(sheet, "T", "ROUTER");
    EXPECT_EQ(box->GetAllPortCount(), 0);
    // Adding the grey port and marking the device as a black box together leave one ordinary port.
    // GetAllPortCount leaves the grey port out, so its index equals that count.
    box->AddGreyPort(true);
    box->SetMember(QStringLiteral("BlackBox"), true);
    ASSERT_EQ(box->GetAllPortCount(), 1);

    // Taking the last ordinary port makes a new free one after it, so the count goes from 1 to 2
    // and the grey port moves from index 1 to 2.
    MediaPtr first =
        sheet->MediaSet().Connect(box->AnyPort(box->GetAllPortCount() - 1), peer->AnyPort(1), 2, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(box->GetAllPortCount(), 2);
    EXPECT_FALSE(box->AnyPort(1)->IsConnected());
    EXPECT_TRUE(box->AnyPort(2)->isGrey()) << "the grey port stays last";
    sheet->MediaSet().Connect(box->AnyPort(box->GetAllPortCount() - 1), peer->AnyPort(2), 2, 0);
    EXPECT_EQ(box->GetAllPortCount(), 3);

    // The media is taken off at both ends. The box then has a free port, a taken one and a free
    // one, and dropping one free port brings the taken one to index 0.
    box->AnyPort(0)->DisconnectMedia(first);
    peer->AnyPort(1)->DisconnectMedia(first);
    box->DropBBConnection();
    EXPECT_EQ(box->GetAllPortCount(), 2);
    EXPECT_TRUE(box->AnyPort(0)->IsConnected());
    EXPECT_FALSE(box->AnyPort(1)->IsConnected());
    box->DropBBConnection();
    EXPECT_EQ(box->GetAllPortCount(), 2) << "the last free port is kept";
    peer->DropBBConnection();
    EXPECT_EQ(peer->GetAllPortCount(), 5) << "not a black box";

    box->setNotOnScreen(true);
    box->SetDesignObjectListID(42);
    first->setNotOnScreen(false);
    sheet->SaveSheetAs(file("box.kds"));
    sheet->CloseSheet(false);
    SheetPtr reopened = framework.OpenSheetFile(file("box.kds"));
    DevicePtr again = reopened->DeviceSet().FindByID(box->ID());
    EXPECT_TRUE(again->NotOnScreen());
    EXPECT_FALSE(reopened->DeviceSet().FindByID(peer->ID())->NotOnScreen());
    // The number set through its own setter reads back as a named property, as text.
    EXPECT_EQ(again->GetProperty(QStringLiteral("DesignObjectListID")), QStringLiteral("42"));
    EXPECT_EQ(again->GetAllPortCount(), 2);
    EXPECT_TRUE(again->AnyPort(2)->isGrey());
}

TEST(PortMap, RefusesPlacesItDoesNotHave) {
    FrameworkPortMap map;
    map.setPortCount(2);
    map.Ports(1).setConnections(1, 9);
    // Raising the count keeps what was filled in, and the added place starts at -1, meaning no
    // media.
    map.setPortCount(3);
    EXPECT_EQ(map.Ports(1).Connections(1), 9) << "entries below the new count are kept";
    EXPECT_EQ(map.Ports(2).Connections(0), -1);
    map.Ports(0).setConnections(0, -7);
    EXPECT_FALSE(map.Ports(0).IsPortUsed()) << "any negative number means no media";
    // With a count of 3 the valid places are 0 to 2, and each place has connections 0 and 1 only.
    // A bad index raises 9, a bad count 5.
    EXPECT_EQ(raisedError([&] { map.Ports(3); }).number(), 9);
    EXPECT_EQ(raisedError([&] { map.Ports(-1); }).number(), 9);
    EXPECT_EQ(raisedError([&] { map.Ports(0).Connections(2); }).number(), 9);
    EXPECT_EQ(raisedError([&] { map.setPortCount(-1); }).number(), 5);
    EXPECT_EQ(raisedError([&] { map.setPortCount(kMaxDevicePorts + 1); }).number(), 5);
    // The refused counts changed nothing.
    EXPECT_EQ(map.PortCount(), 3);
}
