// Tests of the export of a design into a Tally database: segments for windows, a row per
// device (also inside a combined device) and per port with their keys, and files that
// cannot take the export, which keep nothing of it.
#include "SheetFixture.h"
#include "design/model/ObjectDialogs.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"

#include <QFile>

namespace kvsheettest {

namespace {

// These tests build sheets through the fixture, export the design with ExportTallySheet into an
// SQLite file made for the test, and read the rows back with plain queries. The export finds its
// tables already in the file, so tallyFile creates them from these statements, optionally altered
// to give a file that lacks something. The keys follow one scheme: a segment has its window's ID,
// a host adds the device ID times 1000, and an interface adds the port index times 1000000 to
// that. The failing cases check that an export which cannot finish leaves the tables empty and
// tells the user.
const char *const kTallyTables[] = {
    "CREATE TABLE segmentObjects (segmentID INTEGER PRIMARY KEY, segmentName TEXT, segmentASLKey TEXT, "
    "parentASLKey INTEGER, segmentType INTEGER)",
    "CREATE TABLE chassisObjects (hostID INTEGER PRIMARY KEY, suggestedSegmentASL INTEGER, hostASLToken "
    "INTEGER, Manufacturer TEXT, DeviceName TEXT, deviceIdentifier TEXT, DeviceCategory TEXT, "
    "OperatingSystem TEXT, Processor TEXT, DiskType TEXT, DiskSize TEXT, RAMInstalled REAL, SystemOID TEXT, "
    "systemDescr TEXT, Location TEXT)",
    "CREATE TABLE portTable (portID INTEGER PRIMARY KEY, interfaceASLKey INTEGER, hostASLToken INTEGER, "
    "segmentASLToken INTEGER, connectionPartnerToken INTEGER, DeviceUniqueID INTEGER, IP TEXT, DECnet TEXT, "
    "IPX TEXT, Netbios TEXT, Mac TEXT, MacOidString TEXT)",
    "CREATE TABLE cardObjects (cardID INTEGER PRIMARY KEY, hostASLToken INTEGER)",
};

} // namespace

// Adds the Tally file helpers to the open-sheet fixture, and the ways from a screen item to the
// window or device behind it.
class TallyExportTest : public OpenSheetTest {
protected:
    // Makes a new file on each call, numbered tally1.mdb, tally2.mdb and so on, so that one test
    // can hold several at once. Each replacement is applied to all the statements in turn:
    // "cardObjects=>otherCards" leaves a file with a card table under another name.
    QString tallyFile(const QStringList &replaced = {}) {
        const QString file = run.path(QStringLiteral("tally%1.mdb").arg(++m_files));
        const dao::ConnectionPtr db = dao::openConnection(file, false, true);
        for (const char *sql : kTallyTables) {
            QString text = QLatin1String(sql);
            // Section 0 is the text before the first "=>", and the section from 1 on is everything
            // after it.
            for (const QString &r : replaced) // "old=>new"
                text.replace(r.section(QStringLiteral("=>"), 0, 0), r.section(QStringLiteral("=>"), 1));
            db->execute(text);
        }
        return file;
    }
    // Each row of a query as "a|b|c".
    static QStringList rows(const QString &file, const QString &sql) {
        // The statement is declared after the connection, so it is destroyed first and does not
        // outlive the connection it reads from.
        const dao::ConnectionPtr db = dao::openConnection(file, true);
        dao::Statement query(db, sql);
        QStringList out;
        while (query.step()) {
            QStringList values;
            // An empty column still gets its separator, so the expected texts can end in several
            // bars.
            for (int i = 0; i < query.columnCount(); ++i)
                values << query.value(i).toString();
            out << values.join(u'|');
        }
        return out;
    }
    // Gives the sheet window inside a collection item, by way of the form tied to the collection's
    // framework object. The first cast is unchecked, so the item must be a collection. The result
    // is null when the form is not a frmChild.
    static cSheetWindow *windowOf(cScreenObject *collection) {
        auto *surrogate = static_cast<cSurrogateColl *>(collection->objActual());
        auto *f = qobject_cast<frmChild *>(surrogate->KFWDevice()->AssociatedForm());
        return f ? f->SheetWindow : nullptr;
    }
    // The cast is unchecked: the item must stand for a device.
    static kvf::DevicePtr deviceOf(cScreenObject *item) {
        return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
    }

private:
    int m_files = 0;
};

// The top sheet has key 1 and parent -1, and the collection's window has its own ID as key and 1
// as parent. Both rows are expected with no device on either window, so empty windows are exported
// too.
TEST_F(TallyExportTest, ALoneCollectionGivesTwoSegmentsTheSecondUnderTheTopSheet) {
    cScreenObject *collection = top->AddNewCollection(QStringLiteral("Floor 2"), 2000, 2000);
    ASSERT_NE(collection, nullptr);
    cSheetWindow *inner = windowOf(collection);
    ASSERT_NE(inner, nullptr);
    const QString file = tallyFile();
    EXPECT_TRUE(design->ExportTallySheet(file));
    EXPECT_EQ(rows(file, QStringLiteral("SELECT segmentName, segmentASLKey, parentASLKey, segmentType FROM "
                                        "segmentObjects ORDER BY segmentID")),
              (QStringList{top->Title() + QStringLiteral("|1|-1|0"),
                           inner->Title() + QStringLiteral("|") + inner->ID() + QStringLiteral("|1|0")}));
    EXPECT_TRUE(
        shell.calls.contains(QStringLiteral("ShowStatusMessage: Exporting Design Sheet data to KVTally. "
                                            "Please stand by.")));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: Export complete.")));
    // The progress display has to be back at 0 once the export is over.
    EXPECT_EQ(shell.calls.filter(QStringLiteral("ShowProgress")).last(), QStringLiteral("ShowProgress: 0"));
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(TallyExportTest, EachDeviceOfACombinedDeviceIsAHostOfTheWindowShowingIt) {
    cScreenObject *collection = top->AddNewCollection(QStringLiteral("Rack room"), 2000, 2000);
    cSheetWindow *room = windowOf(collection);
    ASSERT_NE(room, nullptr);
    QList<cScreenObject *> three;
    // The device IDs are noted while the items are still on the window, because the check at the
    // end needs them.
    QList<qint64> ids; // the items go into the combined device
    for (int i = 0; i < 3; ++i) {
        three << addDevice(*room, "CRV-H824", 1500 + 2000 * i, 1500);
        ids << deviceOf(three.last())->ID();
    }
    // The selection starts afresh with no item, and the loop then adds the three devices without
    // replacing those before them.
    room->intAddToSelectedItems(nullptr, true);
    // The answer is filled in here and handed straight to CreateAggieFromSelected.
    AggOptsAnswer answer;
    answer.booResult = true;
    answer.Text1 = QStringLiteral("Rack");
    for (int i = 0; i < 3; ++i) {
        room->intAddToSelectedItems(three[i], false, true);
        answer.List1.append({QStringLiteral("member %1").arg(i), i + 1});
    }
    answer.ListIndex = 0;
    room->CreateAggieFromSelected(answer);
    // The window now shows one item, so the three host rows expected below cannot come from
    // counting screen items.
    ASSERT_EQ(room->ScreenObjects.Count(), 1);
    const QString file = tallyFile();
    ASSERT_TRUE(design->ExportTallySheet(file));
    const QString key = room->ID();
    const QStringList hosts = rows(
        file, QStringLiteral("SELECT suggestedSegmentASL, hostASLToken FROM chassisObjects ORDER BY hostID"));
    ASSERT_EQ(hosts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // With window 2 and device 3, for example, the row is 2|3002. The rows are searched with
        // contains because the order of the devices inside the combined one does not matter.
        EXPECT_TRUE(hosts.contains(key + u'|' + QString::number(key.toLongLong() + ids[i] * 1000)));
    }
}

TEST_F(TallyExportTest, HostAndInterfaceKeysComeFromTheWindowTheDeviceAndThePort) {
    // The device with ID 12 on window 5.
    cSheetWindow *window = top.get();
    // Nests one collection in another until a window has ID 5. The last check in the loop stops
    // the test if the numbering passes 5, where the loop would otherwise go on for ever.
    while (window->ID() != QStringLiteral("5")) {
        cScreenObject *collection = window->AddNewCollection(QStringLiteral("level"), 1000, 1000);
        ASSERT_NE(collection, nullptr);
        window = windowOf(collection);
        ASSERT_NE(window, nullptr);
        ASSERT_LE(window->ID().toInt(), 5);
    }
    // Fills the design up to 11 framework devices, whatever it holds already, so that the next one
    // gets ID 12. The chassis query below has no filter and expects one row, so these fillers must
    // not be exported.
    while (design->KFWDevices->Count() < 11)
        design->KFWDevices->Create()->setNotOnScreen(true); // kept off the windows
    cScreenObject *device = addDevice(*window, "CRV-H812", 1500, 1500);
    ASSERT_EQ(deviceOf(device)->ID(), 12);
    // Only port 2 gets texts, so that port 0 shows what an unset port writes.
    deviceOf(device)->AnyPort(2)->setText(QStringLiteral("IP"), QStringLiteral("10.1.2.3"));
    deviceOf(device)->AnyPort(2)->setText(QStringLiteral("Mac"), QStringLiteral("00:11:22:33:44:55"));
    deviceOf(device)->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("HUB-12"));

    const QString file = tallyFile();
    ASSERT_TRUE(design->ExportTallySheet(file));
    // The host key is 5 + 12 * 1000 = 12005.
    EXPECT_EQ(rows(file, QStringLiteral("SELECT suggestedSegmentASL, hostASLToken, deviceIdentifier, "
                                        "Manufacturer FROM chassisObjects")),
              QStringList{QStringLiteral("5|12005|HUB-12|") + deviceOf(device)->Manufacturer()});
    const QStringList ports =
        rows(file, QStringLiteral("SELECT interfaceASLKey, hostASLToken, segmentASLToken, "
                                  "connectionPartnerToken, DeviceUniqueID, IP, Mac, "
                                  "MacOidString FROM portTable ORDER BY portID"));
    ASSERT_EQ(ports.size(), deviceOf(device)->GetCountOfEveryPort());
    // Port 0 adds nothing to the host key, so both keys are 12005. The partner is -1, as nothing
    // is connected, and the three address texts are empty.
    EXPECT_EQ(ports[0], QStringLiteral("12005|12005|5|-1|12|||"));
    // Port 2 gives 2 * 1000000 + 12005 = 2012005. The Mac text is expected in both Mac and
    // MacOidString.
    EXPECT_EQ(ports[2], QStringLiteral("2012005|12005|5|-1|12|10.1.2.3|00:11:22:33:44:55|00:11:22:33:44:55"));
}

TEST_F(TallyExportTest, ADeviceWithoutPortsWritesItsRowAndNoPortRows) {
    // The item is built by hand around a newly created framework device, which has no ports, as
    // the check below confirms.
    std::shared_ptr<cScreenObject> item = top->NewScreenDevice(nullptr, sotDevice);
    static_cast<cSurrogateDevice *>(item->objActual())->setKFWDevice(design->KFWDevices->Create());
    ASSERT_EQ(deviceOf(item.get())->GetCountOfEveryPort(), 0);
    const QString file = tallyFile();
    ASSERT_TRUE(design->ExportTallySheet(file));
    EXPECT_EQ(rows(file, QStringLiteral("SELECT count(*) FROM chassisObjects")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(rows(file, QStringLiteral("SELECT count(*) FROM portTable")), QStringList{QStringLiteral("0")});
}

// Two devices are placed so that there are host and port rows to write when the export fails.
TEST_F(TallyExportTest, AFileThatCannotTakeTheExportKeepsNothingAndTheUserIsTold) {
    addDevice(*top, "CRV-H812", 1500, 1500);
    addDevice(*top, "CRV-H824", 4500, 1500);
    const QString notADatabase = run.path(QStringLiteral("notes.txt"));
    {
        // The block ends the life of the QFile, which closes it, so all the bytes are on disk
        // before the export opens it.
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // The tally flag marks the files that hold the three tables counted below; the first two cases
    // have no tables to query.
    const struct {
        const char *what;
        QString file;
        bool tally;
    } cases[] = {
        {"missing file", run.path(QStringLiteral("none.mdb")), false},
        {"not a database", notADatabase, false},
        {"no card table", tallyFile({QStringLiteral("cardObjects=>otherCards")}), true},
        {"a port column missing", tallyFile({QStringLiteral("MacOidString TEXT=>MacOid TEXT")}), true},
        {"a device column missing", tallyFile({QStringLiteral("systemDescr TEXT=>descr TEXT")}), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        kv::resetLogMemory(); // the same line twice is logged once
        shell.calls.clear();
        // Queues the answer to the message box that each failing export shows. The number asked so
        // far is noted next, since the list grows from case to case.
        answers.then(kv::UserAnswer::click(0));
        const qsizetype asked = answers.asked().size();
        EXPECT_FALSE(design->ExportTallySheet(c.file));
        ASSERT_EQ(answers.asked().size(), asked + 1);
        EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("Error in ExportTallySheet -- ")));
        // The log has to hold the very text the user was shown.
        EXPECT_TRUE(logged(answers.last().prompt));
        EXPECT_FALSE(shell.calls.contains(QStringLiteral("ShowStatusMessage: Export complete.")));
        EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowProgress: 0"));
        if (c.tally) {
            // Whichever table the export fails on, rows for the others must be gone as well, so
            // all three are counted.
            for (const char *table : {"segmentObjects", "chassisObjects", "portTable"})
                EXPECT_EQ(rows(c.file, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))),
                          QStringList{QStringLiteral("0")})
                    << table;
        }
    }
    EXPECT_FALSE(QFile::exists(run.path(QStringLiteral("none.mdb")))) << "no database is made";
}

} // namespace kvsheettest
