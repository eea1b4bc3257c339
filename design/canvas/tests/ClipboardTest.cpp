// ClipboardTest.cpp - Copy, Cut and Paste through the internal clipboard: nothing
// selected, kinds that are left out, pastes after the source is gone, two independent
// pastes, the shift back from the sheet's edge, the primary member of a combined device,
// and media that are never copied.
#include "design/canvas/ClipboardCommands.h"
#include "design/canvas/cClipboard.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/ItemActual.h"
#include "design/model/PicturePixels.h"
#include "design/model/cItemPicture.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/controls/PictureBox.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/SheetRecords.h"
#include "testing/TestPictures.h"
#include "testing/VbErrors.h"

namespace {

using namespace kvcanvastest;

// Joins an internal clipboard to the canvas of the gesture fixture. The tests mostly go through
// the form's named commands, as a menu would, and then look at the clipboard, the sheet and the
// status line.
class ClipboardTest : public GestureTest {
protected:
    // The calls are cleared last, so that a status message shown while the design was opened is
    // not taken for the answer to a command.
    void SetUp() override {
        GestureTest::SetUp();
        canvas.clipboard = &clipboard;
        shell.calls.clear();
    }
    // The clipboard belongs to this class and is destroyed before the members of the base fixture.
    // The canvas must therefore let go of it here, but only after the base has torn down with the
    // clipboard still attached.
    void TearDown() override {
        GestureTest::TearDown();
        canvas.clipboard = nullptr;
    }

    // Sends a command to the given window, or to the fixture's form if none is given. The name
    // hides the base fixture's run directory, which has to be reached by its qualified name in
    // this class.
    void run(const char *command, frmChild *on = nullptr) {
        (on ? on : form)->CallCommand(QLatin1String(command));
    }
    // The first call, with no item and true, empties the selection; the items are then added one
    // by one. An empty list therefore leaves nothing selected.
    void selectOnly(std::initializer_list<cScreenObject *> items) {
        top->intAddToSelectedItems(nullptr, true);
        for (cScreenObject *item : items)
            top->intAddToSelectedItems(item, false);
    }
    // The text of the last status message, or an empty string if there was none. The 19 characters
    // cut off are "ShowStatusMessage: " with its space.
    QString lastStatus() const {
        const QStringList shown = shell.callsTo(QStringLiteral("ShowStatusMessage: "));
        return shown.isEmpty() ? QString() : shown.last().mid(19);
    }
    // The id of the framework record behind an item, or -1 if it has none. Two items without a
    // record would thus look alike in a comparison of ids.
    static qint64 frameworkId(const cScreenObject *item) {
        const auto record = item->objActual() ? item->objActual()->frameworkRecord() : nullptr;
        return record ? record->ID() : -1;
    }
    // The devices of a window, in the order they were made.
    static QList<cScreenObject *> devicesOf(cSheetWindow &window) {
        // Combined devices, collections and connectors have other types and are passed over. The
        // pointers are good only while the window keeps the items.
        QList<cScreenObject *> devices;
        for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects)
            if (item->intType() == sotDevice)
                devices.append(item.get());
        return devices;
    }

    cClipboard clipboard{framework};
};

// Copying an empty selection is not ignored: it replaces the earlier contents and sets the extent
// back to 0. The first copy is there so that something can be lost.
TEST_F(ClipboardTest, CopyWithNothingSelectedEmptiesTheClipboard) {
    selectOnly({device(1000, 1000)});
    run("miEditCopy_Click");
    ASSERT_EQ(clipboard.Count(), 1);
    selectOnly({});
    run("miEditCopy_Click");
    EXPECT_EQ(clipboard.Count(), 0);
    EXPECT_EQ(clipboard.sngClipboardExtentsX, 0);
    EXPECT_EQ(lastStatus(), "0 items copied to clipboard.");
}

// An item of these kinds costs one beep and is skipped, while the device selected with it is still
// copied and counted.
TEST_F(ClipboardTest, ACollectionOrOffpageConnectorBeepsAndIsLeftOut) {
    for (vb::Long kind : {vb::Long(sotCollection), vb::Long(sotOffpage)}) {
        SCOPED_TRACE(kind);
        std::shared_ptr<cScreenObject> other = top->NewScreenDevice(nullptr, kind);
        other->Move({5000.0, 1500.0, 480.0, 480.0});
        other->setVisible(true);
        const int beepsBefore = beeps;
        selectOnly({device(1000, 1000)});
        top->intAddToSelectedItems(other.get(), false, true);
        run("miEditCopy_Click");
        EXPECT_EQ(beeps, beepsBefore + 1);
        EXPECT_EQ(clipboard.Count(), 1);
        EXPECT_EQ(lastStatus(), "1 items copied to clipboard.");
    }
}

// Labels, id and picture key are read before the cut because the item is gone from the sheet
// afterwards. The pasted device has a record of its own but the same labels and the same picture
// key.
TEST_F(ClipboardTest, CutThenPasteBringsTheItemsBackAsNewObjectsWithLabelsAndPictures) {
    cScreenObject *a = device(1000, 1000);
    const QString labels = a->SerialString();
    const qint64 sourceId = frameworkId(a);
    const qint64 pictureKey = a->ItemPicture()->Picture().cacheKey();
    selectOnly({a});
    run("miEditCut_Click");
    EXPECT_EQ(lastStatus(), "1 items cut to clipboard.");
    EXPECT_EQ(devicesOf(*top).size(), 0);

    // sngLastX and sngLastY are the point a paste goes to; a single item lands with its left edge
    // on it.
    form->sngLastX = 2000;
    form->sngLastY = 2000;
    run("Paste");
    const QList<cScreenObject *> pasted = devicesOf(*top);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_NE(frameworkId(pasted[0]), sourceId);
    EXPECT_EQ(pasted[0]->SerialString(), labels);
    EXPECT_EQ(pasted[0]->ItemPicture()->Picture().cacheKey(), pictureKey);
    EXPECT_EQ(pasted[0]->Left(), 2000);
    EXPECT_EQ(top->objActiveItem(), pasted[0]);
    EXPECT_EQ(lastStatus(), "1 items have been pasted from the clipboard.");
    EXPECT_EQ(states.st_state, ST_Select);
}

// Ctrl+Ins copies, Shift+Del cuts and Shift+Ins pastes. The paste follows the cut, when no device
// is left on the sheet.
TEST_F(ClipboardTest, TheClipboardKeysRunTheCommands) {
    enum : int { Ins = 45, Del = 46 };
    cScreenObject *a = device(1000, 1000);
    selectOnly({a});
    top->setObjActiveItem(a);
    gestures->Form_KeyDown(Ins, controls::vbCtrlMask);
    EXPECT_EQ(lastStatus(), "1 items copied to clipboard.");
    gestures->Form_KeyDown(Del, controls::vbShiftMask);
    EXPECT_EQ(lastStatus(), "1 items cut to clipboard.");
    EXPECT_EQ(devicesOf(*top).size(), 0);
    form->sngLastX = 2000;
    form->sngLastY = 2000;
    gestures->Form_KeyDown(Ins, controls::vbShiftMask); // no active item needed
    ASSERT_EQ(devicesOf(*top).size(), 1);
    EXPECT_EQ(devicesOf(*top)[0]->Left(), 2000);
}

// Two devices pasted twice beside the originals make 2 + 2 * 2 = 6, and six different ids show
// that no pasted device shares a record with another or with its source.
TEST_F(ClipboardTest, TwoPastesMakeTwoIndependentSetsAndMediaAreNotCopied) {
    cScreenObject *a = device(1000, 1000), *b = device(3000, 1000);
    connect(*a, *b);
    selectOnly({a, b});
    run("miEditCopy_Click");
    ASSERT_EQ(clipboard.Count(), 2);
    for (int paste = 1; paste <= 2; ++paste) {
        form->sngLastX = 1000;
        // The pastes go to heights 3000 and 6000, clear of the originals at 1000.
        form->sngLastY = float(3000 * paste);
        run("Paste");
        EXPECT_EQ(top->SelectedItems.Count(), 2);
    }
    const QList<cScreenObject *> devices = devicesOf(*top);
    ASSERT_EQ(devices.size(), 6);
    QSet<qint64> ids;
    for (cScreenObject *d : devices)
        ids.insert(frameworkId(d));
    EXPECT_EQ(ids.size(), 6);
    EXPECT_EQ(top->mediaSegments().size(), 1); // only the original connection
    EXPECT_EQ(clipboard.Count(), 2);           // a paste leaves the clipboard as it was
}

// The picture and labels to compare with are taken while the source is open. The design is then
// unloaded and the sheet released before a new design takes their place, so the paste has just the
// clipboard to draw on.
TEST_F(ClipboardTest, APasteAfterTheSourceDesignClosedStillHasItsPictureAndLabels) {
    cScreenObject *a = device(1000, 1000);
    const QImage picture = a->ItemPicture()->Picture().image();
    const QString labels = a->SerialString();
    selectOnly({a});
    run("miEditCopy_Click");
    design->Unload();
    top.reset();
    design = newDesign();
    top = design->TopSheet();
    frmChild *other = top->DesignForm();
    other->sngLastX = 1000;
    other->sngLastY = 1000;
    run("Paste", other);
    const QList<cScreenObject *> pasted = devicesOf(*top);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0]->ItemPicture()->Picture().image(), picture);
    EXPECT_EQ(pasted[0]->SerialString(), labels);
    // The pasted device must have a live record in the framework, not one that went with the
    // closed design.
    EXPECT_FALSE(static_cast<cSurrogateDevice *>(pasted[0]->objActual())->KFWDevice()->isDeleted());
}

// A copy refers to the rows its pictures are stored in while their design is open, and
// holds each distinct picture once: items that share one picture share its bytes. The
// bytes are taken only when a row would go: as the design closes, or at once for a row a
// failed write may yet roll back. A paste after either stores them as they were.
TEST_F(ClipboardTest, ACopyHoldsEachPictureAsItsRowUntilTheRowWouldGo) {
    // Makes the PNG bytes of a plain picture; another hue gives other bytes, so the pictures can
    // be told apart.
    const auto photograph = [](int hue) {
        QImage image(90, 60, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(hue, 200, 200));
        return kvtest::pngOf(image);
    };
    const auto showing = [&](int index, float x) {
        cScreenObject *item = device(x, 1000);
        item->setItemPicture(design->StoredPicture(index, DefaultItemPixels()));
        return item;
    };
    const auto clipPictures = [&] {
        QList<pictures::ShownPicture> pictures;
        for (const cClipItem &clip : clipboard.ClipboardContents())
            pictures.append(clip.ItemPicture);
        return pictures;
    };
    // Opens a new design, pastes into it and returns the picture bytes of its devices in the order
    // they were made. The form has to be replaced too, since run sends the command there.
    const auto pasteIntoANewDesign = [&] {
        design = newDesign();
        top = design->TopSheet();
        form = top->DesignForm();
        form->sngLastX = form->sngLastY = 1000;
        run("Paste");
        QList<QByteArray> stored;
        for (cScreenObject *item : devicesOf(*top))
            stored.append(item->ItemPicture()->Picture().source().bytes());
        return stored;
    };
    const QByteArray shared = photograph(40), own = photograph(200);

    // Stored and committed: the copy refers to the rows.
    const int sharedIndex = design->KVDesignSheet()->StorePictureBytes(shared);
    const int ownIndex = design->KVDesignSheet()->StorePictureBytes(own);
    selectOnly({});
    for (int i = 0; i < 4; ++i)
        top->intAddToSelectedItems(showing(sharedIndex, 1000 + 1000 * i), false);
    top->intAddToSelectedItems(showing(ownIndex, 6000), false);
    // Saving commits the rows. The copy that follows may then refer to them instead of taking the
    // bytes.
    ASSERT_TRUE(design->SaveWithName(kvsheettest::SheetTest::run.path(QStringLiteral("source.kds"))));
    run("miEditCopy_Click");
    QList<pictures::ShownPicture> held = clipPictures();
    ASSERT_EQ(held.size(), 5);
    for (const pictures::ShownPicture &picture : held)
        EXPECT_FALSE(picture.source().holdsBytes()) << "a reference to its row";
    design->KVDesignSheet()->Checkpoint();
    design->Unload();
    top.reset();
    // Fetched again because the list held so far was read before the design closed.
    held = clipPictures();
    for (const pictures::ShownPicture &picture : held)
        EXPECT_TRUE(picture.source().holdsBytes()) << "taken as its design closed";
    // Compares addresses, not contents: the first four items must share one buffer. The fifth has
    // its own picture and is left out.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(held[i].source().bytes().constData(), held[0].source().bytes().constData()) << "held once";
    EXPECT_EQ(pasteIntoANewDesign(), (QList<QByteArray>{shared, shared, shared, shared, own}));

    // Stored in a working transaction that a failed write then rolls back.
    const QByteArray later = photograph(300);
    // Nothing is saved after this row is stored, so it is still part of the open transaction when
    // the copy is made.
    selectOnly({showing(design->KVDesignSheet()->StorePictureBytes(later), 2000)});
    run("miEditCopy_Click");
    EXPECT_TRUE(clipPictures().value(0).source().holdsBytes()) << "taken at once";
    const dao::ConnectionPtr working = design->KVDesignSheet()->workingConnection();
    // RAISE(ROLLBACK) makes SQLite undo the whole transaction, not just the failing insert, and so
    // takes away the row the copy came from. A TEMP trigger belongs to this connection and is not
    // written to the design's file.
    working->execute(QStringLiteral("CREATE TEMP TRIGGER failOnce BEFORE INSERT ON main.pictures "
                                    "BEGIN SELECT RAISE(ROLLBACK, 'the disk failed'); END"));
    EXPECT_NE(kvtest::errorOf([&] { design->KVDesignSheet()->StorePictureBytes(later); }), 0);
    ASSERT_FALSE(working->inTransaction()) << "rolled back";
    // IF EXISTS is needed because a trigger created inside the transaction disappears with the
    // rollback.
    working->execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.failOnce"));
    EXPECT_EQ(pasteIntoANewDesign(), QList<QByteArray>{later});
}

// The group's left edge is the pasted point, moved back to width - extent if the group would pass
// the right edge, but never below 0. In the last case width - (width + 1000) gives -1000, which
// becomes 0.
TEST_F(ClipboardTest, AGroupPastedPastTheEdgeIsShiftedBackAtMostToZero) {
    cScreenObject *a = device(1000, 1000), *b = device(3000, 1000);
    selectOnly({a, b});
    run("miEditCopy_Click");
    const float width = float(form->picWorkarea->Width());
    const float extent = clipboard.sngClipboardExtentsX;
    ASSERT_GT(extent, 0);
    const struct {
        const char *name;
        float lastX;
        float extent;
        float groupLeft; // the pasted point
    } cases[] = {
        {"inside", 500, extent, 500},
        {"past the right edge", width - 100, extent, width - extent},
        {"wider than the sheet", 500, width + 1000, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The paste takes the group's width from this field, so a case can pretend to be wider
        // than the sheet without needing wider items.
        clipboard.sngClipboardExtentsX = c.extent;
        form->sngLastX = c.lastX;
        form->sngLastY = 500;
        run("Paste");
        // The paste also writes the shifted point back to the form.
        EXPECT_FLOAT_EQ(form->sngLastX, c.groupLeft);
        float left = width;
        for (cScreenObject *item : top->SelectedItems)
            left = std::min(left, item->Left());
        // An item lies at the group's left edge plus its own offset in the clipboard. The first
        // entry is the leftmost of the two devices, so it is the one to compare with the smallest
        // edge.
        EXPECT_FLOAT_EQ(left, c.groupLeft + clipboard.ClipboardContents()[0].sngX);
    }
}

// The primary member must be carried over by its place in the group, because the pasted members
// are new records with new ids.
TEST_F(ClipboardTest, APastedCombinedDeviceKeepsTheSamePrimaryMember) {
    cScreenObject *first = device(1000, 1000), *second = device(3000, 1000);
    const kvf::AggregatePtr aggregate = design->KFWAggies->Create();
    for (cScreenObject *member : {first, second})
        aggregate->AddObject(static_cast<cSurrogateDevice *>(member->objActual())->KFWDevice());
    const std::shared_ptr<cScreenObject> combined = top->NewScreenDevice(nullptr, sotAggie);
    auto &source = *static_cast<cSurrogateAggie *>(combined->objActual());
    source.setKFWDevice(aggregate);
    // The second member is chosen on purpose: a paste that simply took the first would not pass.
    source.setPrimaryDevice(static_cast<cSurrogateDevice *>(second->objActual())->KFWDevice());
    combined->setItemPicture(design->AddPicture(QImage(32, 32, QImage::Format_RGB32), {}));
    combined->Move({5000.0, 2000.0, 480.0, 480.0});
    combined->setVisible(true);
    selectOnly({combined.get()});
    run("miEditCopy_Click");
    ASSERT_EQ(clipboard.Count(), 1);

    form->sngLastX = 1000;
    form->sngLastY = 4000;
    run("Paste");
    cScreenObject *pasted = top->objActiveItem();
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, combined.get());
    auto &copy = *static_cast<cSurrogateAggie *>(pasted->objActual());
    ASSERT_TRUE(copy.KFWDevice());
    const kvf::FrameworkObjectList members = copy.KFWDevice()->Objects(1);
    ASSERT_EQ(members.ObjectCount(), 2);
    ASSERT_TRUE(copy.PrimaryDevice());
    // Item counts from 0, so Item(1) is the second of the two pasted members. The last check rules
    // out a copy that still points at the source's member.
    EXPECT_EQ(copy.PrimaryDevice()->ID(), members.Item(1)->ID());
    EXPECT_NE(copy.PrimaryDevice()->ID(), source.PrimaryDevice()->ID());
}

} // namespace
