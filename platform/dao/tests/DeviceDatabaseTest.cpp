/*
 * Checks the databases that hold device data: the tables and fields a new one has, which revision
 * table goes with each kind of file, how keys are looked up, and what is left after a creation or
 * a commit that breaks off. Each test makes its own folder and file and shares no fixture. The
 * last two tests have a writer killed during its commit and compare the file's bytes, since
 * opening the database to look could itself change it. Of these, the first follows the file
 * through its recovery and the second only proves that the kill works while another thread holds
 * an SQLite lock.
 */
#include "platform/dao/DeviceDatabase.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/tests/DaoFixture.h"
#include "testing/KilledWriter.h"

#include <QFile>
#include <future>
#include <sqlite3.h>
#include <thread>

using namespace dao;
using daotest::errorOf;

TEST(DeviceDatabase, EverySpellingOfTheNamesFindsTheTable) {
    kvtest::RunDir dir;
    Database db = CreateDeviceDatabase(dir.path("template.kdt"));
    const dao::TableDefs defs = db.TableDefs();
    for (const char *table :
         {"chassisObjects", "ChassisObjects", "CHASSISOBJECTS", "revisionData", "RevisionData", "pictures",
          "Pictures", "product_family", "CardBus", "card_template", "DeviceCategory", "ConnectorType",
          "PhysicalProtocol", "LogicalProtocol"}) {
        SCOPED_TRACE(table);
        EXPECT_TRUE(defs.contains(table));
        // Opening by the same spelling checks the lookup in SQL as well as the one in TableDefs,
        // and a new database starts with these tables empty.
        EXPECT_EQ(db.OpenRecordset(table).RecordCount(), 0);
    }
    EXPECT_FALSE(defs.contains("MergeRevisionData"));
    EXPECT_FALSE(defs.contains("FamilyTable")); // the merge utility makes it when missing
    // A field is found under another spelling, but Name gives the one the table was made with, so
    // callers must not compare it with what they asked for by exact case.
    EXPECT_EQ(defs("pictures").Fields("PictureID").Name, QStringLiteral("pictureId"));
    EXPECT_EQ(defs("chassisObjects").Fields("partNumber").Name, QStringLiteral("PartNumber"));
    EXPECT_GE(defs("revisionData").FieldCount(), 4);
}

TEST(DeviceDatabase, DeviceAndCardFieldsAreAllThere) {
    kvtest::RunDir dir;
    Database db = CreateDeviceDatabase(dir.path("template.kdt"));
    const TableDef devices = db.TableDefs()("chassisObjects");
    const char *deviceFields[] = {"ManufacturerTag",
                                  "PartNumber",
                                  "DeviceName",
                                  "SuggestedAccessories",
                                  "SlotsDescription",
                                  "CardsInstalled",
                                  "Height",
                                  "Width",
                                  "Depth",
                                  "Weight",
                                  "EnvironmentNotes",
                                  "PowerSupplies",
                                  "SpecNotes",
                                  "DeviceCategory",
                                  "OperatingSystem",
                                  "Nickname",
                                  "DeviceDescriptor",
                                  "RemedyCode",
                                  "Manufacturer",
                                  "EmbeddedLinks",
                                  "FirstPortNumber",
                                  "ACPowerInput",
                                  "DCPowerInput",
                                  "Processor",
                                  "ProcessorClock",
                                  "RAMInstalled",
                                  "RAMax",
                                  "DiskType",
                                  "Receptacle",
                                  "DiskSize",
                                  "MaxAltitude",
                                  "MinOpTemp",
                                  "MaxOpTemp",
                                  "MaxOpHumidity",
                                  "BtuConsumption",
                                  "RedundantPS",
                                  "PowerLoadSharing",
                                  "BatteryBackup",
                                  "HotSwapPower",
                                  "HotSwapComponents",
                                  "FlashEprom",
                                  "LocalConsoleManagement",
                                  "TelnetAccess",
                                  "BlackBox",
                                  "FrontPanelPicture",
                                  "AllowedComponents",
                                  "InstalledComponents",
                                  "ProtocolOverride",
                                  "Firmware",
                                  "FirstSlotNumber",
                                  "SizeOnScreen",
                                  "Record_Date",
                                  "OwnedBy",
                                  "SystemOID",
                                  "ChassisID",
                                  "DisplayIcon",
                                  "PurchasePrice",
                                  "AlternateManufacturer",
                                  "AlternatePartNumber"};
    // Pins the length of the list, so that a name lost or added while editing it is noticed; the
    // loop alone would pass with a shorter list.
    EXPECT_EQ(std::size(deviceFields), size_t(59));
    for (const char *f : deviceFields) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(devices.hasField(f));
    }
    EXPECT_EQ(devices.Fields("AlternatePartNumber").Size, 50);
    EXPECT_EQ(devices.Fields("Record_Date").Type, dbDate);
    EXPECT_EQ(devices.Fields("PurchasePrice").Type, dbCurrency);
    // An exact comparison and not a bit test: another attribute set beside the counter flag would
    // fail here.
    EXPECT_EQ(devices.Fields("ChassisID").Attributes, int(dbAutoIncrField));
    const TableDef cards = db.TableDefs()("card_template");
    for (const char *f : {"CardName", "PartNumber", "LinkModules", "EnvironmentNotes", "SpecNotes",
                          "Manufacturer", "ManufacturerTag", "CardBus", "CardDescriptor", "RemedyCode",
                          "SuggestedAccessories", "SlotsDescription", "FirstPortNumber", "Record_Date",
                          "Price", "AlternateManufacturer", "AlternatePartNumber"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(cards.hasField(f));
    }
}

TEST(DeviceDatabase, MergeFilesCarryTheirRevisionTable) {
    kvtest::RunDir dir;
    Database cumulative = CreateDeviceDatabase(dir.path("full.kdm"), DeviceFileKind::CumulativeMergeFile);
    EXPECT_GE(cumulative.TableDefs()("revisionData").FieldCount(), 4);
    Database partial = CreateDeviceDatabase(dir.path("part.kdm"), DeviceFileKind::NonCumulativeMergeFile);
    // A non-cumulative file has MergeRevisionData in place of revisionData, not beside it, so code
    // that reads both kinds has to look for the table it finds.
    EXPECT_FALSE(partial.TableDefs().contains("revisionData"));
    const TableDef rev = partial.TableDefs()("MergeRevisionData");
    EXPECT_GE(rev.FieldCount(), 4);
    EXPECT_EQ(rev.Fields("PrerequisiteDate").Type, dbDate);
}

TEST(DeviceDatabase, KeysIgnoreCaseAndUseTheIndex) {
    kvtest::RunDir dir;
    Database db = CreateDeviceDatabase(dir.path("template.kdt"));
    db.Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber) VALUES ('CRV', 'HX-12')");
    // The same key in another case is accepted as a second row, so the key index does not enforce
    // uniqueness. The query's third spelling then has to find both.
    db.Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber) VALUES ('crv', 'hx-12')");
    Recordset rs =
        db.OpenRecordset("SELECT * FROM chassisObjects WHERE ManufacturerTag = ? AND PartNumber = ?",
                         dbOpenDynaset, {QStringLiteral("Crv"), QStringLiteral("Hx-12")});
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs["ChassisID"].Value().toInt(), 1); // the first row found is the one updated
    // EXPLAIN QUERY PLAN reports how the query would run without running it, so its parameters can
    // stay unbound. SQLite uses an index on text only where its collation agrees with the
    // comparison's, so finding the index name here also guards the case-blind match against a full
    // scan.
    Recordset plan =
        db.OpenRecordset("EXPLAIN QUERY PLAN SELECT * FROM chassisObjects WHERE ManufacturerTag = ? "
                         "AND PartNumber = ?");
    EXPECT_TRUE(plan["detail"].Value().toString().contains("chassisObjects_Key"));
    db.Execute("INSERT INTO CardBus (AttributeValue) VALUES ('ISA')");
    // Only the keys ignore case: AttributeValue compares exactly, and 'isa' does not find 'ISA'.
    EXPECT_EQ(db.OpenRecordset("SELECT * FROM CardBus WHERE AttributeValue = 'isa'").RecordCount(), 0);
}

TEST(DeviceDatabase, PictureIdIsKnownBeforeTheRowIsSaved) {
    kvtest::RunDir dir;
    Database db = CreateDeviceDatabase(dir.path("template.kdt"));
    Recordset devices = db.OpenRecordset("chassisObjects");
    Recordset pictures = db.OpenRecordset("pictures");
    devices.AddNew();
    pictures.AddNew();
    // The new picture's number is read between AddNew and Update, while its row is not in the
    // table yet. The device is even saved first, so for a moment its DisplayIcon names a picture
    // that does not exist.
    devices["DisplayIcon"].setValue(pictures["pictureId"].Value());
    pictures["Description"].setValue("Hub (Corvel)");
    // The length is given because these are raw bytes and not a text: 0x89 and the three letters
    // make 4.
    pictures["Picture"].AppendChunk(QByteArray("\x89PNG", 4));
    devices.Update();
    pictures.Update();
    // The join finds a row only if the picture was saved under the number handed out before, so a
    // number chosen anew in Update would give 0 rows.
    Recordset check = db.OpenRecordset("SELECT p.Description FROM chassisObjects c, pictures p "
                                       "WHERE p.pictureId = c.DisplayIcon");
    ASSERT_EQ(check.RecordCount(), 1);
    EXPECT_EQ(check["Description"].Value().toString(), QStringLiteral("Hub (Corvel)"));
}

TEST(DeviceDatabase, AFailedCreationLeavesNothingBehind) {
    kvtest::RunDir dir;
    Database db = CreateDatabase(dir.path("half.kdt"));
    // Takes the name of one of the device tables with other columns, so that CreateDeviceTables
    // meets a clash.
    db.Execute("CREATE TABLE pictures (x)");
    EXPECT_NE(errorOf([&] { CreateDeviceTables(db); }), 0);
    // The one table left is the pictures made above, which was there before the call and has to
    // survive it.
    EXPECT_EQ(db.TableDefs().Count(), 1); // the tables made before the clash are gone again
    db.Close();
    // A plain file stands where the path needs a folder, so the database below it cannot be made.
    kvtest::writeFile(dir.path("blocker"));
    EXPECT_NE(errorOf([&] { CreateDeviceDatabase(dir.path("blocker/template.kdt")); }), 0);
    EXPECT_FALSE(QFile::exists(dir.path("blocker/template.kdt")));
}

// A writer killed in the middle of its commit (a merge) leaves a hot journal, which a
// read-only connection cannot roll back; once rollBackHotJournal has, a read-only open
// reads the rows as they were before.
TEST(DeviceDatabase, AHotJournalIsRolledBackForTheReadOnlyOpensAfter) {
    kvtest::RunDir dir;
    const QString path = dir.path("template.kdt");
    CreateDeviceDatabase(path).Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName) "
                                       "VALUES ('CRV', 'HX-12', 'Hub')");
    // Taken after the row is in and before any writer is killed; each later comparison asks for
    // these very bytes.
    const QByteArray before = kvtest::readFile(path);
    // Without a journal the call must change nothing, so it can be made on a file whose state is
    // not known.
    rollBackHotJournal(path);
    EXPECT_EQ(kvtest::readFile(path), before) << "nothing to roll back";
    // An ASSERT, since without a commit cut short there is no journal and the rest of the test
    // would prove nothing.
    ASSERT_TRUE(kvtest::killWhileCommitting(path, "UPDATE chassisObjects SET DeviceName = 'Half merged'"));
    // The new name in the file's bytes shows that the kill came after pages were written, so the
    // file is truly half changed and needs its journal.
    ASSERT_TRUE(kvtest::readFile(path).contains("Half merged")) << "the writer wrote into the file";
    EXPECT_NE(errorOf([&] { OpenDatabase(path, false, true); }), 0) << "a read-only open rolls nothing back";
    rollBackHotJournal(path);
    EXPECT_EQ(kvtest::readFile(path), before);
    // The journal has to go with the rollback: left in place, it would still be hot and the
    // read-only open below would fail as before.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    QString name;
    // The same kind of open that failed above now has to succeed; name is filled inside errorOf,
    // so a failure shows as a number and not as an exception out of the test.
    EXPECT_EQ(errorOf([&] {
                  name = OpenDeviceDatabase(path, false, true)
                             .OpenRecordset("chassisObjects")["DeviceName"]
                             .Value()
                             .toString();
              }),
              0);
    EXPECT_EQ(name, QStringLiteral("Hub"));
    // The opens of the programs that only read it roll the journal back themselves.
    for (const DeviceSchema schema : {DeviceSchema::AsItIs, DeviceSchema::Held}) {
        // Each pass needs a new hot journal, because the open of the pass before has rolled back
        // the last one. Nothing calls rollBackHotJournal here, so the old name can come only from
        // OpenDeviceDatabaseToRead doing it.
        ASSERT_TRUE(
            kvtest::killWhileCommitting(path, "UPDATE chassisObjects SET DeviceName = 'Half merged'"));
        EXPECT_EQ(
            OpenDeviceDatabaseToRead(path, schema).OpenRecordset("chassisObjects")["DeviceName"].Value(),
            QStringLiteral("Hub"));
    }
}

// The killed writer commits also while another thread of the test process is inside
// SQLite, holding a lock that a forked copy of the process would find held for ever.
TEST(DeviceDatabase, AWriterIsKilledInItsCommitWhileAnotherThreadIsInSqlite) {
    kvtest::RunDir dir;
    const QString path = dir.path("template.kdt");
    // The database is made before the other thread takes the lock, as SQLite calls on this thread
    // could wait for that lock without end.
    CreateDeviceDatabase(path).Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName) "
                                       "VALUES ('CRV', 'HX-12', 'Hub')");
    std::promise<void> held, release;
    std::thread sqliteUser([&] {
        // For a static mutex sqlite3_mutex_alloc gives back SQLite's own one and makes none, so
        // this is the lock the library itself uses, and it must not be freed.
        sqlite3_mutex *files = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_VFS1); // the VFS's open files
        sqlite3_mutex_enter(files);
        held.set_value();
        release.get_future().wait();
        sqlite3_mutex_leave(files);
    });
    // Waits until the thread has entered the mutex; without this the kill could run before the
    // lock is held and the test would pass without testing it.
    held.get_future().wait();
    // The lock is released only after this call, so if the call needed it in this process the test
    // would hang and not fail. The result is kept for later: an ASSERT here could return with the
    // thread still joinable, and destroying such a std::thread ends the program.
    const bool killed =
        kvtest::killWhileCommitting(path, "UPDATE chassisObjects SET DeviceName = 'Half merged'");
    release.set_value();
    sqliteUser.join();
    EXPECT_TRUE(killed);
    // Read as plain bytes, without opening the database, which could roll the half-written change
    // back.
    EXPECT_TRUE(kvtest::readFile(path).contains("Half merged"));
}
