// The combined-device dialogs over sample devices: the primary device choice before
// combining, the contents list, a media removed inside, and taking the combined device
// apart again.
#include "design/canvas/tests/GestureFixture.h"
#include "design/dialogs/CombinedDeviceContents.h"
#include "design/dialogs/DeviceDialogs.h"
#include "design/dialogs/frmAggList.h"
#include "design/dialogs/frmAggOpts.h"
#include "design/model/cSurrogateAggie.h"
#include "design/sheet/tests/MediaFixture.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace kvsheettest {
namespace {

using namespace kvdesign;

// Runs the two combined-device dialogs against a sheet holding four sample devices and two media.
// A test stores its steps in script; when AggOpts or AggDevice opens a dialog, the modal runner
// shows it and hands it to that script, so the checks on the open dialog run inside the call. Once
// the call returns, the test looks at the answer, the aggregate and the items left on the sheet.
// Dialogs are closed by their own buttons or keys within the script.
class CombinedDevice : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        sheets.currentDrawingForm = form;
        dialogs = std::make_unique<DeviceDialogs>(sheets);
        // Takes the place of the modal wait: the script runs synchronously and the runner returns
        // as soon as it ends. With no script set, the dialog is shown and nothing is pressed.
        dialogs->setModalRunner([this](QDialog &dialog) {
            ++shown;
            dialog.show();
            if (script)
                script(dialog);
        });
        // Core, Edge and Wall stand in one row, 2000 apart and in this left-to-right order, so row
        // 1 of a list of them is Edge. Uplink lies below and is never among the combined devices.
        a = deviceOn(*top, "CRV-H824", QStringLiteral("Core"), 1500, 1500);
        b = deviceOn(*top, "CRV-H824", QStringLiteral("Edge"), 3500, 1500);
        c = deviceOn(*top, "CRV-H824", QStringLiteral("Wall"), 5500, 1500);
        outside = deviceOn(*top, "CRV-H824", QStringLiteral("Uplink"), 3500, 5000);
        connect(*a, *b);       // runs inside once combined
        connect(*b, *outside); // stays outside, on the combined item
    }
    // Dropped here rather than left to the destructor, so that the dialogs are gone before the
    // derived fixture unloads the forms in its own TearDown.
    void TearDown() override { dialogs.reset(); }

    // The first call passes no item and starts the selection afresh; the items then join it in the
    // order given.
    void select(std::initializer_list<cScreenObject *> items) {
        top->intAddToSelectedItems(nullptr, true);
        for (cScreenObject *item : items)
            top->intAddToSelectedItems(item, false, true);
    }
    // Combines a, b and c as "Rack" with Edge as the primary device.
    cScreenObject *combineThree() {
        // AggOpts only collects the choice; the devices are combined by CreateAggieFromSelected,
        // which is given that answer. The script stays installed afterwards, so a test that opens
        // another dialog must set its own first.
        select({a, b, c});
        // Captures nothing, because script outlives this call.
        script = [](QDialog &dialog) {
            auto &f = static_cast<frmAggOpts &>(dialog);
            f.Text1->setText(QStringLiteral("Rack"));
            f.List1->setCurrentRow(1);
            f.Command1[0]->click();
        };
        const AggOptsAnswer answer = dialogs->AggOpts(top->SelectedItems.values());
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(answer.booResult);
        top->CreateAggieFromSelected(answer);
        return top->objActiveItem();
    }
    // Gives null for a null item and for an item whose actual object is not a combined device, so
    // callers assert the result before using it.
    static kvf::AggregatePtr aggregateOf(cScreenObject *item) {
        auto *surrogate = item ? dynamic_cast<cSurrogateAggie *>(item->objActual()) : nullptr;
        return surrogate ? surrogate->KFWDevice() : nullptr;
    }
    QStringList rows(const QListWidget &list) const {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.item(i)->text();
        return texts;
    }

    std::unique_ptr<DeviceDialogs> dialogs;
    // Called for each dialog the runner shows. Scripts that capture a test's locals by reference
    // may run only while those locals live.
    std::function<void(QDialog &)> script;
    // Counts dialogs shown through the runner; staying at 0 proves that a call ended before
    // opening one.
    int shown = 0;
    // Plain pointers to items the sheet holds. After combining and taking apart, tests search the
    // sheet for the members again rather than use a, b and c.
    cScreenObject *a = nullptr, *b = nullptr, *c = nullptr, *outside = nullptr;
};

TEST_F(CombinedDevice, ThePrimaryChoiceListsTheSelectedDevices) {
    select({a, b, c});
    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmAggOpts &>(dialog);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Create Combined Device"));
        // The proposed identifier carries the number of items on the sheet plus one: with the four
        // devices here, 5. Media are not counted among these items.
        EXPECT_EQ(f.Text1->text(), kv::LoadResText(2387).arg(top->ScreenObjects.Count() + 1));
        EXPECT_EQ(rows(*f.List1),
                  (QStringList{QStringLiteral("Core"), QStringLiteral("Edge"), QStringLiteral("Wall")}));
        EXPECT_EQ(f.List1->currentRow(), 0);
        f.Text1->clear();
        // An empty identifier cannot be accepted, so the script leaves through the other button.
        EXPECT_FALSE(f.Command1[0]->isEnabled());
        f.Command1[1]->click();
    };
    const AggOptsAnswer answer = dialogs->AggOpts(top->SelectedItems.values());
    EXPECT_FALSE(answer.booResult);
    // A cancelled answer still carries the list. ItemData counts from 1, so the entry at index 2
    // holds 3.
    ASSERT_EQ(answer.List1.size(), 3);
    EXPECT_EQ(answer.List1[2].ItemData, 3);
}

TEST_F(CombinedDevice, ASelectionWithoutDevicesRaisesNoDevicesAndShowsNothing) {
    // A collection has a screen object and can be selected, yet it offers no device to choose as
    // primary.
    cScreenObject *closet =
        addCollectionWindow(*top, QStringLiteral("Closet"), 8000, 1500)->AssociatedScreenObject;
    struct Case {
        const char *name;
        QList<cScreenObject *> selected;
    } cases[] = {{"empty", {}}, {"only a collection", {closet}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The failure line is reached only if AggOpts returns normally. The error must come before
        // any dialog, which the count after the loop confirms for both cases.
        try {
            dialogs->AggOpts(c.selected);
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), kNoDevicesInSelection);
            EXPECT_EQ(e.description(), QStringLiteral("No devices."));
        }
    }
    EXPECT_EQ(shown, 0);
}

TEST_F(CombinedDevice, IdentifierTypingStopsAfterTwentySixCharacters) {
    // The form is built directly, without DeviceDialogs or the runner, so the test shows it itself
    // and shown stays untouched.
    frmAggOpts f(0);
    int refused = 0;
    // Replaces the beep with a counter, which makes each refused key visible to the test.
    f.Beep = [&] { ++refused; };
    f.show();
    // Filled by setText, not by keys, to stand exactly at the limit; the cursor goes to the end so
    // that the next key would be the 27th character.
    f.Text1->setText(QString(26, QLatin1Char('r')));
    f.Text1->setCursorPosition(26);
    QTest::keyClick(f.Text1, Qt::Key_Z);
    EXPECT_EQ(f.Text1->text().size(), 26);
    EXPECT_EQ(refused, 1);
    // Backspace must get through at the limit. The length goes 26, 25, 26, and the second Z is
    // taken without a beep, so the count stays 1.
    QTest::keyClick(f.Text1, Qt::Key_Backspace);
    QTest::keyClick(f.Text1, Qt::Key_Z);
    EXPECT_EQ(f.Text1->text().size(), 26);
    EXPECT_EQ(refused, 1);
}

TEST_F(CombinedDevice, CombinedListedDisconnectedInsideAndUncombined) {
    cScreenObject *combined = combineThree();
    const kvf::AggregatePtr aggregate = aggregateOf(combined);
    ASSERT_TRUE(aggregate);
    EXPECT_EQ(aggregate->deviceIdentifier(), QStringLiteral("Rack"));
    // Only the media between Core and Edge counts as inside; the one from Edge to Uplink crosses
    // the border and is left out.
    ASSERT_EQ(aggregate->Objects(4).ObjectCount(), 1);
    // Read now because the combined item is gone by the time the members' places are checked.
    const float left = combined->Left(), topEdge = combined->Top(), zoom = combined->zoomFactor();

    // Reopened from the selection, its identifier is proposed and its primary preselected.
    select({combined});
    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmAggOpts &>(dialog);
        EXPECT_EQ(f.Text1->text(), QStringLiteral("Rack"));
        EXPECT_EQ(f.List1->currentItem()->text(), QStringLiteral("Edge"));
        f.Command1[1]->click();
    };
    dialogs->AggOpts(top->SelectedItems.values());

    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmAggList &>(dialog);
        EXPECT_TRUE(frmAggList::loaded());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Combined Device -- Rack"));
        const QStringList texts = rows(*f.lstContents);
        // Rows 0 to 2 are the devices, row 3 the separator, and rows 4 to 6 belong to the single
        // media inside. An ASSERT in a lambda leaves only the lambda, which here is enough to keep
        // the indexing below within the list.
        ASSERT_EQ(texts.size(), 7);
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Core CRV ")));
        EXPECT_EQ(texts[3], QStringLiteral(" "));
        EXPECT_EQ(f.intSeparatorRow, 3);
        EXPECT_TRUE(texts[5].startsWith(QStringLiteral(" -- Core CRV ")));
        EXPECT_FALSE(f.Command1[3]->isEnabled()) << "nothing selected";
        // The two flags are the expected states of Command1[4], which goes with device rows, and
        // Command1[5], which goes with media rows. The separator enables neither, though
        // Command1[3] is enabled there as on the other rows.
        struct Row {
            int row;
            bool internal, disconnect;
        } expected[] = {{1, true, false}, {3, false, false}, {4, false, true}, {6, false, true}};
        for (const Row &r : expected) {
            SCOPED_TRACE(r.row);
            f.lstContents->setCurrentRow(r.row);
            EXPECT_TRUE(f.Command1[3]->isEnabled());
            EXPECT_EQ(f.Command1[4]->isEnabled(), r.internal);
            EXPECT_EQ(f.Command1[5]->isEnabled(), r.disconnect);
        }
        // Row 5 is only one of the media's three rows, yet disconnecting from it removes the whole
        // media: 7 rows become 4.
        f.lstContents->setCurrentRow(5);
        f.Command1[5]->click();
        EXPECT_EQ(rows(*f.lstContents).size(), 4);
        EXPECT_EQ(rows(*f.lstContents).constLast(), QStringLiteral(" "))
            << "no media inside: the separator ends it";
        // The aggregate itself has lost the media, not just the list that displays it.
        EXPECT_EQ(aggregate->Objects(4).ObjectCount(), 0);
        // Enabled because AggDevice was called with true; another test passes false and finds this
        // button disabled.
        EXPECT_TRUE(f.Command1[1]->isEnabled());
        f.Command1[1]->click();
        EXPECT_FALSE(f.isVisible());
    };
    // The whole script runs inside this call, including the click that takes the device apart, so
    // the sheet is already changed when it returns.
    dialogs->AggDevice(true, aggregate);
    EXPECT_FALSE(frmAggList::loaded());

    // Three devices again, in a row along the combined item's top, centred on its left edge.
    QList<cScreenObject *> members;
    for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects) {
        EXPECT_NE(item->intType(), sotAggie);
        if (item->intType() == sotDevice && item.get() != outside)
            members.append(item.get());
    }
    ASSERT_EQ(members.size(), 3);
    // Sorted by position, so that the checks do not depend on the order in which the sheet keeps
    // its items.
    std::sort(members.begin(), members.end(),
              [](cScreenObject *x, cScreenObject *y) { return x->Left() < y->Left(); });
    // One place in the row is 32 pixels at the item's zoom, in twips. At zoom 1 and 15 twips per
    // pixel the step is 480, which puts the members at left - 720, left - 240 and left + 240. The
    // last place ends at left + 720, so the row is centred on left.
    const double step = 32.0 * zoom * win::TwipsPerPixelX();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(members[k]->Left(), left + k * step - 1.5 * step, 1.0);
        EXPECT_NEAR(members[k]->Top(), topEdge, 1.0);
    }
    EXPECT_EQ(deviceOf(members[1])->deviceIdentifier(), QStringLiteral("Edge"));
    // The outside media ends on Edge again.
    ASSERT_EQ(top->mediaSegments().size(), 1);
    const cMediaSegment *toUplink = top->mediaSegments().constFirst();
    // Either end may be the one on Edge; the direction of the media is not part of the check.
    EXPECT_TRUE(toUplink->ObjTerminus1() == members[1] || toUplink->ObjTerminus2() == members[1]);
    // The combined item was the active, selected one. Nothing may still refer to it after it has
    // gone.
    EXPECT_EQ(top->objActiveItem(), nullptr);
    EXPECT_EQ(top->SelectedItems.Count(), 0);
}

TEST_F(CombinedDevice, ACombinedDeviceWithoutMembers) {
    // Made directly on the sheet, since the dialog would refuse to combine without devices.
    cSurrogateAggie *empty = top->CreateAggregate(true);
    cScreenObject *item = empty->objScreenObject;
    const kvf::AggregatePtr aggregate = empty->KFWDevice();
    ASSERT_TRUE(aggregate);
    EXPECT_EQ(empty->PrimaryDevice(), nullptr);
    // Counted with the empty combined device included, so that taking it apart must lower both by
    // exactly one.
    const int items = top->ScreenObjects.Count(), aggregates = design->KFWAggies->GetCount();

    // Nothing to choose a primary device from.
    try {
        dialogs->AggOpts({item});
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), kNoDevicesInSelection);
    }
    EXPECT_EQ(shown, 0);

    // Its contents are the separator alone; taking it apart leaves nothing behind.
    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmAggList &>(dialog);
        EXPECT_EQ(rows(*f.lstContents), QStringList{QStringLiteral(" ")});
        f.lstContents->setCurrentRow(0);
        EXPECT_FALSE(f.Command1[4]->isEnabled());
        EXPECT_FALSE(f.Command1[5]->isEnabled());
        f.Command1[1]->click();
    };
    dialogs->AggDevice(true, aggregate);
    EXPECT_EQ(top->ScreenObjects.Count(), items - 1);
    EXPECT_EQ(design->KFWAggies->GetCount(), aggregates - 1);
    EXPECT_EQ(top->mediaSegments().size(), 2) << "the media of the other devices stay";
}

TEST_F(CombinedDevice, UncombiningRedrawsTheMediaThatRanInside) {
    const kvf::AggregatePtr aggregate = aggregateOf(combineThree());
    ASSERT_TRUE(aggregate);
    // Called without the dialog. Both media are back on the sheet: the one between Core and Edge,
    // redrawn, and the one to Uplink. In the test that disconnects inside first, only the second
    // remains.
    UncombineAggregate(*top, aggregate);
    EXPECT_EQ(top->mediaSegments().size(), 2);
    EXPECT_EQ(aggregate->Objects(1).ObjectCount(), 0);
}

TEST_F(CombinedDevice, EscAppliesTheIdentifierAndInternalConnectionWaitsForTheConnectionDialog) {
    const kvf::AggregatePtr aggregate = aggregateOf(combineThree());
    ASSERT_TRUE(aggregate);
    bool connectionDialogOpen = true;
    // The dialog asks this function whether the connection dialog is open; the local flag lets the
    // script change the answer while the contents list is showing.
    dialogs->connOptionsLoaded = [&] { return connectionDialogOpen; };
    script = [&](QDialog &dialog) {
        auto &f = static_cast<frmAggList &>(dialog);
        EXPECT_FALSE(f.Command1[1]->isEnabled()) << "not asked for";
        // Row 0 is a device row, which would normally enable Command1[4]; the open connection
        // dialog holds it back.
        f.lstContents->setCurrentRow(0);
        EXPECT_FALSE(f.Command1[4]->isEnabled());
        connectionDialogOpen = false;
        // Changing the flag tells the dialog nothing. Moving to a different row makes it ask
        // again, whereas setting row 0 once more would signal no change.
        f.lstContents->setCurrentRow(1);
        EXPECT_TRUE(f.Command1[4]->isEnabled());
        f.Text1->setText(QStringLiteral("Rack 2"));
        // Esc closes the dialog but keeps the typed identifier, as the check on the aggregate
        // after the call shows.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    };
    dialogs->AggDevice(false, aggregate);
    EXPECT_EQ(aggregate->deviceIdentifier(), QStringLiteral("Rack 2"));
}

// The combined device's dialog opened as the user opens it, from the sheet: the drawing
// form has its mouse handlers and pop-up commands.
class CombinedDeviceOnTheSheet : public CombinedDevice {
protected:
    // The canvas is set up and attached before the base set-up, so that it is in place when the
    // sheet gets its devices. The clock stands still at 1000.
    void SetUp() override {
        canvas.neighbours = &neighbours;
        canvas.clock = [] { return qint64(1000); };
        canvas.attach();
        CombinedDevice::SetUp();
    }
    void TearDown() override {
        CombinedDevice::TearDown();
        // The forms go while the canvas they were given still stands.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        settle();
    }
    // Declared before canvas, which is given its address, so that it is destroyed after canvas.
    kvcanvastest::RecordingCanvasNeighbours neighbours;
    CanvasContext canvas{sheets};
};

// In both ways the combined item disappears while the handler that opened the dialog is still
// running, so that handler must not go on using the item.
TEST_F(CombinedDeviceOnTheSheet, UncombineFromTheDoubleClickOrThePopUpLeavesNoCombinedItemBehind) {
    const struct {
        const char *how;
        std::function<void(frmChild &, cScreenObject &)> open;
    } ways[] = {
        {"double click",
         [](frmChild &f, cScreenObject &item) {
             SheetGestures::of(f)->imgDevice_DblClick(item.Control()->Index());
         }},
        {"pop-up Configure...",
         [](frmChild &f, cScreenObject &) { f.CallCommand(QStringLiteral("miDeviceConfigure_Click")); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        cScreenObject *combined = combineThree();
        ASSERT_NE(combined, nullptr);
        const kvf::AggregatePtr aggregate = aggregateOf(combined);
        // Counts the combined item and Uplink, 2 in all; afterwards three members replace one
        // item, which gives 4, hence items + 2.
        const int items = top->ScreenObjects.Count();
        states.SetState(ST_META_SELECT);
        // The qualified name is needed because this fixture's dialogs hides the one in SheetTest.
        // The sheet calls the latter, and its hook opens the real contents dialog from there.
        SheetTest::dialogs.duringAggDevice = [&] { dialogs->AggDevice(true, aggregate); };
        script = [](QDialog &dialog) { static_cast<frmAggList &>(dialog).Command1[1]->click(); };
        way.open(*form, *combined);
        // Cleared because the hook refers to this pass's aggregate, which ends with the loop body.
        SheetTest::dialogs.duringAggDevice = nullptr;
        EXPECT_EQ(top->ScreenObjects.Count(), items + 2) << "three members for one combined item";
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
            EXPECT_NE(item->intType(), sotAggie);
        EXPECT_EQ(top->objActiveItem(), nullptr) << "the active item is not the one that went";
        EXPECT_EQ(top->SelectedItems.Count(), 0);
        // The sheet goes on working: the members combine again.
        a = b = c = nullptr;
        QList<cScreenObject *> members;
        for (const std::shared_ptr<cScreenObject> &item : top->ScreenObjects)
            if (item.get() != outside)
                members.append(item.get());
        ASSERT_EQ(members.size(), 3);
        // The next pass calls combineThree, which selects through these three fields, so they must
        // point to the new items.
        a = members[0], b = members[1], c = members[2];
    }
}

} // namespace
} // namespace kvsheettest
