// SheetCommandsTest.cpp - the command methods of a drawing form: the file commands, the
// stacking of the active item, resizing it by its tracker handles, and quick look.
#include "design/canvas/SheetCommands.h"
#include "design/canvas/ItemResize.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/sheet/cTracker.h"
#include "design/sheet/fakes/RecordingSpreadsheet.h"

#include "platform/controls/Image.h"
#include "platform/controls/Shape.h"
#include "testing/QtMessageCatcher.h"

#include <QGraphicsScene>
#include <algorithm>
#include <functional>
#include <limits>

using namespace kvcanvastest;

// Each row drags one handle of a 600 by 400 rectangle and gives the rectangle that must come out.
// The places run clockwise from the left edge: 0 left, 1 top-left, 2 top, 3 top-right, 4 right, 5
// bottom-right, 6 bottom, 7 bottom-left. The edge or corner opposite the handle stays put, so
// place 1 growing to 825 by 550 keeps its bottom-right at 1600, 1400 and starts at 775, 850.
TEST(ItemResize, HandlesMoveTheirEdgesAndCornersKeepTheRatio) {
    const QRectF item(1000, 1000, 600, 400);
    const struct {
        int place;
        double dx, dy;
        // True keeps the width to height ratio. A corner then takes the smaller relative change:
        // 300/600 is 0.5 and 150/400 is 0.375, so both sides grow by 0.375 to 825 and 550. A side
        // handle has one displacement only, and the other dimension grows evenly about its middle:
        // place 4 by 300 gives 900 by 600 with the top moved from 1000 to 900.
        bool hold;
        QRectF expected;
    } cases[] = {
        {5, 300, 150, true, {1000, 1000, 825, 550}}, // the smaller displacement decides
        {5, 300, 0, true, {1000, 1000, 600, 400}},
        {5, 300, 150, false, {1000, 1000, 900, 550}}, // Alt: free
        {1, -300, -150, true, {775, 850, 825, 550}},
        {3, 300, -150, false, {1000, 850, 900, 550}},
        {7, -300, 150, false, {700, 1000, 900, 550}},
        {4, 300, 0, true, {1000, 900, 900, 600}},
        {4, 300, 0, false, {1000, 1000, 900, 400}},
        {6, 0, 100, true, {925, 1000, 750, 500}},
        {2, 0, -100, false, {1000, 900, 600, 500}},
        {0, -150, 0, true, {850, 950, 750, 500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "place " << c.place << " by " << c.dx << ", " << c.dy);
        // The function works on plain rectangles and needs no form or item, so the ratio
        // arithmetic is checked here apart from the mouse handling.
        const QRectF r = resizedItemRect(c.place, item, c.dx, c.dy, c.hold);
        EXPECT_NEAR(r.left(), c.expected.left(), 1e-6);
        EXPECT_NEAR(r.top(), c.expected.top(), 1e-6);
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-6);
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-6);
    }
    // The limits are a smallest side of 180 twips, which is 12 pixels of 15 twips, and the bounds
    // of the area. Exactly 180 still passes; 19800 + 400 = 20200 runs past the right edge at 20000
    // and is refused.
    const QSizeF area(20000, 20000);
    EXPECT_TRUE(resizeRectAllowed({0, 0, 180, 180}, 180, area));
    EXPECT_FALSE(resizeRectAllowed({0, 0, 150, 400}, 180, area)); // narrower than 12 pixels
    EXPECT_FALSE(resizeRectAllowed({-1, 0, 400, 400}, 180, area));
    EXPECT_FALSE(resizeRectAllowed({19800, 0, 400, 400}, 180, area));
}

namespace {

class SheetCommandsTest : public GestureTest {
protected:
    // Looks the command object up from the form at each call. The result is dereferenced
    // unchecked, so the form from the base fixture must already have its commands.
    SheetCommands &commands() { return *SheetCommands::of(*form); }
    // Stands in for the quick look before its window is loaded. It is a different object from the
    // recording quickLook, so a test can tell which of the two a command reached.
    QuickLook noQuickLook;
};

} // namespace

TEST_F(SheetCommandsTest, DraggingTheBottomRightHandleResizesTheItemOnRelease) {
    cScreenObject *item = device(3000, 3000);
    item->Move({2000.0, 2000.0, 600.0, 400.0});
    top->setObjActiveItem(item);
    // The press point is the origin of the drag: from 30, 30 to 330, 180 is a displacement of 300,
    // 150, and with the ratio held 600 by 400 becomes 825 by 550.
    commands().pichandle_MouseDown(5, 1, 0, 30, 30);
    EXPECT_TRUE(commands().booResizingItem);
    commands().pichandle_MouseMove(5, 1, 0, 330, 180);
    // During the drag the item itself is hidden, and its geometry changes only on release. That is
    // why the new rectangle is read after the MouseUp.
    EXPECT_FALSE(item->Visible());
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2587)));
    commands().pichandle_MouseUp(5, 1, 0, 330, 180);
    EXPECT_EQ(QRectF(item->Left(), item->Top(), item->Width(), item->Height()), QRectF(2000, 2000, 825, 550));
    EXPECT_TRUE(item->Visible());
    EXPECT_FALSE(form->shpSelected->Visible());
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2589)));

    // With Alt the ratio is free; a drag below twelve pixels keeps the last size allowed.
    commands().pichandle_MouseDown(5, 1, 0, 0, 0);
    // The 4 is the Alt bit of the shift argument. This drag starts from the 825 by 550 left by the
    // first one, so 75 more makes the width 900.
    commands().pichandle_MouseMove(5, 1, 4, 75, 0);
    commands().pichandle_MouseMove(5, 1, 4, -800, 0); // 25 twips wide: too narrow
    // The release point is itself too narrow, 825 - 800 = 25, so the release must apply the last
    // rectangle that was allowed, 900 wide, and not work one out from its own position.
    commands().pichandle_MouseUp(5, 1, 4, -800, 0);
    EXPECT_EQ(QRectF(item->Left(), item->Top(), item->Width(), item->Height()), QRectF(2000, 2000, 900, 550));
}

TEST_F(SheetCommandsTest, APressOnAMediaHandleBringsTheSelectionRectangleToTheFront) {
    const cScreenObject *first = device(3000, 3000);
    const cScreenObject *second = device(6000, 3000);
    // Recomputed at each call, because the rectangle must end above whichever of the two items is
    // higher at that moment.
    const auto front = [&] { return std::max(first->Control()->zValue(), second->Control()->zValue()); };
    form->shpSelected->ZOrder(1);
    // Proves that the rectangle really starts behind the items. Without this the check after the
    // press could pass with no change of order at all.
    ASSERT_LT(form->shpSelected->zValue(), front());
    emit form->imgHandle->MouseDown(0, 1, 0, 45, 45);
    EXPECT_GT(form->shpSelected->zValue(), front());
}

// The user's drag of a tracker handle resizes the item; a drag whose release is lost
// resizes nothing, neither then nor at the next click, and the item and its handles are
// back where they were as soon as the drag is over.
TEST_F(SheetCommandsTest, AHandleDraggedThroughTheViewResizesAndALostReleaseResizesNothing) {
    cScreenObject *item = device(3000, 3000);
    item->Move({2000.0, 2000.0, 600.0, 400.0});
    top->setObjActiveItem(item);
    auto *tracker = dynamic_cast<cTracker *>(item->Tracker());
    ASSERT_NE(tracker, nullptr);
    tracker->Show();
    settle();
    // Finds the bottom-right handle by its place, the index modulo 8, as one tracker's handles may
    // carry indexes beyond 7. It reads the tracker variable by reference, so it follows the new
    // tracker that is fetched at the end of each round below.
    const auto corner = [&]() -> QPointF {
        for (int n = 1; n <= 8; ++n)
            if (const controls::Image *h = tracker->handle(n); h && h->Index() % 8 == 5)
                return form->picWorkarea->mapFromItem(h, h->boundingRect().center());
        ADD_FAILURE() << "no bottom-right handle";
        return {};
    };
    const auto rectOf = [&] { return QRectF(item->Left(), item->Top(), item->Width(), item->Height()); };
    // Collects Qt's own warnings from here on, so that a grab of the mouse that Qt objects to
    // during the drag fails the test even when the resize comes out right.
    const kvtest::QtMessageCatcher warnings;
    const QPointF from = corner();
    dragThroughView(from, from + QPointF(300, 150));
    EXPECT_EQ(warnings.holding(QStringLiteral("grabMouse")), QStringList());
    const QRectF resized = rectOf();
    EXPECT_EQ(resized.topLeft(), QPointF(2000, 2000));
    // The points of a drag through the view are rounded to whole pixels, so the size may differ
    // from 825 by 550 by up to one pixel, 15 twips. The top-left corner does not take part in the
    // drag and must match exactly.
    EXPECT_NEAR(resized.width(), 825, 15);
    EXPECT_NEAR(resized.height(), 550, 15);
    EXPECT_TRUE(item->Visible());

    const auto shownAsBefore = [&](QPointF handleWas) {
        EXPECT_TRUE(item->Visible());
        EXPECT_FALSE(form->shpSelected->Visible());
        for (int n = 1; n <= 8; ++n)
            EXPECT_TRUE(tracker->handle(n) && tracker->handle(n)->Visible()) << "handle " << n;
        EXPECT_EQ(corner(), handleWas);
    };
    // How the drag ends without its release.
    std::vector<LostRelease> endings = lostReleases();
    // A further ending besides those of the fixture: the release is lost and the user simply
    // clicks again. The click goes to the middle of the item's unchanged rectangle and ignores the
    // point where the drag stopped.
    endings.push_back({"the next press comes first, a click on the item", [&](QPointF) {
                           const QPointF middle = rectOf().center();
                           sendThroughView(QEvent::MouseButtonPress, middle, Qt::LeftButton);
                           sendThroughView(QEvent::MouseButtonRelease, middle, Qt::NoButton);
                       }});
    for (const LostRelease &ending : endings) {
        SCOPED_TRACE(ending.name);
        const QPointF again = corner();
        sendThroughView(QEvent::MouseButtonPress, again, Qt::LeftButton);
        sendThroughView(QEvent::MouseMove, again + QPointF(600, 300), Qt::LeftButton);
        sendThroughView(QEvent::MouseMove, again + QPointF(900, 450), Qt::LeftButton);
        EXPECT_FALSE(item->Visible());
        // Emptied in mid-drag so that the messages checked below can only come from the ending.
        // The list is searched for whole entries, so the blank status text matches only a message
        // that is really empty.
        shell.calls.clear();
        ending.end(again + QPointF(900, 450));
        EXPECT_EQ(rectOf(), resized);
        shownAsBefore(again);
        EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: "))) << "no longer resizing";
        EXPECT_FALSE(shell.calls.contains(QStringLiteral("ShowStatusMessage: ") + kv::GetResString(2589)));
        // A later click elsewhere must not finish the abandoned drag; the rectangle is compared
        // once more after it.
        sendThroughView(QEvent::MouseButtonPress, {8000, 8000}, Qt::LeftButton);
        sendThroughView(QEvent::MouseButtonRelease, {8000, 8000}, Qt::NoButton);
        EXPECT_EQ(rectOf(), resized);
        // The press outside took the item's selection and its tracker with it.
        top->setObjActiveItem(item);
        // The tracker must be asked for again, since the old pointer belongs to the selection that
        // has just gone. The lambdas above share this variable and use the new one in the next
        // round.
        tracker = dynamic_cast<cTracker *>(item->Tracker());
        ASSERT_NE(tracker, nullptr);
        tracker->Show();
        settle();
    }
}

TEST_F(SheetCommandsTest, BringToFrontAndSendToBack) {
    cScreenObject *a = device(1000, 1000), *b = device(3000, 1000), *c = device(5000, 1000);
    top->setObjActiveItem(a);
    // Choice 0 brings to the front and choice 1 sends to the back. The expected lists run from
    // back to front, so a moves from first to last.
    commands().miDeviceOrderChoice_Click(0);
    EXPECT_EQ(itemOrder(), (QStringList{b->ID, c->ID, a->ID}));
    commands().miDeviceOrderChoice_Click(0); // already in front: nothing
    EXPECT_EQ(itemOrder(), (QStringList{b->ID, c->ID, a->ID}));
    top->setObjActiveItem(c);
    commands().miDeviceOrderChoice_Click(1);
    EXPECT_EQ(itemOrder(), (QStringList{c->ID, b->ID, a->ID}));
    // The stacking is also written to the framework record as a place counted from 1 at the back:
    // a is the third of three items, hence "3".
    EXPECT_EQ(a->objActual()->frameworkRecord()->GetProperty(QStringLiteral("ZIndex")), QStringLiteral("3"));
}

TEST_F(SheetCommandsTest, SaveOnAnUntitledDesignRunsSaveAs) {
    // An untitled design is known by the start of its file name, the text of resource 2530. The
    // same check after the command shows that the cancelled dialog left the name alone.
    EXPECT_TRUE(design->strFileName().startsWith(kv::GetResString(2530)));
    for (const char *name :
         {"miFileSave_Click", "miFileSaveAs_Click", "miFileClose_Click", "miDeviceLayout_Click"})
        EXPECT_TRUE(form->hasCommand(QLatin1String(name))) << name;
    form->CallCommand(QStringLiteral("miFileSave_Click")); // the dialog answers Cancel under a script
    EXPECT_TRUE(design->strFileName().startsWith(kv::GetResString(2530)));
    // The saving state must not be entered at all when the dialog is cancelled, not merely entered
    // and left again.
    EXPECT_EQ(states.calls.filter(QStringLiteral("SetState: ") + StateName(ST_SavingFile)).size(), 0);
}

TEST_F(SheetCommandsTest, TheLayoutDialogsAnswerIsApplied) {
    cScreenObject *item = device(3000, 3000);
    top->setObjActiveItem(item);
    dialogs.layout = {true, false, QStringLiteral("<9>")};
    // Drops the label strings recorded while the device was made, so the list then holds exactly
    // what the layout command applies.
    labels.serialized.clear();
    commands().miDeviceLayout_Click();
    EXPECT_TRUE(dialogs.calls.contains(QStringLiteral("Layout: ") + item->ID));
    EXPECT_EQ(labels.serialized, QStringList{item->ID + QStringLiteral(": <9>")});
    dialogs.layout = {false, false, QStringLiteral("<1>")}; // cancelled: nothing applied
    commands().miDeviceLayout_Click();
    // Still the one entry of the accepted dialog: the cancelled one also carried a string, "<1>",
    // and it must not reach the item.
    EXPECT_EQ(labels.serialized.size(), 1);
}

TEST_F(SheetCommandsTest, TheSpreadsheetCommandSwitchesTheWindowToItsOtherView) {
    // Declared before the forms object that records into it, so that it is destroyed after it.
    QStringList gridCalls;
    fakes::RecordingSpreadsheetForms grids{gridCalls, &area};
    sheets.spreadsheetForms = &grids;
    form->CallCommand(QStringLiteral("miViewSpreadsheet_Click"));
    EXPECT_EQ(top->ActiveState(), asSpreadSheet);
    EXPECT_TRUE(gridCalls.contains(QStringLiteral("populateDetails")));
    // The forms record into this test: they go before it ends.
    while (sheets.DesignSheets.Count() > 0)
        sheets.DesignSheets.Item(1)->Unload();
    settle();
}

TEST_F(SheetCommandsTest, QuickLookFromAPopUpBringsTheWindowUpForItsItem) {
    cScreenObject *hub = device(3000, 3000);
    const std::shared_ptr<cSheetWindow> lab = addCollectionWindow(*top, QStringLiteral("Lab"), 6000, 3000);
    cScreenObject *collection = lab->AssociatedScreenObject;
    // Until the window is loaded the sheets reach a quick look that does nothing; showing
    // it puts the loaded window in its place, as the program does.
    int shown = 0;
    sheets.showQuickLook = [&] {
        ++shown;
        sheets.quickLook = &quickLook;
    };
    const struct {
        const char *command;
        cScreenObject *item;
    } cases[] = {{"miDeviceQuickLook_Click", hub}, {"miCollectionQuickLook_Click", collection}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // Every case starts again from the unloaded state with the recorded window and device
        // cleared, so the second command cannot pass on what the first one left behind.
        sheets.quickLook = &noQuickLook;
        quickLook.window = nullptr;
        quickLook.device = nullptr;
        shown = 0;
        top->setObjActiveItem(c.item);
        form->CallCommand(QString::fromLatin1(c.command));
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(quickLook.window, top.get());
        EXPECT_EQ(quickLook.device, c.item) << "the window shows the item the pop-up was for";
    }
}
