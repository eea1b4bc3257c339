/*
 * Draws small networks on a sheet, with devices made from part numbers of the sample device
 * database, and checks what the connection rules answer about them. The fixture puts the rules in
 * force before each test and takes them away afterwards. Tests that need a network the rules would
 * refuse switch the rules off, draw it, and install them again before asking. The answers are read
 * as port lists, as yes-or-no assertions between two ports, and as messages fetched one by one
 * under a handle.
 */
#include "platform/dao/Sqlite.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/rules/RuleEngine.h"
#include "platform/rules/Validation.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <gtest/gtest.h>

using namespace kvf;

namespace {

// Members are destroyed in reverse order of declaration, so the sheet pointer is dropped before
// the framework that made it, and the run directory goes last.
class RulesOnSheets : public ::testing::Test {
protected:
    void SetUp() override {
        setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kvrule::installConnectionRules();
        sheet = framework.NewSheet();
    }
    // Rules and database path are set through free functions and not held by the fixture, so they
    // would outlast it. Resetting both also covers tests that leave the rules switched off.
    void TearDown() override {
        setConnectionRules(nullptr);
        setDeviceDatabasePath(QString());
    }
    DevicePtr make(const char *tag, const char *part) {
        return sheet->DeviceSet().CreateFromPartNumber(QLatin1String(tag), QLatin1String(part));
    }

    kvtest::RunDir run;
    KVFramework framework;
    SheetPtr sheet;
};

// The adaptor devices of the sample device database for a remedy code.
int adaptorsFor(const QString &remedy) {
    dao::Statement q(dao::openConnection(kvtest::sampleDeviceDatabase(), true),
                     QStringLiteral("SELECT COUNT(*) FROM chassisObjects WHERE RemedyCode = ?1"));
    q.bind(1, remedy.toInt());
    // -1 stands for a query without a row, so a failed look-up cannot satisfy a check for more
    // than 0 adaptors.
    return q.step() ? int(q.int64(0)) : -1;
}

// Takes the third field, counted from 0 as 2: "W502 - 502 - 1 - text" gives "1".
QString remedyOf(const QString &message) {
    return message.section(QStringLiteral(" - "), 2, 2);
}

} // namespace

TEST_F(RulesOnSheets, PortListsOfAChassisWithCards) {
    DevicePtr chassis = make("CRV", "CRV-C5000");
    const FrameworkPortList twisted = chassis->GetValidStartList(2, 2);
    EXPECT_EQ(twisted.Status(), PORTLIST_SUCCESS);
    ASSERT_EQ(twisted.Count(), 24) << "the card ports, not the console";
    EXPECT_EQ(twisted.Item(0).PortNumber, 1);
    EXPECT_EQ(twisted.Item(23).PortNumber, 24);
    EXPECT_EQ(twisted.Item(0).Description1, QStringLiteral("10BASET"));
    EXPECT_EQ(twisted.Item(0).Description2, QStringLiteral("Ethernet"));
    EXPECT_EQ(twisted.Item(0).Description3, QStringLiteral("RJ-45"));
    EXPECT_TRUE(twisted.Message().startsWith(QLatin1String("E0 ")));

    // No port takes thin coax directly, yet an adaptor would help: the list is empty, but its
    // message is a W one whose remedy code must match devices in the database.
    const FrameworkPortList coax = chassis->GetValidStartList(1, 0);
    EXPECT_EQ(coax.Status(), PORTLIST_NONE);
    EXPECT_TRUE(coax.Message().startsWith(QLatin1Char('W'))) << coax.Message().toStdString();
    EXPECT_EQ(remedyOf(coax.Message()), QStringLiteral("2"));
    EXPECT_GT(adaptorsFor(remedyOf(coax.Message())), 0) << "the device database lists adaptors for it";
    EXPECT_EQ(chassis->ReturnErrorString(), coax.Message());

    // Type 8 is not carried at all, so the message is E501 rather than a hint at an adaptor.
    const FrameworkPortList fddi = chassis->GetValidStartList(8, 0);
    EXPECT_EQ(fddi.Count(), 0);
    EXPECT_TRUE(fddi.Message().startsWith(QLatin1String("E501 ")));

    // Used ports drop out of the list.
    DevicePtr pc = make("QRT", "QRT-Q1");
    // Takes port 1, so the list shrinks from 24 to 23 and now starts at port 2.
    sheet->MediaSet().Connect(chassis->AnyPort(1), pc->AnyPort(0), 2, 2);
    EXPECT_EQ(chassis->GetValidStartList(2, 2).Count(), 23);
    EXPECT_EQ(chassis->GetValidStartList(2, 2).Item(0).PortNumber, 2);
}

TEST_F(RulesOnSheets, EndListsFirstValidPortsAndAssertions) {
    DevicePtr hub = make("CRV", "CRV-H812");
    DevicePtr router = make("HLX", "HLX-2501"); // Ethernet 0 is an AUI port
    DevicePtr pc = make("QRT", "QRT-Q1");
    const PortPtr pcPort = pc->AnyPort(0);

    const FrameworkPortList ends = hub->GetValidEndList(pc, pcPort->PortID(), 2, 2);
    EXPECT_EQ(ends.Count(), 12) << "the twisted-pair ports; the AUI port needs a transceiver";
    // Passed in holding the far end's port ID and read back as the port found on the hub, which is
    // why the router call below gets a variable of its own.
    qint64 port = pcPort->PortID();
    EXPECT_EQ(hub->GetFirstValidPort(pc, port, 2, 2), 1);
    EXPECT_EQ(port, 0);

    qint64 routerPort = pcPort->PortID();
    EXPECT_EQ(router->GetFirstValidPort(pc, routerPort, 2, 2), 0);
    EXPECT_TRUE(router->ReturnErrorString().startsWith(QLatin1String("W502 - 502 - 1 - ")))
        << router->ReturnErrorString().toStdString();

    EXPECT_TRUE(hub->AnyPort(0)->ConnectionAssert(*pcPort, 2, 2));
    EXPECT_FALSE(router->AnyPort(0)->ConnectionAssert(*pcPort, 2, 2)) << "an adaptor goes in between";
    EXPECT_FALSE(hub->AnyPort(0)->ConnectionAssert(*pcPort, 8, 0));
    EXPECT_THROW(sheet->MediaSet().Connect(router->AnyPort(0), pcPort, 2, 2), vb::VbError);
    // A refused connection must leave no half-made media on the sheet.
    EXPECT_EQ(sheet->MediaSet().Count(), 0);

    // A combined device lists its members' ports with their places.
    AggregatePtr combined = sheet->AggregateSet().Create();
    combined->AddObject(router);
    combined->AddObject(hub);
    // The router's AUI port adds nothing for twisted pair, so all 12 entries are the hub's. The
    // hub was added second and members count from 0, hence MemberIndex 1. PortNumber counts within
    // the member, while MemberPortNumber is the place among all ports of the combined device, as
    // Ports takes it.
    const FrameworkPortList members = combined->GetValidStartList(2, 2);
    ASSERT_EQ(members.Count(), 12);
    EXPECT_EQ(members.Item(0).MemberIndex, 1);
    EXPECT_EQ(members.Item(0).PortNumber, 0);
    EXPECT_EQ(combined->Ports(members.Item(0).MemberPortNumber), hub->AnyPort(0));
}

TEST_F(RulesOnSheets, ABlackBoxsPortOfNoKindTakesAnyMedia) {
    DevicePtr hub = make("CRV", "CRV-H812");
    DevicePtr box = sheet->DeviceSet().Create();
    box->SetMember(QStringLiteral("BlackBox"), true);
    ASSERT_EQ(box->GetAllPortCount(), 1);
    const PortPtr spare = box->AnyPort(0);
    EXPECT_TRUE(spare->ConnectionAssert(*hub->AnyPort(0), 2, 2));
    EXPECT_TRUE(hub->AnyPort(0)->ConnectionAssert(*spare, 2, 2));
    EXPECT_FALSE(hub->AnyPort(0)->ConnectionAssert(*spare, 8, 0)) << "the hub's port still judges";
    // With no second port to judge, the port of no kind accepts even type 8, which the hub's port
    // refused above.
    EXPECT_EQ(box->GetValidStartList(8, 0).Count(), 1);
    // Once no longer a black box, the port of no kind carries nothing.
    box->SetMember(QStringLiteral("BlackBox"), false);
    EXPECT_FALSE(spare->ConnectionAssert(*hub->AnyPort(0), 2, 2));
}

TEST_F(RulesOnSheets, CompatibilityDescriptorMarksAdaptorMedia) {
    DevicePtr hub = make("CRV", "CRV-H812");
    const QByteArray d = hub->AnyPort(0)->GetMediaCompatibilityDescriptor();
    ASSERT_GE(d.size(), 4);
    QMap<int, QList<int>> records;
    // After four leading bytes come records of a count, a media type and that many subtypes, so a
    // record is count + 2 bytes long: 4, 2, 0, 1, 2, 3 moves the position on by 6.
    for (qsizetype at = 4; at + 1 < d.size(); at += quint8(d[at]) + 2)
        for (int k = 0; k < quint8(d[at]); ++k)
            records[quint8(d[at + 1])].append(quint8(d[at + 2 + k]));
    EXPECT_EQ(records.value(2), QList<int>({0, 1, 2, 3})) << "10BASE-T cables directly";
    // Bit 128 marks a subtype that needs an adaptor: 128, 129 and 130 are subtypes 0, 1 and 2.
    EXPECT_EQ(records.value(1), QList<int>({128, 129, 130})) << "thin coax only with an adaptor";
    EXPECT_FALSE(records.contains(8));
    const QByteArray whole = hub->GetMediaCompatibilityDescriptor();
    // The length is given because the zero byte would otherwise end the literal.
    EXPECT_TRUE(whole.contains(QByteArray("\x02\x00", 2))) << "the AUI port adds thick coax";
}

TEST_F(RulesOnSheets, ValidationFindsLongSegmentsAndRepeaterChains) {
    // Six hubs in a row, drawn without rules (as a whiteboard sketch or an older file
    // holds them): six repeaters lie between the two workstations at the ends.
    setConnectionRules(nullptr);
    QList<DevicePtr> hubs;
    for (int i = 0; i < 6; ++i)
        hubs.append(make("CRV", "CRV-H812"));
    // Each hub's port 11 goes to port 0 of the next, which leaves port 1 of the end hubs for the
    // workstations and port 2 for the seventh hub tried below. The second argument of
    // SetMediaLength is the unit, 1 for metres and 0 for feet.
    for (int i = 0; i + 1 < 6; ++i)
        sheet->MediaSet().Connect(hubs[i]->AnyPort(11), hubs[i + 1]->AnyPort(0), 2, 2)->SetMediaLength(20, 1);
    DevicePtr first = make("QRT", "QRT-Q1"), last = make("QRT", "QRT-U2");
    MediaPtr longDrop = sheet->MediaSet().Connect(first->AnyPort(0), hubs[0]->AnyPort(1), 2, 2);
    longDrop->SetMediaLength(400, 0); // feet: 122 m
    sheet->MediaSet().Connect(last->AnyPort(0), hubs[5]->AnyPort(1), 2, 2)->SetMediaLength(30, 1);
    kvrule::installConnectionRules();
    EXPECT_FALSE(hubs[5]->AnyPort(2)->ConnectionAssert(*make("CRV", "CRV-H812")->AnyPort(0), 2, 2))
        << "a seventh hub in the row is refused";
    EXPECT_TRUE(
        make("CRV", "CRV-H812")->AnyPort(0)->ConnectionAssert(*make("CRV", "CRV-H812")->AnyPort(0), 2, 2))
        << "two hubs on their own are fine";

    EXPECT_EQ(kvrule::VMatchingSubsystem(first) & 1, 1);
    EXPECT_EQ(kvrule::VMatchingSubsystem(make("HLX", "HLX-2501")) & 8, 8);
    qint64 handle = 0;
    kvrule::VColl(first, 1, 50, handle, 100);
    QStringList messages;
    QString buffer;
    std::shared_ptr<kvrule::SegmentResult> result;
    bool sawLong = false, sawChain = false;
    // The call that returns 0 also releases the handle, so the loop must run to its end for the -1
    // expected below.
    while (kvrule::VNextErr(handle, buffer, 256, result) > 0) {
        messages.append(buffer);
        ASSERT_TRUE(result);
        if (buffer.startsWith(QLatin1String("E510"))) {
            sawLong = true;
            EXPECT_TRUE(buffer.endsWith(QStringLiteral("^M%1").arg(longDrop->ID())));
            EXPECT_EQ(result->MediaCount(), 1);
            EXPECT_EQ(result->DeviceCount(), 2);
        }
        if (buffer.startsWith(QLatin1String("E511"))) {
            sawChain = true;
            // Six hubs and the two workstations at the ends.
            EXPECT_EQ(result->DeviceCount(), 8);
        }
    }
    EXPECT_TRUE(sawLong) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sawChain) << messages.join(QLatin1Char('\n')).toStdString();
    // Five links between hubs and two drops make seven segments. A segment within its limits gives
    // a message too, the E0 one, so seven messages and the one for the chain make 8.
    EXPECT_EQ(messages.size(), 8) << "seven segments and the chain";
    EXPECT_TRUE(messages.contains(QStringLiteral("E0 - 0 - 0 - The connection is valid. @ 10BASE-T 2@")));
    EXPECT_EQ(kvrule::VNextErr(handle, buffer, 256, result), -1) << "the handle is released at the end";

    // A device without media of the kind.
    kvrule::VColl(first, 2, 50, handle, 100);
    ASSERT_EQ(kvrule::VNextErr(handle, buffer, 256, result), 1);
    EXPECT_TRUE(buffer.startsWith(QLatin1String("20")));
}

TEST_F(RulesOnSheets, RepeaterChainsOnAMeshCountTheFewestHopsAndFollowEdits) {
    // Fifty hubs, each linked to the two after it round a ring (four links a hub), drawn
    // without rules; the farthest hub lies 13 hops away.
    setConnectionRules(nullptr);
    // Links reach one or two places on, so the farthest hub, 25 places round, takes 12 double
    // steps and one single: 13 hops, which is a chain of 14 hubs.
    constexpr int kHubs = 50;
    QList<DevicePtr> hubs;
    for (int i = 0; i < kHubs; ++i)
        hubs.append(make("CRV", "CRV-H812"));
    QList<int> nextFree(kHubs, 0);
    const auto link = [&](int a, int b) {
        // The two increments touch different elements, as a hub is never linked to itself, so the
        // order in which the arguments are evaluated does not matter.
        return sheet->MediaSet().Connect(hubs[a]->AnyPort(nextFree[a]++), hubs[b]->AnyPort(nextFree[b]++), 2,
                                         2);
    };
    for (int i = 0; i < kHubs; ++i)
        for (int step : {1, 2})
            link(i, (i + step) % kHubs);
    kvrule::installConnectionRules();
    const kvrule::RuleBook &book = kvrule::RuleBook::standard();
    EXPECT_EQ(kvrule::repeaterChain(book, hubs[0], 1), 14);
    EXPECT_EQ(kvrule::repeaterChain(book, make("QRT", "QRT-Q1"), 1), 0) << "a workstation repeats nothing";
    // Four links use ports 0 to 3 of each hub, so port 11 is still free and the refusal comes from
    // the chain.
    EXPECT_FALSE(hubs[0]->AnyPort(11)->ConnectionAssert(*make("CRV", "CRV-H812")->AnyPort(0), 2, 2));

    // Answers are kept while the sheet is unchanged, and asked afresh after an edit.
    kvrule::RepeaterChains chains;
    // Both hubs are made before the first question, so the link is the only edit to the sheet
    // between the answers 1 and 2.
    DevicePtr a = make("CRV", "CRV-H812"), b = make("CRV", "CRV-H812");
    EXPECT_EQ(chains.chain(book, a, 1), 1);
    EXPECT_EQ(chains.chain(book, a, 1), 1);
    setConnectionRules(nullptr);
    sheet->MediaSet().Connect(a->AnyPort(0), b->AnyPort(0), 2, 2);
    EXPECT_EQ(chains.chain(book, a, 1), 2);
}

// The same two devices are asked before and after, which shows that the answer follows the rules
// now in force and is not fixed when a device is made.
TEST_F(RulesOnSheets, DevicesCanBeValidatedOnlyWhileRulesAreInstalled) {
    const DevicePtr workstation = make("QRT", "QRT-Q1"), router = make("HLX", "HLX-2501");
    EXPECT_TRUE(workstation->IsAMC());
    EXPECT_TRUE(router->IsAMC());
    setConnectionRules(nullptr);
    EXPECT_FALSE(workstation->IsAMC());
    EXPECT_FALSE(router->IsAMC());
}
