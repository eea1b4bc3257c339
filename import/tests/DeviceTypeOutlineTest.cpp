// DeviceTypeOutlineTest.cpp - the device type outline filled from a device database that
// the test writes: manufacturers and their devices in order, item texts and data, the
// status texts and the drag on a press, opening by double-click, and a database that is
// empty, missing or large.
#include "import/DeviceTypeOutline.h"

#include "ImportFixture.h"
#include "import/WizardView.h"
#include "platform/controls/Outline.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"

#include <QMimeData>
#include <QVariant>
#include <gtest/gtest.h>

namespace kvimport::test {
namespace {

// The fields are QVariant so that a test can leave one out: a default QVariant is stored as Null,
// which is not the same as an empty text.
struct Device {
    QVariant manufacturer, name, category;
};

class DeviceTypeOutlineTest : public ::testing::Test {
protected:
    DeviceTypeOutlineTest() {
        // Takes the place of a running drag. It notes the text carried under kDragFormat and then
        // deletes the data, which the runner therefore owns.
        outline.setDragRunner([this](controls::Outline &, QMimeData *data) {
            drags.append(QString::fromUtf8(data->data(controls::Outline::kDragFormat)));
            delete data;
        });
        // The drag carries this name as its text, so the press test can look for it.
        outline.setObjectName("ImportOutline");
    }

    // A device database holding these device types, ChassisID 1, 2, ... in this order.
    void writeDatabase(const QList<Device> &devices) {
        dao::Database db = dao::CreateDeviceDatabase(path);
        for (const Device &d : devices)
            db.Execute(
                "INSERT INTO chassisObjects (Manufacturer, DeviceName, DeviceCategory) VALUES (?, ?, ?)",
                {d.manufacturer, d.name, d.category});
        // Closed before the outline opens the same file on its own.
        db.Close();
    }

    // Each item becomes "indent text data", for example "2 Zeta -- (Hub) 2". Manufacturers stand
    // at indent 1 with data 0, devices at indent 2 with their ChassisID.
    QStringList items() const {
        QStringList shown;
        for (int i = 0; i < outline.listCount(); ++i)
            shown.append(QStringLiteral("%1 %2 %3")
                             .arg(outline.indent(i))
                             .arg(outline.list(i))
                             .arg(outline.itemData(i)));
        return shown;
    }

    Installation installation;
    // Only names the file; nothing exists there until writeDatabase runs, and one test relies on
    // that.
    QString path = installation.data("devices/template.kdt");
    controls::Outline outline;
    WizardView view;
    // Built from the outline, the view and the path, so it has to stay declared after them.
    DeviceTypeOutline types{outline, view, path};
    QStringList drags;
};

// Both levels are sorted without regard to case: "beta" comes before "Zeta", which a plain
// comparison of character codes would turn round. The category loses its outer blanks, and the
// item data is the ChassisID and not the position, so Zeta, written second, carries 2.
TEST_F(DeviceTypeOutlineTest, ManufacturersComeWithTheirDevicesBelowThem) {
    writeDatabase({{"Beta", "Switch", "Switch"},
                   {"Acme", "Zeta", "Hub"},
                   {"Acme", "Alpha", " Router "},
                   {"Acme", "beta", "Bridge"}});
    types.RefreshImportOutline();
    EXPECT_EQ(items(), QStringList({"1 Acme 0", "2 Alpha -- (Router) 3", "2 beta -- (Bridge) 4",
                                    "2 Zeta -- (Hub) 2", "1 Beta 0", "2 Switch -- (Switch) 1"}));
    EXPECT_EQ(outline.listIndex(), 0);
    EXPECT_FALSE(outline.expanded(0)); // nothing is opened while filling
    EXPECT_EQ(outline.pictureType(1), controls::OutlineLeaf);
}

// Sorting ignores case but the test for a new manufacturer does not. The records arrive as A1, A2,
// A3, their manufacturer changes from Acme to acme and back, and so Acme gets two headings.
TEST_F(DeviceTypeOutlineTest, AManufacturerStartsWheneverItsNameChangesAtAll) {
    // Sorted without regard to case, names that differ in case interleave by device name.
    writeDatabase({{"Acme", "A1", "Hub"}, {"acme", "A2", "Hub"}, {"Acme", "A3", "Hub"}});
    types.RefreshImportOutline();
    EXPECT_EQ(items(), QStringList({"1 Acme 0", "2 A1 -- (Hub) 1", "1 acme 0", "2 A2 -- (Hub) 2", "1 Acme 0",
                                    "2 A3 -- (Hub) 3"}));
}

// A Null manufacturer sorts first and still gets a heading, with no text. A Null name or category
// leaves its place empty while the dashes and brackets stay, as in "2 Box -- () 3".
TEST_F(DeviceTypeOutlineTest, NullFieldsLeaveTheirPartsOut) {
    writeDatabase({{QVariant(), "Orphan", "Hub"}, {"Acme", QVariant(), "Hub"}, {"Acme", "Box", QVariant()}});
    types.RefreshImportOutline();
    EXPECT_EQ(items(),
              QStringList({"1  0", "2 Orphan -- (Hub) 1", "1 Acme 0", "2  -- (Hub) 2", "2 Box -- () 3"}));
}

// A database that cannot be opened is logged and the old item stays in the list. One that opens
// but holds no devices does clear the list, and then no item is current.
TEST_F(DeviceTypeOutlineTest, AnEmptyOrMissingDatabaseLeavesTheOutlineEmpty) {
    outline.addItem("stale");
    types.RefreshImportOutline(); // no file yet
    EXPECT_EQ(outline.listCount(), 1);
    ASSERT_FALSE(installation.log.isEmpty());
    EXPECT_TRUE(installation.log.last().contains("RefreshImportOutline"));

    writeDatabase({});
    types.RefreshImportOutline();
    EXPECT_EQ(outline.listCount(), 0);
    EXPECT_EQ(outline.listIndex(), -1);
    // With a list index of -1 both handlers have to return before they look at an item.
    types.ImportOutline_MouseDown(); // nothing current: nothing happens
    types.ImportOutline_DblClick();
    EXPECT_TRUE(drags.isEmpty());
}

// The file holds one device, so an empty list here means that the database was refused and not
// that there was nothing to read. The error number in the log tells the reason.
TEST_F(DeviceTypeOutlineTest, ADatabaseWithATriggerOfAnotherIsNotRead) {
    writeDatabase({{"Acme", "Hub 8", "Hub"}});
    dao::Database db = dao::OpenDatabase(path);
    db.Execute("CREATE TRIGGER t AFTER UPDATE ON chassisObjects BEGIN DELETE FROM chassisObjects; END");
    db.Close();
    types.RefreshImportOutline();
    EXPECT_EQ(outline.listCount(), 0);
    ASSERT_FALSE(installation.log.isEmpty());
    EXPECT_TRUE(installation.log.last().contains("error #321")) << installation.log.last().toStdString();
}

// A press on a manufacturer changes only the status text. A press on a device puts the item's
// whole text into the instruction and starts one drag, whose data names the outline and not the
// device.
TEST_F(DeviceTypeOutlineTest, APressOnADeviceShowsItsInstructionAndBeginsTheDrag) {
    writeDatabase({{"Acme", "Hub 8", "Hub"}});
    types.RefreshImportOutline();
    outline.setListIndex(0);
    types.ImportOutline_MouseDown();
    EXPECT_EQ(view.ImportStatus, QString(" Expand a manufacturer's devices by clicking on the \"+\" sign."));
    EXPECT_TRUE(drags.isEmpty());
    outline.setListIndex(1);
    types.ImportOutline_MouseDown();
    EXPECT_EQ(view.ImportStatus,
              " Drag device Hub 8 -- (Hub) to the device grid to set the device type of the selected rows");
    EXPECT_EQ(drags, QStringList({"ImportOutline"}));
}

// The list is Acme, Hub 8, Beta, Box at 0 to 3. A double-click on the device at 1 must neither
// open it nor close the Acme heading above it, and Beta at 2 stays closed throughout.
TEST_F(DeviceTypeOutlineTest, ADoubleClickOpensAndClosesManufacturersOnly) {
    writeDatabase({{"Acme", "Hub 8", "Hub"}, {"Beta", "Box", "Hub"}});
    types.RefreshImportOutline();
    outline.setListIndex(0);
    types.ImportOutline_DblClick();
    EXPECT_TRUE(outline.expanded(0));
    outline.setListIndex(1);
    types.ImportOutline_DblClick();
    EXPECT_FALSE(outline.expanded(1));
    EXPECT_TRUE(outline.expanded(0));
    outline.setListIndex(0);
    types.ImportOutline_DblClick();
    EXPECT_FALSE(outline.expanded(0));
    EXPECT_FALSE(outline.expanded(2));
}

// 40000 is more than the 32767 that a signed 16-bit counter can hold.
TEST_F(DeviceTypeOutlineTest, MoreThanAShortsWorthOfDeviceTypesAreAllListed) {
    writeDatabase({});
    dao::Database db = dao::OpenDatabase(path);
    // One statement writes all the records, numbered from 1. The division is a whole-number one,
    // so i / 1000 runs from 0 to 40.
    db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
               "INSERT INTO chassisObjects (Manufacturer, DeviceName, DeviceCategory) "
               "SELECT printf('M%02d', i / 1000), printf('D%05d', i), 'Hub' FROM n");
    db.Close();
    types.RefreshImportOutline();
    // One item for each device plus 41 manufacturers, M00 to M40. M40 has a single device, number
    // 40000, which is therefore the last item.
    EXPECT_EQ(outline.listCount(), 40000 + 41);
    EXPECT_EQ(outline.list(outline.listCount() - 1), "D40000 -- (Hub)");
    EXPECT_EQ(outline.itemData(outline.listCount() - 1), 40000);
}

} // namespace
} // namespace kvimport::test
