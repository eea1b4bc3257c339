// A saved sheet opened after its device database changed: connections on ports the
// database no longer gives a device, or on ports it changed so that the rules refuse
// them, become whiteboard connections with a line in the work-order log; all else opens
// as it was saved.
#include "DeviceFixture.h"
#include "platform/framework/ConnectionRules.h"
#include "platform/framework/FrameworkDesignSheet.h"

#include "testing/TestFiles.h"

#include <QFile>

using namespace kvf;

namespace {

// Joins only ports of one physical protocol.
class SameProtocolRules : public ConnectionRules {
public:
    // A connection without a second port is allowed. Otherwise only the physical protocol counts,
    // so a changed connector, such as RJ-45 to BNC, is still accepted, while 10BASET against FDDI
    // is refused.
    RuleVerdict judge(const FrameworkPort &from, const FrameworkPort *to, int, int) override {
        if (!to || from.PhysicalProtocol() == to->PhysicalProtocol())
            return {true, allowedMessage()};
        return {false, QStringLiteral("E503 - 503 - 0 - The ports do not carry the same media.")};
    }
    // The answer is the same for every port, so the descriptor never tells two ports apart in
    // these tests.
    QByteArray compatibilityDescriptor(const FrameworkPort &) override { return QByteArray(4, '\0'); }
};

// Each group gives a name, a count, the protocol, the media type and the connector. Here that
// makes port 1 the console and ports 2 to 5 Ethernet; with the card's four ports the router has
// nine.
const char *const kRouterPorts = "Console,1,RS-232,Serial,DB-9;Eth,4,10BASET,Ethernet,RJ-45;";
const char *const kQuadPorts = "P,4,10BASET,Ethernet,RJ-45;";

class DatabaseCorrections : public kvftest::DeviceTest {
protected:
    // The rules and the database path are in place before any sheet is made, because the devices
    // are built from that database.
    void SetUp() override {
        setConnectionRules(std::make_shared<SameProtocolRules>());
        writeDatabase(kRouterPorts, kQuadPorts);
    }
    void TearDown() override {
        // The rules are set for the whole process, not for one sheet, so they are cleared here to
        // keep them from reaching the next test.
        setConnectionRules(nullptr);
        kvftest::DeviceTest::TearDown();
    }

    // The device database, written anew (so that its readers see another file): a router
    // with a slot for the card Quad, and a hub.
    void writeDatabase(const char *routerPorts, const char *quadPorts) {
        // The counter gives each database a new name: SetUp writes devices-1.kdt and the next call
        // in the same test writes devices-2.kdt.
        const QString path = file(QStringLiteral("devices-%1.kdt").arg(++m_databases));
        kvftest::makeDatabase(path, R"SQL(
            CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT, PartNumber TEXT,
                EmbeddedLinks TEXT, SlotsDescription TEXT, CardsInstalled TEXT, FirstPortNumber INTEGER,
                FirstSlotNumber INTEGER, DeviceCategory TEXT);
            CREATE TABLE card_template (CardName TEXT, CardBus TEXT, ManufacturerTag TEXT, PartNumber TEXT,
                LinkModules TEXT, FirstPortNumber INTEGER, Price REAL);
            INSERT INTO chassisObjects VALUES (2, 'T', 'HUB', 'Ports,8,10BASET,Ethernet,RJ-45;', NULL, NULL, 1, 1,
                'Hub');
        )SQL");
        const auto db = dao::openConnection(path, false);
        // The router has one slot, which takes the card Quad and has it installed. Its ports are
        // bound as a parameter because they are what the tests vary; the hub stays the same
        // throughout.
        dao::Statement router(db,
                              QStringLiteral("INSERT INTO chassisObjects VALUES (1, 'T', 'ROUTER', ?1, "
                                             "'1 Slots(Bus=B,CardName=[Quad]);', 'Quad', 1, 1, 'Router')"));
        router.bind(1, QString::fromLatin1(routerPorts)).run();
        dao::Statement card(
            db, QStringLiteral("INSERT INTO card_template VALUES ('Quad', 'B', 'T', 'Q4', ?1, 1, 10)"));
        card.bind(1, QString::fromLatin1(quadPorts)).run();
        // The path is switched last, when the tables and all rows are in the file.
        setDeviceDatabasePath(path);
    }

    // A router and a hub joined three times: the router's ports 5 (AnyPort 4), 2 (AnyPort
    // 1) and the card's port 3 (AnyPort 7), each to a hub port; saved.
    QString savedDesign() {
        const QString path = file(QStringLiteral("plan.kds"));
        SheetPtr sheet = framework.NewSheet();
        DevicePtr router = make(sheet, "T", "ROUTER"), hub = make(sheet, "T", "HUB");
        // AnyPort counts from 0 over the embedded ports and then the card's: 4 is port 5, 1 is
        // port 2, and 7 is the card's third port, displayed as 1/3.
        for (int i : {4, 1, 7}) {
            MediaPtr media = sheet->MediaSet().Create();
            // The new media is already counted, so the first one joins hub port index 0, the
            // second 1 and the third 2. The router's port is passed first, which is why
            // connections() can take Connector1 as the router end.
            media->JoinPorts(router->AnyPort(i), hub->AnyPort(int(sheet->MediaSet().Count()) - 1), 2, 0);
        }
        sheet->SaveSheetAs(path);
        sheet->CloseSheet(false);
        return path;
    }

    // Each media as "router port -> hub port", its router end written "grey" when on a
    // grey port.
    static QStringList connections(const SheetPtr &sheet) {
        // Lists the media in the order of the set, so the result can be compared as a whole with a
        // list such as "5 -> 1", "2 -> 2", "1/3 -> 3". Both ends of every media must have a port.
        QStringList all;
        KFWMedias &media = sheet->MediaSet();
        for (MediaPtr m = media.GetFirst(); m; m = media.GetNext()) {
            const PortPtr router = m->Connector1(), hub = m->Connector2();
            all.append((router->isGrey() ? QStringLiteral("grey") : router->PortNumDisplayString(3)) +
                       QStringLiteral(" -> ") + hub->PortNumDisplayString(3) +
                       (m->MediaIsRealized() ? QString() : QStringLiteral(" (whiteboard)")));
        }
        return all;
    }

    // Also used by the test that writes its own databases, so that file names do not repeat within
    // a test.
    int m_databases = 0;
};

} // namespace

TEST_F(DatabaseCorrections, ConnectionsTheDatabaseNoLongerAllowsBecomeWhiteboardConnections) {
    const QString saved = savedDesign();
    // The order in which savedDesign joins them, not the order of the port numbers.
    const QStringList asSaved{"5 -> 1", "2 -> 2", "1/3 -> 3"};
    const struct Case {
        const char *name;
        const char *routerPorts, *quadPorts;
        QStringList connections;
        QStringList why; // what the log's entries say, in part
    } cases[] = {
        {"the database as it was", kRouterPorts, kQuadPorts, asSaved, {}},
        {"a connector changed that the rules still join",
         "Console,1,RS-232,Serial,DB-9;Eth,4,10BASET,Ethernet,BNC;",
         kQuadPorts,
         asSaved,
         {}},
        {"an embedded port removed",
         "Console,1,RS-232,Serial,DB-9;Eth,2,10BASET,Ethernet,RJ-45;",
         kQuadPorts,
         {"grey -> 1 (whiteboard)", "2 -> 2", "1/3 -> 3"},
         {"port 5 of T ROUTER is no longer in the device database"}},
        {"a card's port removed",
         kRouterPorts,
         "P,2,10BASET,Ethernet,RJ-45;",
         {"5 -> 1", "2 -> 2", "grey -> 3 (whiteboard)"},
         {"port 1/3 of T ROUTER is no longer in the device database"}},
        {"ports changed so that the rules refuse them",
         "Console,1,RS-232,Serial,DB-9;Eth,4,FDDI,FDDI,SC;",
         kQuadPorts,
         {"grey -> 1 (whiteboard)", "grey -> 2 (whiteboard)", "1/3 -> 3"},
         {"port 2 of T ROUTER is now FDDI FDDI SC", "port 5 of T ROUTER is now FDDI FDDI SC"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The database changes between saving and opening, which is the situation under test. Each
        // case opens the same saved file, so that file has to stay unchanged for the next case as
        // well.
        writeDatabase(c.routerPorts, c.quadPorts);
        const QByteArray before = kvtest::readFile(saved);
        SheetPtr sheet = framework.OpenSheetFile(saved);
        EXPECT_EQ(connections(sheet), c.connections);
        // A case that expects log lines also expects the upgrade flag and a changed sheet; a case
        // without them expects neither.
        const bool converted = !c.why.isEmpty();
        EXPECT_EQ(sheet->NeedsUpgrade(), converted ? int(upgradedToWhiteboard) : 0);
        EXPECT_EQ(sheet->DirtySinceCheckpoint(), converted);
        EXPECT_EQ(kvtest::readFile(saved), before) << "opening wrote the file";

        // The devices keep their ports; only the converted ends took new grey ports.
        KFWDevices &devices = sheet->DeviceSet();
        // The router was made first, so it is the first in the set. The two calls run from left to
        // right, and GetNext depends on the GetFirst before it.
        const DevicePtr router = devices.GetFirst(), hub = devices.GetNext();
        // One console, four Ethernet and four card ports, in every case: a port the database
        // dropped stays on the device, and the new grey ports are not in this count.
        EXPECT_EQ(router->GetAllPortCount(), 9);
        // Each converted connection takes one grey port and writes one log line, so the two
        // numbers agree.
        EXPECT_EQ(router->GreyPortCount(), c.why.size());
        EXPECT_EQ(hub->GreyPortCount(), 0);
        // Port 5 is in use only while the first connection still starts from it. Once that
        // connection has moved to a grey port, the port itself is left free.
        EXPECT_EQ(router->AnyPort(4)->IsConnected(), c.connections[0].startsWith(u'5'));

        // The log says why, under a workorder of its own that does not stay active.
        KFWLog &log = sheet->WorkorderLog();
        EXPECT_EQ(log.ActiveWorkorder(), QString());
        const QList<KFWLog::Entry> entries = log.entries(QLatin1String(KFWLog::kDatabaseCorrections));
        ASSERT_EQ(entries.size(), c.why.size());
        // The lines are expected in the order of the ports, not of the connections: when both are
        // refused, port 2 comes before port 5 although port 5 was joined first.
        for (int i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].kind, QStringLiteral("Whiteboard"));
            EXPECT_TRUE(entries[i].text2.contains(c.why[i])) << entries[i].text2.toStdString();
        }
        sheet->CloseSheet(false);
    }
}

TEST_F(DatabaseCorrections, AnActiveWorkorderTakesTheLinesAndStaysActive) {
    const QString path = file(QStringLiteral("ordered.kds"));
    {
        // The database has not changed yet, so this opening converts nothing and the workorder
        // starts out empty.
        SheetPtr sheet = framework.OpenSheetFile(savedDesign());
        sheet->WorkorderLog().StartWorkorder(QStringLiteral("Move lab"), QStringLiteral("Ann"), QString());
        sheet->SaveSheetAs(path);
        sheet->CloseSheet(false);
    }
    // Without the Ethernet group the router loses ports 2 and 5, while the card's port remains.
    // That makes the two lines expected below.
    writeDatabase("Console,1,RS-232,Serial,DB-9;", kQuadPorts);
    SheetPtr sheet = framework.OpenSheetFile(path);
    KFWLog &log = sheet->WorkorderLog();
    EXPECT_EQ(log.ActiveWorkorder(), QStringLiteral("Move lab"));
    EXPECT_EQ(log.entries(QStringLiteral("Move lab")).size(), 2);
    // The corrections went into the workorder that was already active, and no second one was
    // started for them.
    EXPECT_EQ(log.WorkorderCount(), 1);
    sheet->CloseSheet(false);
}

TEST_F(DatabaseCorrections, WithoutADeviceDatabaseTheSheetOpensAsSaved) {
    const QString saved = savedDesign();
    // No file is ever written under this name, so there is nothing to check the ports against, and
    // the sheet must not be marked as upgraded or changed.
    setDeviceDatabasePath(file(QStringLiteral("missing.kdt")));
    SheetPtr sheet = framework.OpenSheetFile(saved);
    EXPECT_EQ(sheet->NeedsUpgrade(), 0);
    EXPECT_FALSE(sheet->DirtySinceCheckpoint());
    sheet->CloseSheet(false);
}

TEST_F(DatabaseCorrections, ADeviceDatabaseThatCannotBeReadLeavesTheSheetAsSaved) {
    const QString saved = savedDesign();
    // Each passes for a device database when opened, and lacks fields the check reads.
    const struct Case {
        // A name for the trace and the SQL that creates a database lacking some of the fields.
        const char *name, *sql;
    } cases[] = {
        {"cards without their bus and part number",
         "CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT, PartNumber TEXT, "
         "EmbeddedLinks TEXT); CREATE TABLE card_template (CardName TEXT, LinkModules TEXT);"},
        {"devices without their tag and part number",
         "CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY, EmbeddedLinks TEXT); "
         "CREATE TABLE card_template (CardName TEXT, CardBus TEXT, ManufacturerTag TEXT, PartNumber TEXT, "
         "LinkModules TEXT, FirstPortNumber INTEGER, Price REAL); "
         "INSERT INTO card_template VALUES ('Quad', 'B', 'T', 'Q4', 'P,4,10BASET,Ethernet,RJ-45;', 1, 10);"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("thin-%1.kdt").arg(++m_databases));
        kvftest::makeDatabase(path, c.sql);
        setDeviceDatabasePath(path);
        // Declared outside the check so that it can be used afterwards. If opening throws, the
        // pointer stays null and the loop goes on to the next case.
        SheetPtr sheet;
        EXPECT_NO_THROW(sheet = framework.OpenSheetFile(saved));
        if (!sheet)
            continue;
        // A check that cannot be completed must not convert anything, not even in part.
        EXPECT_EQ(connections(sheet), QStringList({"5 -> 1", "2 -> 2", "1/3 -> 3"}));
        EXPECT_EQ(sheet->NeedsUpgrade(), 0);
        EXPECT_FALSE(sheet->DirtySinceCheckpoint());
        sheet->CloseSheet(false);
    }
}

// Fails every question, as rules fail that read a device the sheet lost.
class FailingRules : public ConnectionRules {
public:
    RuleVerdict judge(const FrameworkPort &, const FrameworkPort *, int, int) override {
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The rules failed."));
    }
    QByteArray compatibilityDescriptor(const FrameworkPort &) override { return QByteArray(4, '\0'); }
};

TEST_F(DatabaseCorrections, RulesThatFailLeaveThePortsAsSaved) {
    const QString saved = savedDesign();
    writeDatabase("Console,1,RS-232,Serial,DB-9;Eth,4,FDDI,FDDI,SC;", kQuadPorts);
    // The design was saved under the fixture's own rules; only the opening meets the failing ones.
    // With the working rules this same database would move ports 2 and 5 to grey ports.
    setConnectionRules(std::make_shared<FailingRules>());
    SheetPtr sheet = framework.OpenSheetFile(saved);
    EXPECT_EQ(connections(sheet), QStringList({"5 -> 1", "2 -> 2", "1/3 -> 3"}));
    const DevicePtr router = sheet->DeviceSet().GetFirst();
    // Indexes 1 and 4 are ports 2 and 5, the two joined ports whose description changed in the
    // database.
    for (int i : {1, 4}) {
        SCOPED_TRACE(i);
        const PortPtr port = router->AnyPort(i);
        // The port must keep its saved protocol and connector. Taking over FDDI and SC without a
        // verdict would leave a joined port that no longer matches the hub's.
        EXPECT_EQ(port->PhysicalProtocol(), QStringLiteral("10BASET"));
        EXPECT_EQ(port->ConnectorType(), QStringLiteral("RJ-45"));
    }
    sheet->CloseSheet(false);
}
