// DeviceDatabaseTreeTest.cpp - the device database tree over a copy of the sample
// database: the three groupings, the lazy tree of manufacturers and their devices, names
// of the custom-device builder, empty results and a result beyond 32,767 rows.
#include "design/palettes/DeviceDatabaseTree.h"
#include "design/palettes/tests/SampleCopy.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace kvdesign;

// The tree comes in two forms. fillDeviceTree() reads all matching rows and returns complete
// groups, while fillManufacturerTree() returns manufacturers with a placeholder child, and
// manufacturerDeviceNodes() later fetches the devices of one of them by its tags.
// isLazyDeviceTree() picks the second form for an empty WHERE text with sort 0. The tests compare
// node counts with SQL counts on the same database, and check the texts shown.
TEST(DeviceDatabaseTree, DisplayNames) {
    struct Case {
        const char *stored, *shown;
    } cases[] = {{"  StackHub 12 ", "StackHub 12"},
                 {"Custom^", "Custom [Smithy]"},
                 {"Edge^  ", "Edge [Smithy]"},
                 {"A^B", "A^B"},
                 {"", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // Spaces are trimmed before the caret is looked for: "Edge^  " becomes "Edge^" and then
        // "Edge [Smithy]". A caret inside the name, as in "A^B", stays.
        EXPECT_EQ(XlatName(c.stored), c.shown);
    }
    EXPECT_TRUE(isLazyDeviceTree("", 0));
    EXPECT_FALSE(isLazyDeviceTree("WHERE x", 0));
    EXPECT_FALSE(isLazyDeviceTree("", 1));
}

class DeviceTree : public ::testing::Test {
protected:
    // run is declared before db because the copy is made in it; db is then destroyed first, while
    // the directory still exists.
    DeviceTree() : db(dao::OpenDatabase(kvpalettestest::copyOfSampleDatabase(run))) {}
    int scalar(const QString &sql) {
        return db.OpenRecordset(sql, dao::dbOpenSnapshot).Fields(0).Value().toInt();
    }
    kvtest::RunDir run;
    dao::Database db;
};

TEST_F(DeviceTree, Groupings) {
    const int devices = scalar("SELECT COUNT(*) FROM chassisObjects");
    struct Case {
        int sortBy;
        QString distinctGroups;
    } cases[] = {
        {0, "SELECT COUNT(DISTINCT Manufacturer COLLATE NOCASE) FROM chassisObjects"},
        {1, "SELECT COUNT(DISTINCT DeviceCategory COLLATE NOCASE) FROM chassisObjects"},
        {2, "SELECT COUNT(DISTINCT upper(substr(trim(DeviceName), 1, 1))) FROM chassisObjects"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sortBy);
        const DeviceTreeFill fill = fillDeviceTree(db, "", c.sortBy);
        EXPECT_EQ(fill.rowCount, devices);
        EXPECT_EQ(fill.roots.size(), scalar(c.distinctGroups)) << "one node per group";
        int children = 0;
        for (const DeviceTreeNode &group : fill.roots)
            children += group.children.size();
        // Each device must hang under exactly one group: a lost or doubled row changes this sum.
        EXPECT_EQ(children, devices);
        EXPECT_EQ(fill.status,
                  QStringLiteral("There are %1 devices in this filtered database list.").arg(devices));
    }
    const DeviceTreeFill byMaker = fillDeviceTree(db, "WHERE [PartNumber] = 'CRV-H812'", 0);
    ASSERT_EQ(byMaker.roots.size(), 1);
    EXPECT_EQ(byMaker.roots[0].text, "Corvel Networks");
    // The brackets hold what the grouping doesn't already say: the category under a manufacturer,
    // and the manufacturer's tag under a category.
    EXPECT_EQ(byMaker.roots[0].children[0].text, "StackHub 12 -- (Hub)");
    EXPECT_EQ(byMaker.roots[0].children[0].chassisId,
              scalar("SELECT ChassisID FROM chassisObjects WHERE PartNumber = 'CRV-H812'"));
    const DeviceTreeFill byCategory = fillDeviceTree(db, "WHERE [PartNumber] = 'CRV-H812'", 1);
    EXPECT_EQ(byCategory.roots[0].children[0].text, "StackHub 12 -- (CRV)");
}

TEST_F(DeviceTree, NothingToShow) {
    for (const char *where :
         {"WHERE [DeviceName] = 'no such device'", "WHERE 1; DELETE FROM chassisObjects"}) {
        SCOPED_TRACE(where);
        // A WHERE text that can't be run ends up like one that matches nothing, with no roots and
        // the same status and no exception.
        const DeviceTreeFill fill = fillDeviceTree(db, where, 1);
        EXPECT_TRUE(fill.roots.isEmpty());
        EXPECT_EQ(fill.status, "No device database records meet your filter criteria.");
    }
    db.Execute("DELETE FROM chassisObjects");
    const DeviceTreeFill lazy = fillManufacturerTree(db);
    // The message is itself a root node, so roots isn't empty here; noRecords is what tells it
    // from a manufacturer.
    EXPECT_TRUE(lazy.noRecords);
    ASSERT_EQ(lazy.roots.size(), 1);
    EXPECT_EQ(lazy.roots[0].text, "[no records found]");
}

// A database that another program holds locked after it was opened (a merge writing it)
// is not an empty one: the fill raises the lock's error.
TEST_F(DeviceTree, ADatabaseLockedElsewhereIsNoEmptyTree) {
    // The timeout is a setting outside this test, so the guard puts the old value back even if the
    // test leaves early.
    const auto restore = qScopeGuard([waited = dao::busyTimeout()] { dao::setBusyTimeout(waited); });
    // With no waiting, the locked read fails at once.
    dao::setBusyTimeout(0);
    // The reader connects before the lock is taken, so the error comes from the fill and not from
    // opening the database.
    dao::Database reader = dao::OpenDatabase(run.path("template.kdt"), false, true);
    db.Execute("BEGIN EXCLUSIVE");
    const struct {
        const char *fill;
        std::function<void()> run;
    } fills[] = {
        {"whole", [&] { fillDeviceTree(reader, "", 1); }},
        {"manufacturers", [&] { fillManufacturerTree(reader); }},
    };
    for (const auto &fill : fills) {
        SCOPED_TRACE(fill.fill);
        // Zero stands for "nothing thrown", so a fill that swallowed the lock and returned an
        // empty tree would fail the check below.
        int error = 0;
        try {
            fill.run();
        } catch (const vb::VbError &e) {
            error = e.number();
        }
        EXPECT_TRUE(dao::isLockedElsewhere(error)) << error;
    }
    db.Execute("ROLLBACK");
}

TEST_F(DeviceTree, LazyManufacturers) {
    // A second tag carries the same manufacturer name in capitals, so one node has to gather both
    // tags.
    db.Execute(
        "INSERT INTO chassisObjects (ManufacturerTag, Manufacturer, DeviceName, DeviceCategory, PartNumber) "
        "VALUES ('CRX', 'CORVEL NETWORKS', ?, 'Hub', 'X-1')",
        {"AAA Custom^"});
    const DeviceTreeFill fill = fillManufacturerTree(db);
    EXPECT_FALSE(fill.noRecords);
    EXPECT_EQ(fill.roots.size(),
              scalar("SELECT COUNT(DISTINCT Manufacturer COLLATE NOCASE) FROM chassisObjects"));
    // The search ignores case because either spelling may be the one shown on the merged node.
    const auto corvel = std::find_if(fill.roots.begin(), fill.roots.end(), [](const DeviceTreeNode &n) {
        return n.text.compare("Corvel Networks", Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(corvel, fill.roots.end());
    EXPECT_EQ(corvel->tags, (QStringList{"CRV", "CRX"}));
    // The lone placeholder makes the node expandable before its devices have been read.
    ASSERT_EQ(corvel->children.size(), 1);
    EXPECT_TRUE(corvel->children[0].placeholder);

    const QList<DeviceTreeNode> devices = manufacturerDeviceNodes(db, *corvel);
    EXPECT_EQ(devices.size(),
              scalar("SELECT COUNT(*) FROM chassisObjects WHERE ManufacturerTag IN ('CRV', 'CRX')"))
        << "the devices of both tags under the one node";
    // The name starts with "AAA" so that it sorts to the front, and its caret shows that lazily
    // loaded names are translated too.
    EXPECT_EQ(devices.first().text, "AAA Custom [Smithy] -- (Hub)");
}

TEST_F(DeviceTree, MoreRowsThanSixteenBits) {
    // The recursive query counts from 1 to 33000, just past 32,767, the largest signed 16-bit
    // number. A count kept in 16 bits would overflow in the row count, the children or the status
    // text. The tag BIG keeps the sample's own devices out of the result.
    db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000) "
               "INSERT INTO chassisObjects (ManufacturerTag, Manufacturer, DeviceName, DeviceCategory) "
               "SELECT 'BIG', 'Big Networks', 'Device ' || i, 'Hub' FROM n");
    const DeviceTreeFill fill = fillDeviceTree(db, "WHERE [ManufacturerTag] = 'BIG'", 0);
    EXPECT_EQ(fill.rowCount, 33000);
    ASSERT_EQ(fill.roots.size(), 1);
    EXPECT_EQ(fill.roots[0].children.size(), 33000);
    EXPECT_EQ(fill.status, "There are 33000 devices in this filtered database list.");
}

} // namespace
