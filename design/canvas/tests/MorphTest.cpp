// MorphTest.cpp - Clone, the conversion of devices by a dropped definition, the member
// commands of a combined device, and the reconciliation of grey ports.
#include "design/canvas/DeviceMorphCommands.h"
#include "design/canvas/PortCommands.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/SheetRecords.h"

#include <QFile>

using namespace kvcanvastest;

namespace {

// Runs clone, morph and port commands through the fixture's form and judges them by what is left
// on the top sheet and in the design. The dialogs and answer boxes are scripted, so a test sets
// dialogs or answers first, then issues the command, then reads what was shown. The helpers turn
// screen items into the framework devices behind them, since a conversion replaces both and either
// could go wrong alone.
class MorphTest : public GestureTest {
protected:
    DeviceMorphCommands &commands() { return *DeviceMorphCommands::of(*form); }
    // A null item, or one whose actual object is not a cSurrogateDevice, gives a null pointer.
    // Callers that dereference the result must know that the item is a single device.
    static kvf::DevicePtr deviceOf(const cScreenObject *item) {
        auto *surrogate = item ? dynamic_cast<cSurrogateDevice *>(item->objActual()) : nullptr;
        return surrogate ? surrogate->KFWDevice() : nullptr;
    }
    static QString identifierOf(const cScreenObject &item) {
        return vb::CStr(item.objActual()->Member(QStringLiteral("deviceIdentifier")));
    }
    // Describes a drop from the device database tree by row number alone. The tests rely on rows 1
    // and 8 making a device and on 999999 making none.
    static MorphDefinition fromTree(vb::Long row) {
        MorphDefinition d;
        d.from = MorphDefinition::From::DatabaseTree;
        d.rowId = row;
        return d;
    }
    // The order is that of ScreenObjects, and tests build on it: the clone test takes index 0 for
    // the original, the namesake test takes the last for the newly converted one. The pointers are
    // borrowed from the sheet and go stale when an item is removed.
    QList<cScreenObject *> devicesOnTop() const {
        QList<cScreenObject *> items;
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
            if (item->intType() == sotDevice)
                items.append(item.get());
        return items;
    }
    // A combined device of a and b, a its primary device.
    cScreenObject *combine(cScreenObject *a, cScreenObject *b) {
        // True starts a fresh selection and false extends it. The order matters, as a has to come
        // first to become the primary device.
        top->intAddToSelectedItems(a, true);
        top->intAddToSelectedItems(b, false);
        // The options dialog's answer must be in place before the command below runs and asks for
        // it.
        dialogs.aggOpts = {true, QStringLiteral("Pair"), {{QStringLiteral("a"), 1}}, 0};
        form->CallCommand(QStringLiteral("miMarqueeCreateCollection_Click"), 1);
        // The combined device is found as the sheet's active item, so callers check for null
        // before they use it.
        return top->objActiveItem();
    }
};

} // namespace

TEST_F(MorphTest, ClonesFollowTheLayoutSpacingAndNaming) {
    const struct {
        // Naming 3 appends letters, 2 appends numbers, 0 repeats the name and 1 leaves it empty.
        // The layout decides the direction: 1 goes down, 2 goes right, 0 goes down to the right
        // and 3 down to the left.
        int layout, tightness, naming;
        QPointF step; // of one copy, in units of the spacing
        QStringList names;
    } cases[] = {
        {1, 2, 3, {0, 1}, {QStringLiteral("Hub: A"), QStringLiteral("Hub: B"), QStringLiteral("Hub: C")}},
        {0, 0, 2, {1, 1}, {QStringLiteral("Hub: 1"), QStringLiteral("Hub: 2"), QStringLiteral("Hub: 3")}},
        {2, 1, 0, {1, 0}, {QStringLiteral("Hub"), QStringLiteral("Hub"), QStringLiteral("Hub")}},
        {3, 3, 1, {-1, 1}, {QString(), QString(), QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "layout " << c.layout << ", naming " << c.naming);
        // The collection counts from 1 and closes up after a removal, so taking item 1 until none
        // is left empties the sheet for the next case.
        while (top->ScreenObjects.Count() > 0)
            top->RemoveObject(top->ScreenObjects.Item(1).get(), true);
        // Far enough from the left edge for layout 3: its third copy lies 3 * 960 = 2880 to the
        // left, at 2120.
        cScreenObject *original = device(5000, 3000);
        original->objActual()->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Hub"));
        top->setObjActiveItem(original);
        kv::settings().intCloneLayout = c.layout;
        kv::settings().intCloneTightness = c.tightness;
        kv::settings().intCloneNameOption = c.naming;
        dialogs.howMany = 3;
        form->CallCommand(QStringLiteral("miDeviceClone_Click"));
        const QList<cScreenObject *> items = devicesOnTop();
        ASSERT_EQ(items.size(), 4);
        // Tightness 2 gives 2 * 240 + 240 = 720, so with layout 1 the copies lie 720, 1440 and
        // 2160 below the original.
        const double d = c.tightness * 240 + 240;
        // Index 0 is the original, so copies start at 1 and their expected names at i - 1.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NEAR(items[i]->CenterX() - original->CenterX(), c.step.x() * d * i, 1) << i;
            EXPECT_NEAR(items[i]->CenterY() - original->CenterY(), c.step.y() * d * i, 1) << i;
            EXPECT_EQ(identifierOf(*items[i]), c.names[i - 1]);
            EXPECT_NE(deviceOf(items[i]), deviceOf(original)); // copies with their own device
        }
        EXPECT_EQ(top->SelectedItems.Count(), 4); // the copies join the cloned item
        EXPECT_EQ(states.st_state, ST_Select);
    }
    // A cancelled dialog makes none.
    dialogs.howMany = 0;
    form->CallCommand(QStringLiteral("miDeviceClone_Click"));
    // Four devices are left from the last case of the table, and the cancelled command adds none
    // to them.
    EXPECT_EQ(devicesOnTop().size(), 4);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2513)));
}

TEST_F(MorphTest, NamesakesAreOfferedAndOnlyTheChosenAreConverted) {
    // Three devices of one kind in three roles: the one dropped on, one already selected and one
    // that is neither.
    cScreenObject *target = device(1500, 1500), *selected = device(3500, 1500), *other = device(5500, 1500);
    // A device of another part number must not be offered. It also holds the far end of the cable
    // that the conversion has to carry over.
    cScreenObject *unlike = addDevice(*top, "CRV-S1600", 1500, 4000);
    connect(*other, *unlike);
    top->intAddToSelectedItems(selected, true);
    other->objActual()->SetMember(QStringLiteral("deviceIdentifier"), QStringLiteral("Keep my name"));

    dialogs.multiSelect = {}; // cancelled
    commands().dvc_morph_choice(fromTree(1), *target, 1500, 1500);
    // Three of the four devices are offered, the unlike one being left out. The first two come
    // ticked and the third does not, as it is neither the drop target nor selected.
    ASSERT_EQ(dialogs.multiSelectShown.size(), 3);
    EXPECT_TRUE(dialogs.multiSelectShown[0].text.startsWith(QStringLiteral("[")));
    EXPECT_EQ(dialogs.multiSelectShown[0].selected, true);
    EXPECT_EQ(dialogs.multiSelectShown[1].selected, true);
    EXPECT_EQ(dialogs.multiSelectShown[2].selected, false);
    // Only the first 20 characters of the caption are compared; what follows them is not checked.
    EXPECT_TRUE(dialogs.multiSelectCaption.startsWith(kv::GetResString(2485).left(20)));
    EXPECT_EQ(devicesOnTop().size(), 4);

    // Held here so that its ID can still be asked for after the design has let the device go.
    const kvf::DevicePtr old = deviceOf(other);
    // The answer names only the third device. The item dropped on was ticked at first but is not
    // chosen now, so it has to stay as it is.
    dialogs.multiSelect.chosen = {old->ID()};
    commands().dvc_morph_choice(fromTree(1), *target, 1500, 1500);
    const QList<cScreenObject *> items = devicesOnTop();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items.contains(target));
    EXPECT_TRUE(items.contains(selected));
    // Only the address is compared, because the old item must not be touched after the conversion.
    EXPECT_FALSE(items.contains(other));
    cScreenObject *converted = items.last();
    EXPECT_EQ(identifierOf(*converted), QStringLiteral("Keep my name"));
    EXPECT_NEAR(converted->CenterX(), 5500, 30);
    EXPECT_EQ(design->KFWDevices->FindByID(old->ID()), nullptr); // gone for good
    ASSERT_EQ(top->mediaSegments().size(), 1);
    // The cable was drawn from the old item, so its first end must now be the converted one, and
    // no second cable may appear.
    EXPECT_EQ(top->mediaSegments().constFirst()->ObjTerminus1(), converted);
    EXPECT_EQ(states.st_state, ST_Select);
}

TEST_F(MorphTest, ARowThatMakesNoDeviceReportsAndLeavesTheOldOne) {
    cScreenObject *target = device(1500, 1500);
    const kvf::DevicePtr old = deviceOf(target);
    // Noted before the attempt, so that a device altered halfway shows up even though its item and
    // record are still there.
    const int ports = old->GetCountOfEveryPort();
    dialogs.multiSelect.chosen = {old->ID()};
    // The error box needs its click scripted before the command opens it.
    answers.then(kv::UserAnswer::click(0));
    commands().dvc_morph_choice(fromTree(999999), *target, 1500, 1500);
    // Only the text up to the first full stop is compared, so the rest of the message may vary.
    EXPECT_TRUE(answers.last().prompt.startsWith(kv::GetResString(2484).section(u'.', 0, 0)));
    EXPECT_EQ(devicesOnTop(), QList<cScreenObject *>{target});
    EXPECT_EQ(design->KFWDevices->FindByID(old->ID()), old);
    EXPECT_EQ(old->GetCountOfEveryPort(), ports); // not upgraded in place
}

TEST_F(MorphTest, AMemberReplacedTakesTheRoleOfPrimaryAndAMemberIsAdded) {
    cScreenObject *a = device(1500, 1500), *b = device(3500, 1500);
    const kvf::DevicePtr primary = deviceOf(a);
    cScreenObject *combined = combine(a, b);
    ASSERT_NE(combined, nullptr);
    auto *aggie = dynamic_cast<cSurrogateAggie *>(combined->objActual());
    ASSERT_EQ(aggie->PrimaryDevice(), primary);

    // The first step only offers choices, one for each of the two members, and keeps the combined
    // device in MorphTarget. Nothing changes until a choice is clicked.
    commands().agg_morph_choice(fromTree(1), *combined, 0, 0);
    EXPECT_EQ(shell.callsTo(QStringLiteral("AddMorphChoice")).size(), 2);
    EXPECT_EQ(commands().MorphTarget, combined);
    // Choice 0 is the member that was primary. The checks below expect its device to be gone from
    // the design and a current member to hold the role.
    commands().miMorphReplaceComboChoice_Click(0);
    const kvf::FrameworkObjectList members = aggie->KFWDevice()->Objects(1);
    ASSERT_EQ(members.ObjectCount(), 2);
    EXPECT_NE(aggie->PrimaryDevice(), primary);
    EXPECT_TRUE(aggie->KFWDevice()->ObjectInCollection(aggie->PrimaryDevice()));
    EXPECT_EQ(design->KFWDevices->FindByID(primary->ID()), nullptr);
    EXPECT_EQ(commands().MorphTarget, nullptr);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2545)));

    // The choice made above cleared MorphTarget, so the offer has to be made again before a member
    // can be added.
    commands().agg_morph_choice(fromTree(1), *combined, 0, 0);
    commands().miMorphAdd_Click();
    EXPECT_EQ(aggie->KFWDevice()->Objects(1).ObjectCount(), 3);
}

// A member from the device database whose picture the design cannot store joins its
// combined device without it, telling nothing of its own, and its record names no picture
// row rather than the device database's number.
TEST_F(MorphTest, AMemberWhosePictureIsNotStoredNamesNoPictureRow) {
    const struct {
        const char *what;
        bool replace;
    } cases[] = {{"added", false}, {"replacing another", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The second pair is placed 3000 lower, clear of the combined device that the first case
        // leaves on the sheet.
        const float y = c.replace ? 4500 : 1500;
        cScreenObject *combined = combine(device(1500, y), device(3500, y));
        ASSERT_NE(combined, nullptr);
        auto *aggie = dynamic_cast<cSurrogateAggie *>(combined->objActual());
        const dao::ConnectionPtr working = design->KVDesignSheet()->workingConnection();
        // A TEMP trigger belongs to this connection and is not stored in the main database. ABORT
        // undoes the refused statement but leaves the surrounding transaction open, so the command
        // can go on without the picture.
        working->execute(QStringLiteral("CREATE TEMP TRIGGER refusePictures BEFORE INSERT ON main.pictures "
                                        "BEGIN SELECT RAISE(ABORT, 'the disk failed'); END"));
        const qsizetype asked = answers.asked().size();
        commands().agg_morph_choice(fromTree(8), *combined, 0, 0); // a router: a picture not yet stored
        if (c.replace)
            commands().miMorphReplaceComboChoice_Click(0);
        else
            commands().miMorphAdd_Click();
        // Must go before the next case, which creates a trigger of the same name.
        working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.refusePictures"));
        EXPECT_EQ(answers.asked().size(), asked) << "nothing of its own is told";
        const kvf::FrameworkObjectList members = aggie->KFWDevice()->Objects(1);
        ASSERT_EQ(members.ObjectCount(), c.replace ? 2 : 3);
        // The index is the member count less one in both cases, 1 with two members and 2 with
        // three. The part number checked below confirms that this is the member made from row 8.
        const auto made = std::dynamic_pointer_cast<kvf::FrameworkDevice>(members.Item(c.replace ? 1 : 2));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->partNumber(), QStringLiteral("CRV-R200"));
        EXPECT_EQ(made->DisplayIcon(), 0);
    }
}

// A member made for a combined device, added or replacing another, from the device database
// tree or from a palette, that fails on its way (here a port row refused; on a disk, an I/O
// error): the error is told, and no device of it stays behind, in no combined device and on
// no window. The live devices and the members are as before, and so is the saved file.
TEST_F(MorphTest, AMemberThatFailsOnItsWayLeavesNoDeviceBehind) {
    const std::shared_ptr<cDesignSheet> palette = newDesign(); // stands for a palette's cells
    cScreenObject *cell = deviceShowing(*palette, 5, 1000, 1500);
    MorphDefinition fromPalette;
    fromPalette.from = MorphDefinition::From::Palette;
    // Only a pointer to the cell is kept, so palette has to stay alive until the loop is done.
    fromPalette.paletteDevice = cell;
    const struct {
        const char *what;
        MorphDefinition source;
        bool replace;
        int words; // the box that tells of it
    } cases[] = {
        {"added from the device database", fromTree(1), false, 999},
        {"added from a palette", fromPalette, false, 999},
        {"replacing another from the device database", fromTree(1), true, 2546},
        {"replacing another from a palette", fromPalette, true, 2546},
    };
    const dao::ConnectionPtr working = design->KVDesignSheet()->workingConnection();
    // Counts rows not marked as deleted. It takes the connection as an argument because the
    // working database and the saved file are both counted with it.
    const auto liveDevices = [](const dao::ConnectionPtr &db) {
        dao::Statement q(db, QStringLiteral("SELECT count(*) FROM chassisObjects WHERE Deleted = 0"));
        return q.step() ? q.int64(0) : -1;
    };
    float y = 1500;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cScreenObject *combined = combine(device(1500, y), device(3500, y));
        y += 1500;
        ASSERT_NE(combined, nullptr);
        auto *aggie = dynamic_cast<cSurrogateAggie *>(combined->objActual());
        // Counted after combining, as that adds devices of its own.
        const qint64 devices = liveDevices(working);
        // FAIL stops the insert but takes back nothing written before it, so a device row that is
        // already there stays until the command itself removes it.
        working->execute(QStringLiteral("CREATE TEMP TRIGGER refused BEFORE INSERT ON main.portObjects "
                                        "BEGIN SELECT RAISE(FAIL, 'disk I/O error'); END"));
        const qsizetype asked = answers.asked().size();
        answers.then(kv::UserAnswer::click(0));
        commands().agg_morph_choice(c.source, *combined, 0, 0);
        if (c.replace)
            commands().miMorphReplaceComboChoice_Click(0);
        else
            commands().miMorphAdd_Click();
        working->execute(QStringLiteral("DROP TRIGGER temp.refused"));

        ASSERT_EQ(answers.asked().size(), asked + 1);
        // 999 stands for the box that starts with KV999. The other cases compare the resource text
        // only up to its first percent sign, where inserted text begins.
        const QString told =
            c.words == 999 ? QStringLiteral("KV999") : kv::GetResString(c.words).section(u'%', 0, 0);
        EXPECT_TRUE(answers.last().prompt.startsWith(told)) << answers.last().prompt.toStdString();
        EXPECT_EQ(aggie->KFWDevice()->Objects(1).ObjectCount(), 2);
        EXPECT_EQ(liveDevices(working), devices) << "no device of it behind";
        const QString path = run.path(QStringLiteral("member.kds"));
        // The cases save under one name, so the file of the case before is removed first.
        QFile::remove(path);
        ASSERT_TRUE(design->SaveWithName(path));
        // The saved file is read through a connection of its own, so the count comes from what was
        // written.
        EXPECT_EQ(liveDevices(dao::openConnection(path, true)), devices);
    }
}

TEST_F(MorphTest, PortReconciliationMovesGreyMediaToOrdinaryPorts) {
    cScreenObject *a = device(1500, 1500), *b = device(3500, 1500), *c = device(5500, 1500);
    // Passing false gives cables that end on grey ports, which the assertion below makes sure of
    // before anything is reconciled.
    connect(*a, *b, false);
    connect(*b, *c, false);
    ASSERT_GT(deviceOf(a)->GreyPortCount(), 0);
    // The first command works on the active item alone: a loses its grey ports while c keeps its
    // own. The batch command afterwards clears them on the three devices.
    top->setObjActiveItem(a);
    form->CallCommand(QStringLiteral("miDevicePortMgt_Click"));
    EXPECT_EQ(deviceOf(a)->GreyPortCount(), 0);
    EXPECT_GT(deviceOf(c)->GreyPortCount(), 0);
    form->CallCommand(QStringLiteral("miToolsBatchReconcile_Click"));
    for (cScreenObject *item : {a, b, c})
        EXPECT_EQ(deviceOf(item)->GreyPortCount(), 0);
    // Both cables must survive, since their ends are moved to other ports and the media are not to
    // be lost.
    EXPECT_EQ(top->mediaSegments().size(), 2);
}
