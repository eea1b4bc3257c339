// ItemGesturesTest.cpp - the mouse on items: selection with Shift, the drag lines and
// outline markers of a move, moves that stop at the border and follow the pointer, the
// grid snap, a press without a move, and the menus of a release.
#include "design/canvas/tests/GestureFixture.h"

#include "design/model/ItemActual.h"
#include "design/model/cOffpage.h"
#include "design/model/cSurrogateColl.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"
#include "testing/QtMessageCatcher.h"

#include <QGraphicsLineItem>
#include <QTest>

namespace {

using namespace kvcanvastest;

// The tests run on the gesture fixture as it stands, with recording neighbours. Some call the
// handlers directly with points relative to the picture, others send mouse events through the
// view.
class ItemGestureTest : public GestureTest {};

// Each medium leads to a different device, so no two could share a line and twelve would be
// wanted; the press stops at ten.
TEST_F(ItemGestureTest, TwelveMediaGiveTenDragLinesAndASharedBendOneLine) {
    cScreenObject *hub = device(6000, 4000);
    QList<cMediaSegment *> segments;
    for (int i = 0; i < 12; ++i) {
        // Six devices stand above the hub and six below, 900 twips apart: i = 7 gives x = 1000 +
        // 900 * 1 = 1900 and y = 7000.
        cScreenObject *other = device(1000 + 900 * (i % 6), i < 6 ? 1000 : 7000);
        segments.append(connect(*hub, *other));
    }
    const int index = hub->Control()->Index();
    // The press alone builds the drag lines and enters the start state; the real move begins with
    // a later mouse move.
    gestures->imgDevice_MouseDown(index, controls::vbLeftButton, 0, 100, 100);
    EXPECT_EQ(gestures->dragLines().size(), 10);
    EXPECT_EQ(states.st_state, ST_MovingBoxStart);
    for (QGraphicsLineItem *line : gestures->dragLines()) {
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->pen().style(), Qt::DotLine);
        // The second point of a drag line is its loose end, which starts at the last pointer
        // position the form has noted and follows the pointer from there.
        EXPECT_EQ(line->line().p2(), QPointF(form->sngLastX, form->sngLastY));
    }
    // Released without moving: nothing moved, every segment shows again.
    const QPointF before(hub->Left(), hub->Top());
    gestures->imgDevice_MouseUp(index, controls::vbLeftButton, 0, 100, 100);
    EXPECT_EQ(QPointF(hub->Left(), hub->Top()), before);
    EXPECT_TRUE(gestures->dragLines().isEmpty());
    for (cMediaSegment *segment : segments)
        for (const auto &line : segment->LineSegs)
            EXPECT_TRUE(line->Visible());
    EXPECT_EQ(states.st_state, ST_Select);
}

// A drag line runs to the bend of a segment where there is one, so segments with equal bends need
// one line between them. Here three segments leave a single drag point.
TEST_F(ItemGestureTest, SegmentsBentAtOnePointShareItsDragLineAndPointsBeyond16BitsHaveNone) {
    cScreenObject *hub = device(6000, 4000);
    cScreenObject *a = device(2000, 1000);
    cScreenObject *b = device(2000, 7000);
    connect(*hub, *a, true, QStringLiteral("3000,3000"));
    connect(*hub, *b, true, QStringLiteral("3000,3000"));
    // An x of 40000 is above 32767, the largest 16-bit signed value, so this segment adds no drag
    // point.
    connect(*hub, *b, true, QStringLiteral("40000,3000"));
    gestures->imgDevice_MouseDown(hub->Control()->Index(), controls::vbLeftButton, 0, 100, 100);
    EXPECT_EQ(gestures->DragPoints, QList<QPoint>{QPoint(3000, 3000)});
    EXPECT_EQ(gestures->dragLines().size(), 1);
    gestures->imgDevice_MouseUp(hub->Control()->Index(), controls::vbLeftButton, 0, 100, 100);
}

TEST_F(ItemGestureTest, AMoveShowsOutlinesHidesTheItemsAndMovesThemOnRelease) {
    cScreenObject *a = device(3000, 3000);
    cScreenObject *b = device(5000, 3000);
    // The medium to b, which stays put, is what gives the move its one drag line.
    connect(*a, *b);
    const QPointF start(a->Left(), a->Top());
    const int index = a->Control()->Index();
    gestures->imgDevice_MouseDown(index, controls::vbLeftButton, 0, 60, 60);
    // This first step of 100 twips is enough to turn the started press into a move; the next one
    // places the outline and the line.
    gestures->imgDevice_MouseMove(index, controls::vbLeftButton, 0, 60 + 100, 60);
    EXPECT_EQ(states.st_state, ST_MovingBox);
    gestures->imgDevice_MouseMove(index, controls::vbLeftButton, 0, 60 + 300, 60 + 150);
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(gestures->outlineMarkerCount(), 1);
    EXPECT_EQ(gestures->dragLines().size(), 1);
    // The line ends at the pointer, the item's start plus the local point: 60 + 300 = 360 across
    // and 60 + 150 = 210 down.
    EXPECT_EQ(gestures->dragLines()[0]->line().p2(), QPointF(start.x() + 360, start.y() + 210));
    gestures->imgDevice_MouseUp(index, controls::vbLeftButton, 0, 60 + 300, 60 + 150);
    EXPECT_TRUE(a->Visible());
    // The item moves by the displacement since the press, 300 and 150, so the 60 twips between its
    // corner and the grip do not count.
    EXPECT_EQ(QPointF(a->Left(), a->Top()), start + QPointF(300, 150));
    EXPECT_EQ(gestures->outlineMarkerCount(), 0);
    EXPECT_TRUE(gestures->dragLines().isEmpty());
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: 1 items moved."));
    // A lock on the form's updates must not outlast the drop, or the form would stop repainting.
    EXPECT_FALSE(form->updatesLocked());
    EXPECT_EQ(states.st_state, ST_Select);
}

TEST_F(ItemGestureTest, ASelectionDraggedByAnyItemFollowsThePointer) {
    cScreenObject *a = device(3000, 3000);
    cScreenObject *b = device(4500, 4500);
    // Passing false adds to the selection and keeps what is there, so both items end up selected.
    top->intAddToSelectedItems(a, false);
    top->intAddToSelectedItems(b, false);
    const QPointF aStart(a->Left(), a->Top()), bStart(b->Left(), b->Top());
    // Pressed on the second item, the selection moves by the pointer's displacement.
    dragItem(*b, {4500, 4500}, {4800, 4200});
    // The pointer goes from (4500, 4500) to (4800, 4200), which is +300 and -300. Both items get
    // that same offset and keep their distance, although a was not the one pressed.
    EXPECT_EQ(QPointF(a->Left(), a->Top()), aStart + QPointF(300, -300));
    EXPECT_EQ(QPointF(b->Left(), b->Top()), bStart + QPointF(300, -300));
    EXPECT_EQ(top->SelectedItems.Count(), 2);
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: 2 items moved."));
}

TEST_F(ItemGestureTest, ADragAgainstTheBorderStopsThere) {
    cScreenObject *a = device(2000, 2000);
    dragItem(*a, {2000, 2000}, {100, 2000});
    // The pointer asks for a centre at x = 100, which would put the left edge beyond zero. The
    // move is cut there, and the vertical position is left as it was.
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(a->CenterY(), 2000);
}

TEST_F(ItemGestureTest, AMoveSnapsToTheGridAtTheZoom) {
    kv::settings().gridSize = 8;
    kv::settings().snapGrid = true;
    form->setSngZoomFactor(1.5f);
    cScreenObject *a = device(1600, 1600);
    // Centre at 1,000 twips before the snap: 1,000 + 7.5 + 90 = 1,097.5 -> 1,098 \ 180 = 6.
    dragItem(*a, {a->CenterX(), a->CenterY()}, {1000, 1000});
    // A grid step is 8 pixels of 15 twips at zoom 1.5, so 180 twips. Step 6 lies at 6 * 180 =
    // 1080, the grid point nearest to 1000, and it is the item's centre that lands on it, not its
    // corner.
    EXPECT_EQ(a->CenterX(), 1080);
    EXPECT_EQ(a->CenterY(), 1080);
}

TEST_F(ItemGestureTest, ShiftClickOnASelectedItemRemovesItAndStartsNoMove) {
    cScreenObject *a = device(3000, 3000);
    cScreenObject *b = device(5000, 3000);
    top->intAddToSelectedItems(a, false);
    top->intAddToSelectedItems(b, false);
    states.calls.clear();
    // Shift on a selected item takes it out and leaves the state at select, so mouse moves that
    // follow do not drag the remaining selection.
    gestures->imgDevice_MouseDown(b->Control()->Index(), controls::vbLeftButton, controls::vbShiftMask, 50,
                                  50);
    EXPECT_EQ(selectedIds(), QStringList{a->ID});
    EXPECT_EQ(states.st_state, ST_Select);
    // The release ends the first click, so that the next press counts as a new one on an item that
    // is now unselected.
    gestures->imgDevice_MouseUp(b->Control()->Index(), controls::vbLeftButton, controls::vbShiftMask, 50, 50);
    // Shift+click on one that is not selected adds it and makes it active.
    gestures->imgDevice_MouseDown(b->Control()->Index(), controls::vbLeftButton, controls::vbShiftMask, 50,
                                  50);
    EXPECT_EQ(selectedIds(), (QStringList{a->ID, b->ID}));
    EXPECT_EQ(top->objActiveItem(), b);
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: 2 items selected."));
}

TEST_F(ItemGestureTest, ARightClickOpensTheMenuOfTheItemsKind) {
    cScreenObject *a = device(3000, 3000);
    const int index = a->Control()->Index();
    gestures->imgDevice_MouseDown(index, controls::vbRightButton, 0, 50, 50);
    gestures->imgDevice_MouseUp(index, controls::vbRightButton, 0, 50, 50);
    // A release over the picture hands the menu -1, 0 in place of a point.
    EXPECT_EQ(shell.callsTo(QStringLiteral("Popup")), QStringList{"Popup: mnuDevice, frmChild, -1, 0"});
    // Released outside the picture: at its centre, in whole twips of the form.
    shell.calls.clear();
    gestures->imgDevice_MouseDown(index, controls::vbRightButton, 0, 50, 50);
    // An x of -500 lies left of the picture, so the menu now gets a real position.
    gestures->imgDevice_MouseUp(index, controls::vbRightButton, 0, -500, 50);
    const QStringList popups = shell.callsTo(QStringLiteral("Popup"));
    ASSERT_EQ(popups.size(), 1);
    EXPECT_TRUE(popups[0].startsWith(QStringLiteral("Popup: mnuDevice, frmChild, ")))
        << popups[0].toStdString();
    EXPECT_FALSE(popups[0].endsWith(QStringLiteral("-1, 0")));
}

TEST_F(ItemGestureTest, ADoubleClickEditsTheDeviceAndRenewsItsLabels) {
    cScreenObject *a = device(3000, 3000);
    // For a user, the first press of a double click makes the item active. The handler is called
    // alone here, so the test does that beforehand.
    top->setObjActiveItem(a);
    labels.serialized.clear();
    gestures->imgDevice_DblClick(a->Control()->Index());
    // Each entry is the item's ID and its serial string, so exactly one renewal, for this item, is
    // expected.
    EXPECT_EQ(labels.serialized, QStringList{a->ID + QStringLiteral(": ") + a->SerialString()});
    EXPECT_EQ(states.st_state, ST_Select);
    EXPECT_EQ(top->objActiveItem(), a);
}

TEST_F(ItemGestureTest, DraggingOffTheWindowHandsTheSelectionOnAndLeavesTheWindowWhole) {
    cScreenObject *a = device(3000, 3000);
    cScreenObject *b = device(5000, 3000);
    connect(*a, *b);
    const int index = a->Control()->Index();
    gestures->imgDevice_MouseDown(index, controls::vbLeftButton, 0, 60, 60);
    // The move must be under way before the pointer leaves, so that there are outlines, hidden
    // items and drag lines to clear up when the drag takes over.
    gestures->imgDevice_MouseMove(index, controls::vbLeftButton, 0, 400, 60);
    ASSERT_EQ(states.st_state, ST_MovingBox);
    gestures->imgDevice_MouseMove(index, controls::vbLeftButton, 0, 60, -60000);
    // The number is the allowed actions combined: copy is 1 and move is 2. No onDrag is set, so
    // the drag comes back as ignored and the item has to be visible on its own sheet again.
    EXPECT_EQ(drags, QStringList{"drag: 3"}) << "copy or move";
    EXPECT_EQ(canvas.DragSourceForm, form);
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(gestures->outlineMarkerCount(), 0);
    EXPECT_TRUE(gestures->dragLines().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("above the sheet! start an OLE drag!")));
}

TEST_F(ItemGestureTest, ANexusDroppedOnADeviceHandsOverItsMediaWhenTheUserAgrees) {
    const struct {
        const char *part;
        int answer; // button: 0 Yes, 1 No; -1 nothing asked
        bool combined;
    } cases[] = {{"XL-NEXUS-8", 0, true}, {"xl-nexus-8", 1, false}, {"XL-HUB-8", -1, false}};
    float y = 1500; // each case on a row of its own
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        // The nexus and its target share a row 4000 twips apart, which is exactly the distance
        // dragged below. Rows lie 2400 apart, so earlier cases are out of the way.
        cScreenObject *nexus = device(2000, y);
        cScreenObject *target = device(6000, y);
        cScreenObject *other = device(3500, y + 1000);
        y += 2400;
        cMediaSegment *segment = connect(*nexus, *other);
        // An ordinary device is given the part number of the case, since that number decides
        // whether it counts as a nexus.
        nexus->objActual()->SetMember(QStringLiteral("partNumber"), QLatin1String(c.part));
        // The ID is copied now because combining removes the nexus from the sheet, after which its
        // pointer must not be used.
        const QString nexusId = nexus->ID;
        const qsizetype asked = answers.asked().size();
        // The answer has to be queued before the release that asks for it. With no question
        // expected none is queued, as it would be left for a later case.
        if (c.answer >= 0)
            answers.then(kv::UserAnswer::click(c.answer));
        const int index = nexus->Control()->Index();
        gestures->imgDevice_MouseDown(index, controls::vbLeftButton, 0, 50, 50);
        gestures->imgDevice_MouseMove(index, controls::vbLeftButton, 0, 50 + 2000, 50);
        gestures->imgDevice_MouseMove(index, controls::vbLeftButton, 0, 50 + 4000, 50);
        // The target is marked while a nexus hovers over it, before anything is asked, and the
        // release clears the mark whatever the answer.
        EXPECT_EQ(target->Marked(), c.answer >= 0);
        gestures->imgDevice_MouseUp(index, controls::vbLeftButton, 0, 50 + 4000, 50);
        EXPECT_EQ(answers.asked().size(), asked + (c.answer >= 0 ? 1 : 0));
        if (c.answer >= 0) {
            EXPECT_EQ(
                answers.last().prompt,
                QStringLiteral("Do you want to combine the ports on this nexus with the selected device?"));
        }
        EXPECT_FALSE(target->Marked());
        EXPECT_EQ(top->ScreenObjects.Contains(nexusId), !c.combined);
        // Combining moves the near end of the medium from the nexus to the target; after No, the
        // segment still ends at the nexus.
        EXPECT_EQ(segment->ObjTerminus1(), c.combined ? target : nexus);
        if (c.combined) {
            EXPECT_EQ(top->objActiveItem(), target);
        }
        EXPECT_EQ(states.st_state, ST_Select);
        EXPECT_TRUE(gestures->dragLines().isEmpty());
        EXPECT_EQ(gestures->outlineMarkerCount(), 0);
        top->setObjActiveItem(nullptr);
    }
}

TEST_F(ItemGestureTest, ItemsDroppedOnAnOffpageOrCollectionIconGoToItsSheetWhenTheUserAgrees) {
    for (const bool collection : {false, true}) {
        SCOPED_TRACE(collection ? "a collection icon" : "an offpage icon");
        const vb::Single dx = collection ? 4000 : 0; // clear of the items the first pass left
        std::shared_ptr<cSheetWindow> second = design->NewWindow(0);
        std::shared_ptr<cScreenObject> icon =
            top->NewScreenDevice(nullptr, collection ? sotCollection : sotOffpage);
        if (collection) {
            // A collection needs links both ways: the window knows its parent and its icon, the
            // parent lists the window, and the icon shares the window's device, which knows its
            // form. An offpage icon needs just its sheet.
            second->setParentWindow(top.get());
            top->CollectionWindows.Add(second, second->ID());
            static_cast<cSurrogateColl *>(icon->objActual())->setKFWDevice(second->KFWDevice);
            second->KFWDevice->setAssociatedForm(second->DesignForm());
            second->AssociatedScreenObject = icon.get();
        } else {
            static_cast<cOffpage *>(icon->objActual())->AssociatedSheet = second.get();
        }
        icon->Move({5000 + dx, 1500, 480, 480});
        icon->setVisible(true);
        // No comes first, while the second sheet is still empty, so its count is 0 after No and 2
        // after Yes.
        for (int answer : {1, 0}) { // No: an ordinary move; Yes: to the other sheet
            SCOPED_TRACE(answer);
            // The answer also sets the rows: No puts the devices at y = 5000 and 6200, Yes at 2000
            // and 3200.
            cScreenObject *a = device(2000 + dx, 2000 + 3000 * answer);
            cScreenObject *b = device(2000 + dx, 3200 + 3000 * answer);
            top->setObjActiveItem(nullptr);
            top->intAddToSelectedItems(a, false);
            top->intAddToSelectedItems(b, false);
            const QString aId = a->ID;
            answers.then(kv::UserAnswer::click(answer));
            // The drop point is the icon's centre: 5000 + 480 / 2 = 5240 and 1500 + 480 / 2 =
            // 1740.
            dragItem(*a, {a->CenterX(), a->CenterY()}, {5240 + dx, 1740});
            EXPECT_EQ(answers.last().prompt,
                      QStringLiteral("Do you want to move selected items to the associated sheet?"));
            EXPECT_FALSE(icon->Marked());
            EXPECT_EQ(second->ScreenObjects.Count(), answer == 0 ? 2 : 0);
            EXPECT_EQ(top->ScreenObjects.Contains(aId), answer != 0);
            // Items handed to the other sheet leave this selection, while an ordinary move keeps
            // both selected.
            EXPECT_EQ(top->SelectedItems.Count(), answer == 0 ? 0 : 2);
            if (answer != 0) {
                EXPECT_TRUE(a->Visible());
            }
            EXPECT_EQ(gestures->outlineMarkerCount(), 0);
            EXPECT_EQ(states.st_state, ST_Select);
        }
    }
}

// A press through the view reaches the item's handlers.
TEST_F(ItemGestureTest, APressThroughTheViewReachesTheItem) {
    cScreenObject *a = device(3000, 3000);
    // Pending events are handled first, so that the view is laid out before points are mapped
    // through it.
    settle();
    controls::TwipsView *view = form->vsViewPort1->view();
    const QPoint at = view->mapFromScene(a->Control()->mapToScene(a->Control()->boundingRect().center()));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(top->objActiveItem(), a);
    EXPECT_EQ(states.st_state, ST_MovingBoxStart);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(states.st_state, ST_Select);
}

// An item dragged by the user's mouse moves with the drawing area as the one holder of
// the mouse, and the drop lets it go.
TEST_F(ItemGestureTest, AnItemDraggedThroughTheViewMovesWithOneHolderOfTheMouse) {
    cScreenObject *a = device(3000, 3000);
    settle();
    const QPointF start(a->Left(), a->Top()), centre(a->CenterX(), a->CenterY());
    // The catcher must exist before the drag to see Qt's messages. Qt warns when an item grabs the
    // mouse it already holds, so an empty list means the grab was taken in order.
    const kvtest::QtMessageCatcher warnings;
    dragThroughView(centre, centre + QPointF(1500, 900));
    EXPECT_EQ(warnings.holding(QStringLiteral("grabMouse")), QStringList());
    EXPECT_EQ(QPointF(a->Left(), a->Top()), start + QPointF(1500, 900));
    EXPECT_TRUE(a->Visible());
    // A grabber left behind would receive the next mouse events in place of the item under the
    // pointer.
    EXPECT_EQ(form->picWorkarea->scene()->mouseGrabberItem(), nullptr);
    EXPECT_EQ(states.st_state, ST_Select);
}

// Media run from an item's centre across its picture, a selected one in front of it: a
// press on the picture takes the item, also right on a line; the media win only on the
// bare drawing area.
TEST_F(ItemGestureTest, APressOnAPictureTakesTheItemNotTheMediaDrawnAcrossIt) {
    cScreenObject *hub = device(3000, 3000);
    cMediaSegment *across = connect(*hub, *device(8000, 3000));
    cMediaSegment *down = connect(*hub, *device(3000, 7000));
    settle();
    const QPointF centre(hub->CenterX(), hub->CenterY());
    // A third of the width or height from the centre is still inside the picture, whose edge is at
    // half, and lies on one of the two lines.
    const struct {
        const char *name;
        QPointF at;
    } presses[] = {{"on both lines at the centre", centre},
                   {"on the line across, off centre", centre + QPointF(hub->Width() / 3, 0)},
                   {"on the line down, off centre", centre + QPointF(0, hub->Height() / 3)}};
    for (const auto &p : presses) {
        SCOPED_TRACE(p.name);
        // A selected media is drawn in front of everything, across the hub's picture too.
        top->setActiveMedia(top->Medias.Item(across->ID()));
        top->intAddToSelectedItems(nullptr, true);
        states.SetState(ST_META_SELECT);
        // A click without a move comes first, to show what the press picks: the item becomes
        // active and the selected medium is dropped.
        sendThroughView(QEvent::MouseButtonPress, p.at, Qt::LeftButton);
        sendThroughView(QEvent::MouseButtonRelease, p.at, Qt::NoButton);
        EXPECT_EQ(top->objActiveItem(), hub);
        EXPECT_EQ(top->ActiveMedia(), nullptr);

        const QPointF before(hub->Left(), hub->Top());
        dragThroughView(p.at, p.at + QPointF(900, 600));
        EXPECT_EQ(QPointF(hub->Left(), hub->Top()), before + QPointF(900, 600));
        // An empty node string means the medium runs straight. A press taken by the medium could
        // have bent it instead of moving the hub.
        EXPECT_TRUE(across->NodeString().isEmpty()) << "no bend in the media";
        EXPECT_TRUE(down->NodeString().isEmpty());
        dragThroughView(p.at + QPointF(900, 600), p.at); // back for the next press
    }
    // Off every picture, a press on the line finds the media.
    top->intAddToSelectedItems(nullptr, true);
    states.SetState(ST_META_SELECT);
    // The hub is back at x = 3000 and the other device is at 8000, so 5500 is the middle of the
    // line across, clear of both pictures.
    sendThroughView(QEvent::MouseButtonPress, QPointF(5500, 3000), Qt::LeftButton);
    EXPECT_EQ(top->ActiveMedia(), across);
    sendThroughView(QEvent::MouseButtonRelease, QPointF(5500, 3000), Qt::NoButton);
}

} // namespace
