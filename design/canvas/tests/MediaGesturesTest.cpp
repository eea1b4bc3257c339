// MediaGesturesTest.cpp - bends made by dragging a media segment away from its line, too
// short or too close drags that make none, bends moved by their handles and removed when
// dropped back onto the line, and the handle's own menu.
#include "design/canvas/MediaGestures.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cLineSegment.h"
#include "foundation/Settings.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>

namespace {

using namespace kvcanvastest;

// Calls the mouse handlers directly, with both devices at y 3000 so that the straight media
// between them runs level. Presses on a bend's handle go to the media gestures, those on the
// drawing area to the general gestures.
class MediaGesturesTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        media = MediaGestures::of(*form);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null pointer here.
        ASSERT_NE(media, nullptr);
        left = device(1500, 3000);
        right = device(8500, 3000);
    }

    // The bends of the segment (without its two ends).
    static QList<std::shared_ptr<cJunction>> bends(cMediaSegment &segment) {
        QList<std::shared_ptr<cJunction>> found;
        for (const std::shared_ptr<cJunction> &junction : segment.Junctions)
            if (junction->ID != QLatin1String("Start") && junction->ID != QLatin1String("End"))
                found.append(junction);
        return found;
    }
    // Without a framework media a marker text is returned that equals no node string, so a lost
    // record fails a comparison even where an empty string is expected.
    static QString stored(cMediaSegment &segment) {
        return segment.KFWChildMedia()
                   ? segment.KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString"))
                   : QStringLiteral("(no record)");
    }

    // The bend's handle pressed at its centre, moved off it and on through the drawing
    // area (which holds the mouse once the handle hides) to a point, and released there.
    void dragBend(cMediaSegment &segment, QPointF to) {
        const controls::ControlRef handle = bends(segment).constFirst()->Control;
        const int index = handle.Index();
        const float half = float(handle.Width() / 2);
        media->imgJunction_MouseDown(index, controls::vbLeftButton, 0, half, half);
        // The handle's events count from its own corner, the drawing area's from the area's, so
        // the centre is converted here to area coordinates.
        const QPointF from(handle.Left() + half, handle.Top() + half);
        // A third of the way is enough to start the drag. For a bend at (5000,1500) going to
        // (6000,900) the first step ends near (5333,1300), and the handle's corner is subtracted
        // again for the handler.
        const QPointF first = from + (to - from) / 3;
        media->imgJunction_MouseMove(index, controls::vbLeftButton, 0, float(first.x() - handle.Left()),
                                     float(first.y() - handle.Top()));
        ASSERT_EQ(states.st_state, ST_DragNode);
        // The hidden handle has handed the mouse to the drawing area for the rest of the drag.
        EXPECT_EQ(form->picWorkarea->scene()->mouseGrabberItem(), form->picWorkarea);
        // From here on the area's handlers are used, with the target as it is, because the area
        // now holds the mouse.
        gestures->picWorkarea_MouseMove(controls::vbLeftButton, 0, float(to.x()), float(to.y()));
        gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, float(to.x()), float(to.y()));
    }

    MediaGestures *media = nullptr;
    cScreenObject *left = nullptr, *right = nullptr;
};

TEST_F(MediaGesturesTest, DraggingASegmentAwayFromItsLineBendsIt) {
    // At 15 twips to the pixel, the first case moves 60 twips or 4 pixels and never becomes a
    // drag. The second moves 40 pixels sideways but ends 2 pixels off the line, so it is a drag
    // that makes no bend. The third ends 100 pixels above the line.
    const struct {
        const char *name;
        QPointF to;
        int bends;
        bool tooClose; // left the 5 pixels, but dropped within reach of the line
    } cases[] = {
        {"four pixels", {5000, 3060}, 0, false},
        {"along the line", {5600, 3030}, 0, true},
        {"well away", {5000, 1500}, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cMediaSegment *segment = connect(*left, *right);
        ASSERT_NE(segment, nullptr);
        kv::resetLogMemory();
        log.clear();
        gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 5000, 3000);
        ASSERT_EQ(states.st_state, ST_MediaDragStart);
        dragOnArea({5000, 3000}, c.to);
        EXPECT_EQ(states.st_state, ST_Select);
        EXPECT_EQ(top->ActiveMedia(), segment) << "the segment stays selected";
        EXPECT_EQ(bends(*segment).size(), c.bends);
        EXPECT_TRUE(gestures->dragLines().isEmpty());
        // The log tells apart the two cases without a bend: a press that never became a drag stays
        // silent, and a drag dropped too close leaves this message.
        EXPECT_EQ(logged(QStringLiteral("no cigar")), c.tooClose);
        // A drag hides the line it started on, so every line has to be back in view after the
        // release, whether or not a bend was made.
        for (const std::shared_ptr<cLineSegment> &line : segment->LineSegs)
            EXPECT_TRUE(line->Visible());
        EXPECT_FALSE(segment->highlightLines().isEmpty()) << "the selected segment shows its highlight";
        if (c.bends == 1) {
            const QPointF centre = bendCentres(*segment).constFirst();
            // The tolerance of 60 twips is 4 pixels, which leaves room for rounding the handle to
            // whole pixels.
            EXPECT_NEAR(centre.x(), 5000, 60);
            EXPECT_NEAR(centre.y(), 1500, 60);
            EXPECT_EQ(stored(*segment), segment->NodeString());
            // One bend splits the media into two straight lines, from the first end to the bend
            // and from there to the other end.
            EXPECT_EQ(segment->LineSegs.Count(), 2);
        } else {
            EXPECT_TRUE(segment->NodeString().isEmpty());
        }
        // The selection is dropped before the deletion, so the window's active media is not the
        // segment being deleted. The next case then starts with a fresh straight one.
        top->setActiveMedia(nullptr);
        top->DeleteMedia(*segment);
    }
}

TEST_F(MediaGesturesTest, APressOnTheLineItselfFindsItsSegment) {
    cMediaSegment *segment = connect(*left, *right);
    const controls::LightLine *line = segment->LineSegs.Item(1)->firstLine();
    ASSERT_NE(line, nullptr);
    // The user's press where the line is drawn, through the view.
    settle();
    // The height is read from the drawn line instead of being assumed to be 3000. Since the line
    // is level, the Y of its start also holds at x 5000.
    sendThroughView(QEvent::MouseButtonPress, QPointF(5000, line->Y1()), Qt::LeftButton);
    EXPECT_EQ(top->ActiveMedia(), segment);
    EXPECT_EQ(states.st_state, ST_MediaDragStart);
}

TEST_F(MediaGesturesTest, TheDragShowsLinesFromTheSegmentEndsToTheHandle) {
    cMediaSegment *segment = connect(*left, *right);
    gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 5000, 3000);
    // This move of 1000 twips is far beyond the 5 pixels, so it turns the waiting press into a
    // drag and brings up the two lines.
    gestures->picWorkarea_MouseMove(controls::vbLeftButton, 0, 5000, 2000);
    ASSERT_EQ(states.st_state, ST_MediaDrag);
    ASSERT_EQ(gestures->dragLines().size(), 2);
    EXPECT_FALSE(segment->ActiveSegment->Visible());
    EXPECT_TRUE(segment->highlightLines().isEmpty()) << "no highlight left along the line as it was";
    // A second move shows that the existing lines follow the mouse. Their second points are the
    // ends at the handle, so both must lie at the new position.
    gestures->picWorkarea_MouseMove(controls::vbLeftButton, 0, 5200, 1800);
    for (QGraphicsLineItem *line : gestures->dragLines()) {
        EXPECT_TRUE(line->isVisible());
        EXPECT_NEAR(line->line().p2().x(), 5200, 8);
        EXPECT_NEAR(line->line().p2().y(), 1800, 8);
    }
    gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, 5200, 1800);
    EXPECT_EQ(bends(*segment).size(), 1);
}

TEST_F(MediaGesturesTest, ABendDraggedBackOntoTheLineIsRemoved) {
    cMediaSegment *segment = connect(*left, *right, true, QStringLiteral("5000,1500"));
    ASSERT_EQ(bends(*segment).size(), 1);
    // The drop is 20 twips below y 3000, little more than a pixel from the straight line, which
    // counts as back on it.
    dragBend(*segment, {5000, 3020});
    EXPECT_EQ(states.st_state, ST_Select);
    EXPECT_FALSE(media->booDraggingJunction);
    EXPECT_TRUE(bends(*segment).isEmpty());
    EXPECT_TRUE(segment->NodeString().isEmpty());
    // An empty record is expected, not a missing one: the framework media is still there and only
    // its bends are gone.
    EXPECT_EQ(stored(*segment), QString());
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: Media line has been straightened."));
    EXPECT_TRUE(gestures->dragLines().isEmpty());
}

TEST_F(MediaGesturesTest, ABendDraggedElsewhereMovesAndIsStored) {
    cMediaSegment *segment = connect(*left, *right, true, QStringLiteral("5000,1500"));
    // A record of the junction array until the press on it asks for its control.
    EXPECT_EQ(bends(*segment).constFirst()->Control.madeControl(), nullptr);
    dragBend(*segment, {6000, 900});
    ASSERT_EQ(bends(*segment).size(), 1);
    // Fetched again after the drag, so that the checks look at the junction the segment holds now.
    const std::shared_ptr<cJunction> bend = bends(*segment).constFirst();
    ASSERT_NE(bend->Control.madeControl(), nullptr);
    EXPECT_TRUE(bend->Control.Visible());
    const QPointF centre = bendCentres(*segment).constFirst();
    EXPECT_NEAR(centre.x(), 6000, 60);
    EXPECT_NEAR(centre.y(), 900, 60);
    EXPECT_EQ(stored(*segment), segment->NodeString());
    // The last message has no text, which means the status line was cleared at the end of the move
    // and no straightening was announced.
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: "));
    EXPECT_EQ(top->ActiveMedia(), segment);
    EXPECT_EQ(segment->ActiveJunction, bend);
}

TEST_F(MediaGesturesTest, AMovedBendSnapsToTheGridWhenSnapping) {
    // This setting is shared by the whole program, so it is switched off again at the end and does
    // not reach other tests.
    kv::settings().snapGrid = true;
    cMediaSegment *segment = connect(*left, *right, true, QStringLiteral("5000,1500"));
    // The target is deliberately uneven, so that a drop without snapping would hardly land on the
    // grid by chance.
    dragBend(*segment, {6007, 913});
    const controls::ControlRef handle = bends(*segment).constFirst()->Control;
    const double grid = kv::settings().gridSize * win::TwipsPerPixelX();
    // The handle's centre lies on the grid.
    EXPECT_DOUBLE_EQ(std::fmod(handle.Left() + handle.Width() / 2, grid), 0);
    EXPECT_EQ(stored(*segment), segment->NodeString());
    kv::settings().snapGrid = false;
}

TEST_F(MediaGesturesTest, TheRightButtonOnABendOpensTheMediaMenuWithRemoveJunction) {
    cMediaSegment *segment = connect(*left, *right, true, QStringLiteral("5000,1500"));
    const int index = bends(*segment).constFirst()->Control.Index();
    shell.calls.clear();
    // The press has to select the segment, as nothing was active before and the menu's commands
    // work on the active media.
    media->imgJunction_MouseDown(index, controls::vbRightButton, 0, 40, 40);
    media->imgJunction_MouseUp(index, controls::vbRightButton, 0, 40, 40);
    EXPECT_EQ(top->ActiveMedia(), segment);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowRemoveJunctionItem: True")))
        << shell.calls.join(u'\n').toStdString();
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("Popup: mnuMedia, frmChild, -1, 0")));
}

TEST_F(MediaGesturesTest, BendsStayPutInTheDrawAndValidationStates) {
    cMediaSegment *segment = connect(*left, *right, true, QStringLiteral("5000,1500"));
    const int index = bends(*segment).constFirst()->Control.Index();
    const QString before = segment->NodeString();
    for (vb::Integer state : {ST_Draw, ST_Validation}) {
        SCOPED_TRACE(state);
        // The state is set directly, and the loop checks that the handlers leave it as it was. The
        // move to 900 would be long enough for a drag in the selecting state.
        states.st_state = state;
        media->imgJunction_MouseDown(index, controls::vbLeftButton, 0, 40, 40);
        media->imgJunction_MouseMove(index, controls::vbLeftButton, 0, 900, 900);
        media->imgJunction_MouseUp(index, controls::vbLeftButton, 0, 900, 900);
        EXPECT_FALSE(media->booDraggingJunction);
        // The press does not even select the segment in these states; connecting it had left no
        // media active.
        EXPECT_EQ(top->ActiveMedia(), nullptr);
        EXPECT_EQ(segment->NodeString(), before);
        EXPECT_EQ(states.st_state, state);
    }
    states.st_state = ST_Select;
}

TEST_F(MediaGesturesTest, APressOnAnUnchangeableWiredSegmentSelectsItWithoutABend) {
    OneDomain routes;
    form->wiringRoutes = &routes;
    cMediaSegment *segment = connect(*left, *right);
    top->setBooShowAsWired(true);
    ASSERT_FALSE(segment->OKToDrag());
    // The same press on a free segment leads to the drag-start state. Here it selects and stays in
    // the selecting state, so the drag that follows has nothing to bend.
    gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 5000, 3000);
    EXPECT_EQ(top->ActiveMedia(), segment);
    EXPECT_EQ(states.st_state, ST_Select);
    dragOnArea({5000, 3000}, {5000, 1500});
    EXPECT_TRUE(bends(*segment).isEmpty());
    // The wired view goes off first and the routes after it, because they are a local object that
    // does not outlive this test.
    top->setBooShowAsWired(false);
    form->wiringRoutes = nullptr;
}

} // namespace
