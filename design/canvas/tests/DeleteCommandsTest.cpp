// DeleteCommandsTest.cpp - deleting items of a drawing form into the program's undo
// store and bringing them back: devices with their media, free texts, collections that
// are declined, offpage connectors in use, the purges that make a deletion final, and
// Undo serving the arranger first.
#include "design/canvas/DeleteCommands.h"
#include "design/canvas/ArrangeCommands.h"
#include "design/canvas/DeletedItems.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cLabel.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/framework/SheetRecords.h"

namespace {

using namespace kvcanvastest;

// Notes that the command was handed on instead of carrying it out, so a test can tell delegation
// from a deletion made by the delete command itself.
class RecordingDeleteNeighbours : public RecordingCanvasNeighbours {
public:
    void DeleteCurrentShape(frmChild &) override { calls.append(QStringLiteral("DeleteCurrentShape")); }
};

// Gives the canvas a real undo store and a recording neighbour, and builds the sheet's items
// straight through the model. The tests then run menu commands by name and compare the store, the
// sheet and the framework records.
class DeleteCommandsTest : public GestureTest {
protected:
    DeleteCommandsTest() { catalogue.install(model); }
    // This body runs before the fixture's own members are destroyed, while the model lives on in
    // the base. Its hooks are therefore turned away from what was installed for this fixture.
    ~DeleteCommandsTest() override {
        model.labels = &labels;
        model.newFreeText = nullptr;
    }
    void SetUp() override {
        GestureTest::SetUp();
        canvas.neighbours = &recorder;
        sheets.undoStore = &store;
        // Cleared last, so that calls made while the fixture was being set up do not show in the
        // checks.
        shell.calls.clear();
    }
    void TearDown() override {
        // The design is closed by the base, so the store can be checked only after that call. It
        // is a member and still exists here.
        GestureTest::TearDown();
        EXPECT_FALSE(store.HoldsItems()); // closing a design makes its deletions final
    }

    // The cast is unchecked, so the item must be a device. Callers that walk a mixed sheet test
    // intType() first.
    static kvf::DevicePtr frameworkOf(cScreenObject *item) {
        return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
    }
    // Connects two devices and returns the framework's media. The port argument is the number of
    // segments on the sheet, so it grows as media are drawn and a second join on the same hub asks
    // with another number.
    kvf::MediaPtr join(cScreenObject *a, cScreenObject *b) {
        const kvf::PortPtr pa = frameworkOf(a)->AnyPort(int(top->mediaSegments().size()));
        const kvf::PortPtr pb = frameworkOf(b)->AnyPort(int(top->mediaSegments().size()));
        const std::shared_ptr<cMetaMedia> meta = design->Connect(pa, pb, 2, 0);
        // ASSERT cannot be used in a function that returns a value, so a failed connection is
        // reported here and the caller gets null.
        EXPECT_TRUE(meta);
        return meta ? meta->kfwMedia() : nullptr;
    }
    // The returned pointer does not own the item, and the local shared pointer ends here. It may
    // be used only while the sheet keeps the item, which is why the tests look a text up again
    // after Undo.
    cScreenObject *addText(const QString &caption, float x, float y) {
        std::shared_ptr<cScreenObject> item = top->NewLabel();
        auto *text = static_cast<cLabel *>(item->objActual());
        text->setCaption(caption);
        item->Move({x, y, 1200.0, 300.0});
        item->setVisible(true);
        // Saved after the caption and the position are set, so that the record carries them when
        // the text is deleted and brought back.
        text->Save();
        return item.get();
    }
    cScreenObject *addIcon(vb::Long kind, float x, float y) {
        std::shared_ptr<cScreenObject> icon = top->NewScreenDevice(nullptr, kind);
        // The pixels of the image are left unset, since the tests do not look at them.
        icon->setItemPicture(design->AddPicture(QImage(32, 32, QImage::Format_RGB32), {}));
        icon->Move({x, y, 480.0, 480.0});
        icon->setVisible(true);
        return icon.get();
    }
    // A collection item with its own window, as the sheets nest them.
    cScreenObject *addCollection(const QString &title, float x, float y) {
        std::shared_ptr<cSheetWindow> window = design->NewWindow(1);
        window->setParentWindow(top.get());
        // The sheet's list keeps the window alive once the local shared pointer is gone.
        top->CollectionWindows.Add(window, window->ID());
        std::shared_ptr<cScreenObject> item = top->NewScreenDevice(nullptr, sotCollection);
        auto *surrogate = static_cast<cSurrogateColl *>(item->objActual());
        surrogate->setKFWDevice(window->KFWDevice);
        surrogate->setDeviceIdentifier(title);
        // The device remembers which item stands for it and which form shows it. Both are set
        // after the item exists, because its ID is needed.
        window->KFWDevice->setExtraData(item->ID);
        window->KFWDevice->setAssociatedForm(window->DesignForm());
        window->AssociatedScreenObject = item.get();
        item->setItemPicture(design->AddPicture(QImage(32, 32, QImage::Format_RGB32), {}));
        item->Move({x, y, 480.0, 320.0});
        item->setVisible(true);
        return item.get();
    }
    // Adds to the selection without clearing it, so a test that selects twice relies on the
    // command between to have emptied it.
    void select(std::initializer_list<cScreenObject *> items) {
        for (cScreenObject *item : items)
            top->intAddToSelectedItems(item, false);
    }
    void run(const char *command) { form->CallCommand(QLatin1String(command)); }
    // Keeps the order of the store, so comparisons check the sequence of the records as well as
    // their number.
    QStringList storedTypes() const {
        QStringList types;
        for (const cDeletedItem &record : store.items())
            types.append(record.strType);
        return types;
    }
    QStringList itemKinds() const {
        QStringList kinds;
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
            kinds.append(QString::number(item->intType()));
        return kinds;
    }
    // The prefix "ShowStatusMessage: " is 19 characters long, so "ShowStatusMessage: Removed 1
    // items." gives "Removed 1 items.". With no message shown the result is an empty string.
    QString lastStatus() const {
        const QStringList shown = shell.callsTo(QStringLiteral("ShowStatusMessage: "));
        return shown.isEmpty() ? QString() : shown.last().mid(19);
    }

    cPropertyName catalogue;
    DeletedItems store;
    RecordingDeleteNeighbours recorder;
};

TEST_F(DeleteCommandsTest, ADeviceWithTwoMediaIsRecordedAsThreeAndUndoBringsTheDeviceBackBeforeItsMedia) {
    cScreenObject *hub = device(3000, 3000);
    cScreenObject *left = device(1000, 1000);
    cScreenObject *right = device(5000, 1000);
    // These shared pointers, and the one to the hub, keep the framework objects alive so that
    // their state can be read after the deletion.
    const kvf::MediaPtr one = join(hub, left), two = join(hub, right);
    const kvf::DevicePtr hubDevice = frameworkOf(hub);
    select({hub});

    run("miEditDelete_Click");
    // The device is recorded ahead of its media. Media need the ports of a device that exists, so
    // the order matters when they come back.
    EXPECT_EQ(storedTypes(), QStringList({"Device", "Media", "Media"}));
    EXPECT_EQ(top->ScreenObjects.Count(), 2);
    EXPECT_TRUE(top->mediaSegments().isEmpty());
    EXPECT_TRUE(hubDevice->isDeleted());
    EXPECT_TRUE(one->isDeleted() && two->isDeleted());
    // The message counts the selected items, here the hub alone, although the store holds three
    // records.
    EXPECT_EQ(lastStatus(), "Removed 1 items.");
    EXPECT_EQ(top->SelectedItems.Count(), 0);

    run("miEditUndo_Click");
    EXPECT_FALSE(store.HoldsItems());
    EXPECT_EQ(top->ScreenObjects.Count(), 3);
    EXPECT_FALSE(hubDevice->isDeleted());
    // Both media are drawn again, so their ends were on screen when they came back, and
    // they hold their ports again.
    ASSERT_EQ(top->mediaSegments().size(), 2);
    for (const kvf::MediaPtr &media : {one, two}) {
        EXPECT_FALSE(media->isDeleted());
        ASSERT_TRUE(media->Connector1() && media->Connector2());
        // join() was called with the hub as its first argument, so the hub is at the first end of
        // both media.
        EXPECT_EQ(media->Device1()->ID(), hubDevice->ID());
    }
    EXPECT_EQ(states.st_state, ST_Select); // back to the base state after 136
}

TEST_F(DeleteCommandsTest, ACollectionGoesOnlyWhenConfirmedAndADeclinedOneIsNotCounted) {
    // Three items are selected in both cases. Declined, the collection stays and two are removed
    // and stored, so Undo leads to 1 + 2 = 3 items. Confirmed, three are removed and none stored,
    // so Undo leads to 0 + 0 = 0.
    const struct {
        const char *name;
        int button; // 0 Yes, 1 No
        const char *status;
        const char *removed;
        int left;
        QStringList stored;
        int texts; // after Undo
    } cases[] = {
        {"declined", 1, "Deletion cancelled.", "Removed 2 items.", 1, {"Device", "Text"}, 1},
        // A deleted collection makes every deletion before it final, those of the same
        // command too.
        {"confirmed", 0, "Collection has been deleted.", "Removed 3 items.", 0, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cScreenObject *box = device(1000, 1000);
        cScreenObject *text = addText(QStringLiteral("Rack 4"), 3000, 1000);
        cScreenObject *collection = addCollection(QStringLiteral("Floor 2"), 5000, 1000);
        select({box, text, collection});
        ASSERT_EQ(top->SelectedItems.Count(), 3);
        // One answer is queued for the one question expected. The device and the text are deleted
        // without asking.
        answers.then(kv::UserAnswer::click(c.button));

        run("miEditDelete_Click");
        ASSERT_EQ(answers.asked().size(), 1);
        EXPECT_TRUE(answers.last().prompt.contains("delete collection Floor 2."));
        EXPECT_EQ(storedTypes(), c.stored); // collections are not recorded
        EXPECT_EQ(top->ScreenObjects.Count(), c.left);
        // Searched for anywhere among the calls, because the message with the count comes after it
        // and is the last one.
        EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + c.status));
        EXPECT_EQ(lastStatus(), c.removed);

        run("miEditUndo_Click");
        // After Undo the sheet holds what was left plus one item for every record that was stored.
        EXPECT_EQ(top->ScreenObjects.Count(), c.left + c.stored.size());
        int texts = 0;
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
            if (item->intType() == sotText) {
                ++texts;
                EXPECT_EQ(static_cast<cLabel *>(item->objActual())->Caption(), "Rack 4");
            }
        EXPECT_EQ(texts, c.texts);
        // Both cases use the same sheet, so it is emptied here. The collection counts from 1, and
        // the next item moves into first place after each removal.
        while (top->ScreenObjects.Count() > 0)
            top->RemoveObject(top->ScreenObjects.Item(1).get(), true);
        // A fresh object forgets the questions already asked, so the next case counts its own from
        // zero.
        answers = kv::ScriptedAnswers();
        shell.calls.clear();
    }
}

TEST_F(DeleteCommandsTest, ADeletionBecomesFinalAtTheNextDeletionOrConnection) {
    // Three commands that should make an earlier deletion final. Each adds its own devices at
    // another place, so the device deleted first is not touched by them.
    const struct {
        const char *name;
        std::function<void()> purge;
    } cases[] = {
        {"another deletion",
         [this] {
             select({device(7000, 5000)});
             run("miEditDelete_Click");
         }},
        {"a new connection", [this] { join(device(7000, 5000), device(9000, 5000)); }},
        {"deleting the active device",
         [this] {
             // This command takes the active item, not the selection, so the device is made active
             // instead of being selected.
             top->setObjActiveItem(device(7000, 5000));
             run("miDeviceDelete_Click");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cScreenObject *a = device(1000, 1000);
        // Held here so that the state can be read once the store has let the device go.
        const kvf::DevicePtr gone = frameworkOf(a);
        select({a});
        run("miEditDelete_Click");
        // Shows that the first deletion is still waiting in the store, since otherwise the check
        // after the purge would prove nothing.
        ASSERT_EQ(store.Count(), 1);
        c.purge();
        // Destroyed is the final state, beyond the mere deletion mark that Undo can take back.
        EXPECT_EQ(gone->deletionState(), kvf::DeletionState::Destroyed);
        const qsizetype before = top->ScreenObjects.Count();
        run("miEditUndo_Click"); // brings back only what the purge's own command removed
        // A purge that deleted a device leaves that one to come back, so the count may rise by
        // one. After a new connection there is no deletion to undo and it stays as it was.
        EXPECT_LE(top->ScreenObjects.Count(), before + 1);
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects) {
            if (item->intType() == sotDevice) {
                // A count alone could not tell which device returned, so the IDs show that it is
                // not the first one.
                EXPECT_NE(frameworkOf(item.get())->ID(), gone->ID());
            }
        }
        // Empties the store for the next case, which expects exactly one record after its own
        // deletion. The items on the sheet stay, which is why the checks compare with a count
        // taken in the loop.
        store.PurgeDeletedItems();
    }
}

TEST_F(DeleteCommandsTest, UndoUndoesTheArrangementFirstAndTheDeletionAfter) {
    // The places are uneven in both directions, so that putting the items in a column has to move
    // them.
    cScreenObject *a = device(1500, 1500), *b = device(3500, 2500), *c = device(5000, 1800);
    select({a});
    run("miEditDelete_Click");
    // Copied as values, because the items themselves will show their new places after the command.
    const QPointF bBefore(b->Left(), b->Top()), cBefore(c->Left(), c->Top());
    select({b, c});
    // The selection was made directly on the sheet, so the arranger is brought up to date before
    // it is asked to arrange.
    form->Arranger->UpdateSelect();
    form->CallCommand(QStringLiteral("miMarqueeArrange_Click"), 0); // a column
    // Without an arrangement to undo, the first Undo would go to the deletion and the test would
    // check the wrong thing.
    ASSERT_TRUE(ArrangeCommands::of(*form)->ArrangeCanUndo());

    run("miEditUndo_Click");
    EXPECT_FALSE(ArrangeCommands::of(*form)->ArrangeCanUndo());
    EXPECT_EQ(QPointF(b->Left(), b->Top()), bBefore);
    EXPECT_EQ(QPointF(c->Left(), c->Top()), cBefore);
    EXPECT_EQ(store.Count(), 1); // the deletion waits
    EXPECT_EQ(top->ScreenObjects.Count(), 2);

    run("miEditUndo_Click");
    EXPECT_FALSE(store.HoldsItems());
    EXPECT_EQ(top->ScreenObjects.Count(), 3);
}

TEST_F(DeleteCommandsTest, DeleteDisconnectsTheActiveMediaHandsOnTheCurrentShapeAndIsRefusedInValidation) {
    cScreenObject *a = device(1000, 1000), *b = device(4000, 1000);
    join(a, b);
    // The device stays selected through the cases. That the sheet still holds two items after each
    // shows that the state or the active media is served before the selection.
    select({a});
    // The cases run in this order on the same two devices. The one that removes the media comes
    // last, because the others need it still in place.
    const struct {
        const char *name;
        std::function<void()> arrange;
        QStringList handedOn;
    } cases[] = {
        {"the draw tool", [&] { states.st_state = ST_Draw; }, {"DeleteCurrentShape"}},
        {"validation", [&] { states.st_state = ST_Validation; }, {}},
        {"an active media",
         [&] {
             states.st_state = ST_Select;
             // The collection counts from 1, and this is the only media on the sheet.
             top->setActiveMedia(top->Medias.Item(1));
         },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        c.arrange();
        run("miEditDelete_Click");
        EXPECT_EQ(recorder.calls, c.handedOn);
        EXPECT_EQ(top->ScreenObjects.Count(), 2);
    }
    EXPECT_TRUE(logged(QStringLiteral("cannot delete while validation is loaded")));
    // The active media went as its disconnection does, into the undo store.
    EXPECT_EQ(top->Medias.Count(), 0);
    EXPECT_EQ(top->ActiveMedia(), nullptr);
    EXPECT_EQ(storedTypes(), QStringList{"Media"});
    states.st_state = ST_Select;
}

TEST_F(DeleteCommandsTest, AnOffpageConnectorInUseStaysAndAFreeOneGoes) {
    cScreenObject *a = device(1000, 1000);
    cScreenObject *used = addIcon(sotOffpage, 4000, 1000);
    cScreenObject *free = addIcon(sotOffpage, 4000, 4000);
    // The framework connection runs from the first device to a third one, while the drawn media
    // ends at the offpage connector. That is what puts the connector in use.
    fakes::drawMedia(model, *top, *a, *used, fakes::joinDevices(*design, *a, *device(6000, 6000), true), {});
    const int beepsBefore = beeps;
    top->setObjActiveItem(used);
    run("miOffpageRemove_Click");
    EXPECT_EQ(beeps, beepsBefore + 1);
    EXPECT_EQ(lastStatus(), "Cannot remove offpage connectors that are used.");
    EXPECT_TRUE(top->ScreenObjects.Contains(used->ID));

    // The ID is copied, because the item may no longer exist when the sheet is asked about it.
    const QString freeId = free->ID;
    top->setObjActiveItem(free);
    run("miOffpageRemove_Click");
    EXPECT_FALSE(top->ScreenObjects.Contains(freeId));
    EXPECT_EQ(top->objActiveItem(), nullptr);
    EXPECT_FALSE(store.HoldsItems()); // offpage connectors are not recorded
}

TEST_F(DeleteCommandsTest, TheActiveTextIsDeletedAndComesBack) {
    cScreenObject *text = addText(QStringLiteral("Patch panel"), 2000, 2000);
    const std::shared_ptr<kvf::FrameworkRecord> record = text->objActual()->frameworkRecord();
    ASSERT_TRUE(record);
    top->setObjActiveItem(text);
    run("miTextDelete_Click");
    EXPECT_TRUE(record->isDeleted());
    EXPECT_EQ(storedTypes(), QStringList({"Text"}));
    EXPECT_EQ(top->ScreenObjects.Count(), 0);
    run("miEditUndo_Click");
    EXPECT_FALSE(record->isDeleted());
    ASSERT_EQ(top->ScreenObjects.Count(), 1);
    // The text is fetched from the sheet again, as the pointer from before the deletion need not
    // be the item that came back.
    EXPECT_EQ(static_cast<cLabel *>(top->ScreenObjects.Item(1)->objActual())->Caption(), "Patch panel");
}

// Emptied in the editor, the user's text goes as Delete takes it; a text made just now and
// closed empty leaves the store as it was.
TEST_F(DeleteCommandsTest, ATextEmptiedInTheEditorComesBackWithUndo) {
    cScreenObject *text = addText(QStringLiteral("Patch panel"), 2000, 2000);
    const std::shared_ptr<kvf::FrameworkRecord> record = text->objActual()->frameworkRecord();
    ASSERT_TRUE(record);
    // Plays the user who clears the caption while the editor is open. It stays in place for the
    // second command, so the new text is closed empty too.
    dialogs.duringTxtEdit = [](cScreenObject &item) {
        static_cast<cLabel *>(item.objActual())->setCaption(QString());
    };
    top->setObjActiveItem(text);
    run("miTextEdit_Click");
    EXPECT_TRUE(record->isDeleted());
    EXPECT_EQ(storedTypes(), QStringList({"Text"}));
    EXPECT_EQ(top->ScreenObjects.Count(), 0);

    form->sngLastX = 4000;
    form->sngLastY = 4000;
    run("miScreenText_Click");
    // Two editor calls show that the second command did open a text. Without this an empty sheet
    // could also mean that nothing was created.
    EXPECT_EQ(dialogs.calls.filter(QStringLiteral("TxtEdit")).size(), 2);
    EXPECT_EQ(top->ScreenObjects.Count(), 0);
    // Still the one record of the user's text. Neither a record for the empty new text nor a purge
    // of the earlier deletion is allowed.
    EXPECT_EQ(storedTypes(), QStringList({"Text"}));

    run("miEditUndo_Click");
    EXPECT_FALSE(record->isDeleted());
    ASSERT_EQ(top->ScreenObjects.Count(), 1);
    EXPECT_EQ(static_cast<cLabel *>(top->ScreenObjects.Item(1)->objActual())->Caption(), "Patch panel");
}

} // namespace
