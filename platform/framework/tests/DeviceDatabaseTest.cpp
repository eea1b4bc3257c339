/*
 * Checks what the framework and the shared device catalogue read from a device database file. The
 * fixture writes a fresh SQLite file for each test, with four pictures and one device, and points
 * the framework at it. The tests then read rows, pictures and cards through the framework or the
 * catalogue. Several of them change the file behind an open catalogue, through a second connection
 * or a writer killed in its commit, and expect the next read to give what the file now holds. The
 * port and slot counts used for a device are also tested on bare texts, without a file.
 */
#include "FrameworkFixture.h"

#include "platform/common/Installation.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/framework/DeviceCatalogue.h"
#include "testing/KilledWriter.h"
#include "testing/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <functional>

using namespace kvf;
using kvtest::raisedError;

namespace {

// Row ids follow the order of the inserts in SetUp: picture 1 is the PNG, 2 the bytes that are no
// picture, 3 the metafile, 4 the damaged metafile, and the one device is row 1. The tests use
// these numbers directly, so a new insert belongs after the existing ones.
class DeviceDatabase : public kvftest::FrameworkTest {
protected:
    void SetUp() override {
        path = file(QStringLiteral("template.kdt"));
        dao::Database db = dao::CreateDeviceDatabase(path);
        // Width and height differ, so that a picture read back turned or with its sides swapped
        // would fail the size check; the plain fill gives any pixel the same known colour.
        QImage icon(3, 2, QImage::Format_RGB32);
        icon.fill(Qt::yellow);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icon.save(&buffer, "PNG");
        db.Execute(QStringLiteral("INSERT INTO pictures (Description, Picture) VALUES (?, ?)"),
                   {QStringLiteral("router"), png});
        db.Execute(QStringLiteral("INSERT INTO pictures (Description, Picture) VALUES (?, ?)"),
                   {QStringLiteral("broken"), QByteArray("not a picture")});
        db.Execute(QStringLiteral("INSERT INTO pictures (Description, Picture) VALUES (?, ?)"),
                   {QStringLiteral("metafile"), kvtest::sampleMetafile()});
        db.Execute(QStringLiteral("INSERT INTO pictures (Description, Picture) VALUES (?, ?)"),
                   {QStringLiteral("metafile cut short"), kvtest::damagedMetafile()});
        // The texts for ports and slots are chosen so that their totals can be told apart: 4 + 2
        // ports make 6, and 2 + 1 slots make 3. The last value, 1, names the PNG inserted first.
        db.Execute(
            QStringLiteral(
                "INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, DeviceCategory, "
                "Manufacturer, DeviceDescriptor, EmbeddedLinks, SlotsDescription, SpecNotes, SystemOID, "
                "Height, Processor, DisplayIcon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("ACME"), QStringLiteral("R-100"), QStringLiteral("Edge Router"),
             QStringLiteral("Router"), QStringLiteral("Acme Networks"), QStringLiteral("A small router"),
             QStringLiteral("A,4,10BASET,RJ45;B,2,T1 (DS-1),DB15;"),
             QStringLiteral("2 slots (CardName=[C1;C2]);1 slot (CardName=[C3])"), QStringLiteral("19 inch"),
             QStringLiteral("1.3.6.1.4.1.9"), QStringLiteral("2U"), QStringLiteral("RISC"), 1});
        // The fixture's own connection goes before the framework learns the path, so no writer of
        // the fixture's is on the file while a test reads it.
        db.Close();
        framework.setDeviceDatabasePath(path);
    }
    // Kept for the tests that copy the file, open it a second time or kill a writer on it.
    QString path;
};

} // namespace

// The same row is read in two ways: as a device record whose port and slot numbers are counted
// from the texts, and as a map under the table's own column names. A row id that is not there
// raises error 5 in both.
TEST_F(DeviceDatabase, DevicesAndRecordsByRow) {
    const DatabaseDeviceRecord device = framework.DatabaseDevice(1);
    EXPECT_EQ(device.Category, QStringLiteral("Router"));
    EXPECT_EQ(device.Manufacturer, QStringLiteral("Acme Networks"));
    EXPECT_EQ(device.partNumber, QStringLiteral("R-100"));
    EXPECT_EQ(device.ProductName, QStringLiteral("Edge Router"));
    EXPECT_EQ(device.Description, QStringLiteral("A small router"));
    EXPECT_EQ(device.PortCount, 6);
    EXPECT_EQ(device.SlotCount, 3);
    EXPECT_EQ(device.Specifications, QStringLiteral("19 inch"));
    EXPECT_EQ(device.SystemOID, QStringLiteral("1.3.6.1.4.1.9"));
    EXPECT_EQ(device.Height, QStringLiteral("2U"));
    EXPECT_EQ(device.Processor, QStringLiteral("RISC"));
    const QVariantMap record = framework.DatabaseRecord(1);
    EXPECT_EQ(record.value(QStringLiteral("ManufacturerTag")).toString(), QStringLiteral("ACME"));
    EXPECT_EQ(record.value(QStringLiteral("DisplayIcon")).toInt(), 1);
    const vb::VbError missing = raisedError([&] { framework.DatabaseDevice(42); });
    EXPECT_EQ(missing.number(), 5);
    // The message has to name the row asked for, not just say that a row is missing.
    EXPECT_TRUE(missing.description().contains(QLatin1String("42")));
    EXPECT_EQ(raisedError([&] { framework.DatabaseRecord(42); }).number(), 5);
}

TEST_F(DeviceDatabase, PicturesByDisplayIcon) {
    const QImage picture = framework.DatabasePicture(1);
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::yellow));
    // Row 2 exists but its bytes are no picture, which gives 481; row 99 does not exist, which
    // gives 9. The two numbers let a caller tell a bad picture from a missing one.
    EXPECT_EQ(raisedError([&] { framework.DatabasePicture(2); }).number(), 481);
    EXPECT_EQ(raisedError([&] { framework.DatabasePicture(99); }).number(), 9);
    // Metafiles, as merge files of other tools carry them, are drawn at their size in inches.
    EXPECT_EQ(framework.DatabasePicture(3).size(), QSize(48, 32));
    // A metafile that breaks off must raise the same 481 as bytes that are no picture at all, and
    // the message must say which picture of the database it was.
    const vb::VbError cutShort = raisedError([&] { framework.DatabasePicture(4); });
    EXPECT_EQ(cutShort.number(), 481);
    EXPECT_TRUE(cutShort.description().startsWith(QLatin1String("Picture 4 of the device database")))
        << cutShort.description().toStdString();
}

// Only the fact of an error is checked here, not its number: first for a path with no file behind
// it, then with the path set by the fixture taken back.
TEST_F(DeviceDatabase, AMissingDatabaseIsAnError) {
    framework.setDeviceDatabasePath(file(QStringLiteral("nowhere.kdt")));
    EXPECT_NE(raisedError([&] { framework.DatabaseDevice(1); }).number(), 0);
    framework.setDeviceDatabasePath(QString());
    EXPECT_NE(raisedError([&] { framework.DatabasePicture(1); }).number(), 0);
}

TEST_F(DeviceDatabase, AnEditOfTheConfigurationNamesTheDatabaseRead) {
    // The database the configuration names, followed through edits of the file that come
    // quicker than its time stamps tick, most of them of the same length.
    const QString other = file(QStringLiteral("templat2.kdt"));
    // The copy's name has twelve characters, as has template.kdt, so changing between the two
    // leaves the configuration file at the same length. A check of size and time stamp alone would
    // then miss the edit. Only the step to nowhere.kdt, one character shorter, changes the length.
    ASSERT_TRUE(QFile::copy(path, other));
    {
        dao::Database db = dao::OpenDatabase(other);
        // The two files differ in this name only, so the name read tells which of them answered.
        db.Execute(QStringLiteral("UPDATE chassisObjects SET DeviceName = 'Core Router'"));
        db.Close();
    }
    // The path set by the fixture is taken back first, so that the steps go by what the
    // configuration file names.
    framework.setDeviceDatabasePath(QString());
    const auto configure = [](const QString &database) {
        kvtest::writeFile(kvcomm::KVConfigurationPath(),
                          "[Installation]\nDevice Database=" + database.toUtf8() + "\n");
    };
    // The steps go back to a database read before, and from a missing file to one that exists, so
    // neither an earlier database nor an earlier failure may stick.
    const struct {
        QString database;
        const char *name; // nullptr: the device cannot be read
    } steps[] = {
        {path, "Edge Router"},  {other, "Core Router"},
        {path, "Edge Router"},  {file(QStringLiteral("nowhere.kdt")), nullptr},
        {other, "Core Router"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.database.toStdString());
        configure(step.database);
        if (step.name)
            EXPECT_EQ(framework.DatabaseDevice(1).ProductName, QLatin1String(step.name));
        else
            EXPECT_NE(raisedError([&] { framework.DatabaseDevice(1); }).number(), 0);
    }
}

// A merge killed in the middle of its commit leaves the device database with a hot
// journal, which a read-only connection cannot roll back: the design program reads the
// devices as they were before the merge.
TEST_F(DeviceDatabase, ADatabaseThatAKilledMergeLeftOpensWithItsOldRows) {
    ASSERT_TRUE(kvtest::killWhileCommitting(
        path, "UPDATE chassisObjects SET DeviceName = 'Half merged'; "
              "INSERT INTO chassisObjects (ManufacturerTag, PartNumber) VALUES ('ACME', 'R-200')"));
    // Without this check the test could pass for the wrong reason: a writer killed before it
    // touched the database file would leave the old rows there with nothing to roll back.
    ASSERT_TRUE(kvtest::readFile(path).contains("Half merged")) << "the merge wrote into the file";
    EXPECT_EQ(framework.DatabaseDevice(1).ProductName, QStringLiteral("Edge Router"));
    // The killed merge also inserted a second device; after the rollback its row must be gone, not
    // only the old name back.
    EXPECT_EQ(raisedError([&] { framework.DatabaseDevice(2); }).number(), 5);
    // SQLite deletes the journal once it has rolled it back, so its absence shows that the file
    // itself was repaired and not merely read around.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

// A merge killed in its commit while the catalogue is open leaves a hot journal that the
// catalogue's read-only connection may not roll back: the next read of each kind rolls it
// back, opens the file again and reads what the file held before the merge.
TEST_F(DeviceDatabase, TheOpenCatalogueReadsOnAfterAMergeKilledInItsCommit) {
    // The temporary database object ends with this statement, so the card is in the file before
    // the catalogue is asked for.
    dao::OpenDatabase(path).Execute(QStringLiteral("INSERT INTO card_template (CardName, LinkModules) "
                                                   "VALUES ('C1', 'A,2,10BASET,RJ45;')"));
    const std::shared_ptr<DeviceCatalogue> catalogue = DeviceCatalogue::current();
    // Each way of reading is wrapped to return text, so that one loop can put all four through the
    // same steps. The lambdas hold the catalogue by reference and read anew at every call.
    const struct {
        const char *read;
        std::function<QString()> value;
        const char *before;
    } reads[] = {
        {"a device", [&] { return catalogue->device(1).value(QStringLiteral("DeviceName")).toString(); },
         "Edge Router"},
        {"a device by part number",
         [&] {
             return QString::number(catalogue->findDevice(QStringLiteral("ACME"), QStringLiteral("R-100")));
         },
         "1"},
        {"a card", [&] { return catalogue->card(QStringLiteral("C1")).value_or(CardRecord{}).linkModules; },
         "A,2,10BASET,RJ45;"},
        {"a picture", [&] { return QString::number(catalogue->picture(1).width()); }, "3"},
    };
    // Each pass reads, kills a merge and reads again. The second read rolls the file back to its
    // old rows, which is why the next pass can start without any setup.
    for (const auto &read : reads) {
        SCOPED_TRACE(read.read);
        EXPECT_EQ(read.value(), QLatin1String(read.before));
        // The merge touches what each of the four reads looks at: the device's name, its part
        // number, the card's modules and the pictures. Any read served from the half-written file
        // would therefore give another answer.
        ASSERT_TRUE(kvtest::killWhileCommitting(
            path, "UPDATE chassisObjects SET DeviceName = 'Half merged', PartNumber = 'R-999'; "
                  "UPDATE card_template SET LinkModules = 'B,9,T1 (DS-1),DB15;'; DELETE FROM pictures"));
        ASSERT_TRUE(kvtest::readFile(path).contains("Half merged")) << "the merge wrote into the file";
        EXPECT_EQ(read.value(), QLatin1String(read.before));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    }
    EXPECT_EQ(DeviceCatalogue::current(), catalogue) << "the same catalogue reads on";
}

// When the journal cannot be rolled back then either (another reader holds the file), the
// read fails as an open of the file would; a later read rolls the journal back.
TEST_F(DeviceDatabase, AKilledMergesJournalThatCannotBeRolledBackYetFailsTheReadAsAnOpenWould) {
    const std::shared_ptr<DeviceCatalogue> catalogue = DeviceCatalogue::current();
    const auto name = [&] { return catalogue->device(1).value(QStringLiteral("DeviceName")).toString(); };
    // This read comes before the kill, so that the catalogue is already reading the file when the
    // journal appears.
    EXPECT_EQ(name(), QStringLiteral("Edge Router"));
    ASSERT_TRUE(kvtest::killWhileCommitting(path, "UPDATE chassisObjects SET DeviceName = 'Half merged'"));
    // A reader that took the file before the journal was there, and holds it.
    const QString journal = path + QStringLiteral("-journal");
    // With the journal out of the way, the reader below can take the file as it stands, without a
    // rollback. Put back afterwards, the journal is there to be rolled back while the reader holds
    // its lock.
    ASSERT_TRUE(QFile::rename(journal, journal + QStringLiteral(".aside")));
    const dao::ConnectionPtr reader = dao::openConnection(path, true);
    reader->execute(QStringLiteral("BEGIN"));
    dao::Statement held(reader, QStringLiteral("SELECT count(*) FROM chassisObjects"));
    // In SQLite a plain BEGIN takes no lock; the first step of the SELECT does, and the open
    // transaction keeps it. What the reader counts does not matter, only that it holds the file.
    ASSERT_TRUE(held.step());
    ASSERT_TRUE(QFile::rename(journal + QStringLiteral(".aside"), journal));
    {
        // The guard notes the timeout in force when it is made and sets it again however the block
        // is left, as the setting outlives this test.
        const auto restore = qScopeGuard([waited = dao::busyTimeout()] { dao::setBusyTimeout(waited); });
        // With no waiting, the locked file fails at once instead of after the usual timeout.
        dao::setBusyTimeout(0);
        // A fresh catalogue on the same path supplies the expected error; number and text of the
        // failed read are then compared with it, so the test spells out neither.
        const vb::VbError opening = raisedError([&] { DeviceCatalogue another(path); });
        const vb::VbError reading = raisedError(name);
        EXPECT_EQ(reading.number(), opening.number());
        EXPECT_EQ(reading.description().toStdString(), opening.description().toStdString());
    }
    // The statement is reset and the transaction ended, which lets the lock go. The same catalogue
    // object, after its failed read, must then roll back and read the old name.
    held.reset();
    reader->execute(QStringLiteral("COMMIT"));
    EXPECT_EQ(name(), QStringLiteral("Edge Router"));
    EXPECT_FALSE(QFile::exists(journal));
}

// The port count adds up the second field of the entries between ";": "A,4,x;B,12,y;" gives 4 + 12
// = 16. A negative field adds nothing, and two entries of 99999 are held at 32767.
TEST(DescribedCounts, PortAndSlotTextsAreCountedForgivingly) {
    const struct {
        const char *ports;
        int portCount;
    } ports[] = {
        {"", 0},
        {"A,4,10BASET,RJ45", 4},
        {"A,4,x;B,12,y;", 16},
        {"A,four,x;B,2,y", 2}, // a field that is no number counts 0
        {"A,4", 0},            // an entry needs two ","
        {";;A,-3,x;", 0},
        {"A,99999,x;B,99999,y", 32767},
    };
    for (const auto &p : ports) {
        SCOPED_TRACE(p.ports);
        EXPECT_EQ(countDescribedPorts(QLatin1String(p.ports)), p.portCount);
    }
    // For slots the number that opens an entry counts and the word after it does not matter, so "2
    // x" and "3 y" make 5. The ";" inside [A;B] adds nothing to the 4 before it.
    const struct {
        const char *text;
        int slotCount;
    } slotCases[] = {
        {"", 0},
        {"4 slots (CardName=[A;B]);", 4},
        {"2 x (CardName=[A]);3 y (CardName=[B])", 5},
        {"many slots (CardName=[A]);", 0},
    };
    for (const auto &s : slotCases) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(countDescribedSlots(QLatin1String(s.text)), s.slotCount);
    }
}

TEST_F(DeviceDatabase, ARowReadAgainIsTheFilesRowAfterAnotherProgramChangedIt) {
    const std::shared_ptr<DeviceCatalogue> catalogue = DeviceCatalogue::current();
    // Both forms are read before the change and again after it, so that a row kept from the first
    // read would show in either form.
    const auto name = [&](DeviceCatalogue::Values form) {
        return catalogue->device(1, form).value(QStringLiteral("DeviceName")).toString();
    };
    EXPECT_EQ(name(DeviceCatalogue::Values::Stored), QStringLiteral("Edge Router"));
    EXPECT_EQ(name(DeviceCatalogue::Values::Typed), QStringLiteral("Edge Router"));
    // Another connection, as the device database's own editor would have.
    dao::Database other = dao::OpenDatabase(path);
    other.Execute(QStringLiteral("UPDATE chassisObjects SET DeviceName = ? WHERE ChassisID = 1"),
                  {QStringLiteral("Core Router")});
    other.Close();
    EXPECT_EQ(name(DeviceCatalogue::Values::Stored), QStringLiteral("Core Router"));
    EXPECT_EQ(name(DeviceCatalogue::Values::Typed), QStringLiteral("Core Router"));
    // Compared by pointer: an ordinary change to the rows must not make the program replace its
    // catalogue.
    EXPECT_EQ(DeviceCatalogue::current(), catalogue) << "the same file, still open";
    EXPECT_EQ(kvtest::raisedError([&] { catalogue->device(99); }).number(), 5);
}

TEST_F(DeviceDatabase, ACardReadAgainIsTheFilesCardAfterAnotherProgramChangedIt) {
    {
        dao::Database db = dao::OpenDatabase(path);
        db.Execute(QStringLiteral("INSERT INTO card_template (CardName, LinkModules) VALUES (?, ?)"),
                   {QStringLiteral("C1"), QStringLiteral("A,2,10BASET,RJ45;")});
        db.Close();
    }
    const std::shared_ptr<DeviceCatalogue> catalogue = DeviceCatalogue::current();
    ASSERT_TRUE(catalogue->card(QStringLiteral("C1")));
    EXPECT_EQ(catalogue->card(QStringLiteral("C1"))->linkModules, QStringLiteral("A,2,10BASET,RJ45;"));
    // The card is asked for before it exists, so that a remembered miss would show once another
    // connection has added it.
    EXPECT_FALSE(catalogue->card(QStringLiteral("C2")));
    // Another connection, as a merge into the device database would have.
    dao::Database other = dao::OpenDatabase(path);
    other.Execute(QStringLiteral("UPDATE card_template SET LinkModules = ? WHERE CardName = 'C1'"),
                  {QStringLiteral("A,8,10BASET,RJ45;")});
    other.Execute(QStringLiteral("INSERT INTO card_template (CardName, LinkModules) VALUES (?, ?)"),
                  {QStringLiteral("C2"), QStringLiteral("B,1,T1 (DS-1),DB15;")});
    other.Close();
    EXPECT_EQ(catalogue->card(QStringLiteral("C1"))->linkModules, QStringLiteral("A,8,10BASET,RJ45;"));
    // The card comes as an optional; the assertion ends the test before the next line would look
    // into an empty one.
    ASSERT_TRUE(catalogue->card(QStringLiteral("C2")));
    EXPECT_EQ(catalogue->card(QStringLiteral("C2"))->linkModules, QStringLiteral("B,1,T1 (DS-1),DB15;"));
    EXPECT_EQ(DeviceCatalogue::current(), catalogue) << "the same file, still open";
}
