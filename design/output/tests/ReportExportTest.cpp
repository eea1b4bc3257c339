// ReportExportTest.cpp - exports of fixture designs in the three scopes, checked with SQL
// on the five tables of the export file, its indexes and the predefined reports' plans over
// it; the failures of the template copy and of the export itself; no window is involved
// anywhere.
#include "design/output/ReportExport.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/output/PredefinedReports.h"
#include "design/sheet/tests/MediaFixture.h"
#include "design/sheet/tests/SlotRows.h"
#include "foundation/modTraceRig.h"
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkProtocols.h"
#include "platform/framework/KFWCollection.h"
#include "platform/print/ReportFile.h"

#include <QDir>
#include <QFile>
#include <limits>
#include <tuple>

namespace kvsheettest {
namespace {

using kvf::DevicePtr;
using kvf::PortPtr;

class ReportExportTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        kv::settings().installFolder = run.path(QStringLiteral("install")) + u'/';
        kv::settings().reportsFolder = run.path(QStringLiteral("reports")) + u'/';
        QDir().mkpath(kv::settings().installFolder);
        QDir().mkpath(kv::settings().reportsFolder);
        ASSERT_TRUE(QFile::copy(kvtest::exportTemplate(), kv::settings().installFolder + "export.mdb"));
        exporter = std::make_unique<ReportExport>();
        exporter->showMessage = [this](const QString &text) { shown.append(text); };
    }

    // Every procedure of the export leaves the trace stack as it found it, failures included.
    void TearDown() override { EXPECT_EQ(kv::procStackState().depth(), 0); }

    static PortPtr freePortOf(cScreenObject *item) {
        const DevicePtr d = deviceOf(item);
        for (int i = 0; i < d->GetCountOfEveryPort(); ++i)
            if (d->AnyPort(i)->EmbeddedPort() && d->AnyPort(i)->hasFreeEnd())
                return d->AnyPort(i);
        return nullptr;
    }
    std::shared_ptr<cMetaMedia> connectPorts(const PortPtr &a, const PortPtr &b) {
        std::shared_ptr<cMetaMedia> meta = design->Connect(a, b, 2, 0);
        EXPECT_TRUE(meta);
        return meta;
    }
    void bind(const PortPtr &port, int protocol, const QString &group) {
        kvf::BindingPtr b = design->KFWProties->Protocol(protocol)->CreateNewBinding(port);
        ASSERT_TRUE(b);
        b->setNetworkGroupName(group);
    }

    // The fixture design: hubs, a concentrator with cards, a combined device and two
    // levels of collections on the top sheet, joined by media on one window and across
    // windows, with a T connector and bindings in several protocols.
    void buildLab() {
        hubA = deviceOn(*top, "CRV-H824", QStringLiteral("hub A"), 3000, 1500);
        hubB = deviceOn(*top, "CRV-H812", QStringLiteral("hub B"), 6000, 1500);
        conc = deviceOn(*top, "CRV-C5000", QStringLiteral("conc"), 3000, 4500);
        blank = deviceOn(*top, "CRV-H812", QStringLiteral("   "), 6000, 4500);
        cSurrogateAggie *combined = top->CreateAggregate(true);
        combined->objScreenObject->Center(9000, 3000);
        aggie = combined->KFWDevice();
        member1 = design->KFWDevices->CreateFromPartNumber(QStringLiteral("CRV"), QStringLiteral("CRV-H812"));
        member2 = design->KFWDevices->CreateFromPartNumber(QStringLiteral("CRV"), QStringLiteral("CRV-H812"));
        aggie->AddObject(member1);
        aggie->AddObject(member2);
        innerMedia = design->CreateFrameworkMedia();
        innerMedia->JoinPorts(member1->Ports(0), member2->Ports(0), 2, 0);
        aggie->AddObject(innerMedia);
        c1 = addCollectionWindow(*top, QStringLiteral("Lab"), 1000, 6000);
        c2 = addCollectionWindow(*c1, QStringLiteral("Rack"), 1000, 1000);
        inC1 = deviceOn(*c1, "CRV-H812", QStringLiteral("in lab"), 4000, 2000);
        inC2 = deviceOn(*c2, "CRV-H812", QStringLiteral("in rack"), 4000, 2000);

        // hub A port 1 to hub B port 1 on the top sheet; hub A port 2 down to the rack
        // (three segments); hub B port 2 on a T connector to hub A port 3 and to the
        // device without identifier.
        local = connectPorts(chassisPort(hubA, 0), chassisPort(hubB, 0));
        across = connectPorts(chassisPort(hubA, 1), chassisPort(inC2, 0));
        chassisPort(hubB, 1)->setHasTConnector(true);
        tFirst = connectPorts(chassisPort(hubB, 1), chassisPort(hubA, 2));
        tSecond = connectPorts(chassisPort(hubB, 1), chassisPort(blank, 0));

        bind(chassisPort(hubA, 0), kvf::protocolIP, QStringLiteral("Lab's net"));
        bind(chassisPort(hubB, 0), kvf::protocolIP, QStringLiteral("Lab's net"));
        bind(chassisPort(hubB, 0), kvf::protocolIPX, QStringLiteral("Lab's net"));
        bind(chassisPort(hubB, 1), kvf::protocolIP, QStringLiteral("T net"));
        bind(chassisPort(inC2, 0), kvf::protocolAppleTalk, QStringLiteral("Zone \"1\""));
    }

    bool exportDesign(ExportScope scope, cDesignSheet *which = nullptr) {
        exporter->scope = scope;
        exporter->SetFileCheck = true;
        exporter->ExportDBName = exportFile();
        return exporter->ExportReportData(which ? which : design.get());
    }
    QString exportFile() const { return run.path(QStringLiteral("reports/lab.mdb")); }

    // The rows of a query on the export file, each as its values joined by "|" (Null as
    // "-"), in the order the query gives.
    QStringList rows(const QString &sql, const QVariantList &values = {}) const {
        dao::Database db = dao::OpenDatabase(exportFile(), false, true);
        dao::Statement q(db.connection(), sql);
        q.bindAll(values);
        QStringList out;
        while (q.step()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells.append(q.isNull(i) ? QStringLiteral("-") : q.text(i));
            out.append(cells.join(u'|'));
        }
        q.reset();
        db.Close();
        return out;
    }
    int count(const QString &table, const QString &where = QStringLiteral("1")) const {
        return rows(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).value(0).toInt();
    }
    static QString id(const DevicePtr &d) { return QString::number(d->ID()); }
    static QString id(cScreenObject *item) { return id(deviceOf(item)); }

    std::unique_ptr<ReportExport> exporter;
    QStringList shown;
    dao::Database holder; // the export file held open as another program would
    cScreenObject *hubA = nullptr, *hubB = nullptr, *conc = nullptr, *blank = nullptr, *inC1 = nullptr,
                  *inC2 = nullptr;
    kvf::AggregatePtr aggie;
    DevicePtr member1, member2;
    kvf::MediaPtr innerMedia;
    std::shared_ptr<cSheetWindow> c1, c2;
    std::shared_ptr<cMetaMedia> local, across, tFirst, tSecond;
};

TEST_F(ReportExportTest, TheWholeDesignWritesEveryWindowDepthFirstAndEachMediumOnce) {
    buildLab();
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join(u'\n'));

    // The top sheet's devices and the combined device's members, then the lab's, then
    // the rack's, each with its window's index.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DeviceUniqueID, ScreenIndex FROM chassisObjects ORDER BY rowid")),
        QStringList({id(hubA) + "|1", id(hubB) + "|1", id(conc) + "|1", id(blank) + "|1", id(member1) + "|1",
                     id(member2) + "|1", id(inC1) + "|" + c1->ID(), id(inC2) + "|" + c2->ID()}));
    // The medium drawn as three segments on three windows is one row; the combined
    // device's own medium comes first, written with its device.
    EXPECT_EQ(rows(QStringLiteral("SELECT MediaUniqueID, Device1UniqueID, Device2UniqueID FROM mediaObjects "
                                  "ORDER BY rowid")),
              QStringList({QString::number(innerMedia->ID()) + "|" + id(member1) + "|" + id(member2),
                           local->ID + "|" + id(hubA) + "|" + id(hubB),
                           across->ID + "|" + id(hubA) + "|" + id(inC2),
                           tFirst->ID + "|" + id(hubB) + "|" + id(hubA),
                           tSecond->ID + "|" + id(hubB) + "|" + id(blank)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Device1Name, Device2Type, mediaType FROM mediaObjects "
                                  "WHERE MediaUniqueID = ?"),
                   {across->ID}),
              QStringList({"hub A|" + deviceOf(inC2)->DeviceName() + "|" + modMedia::GetMediaName(2, -1)}));

    // Members of a combined device take its centre; pixels at 15 twips a pixel.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ScreenXCoord, ScreenYCoord FROM chassisObjects WHERE DeviceUniqueID "
                            "IN (?, ?, ?)"),
             {member1->ID(), member2->ID(), deviceOf(hubA)->ID()}),
        QStringList({"200|100", "600|200", "600|200"}));
}

TEST_F(ReportExportTest, OneWindowAndTheSelectionStayOnTheirWindow) {
    buildLab();
    // The lab window alone: its device, not the rack's; the medium passing through it.
    exporter->SetFileCheck = true;
    exporter->ExportDBName = exportFile();
    exporter->activeSheetWindow = [this] { return c1.get(); };
    exporter->scope = exportCurrentWindow;
    ASSERT_TRUE(exporter->ExportReportData());
    EXPECT_EQ(rows(QStringLiteral("SELECT DeviceUniqueID FROM chassisObjects")), QStringList({id(inC1)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT MediaUniqueID FROM mediaObjects")), QStringList({across->ID}));

    // The selection of the top sheet: hub B writes the media at its ports, with their
    // other ends unselected; a selected collection writes no device, only the medium
    // whose segment there ends at it.
    top->intAddToSelectedItems(hubB, true);
    top->intAddToSelectedItems(c1->AssociatedScreenObject, false);
    exporter->activeSheetWindow = [this] { return top.get(); };
    exporter->scope = exportSelectedNodes;
    ASSERT_TRUE(exporter->ExportReportData());
    EXPECT_EQ(rows(QStringLiteral("SELECT DeviceUniqueID FROM chassisObjects")), QStringList({id(hubB)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT MediaUniqueID FROM mediaObjects ORDER BY rowid")),
              QStringList({local->ID, across->ID, tFirst->ID, tSecond->ID}));
}

TEST_F(ReportExportTest, PortRowsNameTheirMediaFarDevicesAndGroups) {
    buildLab();
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    const QString a = id(hubA), b = id(hubB);
    // Every port of hub B: 12 + AUI, plus a second row for the T connector.
    EXPECT_EQ(count("portTable", "DeviceUniqueID = " + b), deviceOf(hubB)->GetCountOfEveryPort() + 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT embeddedPortNumber, OnTConnector, portused, MediaUniqueID, "
                                  "ConnectedDeviceID, ConnectedDeviceLabelTop, IPNetwork IS NOT NULL "
                                  "FROM portTable WHERE DeviceUniqueID = ? AND embeddedPortNumber <= 3 "
                                  "ORDER BY rowid"),
                   {b}),
              QStringList({"1|0|1|" + local->ID + "|" + a + "|hub A|1",
                           // Both rows of the T connector; only the first carries the groups.
                           "2|1|1|" + tFirst->ID + "|" + a + "|hub A|1",
                           "2|1|1|" + tSecond->ID + "|" + id(blank) + "|unnamed|0", "3|0|0|-|-|-|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT EmbeddedPort, slotTableID, cardPortNumber, portConnector FROM "
                                  "portTable WHERE DeviceUniqueID = ? AND embeddedPortNumber = 13"),
                   {b}),
              QStringList({"1|-|-|AUI"}));

    // One group row per protocol and name, shared by the ports in it; found again with
    // its quote; the last protocol (AppleTalk) is visited too.
    EXPECT_EQ(rows(QStringLiteral("SELECT majorProtocolID, majProtocolString, NetworkGroupName FROM "
                                  "networkGroups ORDER BY ID")),
              QStringList({"1|" + design->KFWProties->Protocol(1)->Name() + "|Lab's net",
                           "2|" + design->KFWProties->Protocol(2)->Name() + "|Lab's net",
                           "1|" + design->KFWProties->Protocol(1)->Name() + "|T net",
                           "4|" + design->KFWProties->Protocol(4)->Name() + "|Zone \"1\""}));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DeviceUniqueID, IPNetwork, IPXNetwork, ATNetwork FROM portTable "
                            "WHERE IPNetwork IS NOT NULL OR IPXNetwork IS NOT NULL OR ATNetwork IS NOT NULL "
                            "ORDER BY rowid")),
        QStringList({a + "|1|-|-", b + "|1|2|-", b + "|3|-|-", id(inC2) + "|-|-|4"}));
}

TEST_F(ReportExportTest, AWhiteboardConnectionIsWrittenWithTheGreyPortsOfItsEnds) {
    cScreenObject *hub = deviceOn(*top, "CRV-H812", QStringLiteral("hub"), 3000, 1500);
    cScreenObject *pc = deviceOn(*top, "CRV-H812", QStringLiteral("pc"), 6000, 1500);
    const DevicePtr hubDevice = deviceOf(hub), pcDevice = deviceOf(pc);
    const auto greyOf = [](const DevicePtr &d) {
        return d->AnyPort(d->AddGreyPort(true) + d->GetAllPortCount());
    };
    const PortPtr hubGrey = greyOf(hubDevice), pcGrey = greyOf(pcDevice);
    const std::shared_ptr<cMetaMedia> whiteboard = connectPorts(hubGrey, pcGrey);
    ASSERT_TRUE(whiteboard);
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    // Every port of each device has its row, the grey one last, used by the whiteboard
    // medium and naming the device at its other end.
    for (const auto &[device, far, name] :
         {std::tuple{hubDevice, pc, "pc"}, std::tuple{pcDevice, hub, "hub"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(count("portTable", "DeviceUniqueID = " + id(device)), device->GetCountOfEveryPort());
        EXPECT_EQ(rows(QStringLiteral("SELECT EmbeddedPort, embeddedPortNumber, portused, ConnectedDeviceID, "
                                      "ConnectedDeviceLabelTop FROM portTable WHERE MediaUniqueID = ? AND "
                                      "DeviceUniqueID = ?"),
                       {whiteboard->ID, id(device)}),
                  QStringList(
                      {"1|" + QString::number(device->GetCountOfEveryPort() - 1 + device->FirstPortNumber()) +
                       "|1|" + id(far) + "|" + QString::fromLatin1(name)}));
    }
}

TEST_F(ReportExportTest, SlotRowsAndCardPortsShareTheirSlotID) {
    buildLab();
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    const DevicePtr c = deviceOf(conc);
    ASSERT_GT(c->GetAllSlotCount(), 1);
    EXPECT_EQ(count("slotTable", "DeviceUniqueID = " + id(conc) + " AND parentSlotID = -1"),
              c->GetAllSlotCount());
    EXPECT_EQ(rows(QStringLiteral("SELECT slotNumber, CardName FROM slotTable WHERE DeviceUniqueID = ? "
                                  "ORDER BY slotID LIMIT 2"),
                   {id(conc)}),
              QStringList({"1|" + c->Slots(0)->CardName(), "2|" + c->Slots(1)->CardName()}));
    // Each card port names its own slot row; chassis ports count positions among every
    // port from FirstPortNumber, card ports included.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT s.slotNumber, count(*), min(p.cardPortNumber) FROM portTable p JOIN "
                            "slotTable s ON s.slotID = p.slotTableID WHERE p.DeviceUniqueID = ? "
                            "GROUP BY s.slotID ORDER BY s.slotID"),
             {id(conc)}),
        QStringList({"1|" + QString::number(c->Slots(0)->NumOfOwnedPorts()) + "|1",
                     "2|" + QString::number(c->Slots(1)->NumOfOwnedPorts()) + "|1"}));
    QStringList chassisNumbers;
    for (int i = 0; i < c->GetCountOfEveryPort(); ++i)
        if (c->AnyPort(i)->EmbeddedPort())
            chassisNumbers.append(QString::number(i + c->FirstPortNumber()));
    EXPECT_EQ(rows(QStringLiteral("SELECT embeddedPortNumber FROM portTable WHERE DeviceUniqueID = ? AND "
                                  "EmbeddedPort ORDER BY rowid"),
                   {id(conc)}),
              chassisNumbers);
    EXPECT_EQ(count("portTable", "DeviceUniqueID = " + id(conc)), c->GetCountOfEveryPort());
}

TEST_F(ReportExportTest, TheExportLetsGoOfThePartsItReadAndKeepsThoseReadBefore) {
    buildLab();
    // As in a design just opened: the concentrator's ports and slots not read yet.
    const DevicePtr c = deviceOf(conc), a = deviceOf(hubA);
    c->forgetParts();
    ASSERT_FALSE(c->partsRead());
    ASSERT_TRUE(a->partsRead());
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    EXPECT_FALSE(c->partsRead());
    EXPECT_TRUE(a->partsRead());
    EXPECT_EQ(count("portTable", "DeviceUniqueID = " + id(conc)), c->GetCountOfEveryPort());
    EXPECT_EQ(count("slotTable", "DeviceUniqueID = " + id(conc)), c->GetAllSlotCount());
}

TEST_F(ReportExportTest, ChassisPortsNumberedPastWhatANumberHoldsLeaveTheirDeviceOut) {
    // A design from outside may put the first port number anywhere a number reaches:
    // numbered up to the top of the range the ports are written, one further the
    // device is left out with an overflow.
    cScreenObject *hub = deviceOn(*top, "CRV-H812", QStringLiteral("hub"), 3000, 1500);
    const DevicePtr device = deviceOf(hub);
    const int ports = device->GetCountOfEveryPort();
    ASSERT_GT(ports, 1);
    const int highest = std::numeric_limits<int>::max();
    const struct {
        int first;
        bool written;
    } cases[] = {{highest - ports + 1, true}, {highest - ports + 2, false}, {highest, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        log.clear();
        device->SetField(QStringLiteral("FirstPortNumber"), c.first);
        ASSERT_TRUE(exportDesign(exportCurrentDesign));
        const QStringList numbers =
            rows(QStringLiteral("SELECT embeddedPortNumber FROM portTable WHERE DeviceUniqueID = ? AND "
                                "EmbeddedPort ORDER BY rowid"),
                 {id(device)});
        EXPECT_EQ(count("chassisObjects", "DeviceUniqueID = " + id(device)), c.written ? 1 : 0);
        if (c.written) {
            ASSERT_EQ(numbers.size(), ports);
            EXPECT_EQ(numbers.first(), QString::number(c.first));
            EXPECT_EQ(numbers.last(), QString::number(highest));
        } else {
            EXPECT_EQ(numbers, QStringList());
            EXPECT_TRUE(logged(
                QStringLiteral("Reports: device %1 <hub> left out of the export: error 6").arg(id(device))));
        }
    }
}

TEST_F(ReportExportTest, DaughterSlotsTwoDeepFollowTheirParents) {
    conc = deviceOn(*top, "CRV-C5000", QStringLiteral("conc"), 3000, 4500);
    const qint64 concID = deviceOf(conc)->ID();
    // The design saved, given a daughter card on the first card and another on that one
    // (each with one port), and opened again.
    const QString file = run.path(QStringLiteral("daughters.kds"));
    ASSERT_TRUE(design->SaveWithName(file));
    design->KVDesignSheet()->Checkpoint();
    ASSERT_TRUE(design->Unload());
    {
        dao::ConnectionPtr db = dao::openConnection(file, false);
        qint64 parent = firstSlotRow(db, concID);
        for (const char *card : {"Daughter A", "Daughter B"})
            parent = addDaughterSlotRow(db, concID, parent, 1, QLatin1String(card));
        db->close();
    }
    design = std::make_shared<cDesignSheet>(sheets);
    design->setID(QString::number(++sheets.designNumber));
    ASSERT_TRUE(design->init_DesignSheet(file));
    design->setStrFileName(file);
    ASSERT_TRUE(design->Populate(0));
    sheets.DesignSheets.Add(design, design->ID());
    ASSERT_TRUE(exportDesign(exportCurrentDesign));

    // Slot 1, its daughter, the daughter's daughter, then slot 2 and on; each card port
    // row names its own slot row.
    const QStringList slotRows =
        rows(QStringLiteral("SELECT slotID, parentSlotID, CardName FROM slotTable ORDER BY "
                            "slotID LIMIT 4"));
    ASSERT_EQ(slotRows.size(), 4);
    const QString slot1 = slotRows[0].section(u'|', 0, 0), daughterA = slotRows[1].section(u'|', 0, 0);
    EXPECT_EQ(slotRows[0].section(u'|', 1, 1), QStringLiteral("-1"));
    EXPECT_EQ(slotRows[1], daughterA + "|" + slot1 + "|Daughter A");
    EXPECT_EQ(slotRows[2].section(u'|', 1), daughterA + "|Daughter B");
    EXPECT_EQ(slotRows[3].section(u'|', 1, 1), QStringLiteral("-1"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT s.CardName, count(*) FROM portTable p JOIN slotTable s ON "
                            "s.slotID = p.slotTableID WHERE s.CardName LIKE 'Daughter%' GROUP BY s.slotID "
                            "ORDER BY s.slotID")),
        QStringList({"Daughter A|1", "Daughter B|1"}));
    EXPECT_EQ(count("slotTable"),
              deviceOf(design->TopSheet()->ScreenObjects.Item(1).get())->GetAllSlotCount() + 2);
}

TEST_F(ReportExportTest, DeviceColumnsAreConvertedWhereTheReportsNeedIt) {
    buildLab();
    const DevicePtr a = deviceOf(hubA), b = deviceOf(hubB), blankDevice = deviceOf(blank);
    a->AssetDynamic().setValue(QStringLiteral("Price"), -5.0);
    b->AssetDynamic().setValue(QStringLiteral("Price"), QVariant());
    blankDevice->AssetDynamic().setValue(QStringLiteral("Price"), 99.5);
    const QString longMap = QString(80, u'M'), longUser = QString(40, u'U');
    a->SheetData().setValue(QStringLiteral("MapLocation"), longMap);
    a->SheetData().setValue(QStringLiteral("UserLocation"), longUser);
    a->AssetDynamic().setValue(QStringLiteral("DatePurchased"), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    a->UData().setValue(9, QStringLiteral("tenth"));
    b->SheetData().setValue(QStringLiteral("UserLocation"), QStringLiteral("Osaka")); // as imported
    ASSERT_TRUE(exportDesign(exportCurrentDesign));

    EXPECT_EQ(
        rows(QStringLiteral("SELECT DeviceUniqueID, PurchasePrice FROM chassisObjects WHERE DeviceUniqueID "
                            "IN (?, ?, ?) ORDER BY rowid"),
             {a->ID(), b->ID(), blankDevice->ID()}),
        QStringList({id(a) + "|0", id(b) + "|0", id(blankDevice) + "|99.5"}));
    // Location is cut to its column; the medium's locations are not.
    EXPECT_EQ(rows(QStringLiteral("SELECT Location, MapLocation, UserField10, CAST(DatePurchased AS INTEGER) "
                                  "FROM chassisObjects "
                                  "WHERE DeviceUniqueID = ?"),
                   {a->ID()}),
              QStringList({(longMap + u' ' + longUser).left(100) + "|" + longMap + "|tenth|45352"}));
    EXPECT_EQ(rows(QStringLiteral(
                       "SELECT Device1Location, Device2Location FROM mediaObjects WHERE MediaUniqueID = ?"),
                   {local->ID}),
              QStringList({longMap + u' ' + longUser + "|Osaka"}));
    // A location of one part only has no blank before or after it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Location FROM chassisObjects WHERE DeviceUniqueID = ?"), {b->ID()}),
              QStringList({"Osaka"}));
}

TEST_F(ReportExportTest, ADeviceLeftOutIsLoggedAndTheExportGoesOn) {
    buildLab();
    deviceOf(hubB)->AssetDynamic().setValue(QStringLiteral("DatePurchased"), QStringLiteral("last spring"));
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    EXPECT_EQ(count("chassisObjects", "DeviceUniqueID = " + id(hubB)), 0);
    EXPECT_EQ(count("chassisObjects"), 7);
    EXPECT_TRUE(logged(QStringLiteral("Reports: device %1 <hub B> left out of the export").arg(id(hubB))));
}

TEST_F(ReportExportTest, ScreenColumnsComeFromTheExportedDesign) {
    buildLab();
    // Another design is the active one, as when an automation client exports this one.
    std::shared_ptr<cDesignSheet> other = newDesign();
    cScreenObject *elsewhere =
        deviceOn(*other->TopSheet(), "CRV-H812", QStringLiteral("elsewhere"), 900, 900);
    exporter->activeSheetWindow = [&] { return other->TopSheet().get(); };
    ASSERT_TRUE(exportDesign(exportCurrentDesign, design.get()));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ScreenXCoord, ScreenYCoord FROM chassisObjects WHERE DeviceUniqueID = ?"),
             {id(hubB)}),
        QStringList({QStringLiteral("%1|%2").arg(int(hubB->CenterX()) / 15).arg(int(hubB->CenterY()) / 15)}));
    EXPECT_FALSE(logged(QStringLiteral("screen coordinate information")));
    (void)elsewhere;
}

TEST_F(ReportExportTest, WithoutAProtocolFactoryNoGroupIsWritten) {
    buildLab();
    kvf::FrameworkProtocolFactory *factory = design->KFWProties;
    design->KFWProties = nullptr;
    const bool ok = exportDesign(exportCurrentDesign);
    design->KFWProties = factory;
    ASSERT_TRUE(ok);
    EXPECT_EQ(count("networkGroups"), 0);
    EXPECT_EQ(count("portTable", "IPNetwork IS NOT NULL OR IPXNetwork IS NOT NULL OR ATNetwork IS NOT NULL"),
              0);
    EXPECT_GT(count("portTable"), 0);
}

TEST_F(ReportExportTest, AFailedMediumEndsTheExportAndKeepsTheRowsBefore) {
    buildLab();
    // A medium of the combined device that never got its ends.
    aggie->AddObject(design->CreateFrameworkMedia());
    EXPECT_FALSE(exportDesign(exportCurrentDesign));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Database export failed. Error 91: ")))
        << qPrintable(shown[0]);
    EXPECT_TRUE(logged(shown[0]));
    // The rows up to the combined device stay in the file, committed.
    EXPECT_EQ(count("chassisObjects"), 6);
    EXPECT_EQ(count("mediaObjects"), 1);
    // The next export starts from a fresh copy again.
    aggie->RemoveObject(aggie->Objects(4).Item(1));
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    EXPECT_EQ(count("chassisObjects"), 8);
}

TEST_F(ReportExportTest, ACopyThatFailsLeavesTheEarlierExportWhole) {
    buildLab();
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    const QByteArray earlier = [&] {
        QFile f(exportFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(earlier.isEmpty());
    const QString install = kv::settings().installFolder;
    struct Case {
        const char *name;
        std::function<void()> arrange, undo;
        QString path;
    } cases[] = {
        {"the template is missing", [&] { QFile::rename(install + "export.mdb", install + "kept.mdb"); },
         [&] { QFile::rename(install + "kept.mdb", install + "export.mdb"); }, exportFile()},
        {"the export file is open in another program",
         [&] { holder = dao::OpenDatabase(exportFile(), true, false); }, [&] { holder.Close(); },
         exportFile()},
        {"the folder is missing", [] {}, [] {}, run.path(QStringLiteral("reports")) + "/gone/lab.mdb"},
        {"the path is a folder", [] {}, [] {}, run.path(QStringLiteral("reports"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        c.arrange();
        exporter->ExportDBName = c.path;
        exporter->SetFileCheck = true;
        EXPECT_FALSE(exporter->ExportReportData(design.get()));
        c.undo();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Problem copying file ") + install + "export.mdb to " +
                                        c.path + "."))
            << qPrintable(shown[0]);
        EXPECT_TRUE(logged(shown[0].section(u'\n', 0, 0)));
        QFile f(exportFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), earlier);
    }
    // A second export from the same settings replaces the first.
    deviceOf(hubA)->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("hub A2"));
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    EXPECT_EQ(count("chassisObjects", "deviceIdentifier = 'hub A2'"), 1);
    EXPECT_EQ(count("chassisObjects"), 8);
}

TEST_F(ReportExportTest, EveryExportIndexesWhatReportsLookUpRowByRow) {
    buildLab();
    // An installed template may already hold the indexes, as a later one might.
    const auto indexTemplate = [] {
        dao::ConnectionPtr db = dao::openConnection(kv::settings().installFolder + "export.mdb", false);
        db->execute(
            QStringLiteral("CREATE INDEX portTable_Device ON portTable (DeviceUniqueID, MediaUniqueID);"
                           "CREATE INDEX slotTable_Device ON slotTable (DeviceUniqueID)"));
        db->close();
    };
    const struct {
        const char *name;
        std::function<void()> arrange;
    } cases[] = {{"the template without them", [] {}}, {"a template that holds them", indexTemplate}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        ASSERT_TRUE(exportDesign(exportCurrentDesign));
        EXPECT_EQ(rows(QStringLiteral("SELECT m.tbl_name, group_concat(i.name) FROM sqlite_master m, "
                                      "pragma_index_info(m.name) i WHERE m.type = 'index' GROUP BY m.name "
                                      "ORDER BY m.tbl_name"))
                      .join(QStringLiteral("; "))
                      .toStdString(),
                  "networkGroups|majorProtocolID,NetworkGroupName; portTable|DeviceUniqueID,MediaUniqueID; "
                  "slotTable|DeviceUniqueID");
        EXPECT_GT(count("portTable"), 0);
    }
    EXPECT_TRUE(shown.isEmpty());
}

// A subquery that names a column of its outer query runs again for each outer row: where it
// reads a whole table (a SCAN in SQLite's plan) rather than searching an index, a report over
// a planner's design of thousands of devices and media is stopped at its bound on work.
TEST_F(ReportExportTest, NoPredefinedReportReadsAWholeTableForEachRow) {
    buildLab();
    ASSERT_TRUE(exportDesign(exportCurrentDesign));
    dao::Database db = dao::OpenDatabase(exportFile(), false, true);
    for (int entry = 0; entry < int(kPredefinedReports.size()); ++entry) {
        const QString file =
            predefinedReportFile(entry, kvtest::sourceDir() + QStringLiteral("/resources/kvdesign/reports/"));
        SCOPED_TRACE(file.toStdString());
        dao::Statement plan(db.connection(), "EXPLAIN QUERY PLAN " + print::readReportFile(file).query);
        QHash<qint64, std::pair<qint64, QString>> steps; // id -> parent, detail
        QStringList scansPerRow;
        while (plan.step()) {
            const QString detail = plan.text(3);
            steps.insert(plan.int64(0), {plan.int64(1), detail});
            if (!detail.startsWith(QStringLiteral("SCAN ")))
                continue;
            for (qint64 up = plan.int64(1); steps.contains(up); up = steps[up].first)
                if (steps[up].second.startsWith(QStringLiteral("CORRELATED "))) {
                    scansPerRow.append(detail);
                    break;
                }
        }
        plan.reset();
        EXPECT_EQ(scansPerRow.join(QStringLiteral(", ")).toStdString(), "");
    }
    db.Close();
}

TEST_F(ReportExportTest, WithoutADesignNothingIsExported) {
    EXPECT_FALSE(exporter->ExportReportData());
    exporter->activeSheetWindow = [] { return nullptr; };
    EXPECT_FALSE(exporter->ExportReportData());
    EXPECT_TRUE(logged(QStringLiteral("Reports: no design to export.")));
    EXPECT_TRUE(shown.isEmpty());
    // Not set, the file name is the Reports folder's foo.mdb.
    EXPECT_EQ(exporter->exportPath, kv::settings().reportsFolder + "foo.mdb");
}

} // namespace
} // namespace kvsheettest
