// Tests of the selection, its rectangle, the active item and the active media segment,
// and of the tracker handles of the single selected item.
#include "SheetFixture.h"
#include "design/model/SheetParts.h"
#include "design/sheet/cTracker.h"

namespace kvsheettest {

namespace {

class FakeMedia;

// A media segment that only knows its logical media.
class FakeSegment : public SheetSegment {
public:
    explicit FakeSegment(QString id, DesignMedia *media) : m_id(std::move(id)), m_media(media) {}
    controls::Control *Terminus1() const override { return nullptr; }
    controls::Control *Terminus2() const override { return nullptr; }
    void Redraw(bool) override {}
    void setVisible(bool) override {}
    QString ID() const override { return m_id; }
    void setZoomFactor(vb::Single) override {}
    vb::Single LowExtentX() const override { return 0; }
    vb::Single LowExtentY() const override { return 0; }
    vb::Single HighExtentX() const override { return 0; }
    vb::Single HighExtentY() const override { return 0; }
    // This is the link from a segment to its media: when a sheet makes the segment active, the
    // highlight reaches the FakeMedia through this pointer. The segment only borrows the pointer
    // and never deletes it.
    DesignMedia *MetaMedia() const override { return m_media; }
    void MedUnload() override {}
    void releaseParents() override {}

private:
    QString m_id;
    DesignMedia *m_media;
};

// A logical media that remembers whether it is highlighted.
class FakeMedia : public DesignMedia {
public:
    kvf::MediaPtr kfwMedia() const override { return nullptr; }
    SheetSegment *FirstSegment() const override { return nullptr; }
    // Only the last value is kept, so a test sees the final state and not how often it was
    // switched.
    void Highlight(bool on) override { highlighted = on; }
    void Clear() override {}
    bool highlighted = false;
};

} // namespace

// Three devices on the top sheet, none selected.
class SelectionTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        a = addDevice(*top, "CRV-H812", 1000, 1000);
        b = addDevice(*top, "CRV-H824", 4000, 2000);
        c = addDevice(*top, "CRV-R200", 7000, 3000);
        // A null device ends SetUp here, and GoogleTest then skips the test body, so the tests can
        // use the three pointers unchecked.
        ASSERT_TRUE(a && b && c);
        // The sizes are fixed here because the expected bounds are worked out from them: a spans
        // 1000 to 1480 both ways, b spans 4000 to 4600 across and 2000 to 2400 down.
        a->Move({1000, 1000, 480, 480});
        b->Move({4000, 2000, 600, 400});
        c->Move({7000, 3000, 480, 480});
        // Whatever the set-up recorded is dropped, so that a call found later was made by the test
        // itself.
        calls.clear();
    }

    cScreenObject *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(SelectionTest, TheSecondItemTurnsBothToTwoAndShowsTheRectangle) {
    // With true as second argument the selection starts afresh, with false it grows. The result is
    // the number of items selected afterwards.
    EXPECT_EQ(top->intAddToSelectedItems(a, true), 1);
    EXPECT_EQ(a->Highlight(), 1);
    EXPECT_FALSE(form->shpSelected->isVisible());
    const int handles = form->picHandle->Count();
    EXPECT_EQ(top->intAddToSelectedItems(b, false), 2);
    EXPECT_EQ(a->Highlight(), 2);
    EXPECT_EQ(b->Highlight(), 2);
    EXPECT_EQ(form->picHandle->Count(), handles - 8); // a's tracker went with its handles
    EXPECT_TRUE(form->shpSelected->isVisible());
    // The rectangle is the union of a and b: from a's corner at 1000, 1000 to b's far corner at
    // 4600, 2400, hence 3600 wide and 1400 high.
    EXPECT_EQ(form->shpSelected->Left(), 1000);
    EXPECT_EQ(form->shpSelected->Top(), 1000);
    EXPECT_EQ(form->shpSelected->Width(), 3600);
    EXPECT_EQ(form->shpSelected->Height(), 1400);
    EXPECT_EQ(top->sngSelRight, 4600);
    EXPECT_TRUE(calls.contains(QStringLiteral("Arranger.Show: False")));

    // With one item left, b falls back to highlight 1, the rectangle goes, and the bounds shrink
    // to b alone.
    EXPECT_EQ(top->intRemoveFromSelectedItems(a), 1);
    EXPECT_EQ(a->Highlight(), 0);
    EXPECT_EQ(b->Highlight(), 1);
    EXPECT_FALSE(form->shpSelected->isVisible());
    EXPECT_EQ(top->sngSelLeft, 4000);
    EXPECT_EQ(top->sngSelBottom, 2400);
}

TEST_F(SelectionTest, AddingTwiceChangesNothingAndClearingEmpties) {
    top->intAddToSelectedItems(a, true);
    top->intAddToSelectedItems(b, false);
    EXPECT_EQ(top->intAddToSelectedItems(b, false), 2);
    EXPECT_TRUE(top->booCheckSelected(b));
    EXPECT_FALSE(top->booCheckSelected(c));
    EXPECT_FALSE(top->booCheckSelected(nullptr));
    // A null item combined with true adds nothing but still empties the selection, which is how
    // callers clear it.
    EXPECT_EQ(top->intAddToSelectedItems(nullptr, true), 0);
    EXPECT_EQ(a->Highlight(), 0);
    EXPECT_EQ(b->Highlight(), 0);
    EXPECT_FALSE(form->shpSelected->isVisible());
    // The updates must be unlocked again after every path taken above, including the repeated add
    // and the clearing.
    EXPECT_FALSE(form->updatesLocked());
}

TEST_F(SelectionTest, OffpageConnectorsAreSelectedOnlyAsTheActiveItem) {
    auto offpage = top->NewScreenDevice(nullptr, sotOffpage);
    // Adding the connector directly is refused, so the count stays 0. Making it the active item
    // below does select it.
    EXPECT_EQ(top->intAddToSelectedItems(offpage.get(), true, false), 0);
    top->setObjActiveItem(offpage.get());
    EXPECT_TRUE(top->booCheckSelected(offpage.get()));
    EXPECT_EQ(top->objActiveItem(), offpage.get());
}

TEST_F(SelectionTest, ReSelectReadsTheBoundsFromTheRectangle) {
    top->intAddToSelectedItems(a, true);
    top->intAddToSelectedItems(b, false);
    // The rectangle is put where no item lies, so the bounds show which source was read: 10 + 300
    // gives 310 and 20 + 400 gives 420.
    form->shpSelected->Move(10, 20, 300, 400);
    // Null with false neither adds nor clears. The call only works out the bounds of a and b
    // again, and the last argument is ReSelect.
    top->intAddToSelectedItems(nullptr, false, false, true, true);
    EXPECT_EQ(top->sngSelLeft, 10);
    EXPECT_EQ(top->sngSelTop, 20);
    EXPECT_EQ(top->sngSelRight, 310);
    EXPECT_EQ(top->sngSelBottom, 420);
    // Without ReSelect they come from the items.
    top->intAddToSelectedItems(nullptr, false, false, true, false);
    EXPECT_EQ(top->sngSelLeft, 1000);
    EXPECT_EQ(top->sngSelBottom, 2400);
}

TEST_F(SelectionTest, TheOnlySelectedItemIsClippedToTheDrawingArea) {
    form->setSngZoomFactor(2);
    // The view size is read after the zoom is set, because the clipping is checked against the
    // zoomed area.
    const vb::Single h = form->ViewHeight(), w = form->ViewWidth();
    // Labels pushed past the edges can put an item there; Move keeps it inside.
    a->Control()->Move(-200, h - 300, 960, 960);
    top->intAddToSelectedItems(a, true);
    EXPECT_EQ(top->sngSelLeft, 0);
    EXPECT_EQ(top->sngSelTop, h - 300);
    EXPECT_EQ(top->sngSelRight, 760);
    EXPECT_EQ(top->sngSelBottom, h); // the area's own height, already zoomed
    // The item now ends at w + 860, so this time the right edge is the one clipped.
    a->Control()->Move(w - 100, 0, 960, 960);
    top->intAddToSelectedItems(a, true);
    EXPECT_EQ(top->sngSelRight, w);
}

TEST_F(SelectionTest, RemovingTheActiveItemMakesTheFirstRemainingOneActive) {
    // Making b active also selects it, which is why two more adds give three items. The order is
    // then b, a, c, so a is first once b has gone.
    top->setObjActiveItem(b);
    top->intAddToSelectedItems(a, false);
    top->intAddToSelectedItems(c, false);
    ASSERT_EQ(top->SelectedItems.Count(), 3);
    EXPECT_EQ(top->intRemoveFromSelectedItems(b), 2);
    EXPECT_EQ(top->objActiveItem(), a);
    top->intRemoveFromSelectedItems(a);
    top->intRemoveFromSelectedItems(c);
    EXPECT_EQ(top->objActiveItem(), nullptr);
}

TEST_F(SelectionTest, TheActiveItemDrivesTheImmediateDisplayAndQuickLook) {
    sheets.quickLook = &quickLook;
    top->setObjActiveItem(a);
    EXPECT_EQ(shell.immediateItem, a);
    EXPECT_EQ(quickLook.device, a);
    EXPECT_EQ(top->SelectedItems.Count(), 1);
    // Cleared so that the filter below sees only what the second, identical assignment causes: one
    // refresh and no new device.
    toolCalls.clear();
    top->setObjActiveItem(a); // the same item: a refresh
    EXPECT_EQ(toolCalls.filter(QStringLiteral("QuickLook")),
              QStringList{QStringLiteral("QuickLook.RefreshDisplay")});
    auto offpage = top->NewScreenDevice(nullptr, sotOffpage);
    top->setObjActiveItem(offpage.get());
    // An off-page connector can be the active item, but Quick Look gets no device for it.
    EXPECT_EQ(quickLook.device, nullptr);
    top->setObjActiveItem(nullptr);
    EXPECT_EQ(top->SelectedItems.Count(), 0);
    EXPECT_EQ(shell.immediateItem, nullptr);
    EXPECT_FALSE(shell.callsTo(QStringLiteral("RefreshMenuState")).isEmpty());
}

TEST_F(SelectionTest, OneActiveMediaSegmentInTheWholeDesign) {
    auto closet = design->NewWindow(0);
    FakeMedia mediaA, mediaB;
    auto segA = std::make_shared<FakeSegment>(QStringLiteral("1"), &mediaA);
    auto segB = std::make_shared<FakeSegment>(QStringLiteral("2"), &mediaB);
    top->Medias.Add(segA, segA->ID());
    closet->Medias.Add(segB, segB->ID());
    // An item is made active first, so that the next call can show that activating a segment drops
    // the active item.
    top->setObjActiveItem(a);
    top->setActiveMedia(segA);
    EXPECT_EQ(top->ActiveMedia(), segA.get());
    EXPECT_TRUE(mediaA.highlighted);
    EXPECT_EQ(top->objActiveItem(), nullptr);
    EXPECT_EQ(shell.immediateSegment, segA.get());
    // Activating a segment on another sheet must also reset the first sheet and its media's
    // highlight, since the two windows share one active segment.
    closet->setActiveMedia(segB);
    EXPECT_EQ(top->ActiveMedia(), nullptr);
    EXPECT_FALSE(mediaA.highlighted);
    EXPECT_TRUE(mediaB.highlighted);
    closet->setObjActiveItem(nullptr);
    EXPECT_EQ(closet->ActiveMedia(), segB.get()); // clearing the item keeps the segment
    cScreenObject *d = addDevice(*closet, "CRV-H812", 500, 500);
    // A real item, unlike the null above, does take the active state away from the segment.
    closet->setObjActiveItem(d);
    EXPECT_EQ(closet->ActiveMedia(), nullptr);
}

TEST_F(SelectionTest, HideSelectedItemsWhileTheyAreDragged) {
    top->intAddToSelectedItems(a, true);
    top->intAddToSelectedItems(b, false);
    top->HideSelectedItems(true);
    EXPECT_FALSE(a->Visible());
    EXPECT_FALSE(b->Visible());
    // c is not selected, so hiding must leave it alone.
    EXPECT_TRUE(c->Visible());
    top->HideSelectedItems(false);
    EXPECT_TRUE(a->Visible());
}

// --- trackers ---

TEST_F(SelectionTest, TrackerHandlesSitAroundTheItem) {
    top->intAddToSelectedItems(a, true);
    auto *tracker = dynamic_cast<cTracker *>(a->Tracker());
    ASSERT_NE(tracker, nullptr);
    // Handles run clockwise from the top left corner. The item spans 1000 to 1480: the near
    // handles start 90 before it at 910, the far ones at 1480, and the middle ones at 1240 - 45 =
    // 1195. Opposite handles share a cursor.
    const struct {
        double left, top;
        Qt::CursorShape pointer;
    } expected[8] = {{910, 910, Qt::SizeFDiagCursor},   {1195, 910, Qt::SizeVerCursor},
                     {1480, 910, Qt::SizeBDiagCursor},  {1480, 1195, Qt::SizeHorCursor},
                     {1480, 1480, Qt::SizeFDiagCursor}, {1195, 1480, Qt::SizeVerCursor},
                     {910, 1480, Qt::SizeBDiagCursor},  {910, 1195, Qt::SizeHorCursor}};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Handles are numbered from 1, while the table of expected values starts at 0.
        controls::Image *h = tracker->handle(n);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->Left(), expected[n - 1].left);
        EXPECT_EQ(h->Top(), expected[n - 1].top);
        EXPECT_EQ(h->cursor().shape(), expected[n - 1].pointer);
        EXPECT_TRUE(h->isVisible());
        EXPECT_TRUE(h->isEnabled());
    }
    // The handles follow the item.
    a->Move({2000, 2000});
    // Moving without a size keeps the 480, so handle 1 lies at 2000 - 90 and handle 5 at 2000 +
    // 480.
    EXPECT_EQ(tracker->handle(1)->Left(), 1910);
    EXPECT_EQ(tracker->handle(5)->Top(), 2480);
}

TEST_F(SelectionTest, TrackerVisibilityAndMultiples) {
    top->intAddToSelectedItems(a, true);
    auto *tracker = dynamic_cast<cTracker *>(a->Tracker());
    ASSERT_NE(tracker, nullptr);
    tracker->setVisible(true); // the value it has: nothing changes
    EXPECT_TRUE(tracker->handle(3)->isVisible());
    tracker->setMultiplesSelected(true);
    EXPECT_FALSE(tracker->handle(3)->isEnabled());
    EXPECT_EQ(tracker->handle(3)->Picture(), shell.handlePicture(false));
    tracker->setVisible(false);
    EXPECT_FALSE(tracker->handle(3)->isVisible());
    // During shut-down Hide leaves the handles alone.
    tracker->setVisible(true);
    // A null main window is what Hide takes as the sign of shut-down. It is put back after the
    // check.
    shell.main = nullptr;
    tracker->Hide();
    EXPECT_TRUE(tracker->handle(3)->isVisible());
    shell.main = &area;
}

TEST_F(SelectionTest, TrackersGiveTheirHandlesBackAndTheFormReusesTheLowestFree) {
    const int before = form->picHandle->Count();
    top->intAddToSelectedItems(a, true);
    EXPECT_EQ(form->picHandle->Count(), before + 8);
    top->intAddToSelectedItems(b, true); // a's tracker goes, b's comes
    // The count is level because a's eight handles were given back and b's eight were loaded.
    EXPECT_EQ(form->picHandle->Count(), before + 8);
    top->intAddToSelectedItems(nullptr, true);
    EXPECT_EQ(form->picHandle->Count(), before);

    std::vector<controls::Image *> handles;
    for (int i = 0; i < 8; ++i)
        handles.push_back(form->NewHandle());
    // With no tracker left, eight requests yield the indexes 1 to 8, so element 0 is not handed
    // out.
    EXPECT_EQ(handles.back()->Index(), 8);
    form->releaseHandle(handles[2]); // element 3
    controls::Image *next = form->NewHandle();
    ASSERT_NE(next, nullptr);
    // Elements 1, 2 and 4 to 8 are still taken, so 3 is the lowest free one, ahead of 9.
    EXPECT_EQ(next->Index(), 3);
}

TEST_F(SelectionTest, ATrackerWhoseFormUnloadedGivesNothingBack) {
    // The tracker is made directly instead of through a selection, so the test owns it and decides
    // when it is destroyed.
    auto tracker = top->NewTracker(*a);
    tracker->Show();
    const int loaded = form->picHandle->Count();
    form->Form_Unload();
    // Destroying the tracker after the unload is the point of the test: its destructor must not
    // release handles to the form any more, so the count stays as it was after Show.
    tracker.reset();
    EXPECT_EQ(form->picHandle->Count(), loaded);
}

} // namespace kvsheettest
