// WorkAreaGesturesTest.cpp - the mouse on the empty drawing area: rubber bands, clicks
// that clear the selection or pick a media segment, select all, free text, the scale
// bar and new shapes.
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/NearestMedia.h"
#include "platform/controls/Overlay.h"

namespace {

using namespace kvcanvastest;

// Drives the mouse handlers of the drawing area directly, in twips, and checks what they leave
// behind in the selection, the state machine and the recorded calls. Three devices stand in a row,
// and the tests name them by their position in the list, left to right. A gesture is a press, some
// moves and a release; the state set by the press decides what the later steps do. The shell and
// the neighbouring parts record calls as text, so the tests compare strings and lists, and the
// lists are emptied before a step whose calls are checked on their own.
class WorkAreaTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        // Centres at 200, 300 and 400 pixels across, 200 pixels down.
        for (float x : {3000.f, 4500.f, 6000.f})
            items.append(device(x, 3000));
        // Setting up may itself have recorded calls. They are dropped here because later tests
        // compare the complete list of state changes, not just its end.
        shell.calls.clear();
        states.calls.clear();
    }
    QList<cScreenObject *> items;
};

TEST_F(WorkAreaTest, RubberBandsSelectTheItemsWhoseCentresTheyHoldInWholePixels) {
    // A pixel is 15 twips, so the centres at 3000, 4500 and 6000 are pixels 200, 300 and 400. The
    // first band runs from 2940 to 3060 down, pixels 196 to 204: it holds two centres but is too
    // flat to count. The edge cases show that the left and top edges belong to the band and the
    // right and bottom ones do not: a band ending at 4500 leaves out the centre at pixel 300, one
    // starting there takes it.
    const struct {
        const char *name;
        QPointF from, to;
        QStringList selected; // by position in items
        QString status;
    } cases[] = {
        {"200 x 8 pixels", {2000, 2940}, {5000, 3060}, {}, ""},
        {"200 x 20 pixels", {2000, 2850}, {5000, 3150}, {"0", "1"}, "2 items selected."},
        {"drawn from the far corner", {5000, 3150}, {2000, 2850}, {"0", "1"}, "2 items selected."},
        {"a centre on the right edge", {1500, 2700}, {4500, 3300}, {"0"}, "One item selected."},
        {"a centre on the bottom edge", {1500, 2700}, {7000, 3000}, {}, ""},
        {"a centre on the left and top edges", {4500, 3000}, {6500, 3600}, {"1", "2"}, "2 items selected."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so the active item of the case before is removed first.
        top->setObjActiveItem(nullptr);
        shell.calls.clear();
        dragOnArea(c.from, c.to);
        QStringList expected;
        for (const QString &i : c.selected)
            expected.append(items[i.toInt()]->ID);
        EXPECT_EQ(selectedIds(), expected);
        // The first selected item by position becomes the active one, whichever corner the band
        // was drawn from.
        EXPECT_EQ(top->objActiveItem(), expected.isEmpty() ? nullptr : items[c.selected[0].toInt()]);
        // A message is expected even when nothing was selected; its text is then empty, which
        // clears an earlier count.
        const QStringList status = shell.callsTo(QStringLiteral("ShowStatusMessage"));
        ASSERT_FALSE(status.isEmpty());
        EXPECT_EQ(status.last(), QStringLiteral("ShowStatusMessage: ") + c.status);
        EXPECT_EQ(gestures->rubberBand(), nullptr);
        // A form left locked would stop repainting after the gesture, so the lock has to be gone
        // once the button is up.
        EXPECT_FALSE(form->updatesLocked());
        EXPECT_EQ(states.st_state, ST_Select);
    }
}

TEST_F(WorkAreaTest, TheRubberBandShowsWhileItIsDrawnAndTheStatesFollowTheGesture) {
    gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 2000, 2000);
    EXPECT_EQ(states.st_state, ST_MarqueeStart);
    gestures->picWorkarea_MouseMove(controls::vbLeftButton, 0, 2003, 2003); // 3 twips: not yet
    EXPECT_EQ(states.st_state, ST_MarqueeStart);
    EXPECT_EQ(gestures->rubberBand(), nullptr);
    gestures->picWorkarea_MouseMove(controls::vbLeftButton, 0, 5000, 4000);
    EXPECT_EQ(states.st_state, ST_MarqueeDrag);
    ASSERT_NE(gestures->rubberBand(), nullptr);
    // The band spans from the press point to the latest move, 2000 to 5000 across and 2000 to 4000
    // down; the small first move does not shift its origin.
    EXPECT_EQ(gestures->rubberBand()->rect().normalized(), QRectF(2000, 2000, 3000, 2000));
    gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, 5000, 4000);
    EXPECT_EQ(states.calls, (QStringList{"SetState: ST_MarqueeStart", "SetState: ST_MarqueeDrag",
                                         "SetState: ST_Working", "ResetToBaseState"}));
    EXPECT_TRUE(logged(QStringLiteral("end of marqueeDrag")));
}

TEST_F(WorkAreaTest, APressOnTheEmptyAreaClearsTheSelectionUnlessShiftKeepsSeveral) {
    top->intAddToSelectedItems(items[0], false);
    top->intAddToSelectedItems(items[1], false);
    // Shift keeps a selection of several; the band adds to it.
    dragOnArea({5500, 2700}, {6500, 3300}, controls::vbLeftButton, controls::vbShiftMask);
    // The band from 5500 to 6500 holds just the centre at 6000, so items 0 and 1 can only be there
    // because Shift kept them.
    EXPECT_EQ(selectedIds(), (QStringList{items[0]->ID, items[1]->ID, items[2]->ID}));
    // Without Shift a click clears it.
    gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 8000, 6000);
    gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, 8000, 6000);
    EXPECT_TRUE(selectedIds().isEmpty());
    EXPECT_EQ(top->objActiveItem(), nullptr);
}

TEST_F(WorkAreaTest, APressOnAMediaSegmentMakesItActive) {
    cMediaSegment *segment = connect(*items[0], *items[2]);
    // The point is on the line between the two centres, 600 twips to the right of the first one.
    gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 3600, 3000);
    EXPECT_EQ(top->ActiveMedia(), segment);
    // Either state is right after the press, depending on whether the segment may be dragged;
    // without a move, the release leads back to selecting in both cases.
    EXPECT_EQ(states.st_state, segment->OKToDrag() ? ST_MediaDragStart : ST_Select);
    gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, 3600, 3000);
    EXPECT_EQ(states.st_state, ST_Select);
    // The right button on the active segment opens its menu on the release.
    shell.calls.clear();
    gestures->picWorkarea_MouseDown(controls::vbRightButton, 0, 3600, 3000);
    gestures->picWorkarea_MouseUp(controls::vbRightButton, 0, 3600, 3000);
    EXPECT_EQ(top->ActiveMedia(), segment);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("Popup: mnuMedia, frmChild, -1, 0")));
    EXPECT_TRUE(logged(QStringLiteral("button2: found a line that was already selected!")));
}

TEST_F(WorkAreaTest, SelectAllSelectsEveryItemAndThenClearsThem) {
    form->CallCommand(QStringLiteral("miEditSelectAll_Click"));
    // The command works as a toggle: with everything selected, the second call clears the
    // selection.
    EXPECT_EQ(top->SelectedItems.Count(), 3);
    EXPECT_EQ(top->objActiveItem(), items[0]);
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: 3 items selected."));
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowProgress")).last(), QStringLiteral("ShowProgress: 0"));
    form->CallCommand(QStringLiteral("miEditSelectAll_Click"));
    EXPECT_EQ(top->SelectedItems.Count(), 0);
    EXPECT_EQ(states.st_state, ST_Select);
}

TEST_F(WorkAreaTest, TheRightButtonOpensTheSelectionOrTheDrawingAreaMenu) {
    top->intAddToSelectedItems(items[0], false);
    top->intAddToSelectedItems(items[1], false);
    // The click falls between the centres of the two selected items and gets the menu of the
    // selection; the later one, far from all three items, gets that of the drawing area.
    gestures->picWorkarea_MouseDown(controls::vbRightButton, 0, 3800, 3000);
    gestures->picWorkarea_MouseUp(controls::vbRightButton, 0, 3800, 3000);
    EXPECT_EQ(shell.callsTo(QStringLiteral("Popup")), QStringList{"Popup: mnuMarquee, frmChild, -1, 0"});
    shell.calls.clear();
    gestures->picWorkarea_MouseDown(controls::vbRightButton, 0, 9000, 7000);
    gestures->picWorkarea_MouseUp(controls::vbRightButton, 0, 9000, 7000);
    EXPECT_EQ(shell.callsTo(QStringLiteral("Popup")), QStringList{"Popup: mnuScreen, frmChild, -1, 0"});
    EXPECT_EQ(form->sngLastX, 9000);
}

TEST_F(WorkAreaTest, TheTextToolPlacesTextAtTheRelease) {
    states.SetState(ST_META_TEXT);
    gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 1200, 900);
    gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, 1200, 900);
    EXPECT_EQ(neighbours.calls, QStringList{"NewText: 1200, 900"});
    // The text tool stays in use after placing a text; it does not fall back to selecting.
    EXPECT_EQ(states.st_state, ST_Text);
}

TEST_F(WorkAreaTest, AShortScaleBarIsPlacedAgainFromTheRelease) {
    states.SetState(ST_AddScaleStarting);
    gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 2000, 6000);
    EXPECT_EQ(states.st_state, ST_AddScaleInProgress);
    // A bar of 40 twips is too short to be a scale. The release then starts a new bar at 2040
    // instead of finishing, and the next move needs no second press: from 2040 to 5040 gives a
    // width of 3000.
    gestures->picWorkarea_MouseMove(controls::vbLeftButton, 0, 2040, 6000);
    gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, 2040, 6000);
    EXPECT_EQ(states.st_state, ST_AddScaleInProgress); // pressed again at the release point
    EXPECT_TRUE(neighbours.calls.isEmpty());
    const controls::Shape &first = *(*form->shpScaleMarker)[0];
    EXPECT_DOUBLE_EQ(first.Left() + first.Width() / 2, 2040);
    gestures->picWorkarea_MouseMove(controls::vbLeftButton, 0, 5040, 6000);
    EXPECT_DOUBLE_EQ(form->scaleBox->Left(), 2040);
    EXPECT_DOUBLE_EQ(form->scaleBox->Width(), 3000);
    gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, 5040, 6000);
    EXPECT_EQ(neighbours.calls, QStringList{"Add_Scale"});
    EXPECT_EQ(
        shell.callsTo(QStringLiteral("ShowStatusMessage")).first(),
        QStringLiteral("ShowStatusMessage: Drag the scale marker to determine the extents of your scale."));
}

TEST_F(WorkAreaTest, ShapesDrawnWithin90TwipsAreNotMade) {
    states.SetState(ST_META_DRAW);
    // One side past 90 twips is enough: 60 by 60 makes nothing, 100 by 10 makes a shape. Tool 2
    // evens the sides to the shorter one, so 300 by 200 ends at 1200, 1200. Tool 6 passes its
    // corners as drawn, with the end left of the start.
    const struct {
        int tool;
        QPointF to;
        const char *made; // nullptr: none
    } cases[] = {
        {1, {1060, 1060}, nullptr},
        {1, {1100, 1010}, "Create_Shape: 1, 1000, 1000, 1100, 1010"},
        {2, {1300, 1200}, "Create_Shape: 2, 1000, 1000, 1200, 1200"},
        {6, {900, 1500}, "Create_Shape: 6, 1000, 1000, 900, 1500"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        neighbours.calls.clear();
        canvas.drawing.intDrawTool = c.tool;
        dragOnArea({1000, 1000}, c.to);
        EXPECT_EQ(neighbours.calls, c.made ? QStringList{QLatin1String(c.made)} : QStringList{});
        EXPECT_EQ(gestures->rubberBand(), nullptr);
    }
}

TEST_F(WorkAreaTest, ValidationRefusesPressesAndReleases) {
    states.SetState(ST_Validation);
    // Entering validation was itself recorded, so the list is emptied to show that the drag asks
    // for no state change at all.
    states.calls.clear();
    dragOnArea({1000, 1000}, {3000, 3000});
    EXPECT_EQ(states.st_state, ST_Validation);
    EXPECT_TRUE(states.calls.isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("cannot leave validation while results window is loaded.")));
}

} // namespace
