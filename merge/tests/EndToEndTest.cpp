// EndToEndTest.cpp - the devmerge program itself merging a generated merge file into the
// sample device database, started as an installer and as the silent variant start it.
#include "MergeFixture.h"
#include "testing/RunDir.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace mergetest;
using dao::DeviceFileKind;

// Runs the built devmerge executable as a separate process against a copy of the sample device
// database and judges it by its exit code and the files it leaves. SetUp reads the sample's
// LastUpdated date and its first device, then builds from them a merge file dated ten days later.
// Each test passes that file to run, which copies the executable under the name to be tried and
// returns its exit code. sampleDate, tag and part carry what SetUp read over to the expectations.
class EndToEndTest : public MergeTest {
protected:
    void SetUp() override {
        MergeTest::SetUp();
        const QString sample = kvtest::buildDir() + "/resources/sampledb/template.kdt";
        ASSERT_TRUE(QFile::exists(sample)) << sample.toStdString();
        ASSERT_TRUE(QFile::copy(sample, devicePath));
        // QFile::copy carries the permissions over too, so a read-only sample would otherwise give
        // a copy the merge cannot write to.
        QFile::setPermissions(devicePath, QFile::permissions(devicePath) | QFileDevice::WriteOwner);
        dao::Database d = dao::OpenDatabase(devicePath, false, true);
        sampleDate = d.OpenRecordset("SELECT LastUpdated FROM revisionData", dao::dbOpenSnapshot)
                         .Fields(0)
                         .Value()
                         .toDateTime();
        dao::Recordset first =
            d.OpenRecordset("SELECT ManufacturerTag, PartNumber FROM chassisObjects ORDER BY "
                            "ChassisID LIMIT 1",
                            dao::dbOpenSnapshot);
        tag = first.Fields(0).Value().toString();
        part = first.Fields(1).Value().toString();
        d.Close();

        dao::Database m =
            makeMergeFile("update 1.kdm", DeviceFileKind::CumulativeMergeFile, sampleDate.addDays(10));
        // The length of 15 counts the byte \x89 and the 14 characters after it. Both device
        // records below point to this row through DisplayIcon 7.
        m.Execute("INSERT INTO pictures (pictureId, Description, Picture) VALUES (7, 'e2e.png', ?)",
                  {QByteArray("\x89PNG-not-really", 15)});
        m.Execute(
            "INSERT INTO product_family (ManufacturerTag, ManufacturerName, Record_Date) VALUES ('E2E', "
            "'End To End', ?)",
            {sampleDate.addDays(5)});
        // Tag and part number are those of a device already in the sample, so the merge has to
        // rename that row and not add a second one.
        m.Execute(
            "INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, Manufacturer, Record_Date, "
            "DisplayIcon) VALUES (?, ?, 'Renamed by merge', 'M', ?, 7)",
            {tag, part, sampleDate.addDays(5)});
        m.Execute(
            "INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, Manufacturer, Record_Date, "
            "DisplayIcon) VALUES ('E2E', 'NEW-1', 'Brand new', 'End To End', ?, 7)",
            {sampleDate.addDays(5)});
        m.Close();
    }
    // Runs a copy of the program under the given name from the test's own folder.
    int run(const QString &name, const QStringList &arguments) {
        const QString program = ctx->programFolder + "/" + name;
        // QFile::copy refuses to overwrite, and the first test runs the same name twice.
        QFile::remove(program);
        EXPECT_TRUE(QFile::copy(kvtest::buildDir() + "/bin/devmerge", program));
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the Qt program start its window on a machine without a
        // display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KV_LANG", "en");
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        // A crash becomes -1, so it cannot pass for the exit code 0 that the tests expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QDateTime sampleDate;
    QString tag, part;
};

TEST_F(EndToEndTest, InstallationUpdateMergesIntoTheSample) {
    const int devices = queryValue(devicePath, "SELECT count(*) FROM chassisObjects").toInt();
    EXPECT_EQ(run("devmerge", {"-INSTUPD:" + mergePath("update 1.kdm")}), 0);
    EXPECT_EQ(queryValue(devicePath,
                         "SELECT DeviceName FROM chassisObjects WHERE ManufacturerTag = ? AND PartNumber = ?",
                         {tag, part}),
              "Renamed by merge");
    // One more, not two: the renamed device keeps its row and only NEW-1 is added.
    EXPECT_EQ(queryValue(devicePath, "SELECT count(*) FROM chassisObjects").toInt(), devices + 1);
    EXPECT_EQ(
        queryValue(devicePath, "SELECT ManufacturerName FROM product_family WHERE ManufacturerTag = 'E2E'"),
        "End To End");
    // The stamp is the merge file's own date, ten days on, and not the five days on that its
    // records carry.
    EXPECT_EQ(queryValue(devicePath, "SELECT LastUpdated FROM revisionData").toDateTime(),
              sampleDate.addDays(10));
    EXPECT_TRUE(QFile::exists(install + "/template.bak"));
    QFile record(ctx->programFolder + "/update.txt");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray lines = record.readAll();
    // The file was opened without QIODevice::Text, so the \r\n line ends reach this comparison
    // unchanged.
    EXPECT_TRUE(lines.contains("Adding the vendor End To End\r\n"));
    EXPECT_TRUE(lines.contains("New device: End To End\tBrand new\t\r\n"));

    // The same file again is not newer: refused, and the installer still sees success.
    EXPECT_EQ(run("devmerge", {"-INSTUPD:" + mergePath("update 1.kdm")}), 0);
}

TEST_F(EndToEndTest, SilentVariantMergesWithoutStamp) {
    // The silent variant merges without questions, record or stamp.
    EXPECT_EQ(run("KVTMRG", {mergePath("update 1.kdm")}), 0);
    // A stamp would show here as sampleDate plus ten days, the date of the merge file.
    EXPECT_EQ(queryValue(devicePath, "SELECT LastUpdated FROM revisionData").toDateTime(), sampleDate);
    EXPECT_FALSE(QFile::exists(ctx->programFolder + "/update.txt"));
}
