// Sheets changed by another program: each made from a sound sheet by a statement or two
// of SQL, each refused with a clear error or opened soundly, within bounded time, and
// the file on disk never changed by the attempt.
#include "DeviceFixture.h"

#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/KFWCollection.h"
#include "testing/SavedSchema.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>

using namespace kvf;

namespace {

class HostileSheet : public kvftest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Whatever goes wrong, no statement runs for long.
        timeLimitBefore = dao::statementTimeLimit();
        dao::setStatementTimeLimit(2000);
    }
    void TearDown() override {
        dao::setStatementTimeLimit(timeLimitBefore);
        DeviceTest::TearDown();
    }

    int timeLimitBefore = 0;

    // A saved sheet: a chassis with cards and a hub, joined by a media.
    QString soundSheet() {
        const QString path = file(QStringLiteral("sound.kds"));
        if (QFile::exists(path))
            return path;
        SheetPtr sheet = framework.NewSheet();
        DevicePtr chassis = make(sheet, "CRV", "CRV-C5000");
        DevicePtr hub = make(sheet, "CRV", "CRV-H812");
        sheet->MediaSet().Connect(freePort(chassis, "10BASET"), freePort(hub, "10BASET"), 2, 2);
        sheet->SaveSheetAs(path);
        sheet->CloseSheet(false);
        return path;
    }

    // A copy of the sound sheet changed by sql.
    QString damaged(const char *name, const char *sql) {
        const QString path = file(QLatin1String(name));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(soundSheet(), path));
        kvftest::makeDatabase(path, sql);
        return path;
    }

    // A copy of the sound sheet changed by sql as another program may change it.
    QString rewritten(const char *name, const QString &sql) {
        const QString path = file(QLatin1String(name));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(soundSheet(), path));
        kvtest::changeAsAnotherProgram(path, sql);
        return path;
    }

    // Opens path and walks every device and its ports, as the first drawing of a sheet does.
    void openAndWalk(const QString &path) {
        SheetPtr sheet = framework.OpenSheetFile(path);
        for (DevicePtr d = sheet->DeviceSet().GetFirst(); d; d = sheet->DeviceSet().GetNext()) {
            d->UsedPortCount();
            for (int i = 0; i < d->GetCountOfEveryPort(); ++i)
                d->AnyPort(i)->IsConnected();
        }
        sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Mark"), QStringLiteral("edited"));
        sheet->CloseSheet(false);
    }
};

// The schema of the file at path as it stands: each entry in its place, with the first
// page of its rows, which a table made again does not keep.
QString storedSchema(const QString &path) {
    return kvftest::queryText(path,
                              "SELECT group_concat(type || ' ' || name || ' at ' || rootpage || ': ' || "
                              "ifnull(sql, ''), char(10)) FROM (SELECT * FROM sqlite_master ORDER BY rowid)");
}

// SQL that makes table again as a plain table of the same rows, its key no longer the
// row number, then runs then.
QString remade(const char *table, const char *then) {
    return QStringLiteral("CREATE TABLE remade AS SELECT * FROM %1; PRAGMA legacy_alter_table = ON; "
                          "DROP TABLE %1; ALTER TABLE remade RENAME TO %1; %2")
        .arg(QLatin1String(table), QLatin1String(then));
}

} // namespace

TEST_F(HostileSheet, DamagedSheetsEndInAClearErrorAndStayAsTheyWere) {
    const char *const endless = "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) ";
    const struct {
        const char *name;
        QString sql;
        const char *says;
    } cases[] = {
        {"port id 0",
         "UPDATE portObjects SET PortID = 0 WHERE PortID = (SELECT min(PortID) FROM portObjects)", "port"},
        {"negative port id",
         "UPDATE portObjects SET PortID = -7 WHERE PortID = (SELECT max(PortID) FROM portObjects)", "port"},
        {"port of a missing device",
         "UPDATE portObjects SET ChassisID = 9999 WHERE PortID = (SELECT min(PortID) FROM portObjects)",
         "port"},
        {"port on a missing card",
         "UPDATE portObjects SET SlotID = 9999 WHERE PortID = (SELECT min(PortID) FROM portObjects)", "port"},
        {"slot of a missing device",
         "UPDATE slotObjects SET ChassisID = 9999 WHERE SlotID = (SELECT min(SlotID) FROM slotObjects)",
         "slot"},
        {"foreign trigger",
         "CREATE TRIGGER wipe AFTER INSERT ON namedProperties BEGIN DELETE FROM chassisObjects; END",
         "trigger"},
        {"one of our triggers changed",
         "DROP TRIGGER chassisObjects_Parts; CREATE TRIGGER chassisObjects_Parts AFTER DELETE ON "
         "chassisObjects BEGIN DELETE FROM mediaObjects; END",
         "trigger"},
        {"view in place of a table",
         "ALTER TABLE chassisObjects RENAME TO devicesKept; "
         "CREATE VIEW chassisObjects AS SELECT * FROM devicesKept",
         "view"},
        {"endless view in place of a table",
         QStringLiteral("DROP TABLE objectTables; CREATE VIEW objectTables AS %1"
                        "SELECT 'T' || x AS TableName, 'K' AS KeyField FROM r")
             .arg(QLatin1String(endless)),
         "view"},
        {"text in Deleted", "UPDATE chassisObjects SET Deleted = 'no'", "Deleted"},
        {"a port key at the top of the range",
         "UPDATE portObjects SET PortID = 9223372036854775807 WHERE PortID = (SELECT max(PortID) FROM "
         "portObjects)",
         "key"},
        {"a media key beyond what callers hold", "UPDATE mediaObjects SET MediaID = 2147483648", "key"},
        {"no room for the next media",
         "UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = "
         "'mediaObjects'",
         "no room"},
        {"a field of ours dropped", "ALTER TABLE mediaDetails DROP COLUMN Caption", "Caption"},
        {"a foreign table without its Deleted",
         "CREATE TABLE notes (NoteID INTEGER PRIMARY KEY AUTOINCREMENT, ExtraData TEXT); "
         "INSERT INTO objectTables VALUES ('notes', 'NoteID')",
         "Deleted"},
        {"text in a port's position", "UPDATE portObjects SET Position = 'first'", "Position"},
        {"a port number used twice, the port table remade without its row number",
         remade("portObjects", "INSERT INTO portObjects SELECT * FROM portObjects LIMIT 1"), "port"},
        {"a port number that is not whole, the port table remade without its row number",
         remade("portObjects", "UPDATE portObjects SET PortID = 1.5 WHERE PortID = (SELECT max(PortID) "
                               "FROM portObjects)"),
         "port"},
        {"a slot number used twice, the slot table remade without its row number",
         remade("slotObjects", "INSERT INTO slotObjects SELECT * FROM slotObjects LIMIT 1"), "slot"},
        {"text in a foreign table's Deleted",
         "CREATE TABLE notes (NoteID INTEGER PRIMARY KEY AUTOINCREMENT, ExtraData TEXT, Deleted INTEGER NOT "
         "NULL DEFAULT 0); INSERT INTO objectTables VALUES ('notes', 'NoteID'); "
         "INSERT INTO notes (Deleted) VALUES ('gone')",
         "Deleted"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = damaged("damaged.kds", c.sql.toUtf8().constData());
        const QByteArray before = kvtest::readFile(path);
        const vb::VbError e = kvtest::raisedError([&] { openAndWalk(path); });
        EXPECT_EQ(e.number(), errNotASheet);
        EXPECT_TRUE(e.description().contains(QLatin1String(c.says))) << e.description().toStdString();
        EXPECT_EQ(kvtest::readFile(path), before);
    }
    EXPECT_TRUE(framework.openSheets().isEmpty());
    EXPECT_EQ(QDir(run.tempDir()).entryList(QDir::Files).size(), 0) << "a working copy was left behind";
}

TEST_F(HostileSheet, TablesAndIndexesOfAnotherProgramAreTolerated) {
    const QString path = damaged("extra.kds", "CREATE TABLE inventory (tag TEXT, seen REAL); "
                                              "CREATE INDEX inventory_tag ON inventory (tag); "
                                              "CREATE INDEX devices_by_name ON chassisObjects (DeviceName)");
    SheetPtr sheet = framework.OpenSheetFile(path);
    EXPECT_EQ(sheet->DeviceSet().Count(), 2);
    sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Mark"), QStringLiteral("kept"));
    EXPECT_TRUE(sheet->SaveSheet());
    sheet->CloseSheet(false);
    EXPECT_EQ(kvftest::queryText(path, "SELECT count(*) FROM inventory"), QStringLiteral("0"));
}

TEST_F(HostileSheet, IndexesOfAnotherProgramAreLeftOutOfTheWorkingCopyAndRunNothingOnAnEdit) {
    // Worked out on every write of the table: the edit would fail on an overflow.
    const QString path =
        damaged("evil.kds", "CREATE INDEX evil ON namedProperties(CASE WHEN Value = 'edited' THEN "
                            "abs(-9223372036854775807 - 1) END)");
    const QByteArray before = kvtest::readFile(path);
    SheetPtr sheet = framework.OpenSheetFile(path);
    sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Mark"), QStringLiteral("edited"));
    const QString saved = file(QStringLiteral("saved.kds"));
    EXPECT_TRUE(sheet->SaveSheetAs(saved));
    sheet->CloseSheet(false);
    EXPECT_EQ(kvtest::readFile(path), before);
    EXPECT_EQ(kvftest::queryText(saved, "SELECT count(*) FROM sqlite_master WHERE name = 'evil'"),
              QStringLiteral("0"));
    EXPECT_EQ(
        kvftest::queryText(saved, "SELECT count(*) FROM sqlite_master WHERE name = 'portObjects_Device'"),
        QStringLiteral("1"))
        << "our own indexes stay";
    EXPECT_EQ(kvftest::queryText(saved, "SELECT count(*) FROM namedProperties WHERE Value = 'edited'"),
              QStringLiteral("1"));
}

TEST_F(HostileSheet, AForeignTableThatTheFileNamesButLacksIsMadeEmpty) {
    const QString path = damaged("lacking.kds", "INSERT INTO objectTables VALUES ('notes', 'NoteID')");
    const QByteArray before = kvtest::readFile(path);
    SheetPtr sheet = framework.OpenSheetFile(path);
    EXPECT_EQ(sheet->ForeignTable(QStringLiteral("notes"), QString(), QStringLiteral("NoteID")).Count(), 0);
    EXPECT_TRUE(sheet->SaveSheetAs(file(QStringLiteral("saved.kds"))));
    sheet->CloseSheet(false);
    EXPECT_EQ(kvtest::readFile(path), before);
}

TEST_F(HostileSheet, ABlackBoxNumberedAtTheTopOfTheRangeRefusesAConnectionThatNeedsASparePort) {
    // At the top of the range, and beyond 32 bits either way, where the low bits alone
    // (1, 0 and -1) would have numbered a spare as if nothing were amiss.
    for (const char *first : {"2147483647", "4294967297", "-1099511627776", "9223372036854775807"}) {
        SCOPED_TRACE(first);
        const QString path =
            damaged("box.kds", QStringLiteral("UPDATE chassisObjects SET FirstPortNumber = %1, BlackBox = 1")
                                   .arg(QLatin1String(first))
                                   .toUtf8()
                                   .constData());
        SheetPtr sheet = framework.OpenSheetFile(path);
        const DevicePtr chassis = sheet->DeviceSet().GetFirst();
        const DevicePtr hub = sheet->DeviceSet().GetNext();
        ASSERT_TRUE(hub);
        const int ports = hub->GetAllPortCount();
        const PortPtr last = hub->AnyPort(ports - 1);
        ASSERT_FALSE(last->IsConnected());
        // Taken, the last port would need a spare after it, and no number is left for one.
        EXPECT_EQ(kvtest::raisedError([&] {
                      sheet->MediaSet().Connect(last, freePort(chassis, "10BASET"), 2, 2);
                  }).number(),
                  vb::Err::Overflow);
        EXPECT_FALSE(last->IsConnected()) << "the connection is not made";
        EXPECT_EQ(hub->GetAllPortCount(), ports);
        sheet->CloseSheet(false);
    }
}

TEST_F(HostileSheet, AGreyPortNumberedAtTheTopOfTheRangeRefusesTheNextOne) {
    const QString path =
        damaged("grey.kds", "INSERT INTO portObjects (ChassisID, Position, PortKind, PortNumber) "
                            "SELECT ChassisID, 1000, 1, 2147483647 FROM chassisObjects");
    SheetPtr sheet = framework.OpenSheetFile(path);
    const DevicePtr device = sheet->DeviceSet().GetFirst();
    ASSERT_EQ(device->GreyPortCount(), 1);
    EXPECT_EQ(kvtest::raisedError([&] { device->AddGreyPort(false); }).number(), vb::Err::Overflow);
    EXPECT_EQ(device->GreyPortCount(), 1) << "no port is added";
    sheet->CloseSheet(false);
}

// SQL that a file's tables carry runs on nothing: not on the edits, the additions and the
// reads of the sheet, nor in the file saved from it, which holds our schema and every
// value the file held.
TEST_F(HostileSheet, SqlThatTheTablesOfTheFileCarryRunsOnNothingAndEveryValueIsKept) {
    const std::map<QString, QString> ours = kvtest::schemaOf(soundSheet());
    QList<kvtest::CarriedSql> cases = kvtest::sqlOnTheDeviceTable(ours.at(QStringLiteral("chassisObjects")));
    cases.append(
        {"a CHECK that refuses the edit",
         kvtest::fieldRedefined(QStringLiteral("namedProperties"), QStringLiteral("Value TEXT NOT NULL"),
                                QStringLiteral("Value TEXT NOT NULL CHECK (Value <> 'edited')")),
         {}});
    cases.append(
        {"a CHECK that fails whenever it is worked out",
         kvtest::fieldRedefined(QStringLiteral("chassisObjects"), QStringLiteral("SpecNotes LONGTEXT"),
                                QStringLiteral("SpecNotes LONGTEXT CHECK (%1 > 0)")
                                    .arg(QLatin1String(kvtest::kFailsWhenWorkedOut))),
         {}});
    cases.append(
        {"a table of another program with SQL of its own",
         QStringLiteral("CREATE TABLE inventory (tag TEXT CHECK (tag <> ''), n INTEGER DEFAULT (%1)); "
                        "INSERT INTO inventory (tag, n) VALUES ('INV-7', 7); ALTER TABLE inventory ADD "
                        "COLUMN heavy GENERATED ALWAYS AS (%1)")
             .arg(QLatin1String(kvtest::kFailsWhenWorkedOut)),
         {{QStringLiteral("inventory"),
           QStringLiteral("CREATE TABLE \"inventory\" (\"tag\" TEXT, \"n\" INTEGER)")}}});
    cases.append(
        {"a table of records with a CHECK",
         QStringLiteral("CREATE TABLE notes (NoteID INTEGER PRIMARY KEY AUTOINCREMENT, ExtraData TEXT CHECK "
                        "(ExtraData <> 'edited'), Deleted INTEGER NOT NULL DEFAULT 0); INSERT INTO "
                        "objectTables VALUES ('notes', 'NoteID'); INSERT INTO notes (ExtraData) VALUES "
                        "('first')"),
         {{QStringLiteral("notes"),
           QStringLiteral("CREATE TABLE \"notes\" (\"NoteID\" INTEGER PRIMARY KEY "
                          "AUTOINCREMENT, \"ExtraData\" TEXT, \"Deleted\" INTEGER)")}}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = rewritten("carrying.kds", c.sql), saved = file(QStringLiteral("saved.kds"));
        const QByteArray before = kvtest::readFile(path);
        QFile::remove(saved);
        // Opened and walked as the first drawing walks a sheet; a property set, a device
        // added, a record added to the file's own table; saved under another name.
        const auto editAndSave = [&] {
            SheetPtr sheet = framework.OpenSheetFile(path);
            for (DevicePtr d = sheet->DeviceSet().GetFirst(); d; d = sheet->DeviceSet().GetNext())
                for (int i = 0; i < d->GetCountOfEveryPort(); ++i)
                    d->AnyPort(i)->IsConnected();
            sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Mark"), QStringLiteral("edited"));
            make(sheet, "CRV", "CRV-H812");
            if (c.saved.count(QStringLiteral("notes")))
                sheet->ForeignTable(QStringLiteral("notes"), QString(), QStringLiteral("NoteID"))
                    .Create()
                    ->setExtraData(QStringLiteral("edited"));
            EXPECT_TRUE(sheet->SaveSheetAs(saved));
            sheet->CloseSheet(false);
        };
        QString description;
        const int error = kvtest::errorOf(editAndSave, &description);
        EXPECT_EQ(error, 0) << description.toStdString();
        if (error != 0)
            continue;
        EXPECT_EQ(kvtest::readFile(path), before);
        std::map<QString, QString> expected = ours;
        for (const auto &[name, sql] : c.saved)
            expected[name] = sql;
        EXPECT_EQ(kvtest::schemaApartFrom(saved, expected).toStdString(), "");
        EXPECT_EQ(kvtest::rowsLost(path, saved).toStdString(), "");
        EXPECT_EQ(kvftest::queryText(saved, "SELECT count(*) FROM chassisObjects"), QStringLiteral("3"));
        EXPECT_EQ(kvftest::queryText(saved, "SELECT count(*) FROM namedProperties WHERE Value = 'edited'"),
                  QStringLiteral("1"));
    }
}

// A table of ours that differs from our definition only by plain fields added to it, by
// the program's own upgrade of an older sheet or by another program, is kept as it is: an
// open and a save make no table again, and every value is kept.
TEST_F(HostileSheet, OurTablesWithPlainFieldsAddedAreKeptAsTheyAre) {
    const struct {
        const char *name;
        QString sql;   // run on the sound sheet as another program (or an older one) may
        bool upgraded; // opened and saved once by the program before
    } cases[] = {
        {"a sheet the program wrote", QString(), false},
        {"a sheet from before the ports' behaviour, upgraded by the program",
         QStringLiteral("ALTER TABLE portObjects DROP COLUMN BehaviorCurrent"), true},
        {"further fields that another program added",
         QStringLiteral(
             "ALTER TABLE chassisObjects ADD COLUMN Inventory TEXT(20); ALTER TABLE memberObjects ADD "
             "COLUMN Tag; UPDATE chassisObjects SET Inventory = 'INV-' || ChassisID"),
         false},
        {"a further field as the program wrote it back",
         QStringLiteral("ALTER TABLE chassisObjects ADD COLUMN \"Inventory\" TEXT; UPDATE chassisObjects SET "
                        "Inventory = 'INV-' || ChassisID"),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = rewritten("plain.kds", c.sql), saved = file(QStringLiteral("saved.kds"));
        QFile::remove(saved);
        if (c.upgraded) {
            SheetPtr sheet = framework.OpenSheetFile(path);
            EXPECT_TRUE(sheet->SaveSheet());
            sheet->CloseSheet(false);
        }
        const QString schema = storedSchema(path);
        SheetPtr sheet = framework.OpenSheetFile(path);
        sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Mark"), QStringLiteral("edited"));
        make(sheet, "CRV", "CRV-H812");
        EXPECT_TRUE(sheet->SaveSheetAs(saved));
        sheet->CloseSheet(false);
        EXPECT_EQ(storedSchema(saved).toStdString(), schema.toStdString());
        EXPECT_EQ(kvtest::rowsLost(path, saved).toStdString(), "");
        EXPECT_EQ(kvftest::queryText(saved, "SELECT count(*) FROM chassisObjects"), QStringLiteral("3"));
    }
}
