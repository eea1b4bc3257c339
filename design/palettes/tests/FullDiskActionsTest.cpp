// Tests of actions that store pictures on a disk that fills up in their middle, as a real
// one does: after the action has committed part of its edits to make room, and with the
// engine writing what it holds into the file wherever it runs short of memory. Whatever
// the action committed on the way, what the window shows, what the working copy holds and
// what every later save writes agree, the source closed or not, and every DisplayIcon names
// a picture row of its own file; with room again the same action is whole.
#include "design/canvas/ClipboardCommands.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/palettes/tests/DesignAndPaletteFixture.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KFWCollection.h"
#include "testing/EngineMemory.h"
#include "testing/FullDisk.h"
#include "testing/HeldEdits.h"

#include <QSet>
#include <functional>
#include <optional>

namespace {

using namespace kvcanvastest;
using kvpalettetest::ShownPalette;

constexpr qint64 kMB = qint64(1) << 20;
// The edits a working copy holds in memory (kvtest::HeldEdits); a picture that fits in
// them, and one that does not.
constexpr qint64 kHeldEdits = 4 * kMB;
constexpr qint64 kPicture = 3 * kMB + kMB / 2;
constexpr qint64 kLargerThanHeld = 5 * kMB;

// What a sheet holds of devices: the devices' keys (members of combined devices too), the
// combined devices' keys, and the devices whose DisplayIcon names no picture row of it.
struct HeldDevices {
    QSet<qint64> devices;
    QSet<qint64> combined;
    int foreignIcons = 0;
};

HeldDevices heldBy(const dao::ConnectionPtr &db) {
    HeldDevices held;
    dao::Statement devices(db, QStringLiteral("SELECT ChassisID FROM chassisObjects WHERE Deleted = 0"));
    while (devices.step())
        held.devices.insert(devices.int64(0));
    dao::Statement combined(db, QStringLiteral("SELECT AggregateID FROM aggregateObjects WHERE Deleted = 0"));
    while (combined.step())
        held.combined.insert(combined.int64(0));
    dao::Statement foreign(
        db, QStringLiteral("SELECT count(*) FROM chassisObjects WHERE Deleted = 0 AND DisplayIcon <> 0 AND "
                           "DisplayIcon NOT IN (SELECT PictureID FROM pictures)"));
    held.foreignIcons = foreign.step() ? int(foreign.int64(0)) : -1;
    return held;
}

// What items show of devices: their framework objects, and the members of combined devices.
HeldDevices shownBy(const vb::Collection<std::shared_ptr<cScreenObject>> &items) {
    HeldDevices shown;
    for (const std::shared_ptr<cScreenObject> &item : items) {
        if (auto *device = dynamic_cast<cSurrogateDevice *>(item->objActual());
            device && device->KFWDevice()) {
            shown.devices.insert(device->KFWDevice()->ID());
        } else if (auto *combined = dynamic_cast<cSurrogateAggie *>(item->objActual());
                   combined && combined->KFWDevice()) {
            shown.combined.insert(combined->KFWDevice()->ID());
            const kvf::FrameworkObjectList members = combined->KFWDevice()->Objects(1);
            for (int i = 0; i < members.ObjectCount(); ++i)
                shown.devices.insert(members.Item(i)->ID());
        }
    }
    return shown;
}

std::vector<qint64> sorted(const QSet<qint64> &keys) {
    std::vector<qint64> list(keys.cbegin(), keys.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// Where an action lands, a design or a palette made on the full disk.
struct Target {
    std::function<kvf::FrameworkDesignSheet *()> sheet;
    std::function<HeldDevices()> shown;
    std::function<bool(const QString &)> save;
    std::function<HeldDevices(const QString &)> shownOpened; // what the saved file shows opened
    QString suffix;                                          // of its files
};

class FullDiskActionsTest : public kvpalettetest::DesignAndPaletteTest {
protected:
    void copy(cSheetWindow &from, const QList<cScreenObject *> &items) {
        from.intAddToSelectedItems(nullptr, true);
        for (cScreenObject *item : items)
            from.intAddToSelectedItems(item, false);
        from.DesignForm()->CallCommand(QStringLiteral("miEditCopy_Click"));
        ASSERT_EQ(clipboard.Count(), items.size());
    }

    Target onADesign(const std::shared_ptr<cDesignSheet> &target) {
        return {[target] { return target->KVDesignSheet(); },
                [target] { return shownBy(target->TopSheet()->ScreenObjects); },
                [target](const QString &file) { return target->SaveWithName(file); },
                [this](const QString &file) {
                    const std::shared_ptr<cDesignSheet> opened = openSaved(file);
                    return opened ? shownBy(opened->TopSheet()->ScreenObjects) : HeldDevices();
                },
                QStringLiteral("kds")};
    }
    Target onAPalette(cDevicePalette &target) {
        return {[&target] { return target.sheet().get(); },
                [&target] { return shownBy(target.ScreenObjects); },
                [&target](const QString &file) { return target.SaveAs(file); },
                [this](const QString &file) {
                    // A copy: the palette that saved the file shows it still.
                    const QString copy = run.path(QStringLiteral("opened%1.kdp").arg(++m_files));
                    EXPECT_TRUE(QFile::copy(file, copy));
                    cDevicePalette &opened = newPalette().palette;
                    return opened.LoadPalette(copy) ? shownBy(opened.ScreenObjects) : HeldDevices();
                },
                QStringLiteral("kdp")};
    }

    // What the window shows, what its working copy holds and what a save writes agree, and
    // every DisplayIcon names a picture row of its own file. The file's name.
    QString expectAllAgree(const Target &target, const char *when) {
        SCOPED_TRACE(when);
        const HeldDevices shown = target.shown();
        const HeldDevices working = heldBy(target.sheet()->workingConnection());
        EXPECT_EQ(sorted(working.devices), sorted(shown.devices)) << "the working copy";
        EXPECT_EQ(sorted(working.combined), sorted(shown.combined)) << "the working copy";
        EXPECT_EQ(working.foreignIcons, 0) << "the working copy";
        const QString file = run.path(QStringLiteral("saved%1.%2").arg(++m_files).arg(target.suffix));
        const qsizetype asked = answers.asked().size();
        if (!target.save(file)) {
            ADD_FAILURE() << "not saved: "
                          << (answers.asked().size() > asked ? answers.last().prompt.toStdString() : "");
            return file;
        }
        EXPECT_EQ(answers.asked().size(), asked) << "a save that tells of nothing lost";
        const HeldDevices saved = heldBy(dao::openConnection(file, true));
        EXPECT_EQ(sorted(saved.devices), sorted(shown.devices)) << "the file";
        EXPECT_EQ(sorted(saved.combined), sorted(shown.combined)) << "the file";
        EXPECT_EQ(saved.foreignIcons, 0) << "the file";
        return file;
    }

    int m_files = 0;
};

// An action that fills the disk after it committed part of its edits to make room (the
// edits it held in memory passed their bound), or in the engine's writes of what it holds:
// taken back whole, it leaves nothing in the window, the working copy or any file saved
// after it, also once its source closed, and also where what it committed is more than the
// engine may hold in its memory; with room again, the same action adds it all.
TEST_F(FullDiskActionsTest, AnActionThatFillsTheDiskIsTakenBackWholeWhateverItCommitted) {
    const kvtest::HeldEdits bound(kHeldEdits);
    enum class Onto { PasteOnADesign, DropOnADesign, DropOnAPalette };
    const struct Route {
        const char *name;
        Onto onto;
        int pictures;       // the source's devices, or the members of its one combined device
        bool combined;      // the source is that combined device
        qint64 pictureSize; // of each of its pictures
        qint64 room;        // left on the disk when the action begins
        int words;          // the text telling why nothing came; 0: none
        qint64 memory = 0;  // what the engine may hold in its memory beside the rest; 0: no bound
    } routes[] = {
        // Room for one commit of the first picture: the second commit fails.
        {"a paste of several pictures", Onto::PasteOnADesign, 3, false, kPicture, kPicture + kMB, 4270},
        {"a paste of a combined device", Onto::PasteOnADesign, 3, true, kPicture, kPicture + kMB, 0},
        // A picture larger than what is held: the engine writes it into the file.
        {"a drop", Onto::DropOnADesign, 1, false, kLargerThanHeld, kMB, 4271},
        {"a drop onto a palette", Onto::DropOnAPalette, 1, false, kLargerThanHeld, kMB, 0},
        // Six pictures committed before the disk fills: more than the engine may hold.
        {"a paste that committed more than the engine may hold", Onto::PasteOnADesign, 8, false, kPicture,
         6 * kPicture + kMB, 4270, 16 * kMB},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.name);
        const std::shared_ptr<cDesignSheet> source = newDesign();
        QList<cScreenObject *> items;
        for (int i = 0; i < route.pictures; ++i)
            items.append(deviceShowing(*source, i, route.pictureSize, 1500 + 1500 * i));
        if (route.combined)
            items = {combinedOf(*source, items)};
        if (route.onto == Onto::PasteOnADesign)
            copy(*source->TopSheet(), items);

        kvtest::FullDisk disk(run.tempDir());
        Target target;
        std::function<void()> act;
        if (route.onto == Onto::DropOnAPalette) {
            cDevicePalette &palette = newPalette().palette;
            ASSERT_TRUE(palette.init_DesignSheet());
            target = onAPalette(palette);
            act = [&palette, &items] {
                try {
                    palette.CloneDevice(dynamic_cast<cSurrogateDevice &>(*items.front()->objActual()));
                } catch (const vb::VbError &) {
                    // the drop's handler tells of it
                }
            };
        } else {
            const std::shared_ptr<cDesignSheet> design = newDesign();
            target = onADesign(design);
            frmChild *into = design->TopSheet()->DesignForm();
            if (route.onto == Onto::PasteOnADesign) {
                act = [into] {
                    into->sngLastX = into->sngLastY = 1000;
                    into->CallCommand(QStringLiteral("Paste"));
                };
            } else {
                act = [design, &items] {
                    design->TopSheet()->NewDeviceFromPalette(*items.front(), 3000, 3000);
                };
            }
        }
        disk.setRoom(route.room);
        std::optional<kvtest::EngineMemory> memory;
        if (route.memory != 0)
            memory.emplace(kvtest::EngineMemory::beyondInUse(route.memory));
        const qsizetype asked = answers.asked().size();
        if (route.words != 0)
            answers.then(kv::UserAnswer::click(0));
        act();
        settle(); // the commit when the program waits
        EXPECT_GT(disk.refused(), 0);
        if (route.words != 0) {
            ASSERT_EQ(answers.asked().size(), asked + 1);
            EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(route.words).section(u'%', 0, 0)))
                << answers.last().prompt.toStdString();
            EXPECT_TRUE(target.shown().devices.isEmpty()) << "taken back whole";
        }
        expectAllAgree(target, "after the failure, the disk still full");

        // (A combined device whose copy failed was pasted empty.)
        const HeldDevices before = target.shown();
        disk.setRoom(-1);
        act();
        settle();
        const HeldDevices whole = target.shown();
        EXPECT_EQ(whole.devices.size() - before.devices.size(), route.pictures) << "whole with room";
        EXPECT_EQ(whole.combined.size() - before.combined.size(), route.combined ? 1 : 0)
            << "whole with room";
        expectAllAgree(target, "after a whole action");
        source->KVDesignSheet()->Checkpoint();
        ASSERT_TRUE(source->Unload());
        settle();
        const QString file = expectAllAgree(target, "with the source closed");
        const HeldDevices opened = target.shownOpened(file);
        EXPECT_EQ(sorted(opened.devices), sorted(target.shown().devices)) << "opened again";
    }
}

} // namespace
