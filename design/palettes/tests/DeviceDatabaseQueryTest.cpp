// DeviceDatabaseQueryTest.cpp - the WHERE text a database window starts with, and the
// window's rows over a copy of the sample device database, hostile WHERE texts included.
#include "design/palettes/DeviceDatabaseQuery.h"
#include "design/palettes/tests/SampleCopy.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// Two steps are covered: choosing the WHERE text a window starts with, and fetching rows with such
// a text. kickStartWhere() is checked as a plain function of the given filter, the number of open
// windows and the custom query. The DeviceDatabaseRows tests then pass WHERE texts and a sort
// number to openDeviceDatabaseRows() on a private copy of the database, which they may change
// freely.
TEST(DeviceDatabaseQuery, KickStartWhere) {
    const QString custom = QStringLiteral("SELECT * FROM ChassisObjects WHERE Manufacturer = 'X'");
    struct Case {
        const char *name;
        QString given;
        // The number of open windows, this one included. At 1 a custom query wins even over a
        // restored filter; at 2 it is ignored and the given text stands.
        int open;
        QString custom;
        QString where;
    } cases[] = {
        {"the only window takes the custom query", "", 1, custom, "WHERE Manufacturer = 'X'"},
        {"also over a restored filter", "WHERE DeviceName = 'Y'", 1, custom, "WHERE Manufacturer = 'X'"},
        {"a second window starts unfiltered", "", 2, custom, ""},
        {"a second window keeps its restored filter", "WHERE a = 1", 2, custom, "WHERE a = 1"},
        {"no custom query", "WHERE a = 1", 1, "", "WHERE a = 1"},
        {"the word found in any case", "", 1, "select * from chassisobjects where b = 2", "where b = 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The result is the custom query from its WHERE onward, in its own spelling: "select *
        // from chassisobjects where b = 2" gives "where b = 2".
        EXPECT_EQ(kickStartWhere(c.given, c.open, c.custom), c.where);
    }
}

class DeviceDatabaseRows : public ::testing::Test {
protected:
    DeviceDatabaseRows() {
        path = kvpalettestest::copyOfSampleDatabase(run);
        db = dao::OpenDatabase(path);
    }
    int deviceCount() {
        return db.OpenRecordset("SELECT COUNT(*) AS n FROM chassisObjects", dao::dbOpenSnapshot)["n"]
            .Value()
            .toInt();
    }
    kvtest::RunDir run;
    QString path;
    dao::Database db;
};

TEST_F(DeviceDatabaseRows, FilteredAndSorted) {
    const int all = deviceCount();
    EXPECT_EQ(openDeviceDatabaseRows(db, "", 0).RecordCount(), all);
    // The value is in double quotes and lower case, so it has to be read as a string, not a column
    // name, and matched in any case.
    dao::Recordset corvel = openDeviceDatabaseRows(db, "WHERE [Manufacturer] = \"corvel networks\"", 0);
    EXPECT_GT(corvel.RecordCount(), 0);
    EXPECT_LT(corvel.RecordCount(), all);
    EXPECT_EQ(corvel.RecordCount(), openManufacturerDevices(db, "crv").RecordCount());

    dao::Recordset byCategory = openDeviceDatabaseRows(db, "", 1);
    // Starts as a null string, which sorts no later than any category, so the first row passes.
    QString previous;
    for (; !byCategory.Eof(); byCategory.MoveNext()) {
        const QString category = byCategory["DeviceCategory"].Value().toString();
        EXPECT_LE(previous.compare(category, Qt::CaseInsensitive), 0);
        previous = category;
    }
}

TEST_F(DeviceDatabaseRows, HostileWhereTextsReadNothingAndChangeNothing) {
    const int all = deviceCount();
    for (const char *where : {"WHERE 1; DELETE FROM chassisObjects", "WHERE load_extension('x') = 1",
                              "WHERE ChassisID IN (SELECT 1) ; DROP TABLE chassisObjects", "WHERE (",
                              "WHERE NoSuchColumn = 1", "WHERE [x"}) {
        SCOPED_TRACE(where);
        // A text that can't be run as one plain condition raises an error and doesn't come back as
        // an empty result.
        EXPECT_THROW(openDeviceDatabaseRows(db, where, 0), vb::VbError);
    }
    EXPECT_EQ(deviceCount(), all);
    // The tag is treated as a value, so this one matches no device and raises nothing.
    EXPECT_EQ(openManufacturerDevices(db, "x' OR '1'='1").RecordCount(), 0);
}

TEST_F(DeviceDatabaseRows, EmptyTableAndNullFields) {
    // All other columns take their defaults. Sorting must not drop a row whose name is NULL.
    db.Execute("INSERT INTO chassisObjects (ManufacturerTag) VALUES (NULL)");
    EXPECT_EQ(openDeviceDatabaseRows(db, "WHERE [DeviceName] IS NULL", 2).RecordCount(), 1);
    db.Execute("DELETE FROM chassisObjects");
    EXPECT_EQ(openDeviceDatabaseRows(db, "", 0).RecordCount(), 0);
}

} // namespace
