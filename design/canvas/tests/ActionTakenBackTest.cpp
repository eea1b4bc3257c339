// ActionTakenBackTest.cpp - an action that stores pictures in the design is whole or taken
// back: a paste or a drop whose picture the working copy cannot take (a full disk) leaves
// none of its items in the window or the file, names no picture row of another file, and
// tells the user why; a device added to a combined device, or a combined device pasted,
// names rows of its own file alone.
#include "design/canvas/ClipboardCommands.h"
#include "design/canvas/DeviceMorphCommands.h"
#include "design/canvas/cClipboard.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/ItemActual.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/SheetRecords.h"
#include "testing/FullDisk.h"
#include "testing/VbErrors.h"

namespace {

using namespace kvcanvastest;

constexpr qsizetype kMB = qsizetype(1) << 20;

class ActionTakenBackTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        canvas.clipboard = &clipboard;
    }
    void TearDown() override {
        GestureTest::TearDown();
        canvas.clipboard = nullptr;
    }

    static int devicesOn(const cSheetWindow &window) {
        int devices = 0;
        for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects)
            devices += item->intType() == sotDevice;
        return devices;
    }
    // Saves target and says what its file holds: live devices, and devices whose
    // DisplayIcon names no picture row of the file.
    std::pair<int, int> savedDevices(cDesignSheet &target) {
        const QString path = run.path(QStringLiteral("target%1.kds").arg(++m_files));
        EXPECT_TRUE(target.SaveWithName(path));
        const dao::ConnectionPtr db = dao::openConnection(path, true);
        dao::Statement live(db, QStringLiteral("SELECT count(*) FROM chassisObjects"));
        dao::Statement foreign(
            db, QStringLiteral("SELECT count(*) FROM chassisObjects WHERE DisplayIcon <> 0 AND "
                               "DisplayIcon NOT IN (SELECT PictureID FROM pictures)"));
        return {live.step() ? int(live.int64(0)) : -1, foreign.step() ? int(foreign.int64(0)) : -1};
    }

    cClipboard clipboard{framework};
    int m_files = 0;
};

// A paste of five devices with large pictures, the disk full before the third is stored:
// nothing of it stays, and the user is told why. With room, the same paste stores them all.
TEST_F(ActionTakenBackTest, APasteThatCannotStoreAPictureIsTakenBackWhole) {
    kvtest::FullDisk disk(run.tempDir());
    const std::shared_ptr<cDesignSheet> target = newDesign(); // its working copy on that disk
    top->intAddToSelectedItems(nullptr, true);
    for (int i = 0; i < 5; ++i)
        top->intAddToSelectedItems(deviceShowing(*design, i, 12 * kMB, 1500 + 1500 * i), false);
    form->CallCommand(QStringLiteral("miEditCopy_Click"));
    ASSERT_EQ(clipboard.Count(), 5);

    frmChild *into = target->TopSheet()->DesignForm();
    into->sngLastX = into->sngLastY = 1000;
    disk.setFull(true);
    answers.then(kv::UserAnswer::click(0));
    into->CallCommand(QStringLiteral("Paste"));
    EXPECT_GT(disk.refused(), 0);
    EXPECT_EQ(devicesOn(*target->TopSheet()), 0) << "taken back whole";
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(4270).section(u'%', 0, 0)))
        << answers.last().prompt.toStdString();
    disk.setFull(false);
    EXPECT_EQ(savedDevices(*target), std::make_pair(0, 0));

    into->CallCommand(QStringLiteral("Paste"));
    EXPECT_EQ(devicesOn(*target->TopSheet()), 5);
    EXPECT_EQ(savedDevices(*target), std::make_pair(5, 0));
    EXPECT_EQ(answers.asked().size(), 1) << "nothing more to tell";
}

// A drop whose picture the full disk cannot take adds no device, and says why.
TEST_F(ActionTakenBackTest, ADropThatCannotStoreItsPictureAddsNothing) {
    kvtest::FullDisk disk(run.tempDir());
    const std::shared_ptr<cDesignSheet> target = newDesign();
    cScreenObject *source = deviceShowing(*design, 7, 40 * kMB, 1500);
    disk.setFull(true);
    answers.then(kv::UserAnswer::click(0));
    EXPECT_EQ(target->TopSheet()->NewDeviceFromPalette(*source, 3000, 3000), nullptr);
    EXPECT_EQ(devicesOn(*target->TopSheet()), 0);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(4271).section(u'%', 0, 0)))
        << answers.last().prompt.toStdString();
    disk.setFull(false);
    EXPECT_EQ(savedDevices(*target), std::make_pair(0, 0));
}

// A drop whose write SQLite answers by rolling back the working transaction, in a step the
// drop passes over or as it dresses the device it made: nothing is left of what it made to go
// on from, so it ends there, taken back whole, its error left for the drop's handler to tell.
// Every later save writes what the window shows, and with the write allowed the drop is whole.
TEST_F(ActionTakenBackTest, ADropThatSQLiteRollsBackIsTakenBackWhole) {
    const struct {
        const char *where;
        const char *rolledBackAt; // the write SQLite rolls back
    } cases[] = {
        {"in a step the drop passes over", "UPDATE OF ExtraData ON main.chassisObjects"},
        // The drop centres its device at (3000, 3000), where the copy stood at the source's place.
        {"as the drop places its device", "INSERT ON main.namedProperties WHEN NEW.Name = 'ScreenLeft' "
                                          "AND CAST(NEW.Value AS REAL) BETWEEN 2000 AND 3000"},
    };
    cScreenObject *source = deviceShowing(*design, 7, 1000, 1500);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        const std::shared_ptr<cDesignSheet> target = newDesign();
        settle(); // its own edits are committed, as the program waits
        const dao::ConnectionPtr working = target->KVDesignSheet()->workingConnection();
        working->execute(QStringLiteral("CREATE TEMP TRIGGER rolledBack BEFORE %1 "
                                        "BEGIN SELECT RAISE(ROLLBACK, 'disk I/O error'); END")
                             .arg(QLatin1String(c.rolledBackAt)));
        QString why;
        EXPECT_NE(
            kvtest::errorOf([&] { target->TopSheet()->NewDeviceFromPalette(*source, 3000, 3000); }, &why), 0)
            << "left for the drop's handler to tell";
        working->execute(QStringLiteral("DROP TRIGGER temp.rolledBack"));
        EXPECT_TRUE(why.contains(QLatin1String("disk I/O error"))) << why.toStdString();
        EXPECT_EQ(target->TopSheet()->ScreenObjects.Count(), 0);
        for (int save = 0; save < 2; ++save)
            EXPECT_EQ(savedDevices(*target), std::make_pair(0, 0));

        EXPECT_NE(target->TopSheet()->NewDeviceFromPalette(*source, 3000, 3000), nullptr);
        EXPECT_EQ(savedDevices(*target), std::make_pair(1, 0));
        target->KVDesignSheet()->Checkpoint();
        target->Unload();
        settle();
    }
}

// A device added to a combined device from a palette whose picture the full disk cannot
// take leaves no copy behind naming the palette's picture row.
TEST_F(ActionTakenBackTest, AMemberAddedWhosePictureCannotBeStoredLeavesNoCopyBehind) {
    cScreenObject *cell = deviceShowing(*design, 5, 40 * kMB, 1500); // stands for a palette's cell
    kvtest::FullDisk disk(run.tempDir());
    const std::shared_ptr<cDesignSheet> target = newDesign();
    cSheetWindow &window = *target->TopSheet();
    window.intAddToSelectedItems(addDevice(window, "CRV-H824", 3000, 3000), true);
    window.intAddToSelectedItems(addDevice(window, "CRV-H824", 4500, 3000), false);
    dialogs.aggOpts = {true, QStringLiteral("Pair"), {{QStringLiteral("a"), 1}}, 0};
    frmChild *into = window.DesignForm();
    into->CallCommand(QStringLiteral("miMarqueeCreateCollection_Click"), 1);
    cScreenObject *combined = window.objActiveItem();
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->intType(), sotAggie);

    disk.setFull(true);
    MorphDefinition from;
    from.from = MorphDefinition::From::Palette;
    from.paletteDevice = cell;
    DeviceMorphCommands &commands = *DeviceMorphCommands::of(*into);
    commands.agg_morph_choice(from, *combined, 3000, 3000);
    commands.miMorphAdd_Click();
    EXPECT_GT(disk.refused(), 0);
    disk.setFull(false);
    EXPECT_EQ(static_cast<cSurrogateAggie *>(combined->objActual())->KFWDevice()->Objects(1).ObjectCount(),
              2);
    EXPECT_EQ(savedDevices(*target).second, 0);
}

// A combined device pasted into another design: its members name rows of their new file,
// which show the pictures they showed.
TEST_F(ActionTakenBackTest, APastedCombinedDevicesMembersNameRowsOfTheirNewFile) {
    const std::shared_ptr<cDesignSheet> target = newDesign();
    QList<cScreenObject *> sources;
    QList<QByteArray> shown;
    for (int i = 0; i < 3; ++i) {
        sources.append(deviceShowing(*design, i, 1000, 1500 + 1500 * i));
        const kvf::DevicePtr device =
            static_cast<cSurrogateDevice *>(sources.back()->objActual())->KFWDevice();
        shown.append(design->KVDesignSheet()->PictureBytes(device->DisplayIcon()));
    }
    top->intAddToSelectedItems(combinedOf(*design, sources), true);
    form->CallCommand(QStringLiteral("miEditCopy_Click"));
    ASSERT_EQ(clipboard.Count(), 1);

    frmChild *into = target->TopSheet()->DesignForm();
    into->sngLastX = into->sngLastY = 1000;
    into->CallCommand(QStringLiteral("Paste"));
    cScreenObject *pasted = target->TopSheet()->objActiveItem();
    ASSERT_NE(pasted, nullptr);
    const kvf::AggregatePtr copy = static_cast<cSurrogateAggie *>(pasted->objActual())->KFWDevice();
    ASSERT_TRUE(copy);
    const kvf::FrameworkObjectList members = copy->Objects(1);
    ASSERT_EQ(members.ObjectCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto member = std::static_pointer_cast<kvf::FrameworkDevice>(members.Item(i));
        EXPECT_EQ(target->KVDesignSheet()->PictureBytes(member->DisplayIcon()), shown[i]) << i;
    }
    EXPECT_EQ(savedDevices(*target).second, 0);
}

// A paste that fails at anything but a picture's store (here a refused write of a device
// row; on a disk, an I/O error): before any combined device, the error handler tells of it,
// the paste is taken back whole and no count of items pasted is given; after a combined
// device, the error is passed over and the paste goes on, leaving no half-made item. A write
// that SQLite answers by rolling the working transaction back (a full disk under the engine's
// cache, its memory spent) takes what the paste made with it, so the paste ends there, is
// taken back whole and told of, also where it would pass the error over. Every later save
// writes what the window shows.
TEST_F(ActionTakenBackTest, APasteThatFailsOtherwiseIsTakenBackOrPassedOverWholeItems) {
    const struct Case {
        const char *name;
        bool combinedFirst;  // the clipboard holds a combined device before the devices
        const char *refused; // the write refused: "INSERT ON table WHEN condition"
        const char *raise;   // FAIL (the write alone fails) or ROLLBACK (the transaction goes)
        bool told;           // the error handler's box
        int itemsLeft;       // on the window after the paste
    } cases[] = {
        {"an error before any combined device", false,
         "INSERT ON main.chassisObjects WHEN (SELECT count(*) FROM main.chassisObjects) >= 1", "FAIL", true,
         0},
        {"an error after a combined device", true, "INSERT ON main.chassisObjects", "FAIL", false, 1},
        {"a rollback in a step the paste passes over", true,
         "INSERT ON main.memberObjects WHEN (SELECT count(*) FROM main.memberObjects) >= 1", "ROLLBACK", true,
         0},
        {"a rollback after a combined device", true,
         "INSERT ON main.chassisObjects WHEN (SELECT count(*) FROM main.chassisObjects) >= 2", "ROLLBACK",
         true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<cScreenObject *> copied;
        if (c.combinedFirst)
            copied.append(combinedOf(
                *design, {deviceShowing(*design, 0, 1000, 1500), deviceShowing(*design, 1, 1000, 3000)}));
        for (int i = 0; i < 2; ++i)
            copied.append(deviceShowing(*design, 5 + i, 1000, 1500 + 1500 * i));
        top->intAddToSelectedItems(nullptr, true);
        for (cScreenObject *item : copied)
            top->intAddToSelectedItems(item, false);
        form->CallCommand(QStringLiteral("miEditCopy_Click"));
        ASSERT_EQ(clipboard.Count(), copied.size());

        const std::shared_ptr<cDesignSheet> target = newDesign();
        settle(); // the new design's own edits are committed, as the program waits
        const dao::ConnectionPtr working = target->KVDesignSheet()->workingConnection();
        working->execute(QStringLiteral("CREATE TEMP TRIGGER refused BEFORE %1 "
                                        "BEGIN SELECT RAISE(%2, 'disk I/O error'); END")
                             .arg(QLatin1String(c.refused), QLatin1String(c.raise)));
        frmChild *into = target->TopSheet()->DesignForm();
        into->sngLastX = into->sngLastY = 1000;
        const qsizetype asked = answers.asked().size();
        shell.calls.clear();
        if (c.told)
            answers.then(kv::UserAnswer::click(0));
        into->CallCommand(QStringLiteral("Paste"));
        working->execute(QStringLiteral("DROP TRIGGER temp.refused"));

        EXPECT_EQ(target->TopSheet()->ScreenObjects.Count(), c.itemsLeft) << "no half-made item";
        ASSERT_EQ(answers.asked().size(), asked + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_TRUE(answers.last().prompt.startsWith(QLatin1String("KV999")))
                << answers.last().prompt.toStdString();
        }
        const QString pasted = kv::GetResString(2526, {c.itemsLeft});
        EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage: ") + pasted).size(), c.told ? 0 : 1)
            << shell.calls.join(u'\n').toStdString();
        for (int save = 0; save < 2; ++save)
            EXPECT_EQ(savedDevices(*target), std::make_pair(0, 0)) << "no device row in the file";
        target->KVDesignSheet()->Checkpoint();
        target->Unload();
        settle();
    }
}

} // namespace
