// ShapeCommandsTest.cpp - freeform shapes on a drawing form: drawn with the tools in the
// program's style, resized by their handles, stacked, deleted with exactly their own
// handles, and stored when the draw tool is left.
#include "design/canvas/ShapeCommands.h"
#include "design/canvas/FreeDrawing.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cShape.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Overlay.h"
#include "platform/framework/FrameworkDesignSheet.h"

#include <QGraphicsLineItem>

namespace {

using namespace kvcanvastest;

// Draws freeform shapes on a form in the draw state, then resizes, moves, stacks, deletes and
// saves them, checking the controls, their handles and the stored records. A shape is made by
// setting the tool and dragging on the area; it then becomes the current shape in canvas.drawing,
// which the menu commands and later drags work on. Handles are driven by calling their mouse
// events directly, and they react only while the form is in the draw state. The order of
// ShapesCollection is the stacking order, from back to front. A shape's key ties its control, its
// collection entry and its handles together.
class ShapeCommandsTest : public GestureTest {
protected:
    void SetUp() override {
        GestureTest::SetUp();
        canvas.neighbours = &shapesOwn; // the shapes go to the form's own commands
        commands = ShapeCommands::of(*form);
        ASSERT_NE(commands, nullptr);
        // The state asked for and the state reached differ: a request for ST_META_DRAW ends in
        // ST_Draw. The tests need the second, so setup stops here if that does not happen.
        states.SetState(ST_META_DRAW);
        ASSERT_EQ(states.st_state, ST_Draw);
        shell.calls.clear();
    }

    // Returns whatever is current after the drag, which is the new shape only if the gesture made
    // one. Of the tool numbers, 2 gives a square, 4 an oval and 6 a line.
    controls::Control *draw(int tool, QPointF from, QPointF to) {
        canvas.drawing.intDrawTool = vb::Integer(tool);
        dragOnArea(from, to);
        return canvas.drawing.objCurrentShape;
    }
    // Keys come in collection order, back to front, so comparing the list checks the stacking as
    // well as the membership.
    QStringList keys() const {
        QStringList list;
        for (const std::shared_ptr<cShape> &shape : top->ShapesCollection)
            list.append(shape->ID);
        return list;
    }
    static bool looksSelected(const controls::Image *handle) {
        return handle->Picture() == frmChild::ShapeHandlePicture(true);
    }
    // A press on a handle at its centre, moves, and the release, as its events arrive.
    void dragHandle(controls::Image *handle, QPointF to, int button = controls::vbLeftButton) {
        const int index = handle->Index();
        // Mouse positions reach a handle relative to its own top left corner, so the goal is
        // converted from area coordinates. The corner is read once, before the press. For a handle
        // centred on (2000, 1600) it is (1955, 1555), and a goal of (2600, 2000) becomes (645,
        // 445).
        const QPointF origin(handle->Left(), handle->Top());
        commands->ShapeHandle_MouseDown(index, button, 0, 45, 45);
        // Two moves, the first 10 twips short of the goal on both axes, so the drag is more than a
        // single jump.
        for (QPointF step : {to - QPointF(10, 10), to}) {
            const QPointF p = step - origin;
            commands->ShapeHandle_MouseMove(index, button, 0, float(p.x()), float(p.y()));
        }
        const QPointF p = to - origin;
        commands->ShapeHandle_MouseUp(index, button, 0, float(p.x()), float(p.y()));
    }

    // A member, because canvas.neighbours keeps a pointer to it for the whole test.
    CanvasNeighbours shapesOwn;
    ShapeCommands *commands = nullptr;
};

// The shorter side of the drag sets the size, and the press point stays a corner. Both drags cover
// 600 by 300, so the side is 300. Dragged to the left, the square ends at x = 1000 and therefore
// starts at 700.
TEST_F(ShapeCommandsTest, TheSquareToolSquaresOnThePressPoint) {
    const struct {
        QPointF to;
        QRectF square;
    } cases[] = {
        {{1600, 1300}, {1000, 1000, 300, 300}},
        {{400, 1300}, {700, 1000, 300, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.x());
        controls::Control *made = draw(2, {1000, 1000}, c.to);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->geometry(), c.square);
        EXPECT_EQ(static_cast<controls::Shape *>(made)->ShapeValue(), controls::Shape::vbShapeSquare);
    }
}

TEST_F(ShapeCommandsTest, ANewShapeTakesTheDrawingStyleAndBecomesCurrentWithSelectedHandles) {
    // The drawing settings count from 0 and the control's from 1: style 0 becomes BorderStyle 1,
    // and width 2 becomes BorderWidth 3.
    canvas.drawing.intDrawLineStyle = 0;
    canvas.drawing.intDrawLineWidth = 2;
    canvas.drawing.booDrawFill = true;
    // Colours hold red in the lowest byte, so 0xFF0000 is blue and 0x00FFFF is yellow, the reverse
    // of the usual RGB notation.
    canvas.drawing.lngDrawLineColor = 0xFF0000;
    canvas.drawing.lngDrawFillColor = 0x00FFFF;
    auto *oval = qobject_cast<controls::Shape *>(draw(4, {1000, 1000}, {2000, 1600}));
    ASSERT_NE(oval, nullptr);
    EXPECT_EQ(oval->ShapeValue(), controls::Shape::vbShapeOval);
    EXPECT_EQ(oval->BorderStyle(), 1);
    EXPECT_EQ(oval->BorderWidth(), 3);
    EXPECT_EQ(oval->BorderColor(), QColor(Qt::blue));
    EXPECT_EQ(oval->BackStyle(), 1);
    EXPECT_EQ(oval->BackColor(), QColor(Qt::yellow));
    EXPECT_TRUE(oval->isVisible());
    EXPECT_EQ(keys(), QStringList{cShape::keyOf(*oval)});
    const QList<controls::Image *> handles = form->shapeHandlesOf(*oval);
    ASSERT_EQ(handles.size(), 4);
    // Handles run clockwise from the top left, so index 2 is the bottom right corner, which the
    // resizing tests rely on. Each is 90 twips square and centred on its corner.
    const QPointF corners[] = {{1000, 1000}, {2000, 1000}, {2000, 1600}, {1000, 1600}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(handles[i]->geometry(), QRectF(corners[i] - QPointF(45, 45), QSizeF(90, 90)));
        EXPECT_TRUE(handles[i]->isVisible());
        EXPECT_TRUE(looksSelected(handles[i]));
        // The tag holds the shape's key, which is how a handle names the shape it belongs to.
        EXPECT_EQ(handles[i]->Tag(), cShape::keyOf(*oval));
    }
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("RefreshDrawTools")));

    // A second shape takes the selected look; the first one's handles go plain when its
    // handle is pressed on the other.
    controls::Control *line = draw(6, {3000, 3000}, {3500, 2000});
    ASSERT_TRUE(qobject_cast<controls::Line *>(line));
    commands->ShapeHandle_MouseDown(handles[0]->Index(), controls::vbLeftButton, 0, 45, 45);
    commands->ShapeHandle_MouseUp(handles[0]->Index(), controls::vbLeftButton, 0, 45, 45);
    EXPECT_EQ(canvas.drawing.objCurrentShape, oval);
    for (controls::Image *h : form->shapeHandlesOf(*line))
        EXPECT_FALSE(looksSelected(h));
    for (controls::Image *h : handles)
        EXPECT_TRUE(looksSelected(h));
}

TEST_F(ShapeCommandsTest, ALinesHandlesSitOnItsEndsAndDraggingOneLeavesTheOther) {
    auto *line = qobject_cast<controls::Line *>(draw(6, {1000, 1000}, {2000, 1500}));
    ASSERT_NE(line, nullptr);
    const QList<controls::Image *> handles = form->shapeHandlesOf(*line);
    ASSERT_EQ(handles.size(), 2);
    EXPECT_EQ(handles[0]->geometry().center(), QPointF(1000, 1000));
    EXPECT_EQ(handles[1]->geometry().center(), QPointF(2000, 1500));
    // The opposite corner of a line's handle is the line's other end, the point that must stay put
    // while this handle is dragged.
    EXPECT_EQ(form->Opposite_Corner(*handles[1]), QPointF(1000, 1000));
    EXPECT_EQ(form->Opposite_Corner(*handles[0]), QPointF(2000, 1500));

    commands->ShapeHandle_MouseDown(handles[1]->Index(), controls::vbLeftButton, 0, 45, 45);
    // The press was at (45, 45), so this is a move by (500, 300), and the end at (2000, 1500) goes
    // to (2500, 1800).
    commands->ShapeHandle_MouseMove(handles[1]->Index(), controls::vbLeftButton, 0, 545, 345);
    // The dragged outline is an overlay item, not drawn into the picture.
    ASSERT_NE(commands->outlineLine(), nullptr);
    EXPECT_TRUE(commands->outlineLine()->isVisible());
    EXPECT_EQ(commands->outlineLine()->line(), QLineF(1000, 1000, 2500, 1800));
    commands->ShapeHandle_MouseUp(handles[1]->Index(), controls::vbLeftButton, 0, 545, 345);
    // The outline item is kept after the release and only hidden, so it can still be asked here.
    EXPECT_FALSE(commands->outlineLine()->isVisible());
    EXPECT_FALSE(commands->booSizingShape);
    EXPECT_EQ(line->line(), QLineF(1000, 1000, 2500, 1800));
    // The handle must follow the end it belongs to, or the next drag would start from an old
    // position.
    EXPECT_EQ(handles[1]->geometry().center(), QPointF(2500, 1800));

    dragHandle(handles[0], {500, 700}); // the other end, the same way
    EXPECT_EQ(line->line(), QLineF(500, 700, 2500, 1800));
}

TEST_F(ShapeCommandsTest, ResizingByAHandleKeepsTheOppositeCornerAndSquaresSquares) {
    controls::Control *box = draw(1, {1000, 1000}, {2000, 1600});
    controls::Image *bottomRight = form->shapeHandlesOf(*box)[2];
    dragHandle(bottomRight, {2600, 2000});
    // The top left corner stays at (1000, 1000), and the size follows the pointer: 2600 - 1000 by
    // 2000 - 1000.
    EXPECT_EQ(box->geometry(), QRectF(1000, 1000, 1600, 1000));
    ASSERT_NE(commands->outlineBox(), nullptr);
    EXPECT_FALSE(commands->outlineBox()->isVisible());
    controls::Image *topLeft = form->shapeHandlesOf(*box)[0];
    dragHandle(topLeft, {3000, 2400}); // past the fixed corner: the box turns over
    // The fixed corner (2600, 2000) is now the top left one, and the size is 3000 - 2600 by 2400 -
    // 2000. Width and height must not become negative.
    EXPECT_EQ(box->geometry(), QRectF(2600, 2000, 400, 400));

    controls::Control *circle = draw(5, {4000, 1000}, {4600, 1600});
    EXPECT_EQ(circle->geometry(), QRectF(4000, 1000, 600, 600));
    // The pointer asks for 1400 by 900, and a circle takes the shorter, 900. Its handle therefore
    // ends at (4900, 1900) and not under the pointer at (5400, 1900).
    dragHandle(form->shapeHandlesOf(*circle)[2], {5400, 1900});
    EXPECT_EQ(circle->geometry(), QRectF(4000, 1000, 900, 900));
    EXPECT_EQ(form->shapeHandlesOf(*circle)[2]->geometry().center(), QPointF(4900, 1900));
}

TEST_F(ShapeCommandsTest, HandlesAnswerOnlyWhileDrawingAndTheRightButtonOpensTheShapeMenu) {
    controls::Control *box = draw(1, {1000, 1000}, {2000, 1600});
    controls::Image *handle = form->shapeHandlesOf(*box)[2];
    commands->ShapeHandle_MouseDown(handle->Index(), controls::vbRightButton, 0, 45, 45);
    commands->ShapeHandle_MouseUp(handle->Index(), controls::vbRightButton, 0, 45, 45);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("Popup: mnuShape, frmChild, -1, 0")));

    // Cleared so that a handle press which still selected its shape would show up in the check
    // below.
    canvas.drawing.objCurrentShape = nullptr;
    // The field is set directly instead of through SetState, so that nothing else a change of
    // state brings is mixed into the result.
    states.st_state = ST_Select;
    shell.calls.clear();
    dragHandle(handle, {3000, 3000});
    EXPECT_EQ(box->geometry(), QRectF(1000, 1000, 1000, 600));
    EXPECT_EQ(canvas.drawing.objCurrentShape, nullptr);
    EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(ShapeCommandsTest, APressOnTheCurrentShapeDragsItWithinTheAreaAndAPressElsewhereLetsItGo) {
    controls::Control *box = draw(1, {1000, 1000}, {2000, 1600});
    // With tool 0 a drag draws nothing and acts on the current shape instead.
    canvas.drawing.intDrawTool = 0;
    dragOnArea({1500, 1300}, {2500, 1800});
    // The drag covers (1000, 500), and the corner moves by the same amount, whichever point of the
    // shape was pressed.
    EXPECT_EQ(box->geometry(), QRectF(2000, 1500, 1000, 600));
    EXPECT_EQ(form->shapeHandlesOf(*box)[0]->geometry().center(), QPointF(2000, 1500));
    EXPECT_EQ(canvas.drawing.objCurrentShape, box);
    dragOnArea({2500, 1800}, {-5000, 1800}); // held at the area's left edge
    // The pointer went 7500 twips to the left, which would put the box at -5500. It stops at 0,
    // and its size and height on the sheet do not change.
    EXPECT_EQ(box->geometry(), QRectF(0, 1500, 1000, 600));

    shell.calls.clear();
    dragOnArea({8000, 8000}, {8000, 8000});
    EXPECT_EQ(canvas.drawing.objCurrentShape, nullptr);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("RefreshDrawTools")));
    for (controls::Image *handle : form->shapeHandlesOf(*box))
        EXPECT_FALSE(looksSelected(handle));
    // The press is inside the box, which now covers x from 0 to 1000 and y from 1500 to 2100. A
    // press does not pick up a shape that is not already current.
    dragOnArea({500, 1800}, {1500, 1800}); // no current shape: nothing moves
    EXPECT_EQ(box->geometry(), QRectF(0, 1500, 1000, 600));
}

// The user's presses arrive through the view, where the shapes lie over the drawing area.
TEST_F(ShapeCommandsTest, ThroughTheViewAPressOnAShapeReachesTheDrawingArea) {
    // Points in the view are whole pixels.
    const auto near = [](QRectF a, QRectF b) {
        // 15 twips are one pixel, the most that rounding to whole pixels may shift an edge here.
        return std::abs(a.left() - b.left()) <= 15 && std::abs(a.top() - b.top()) <= 15 &&
               std::abs(a.width() - b.width()) <= 15 && std::abs(a.height() - b.height()) <= 15;
    };
    controls::Control *box = draw(1, {1000, 1000}, {2000, 1600});
    canvas.drawing.intDrawTool = 0;
    dragThroughView({1500, 1300}, {2500, 1800}); // inside the current shape: it moves
    EXPECT_PRED2(near, box->geometry(), QRectF(2000, 1500, 1000, 600));

    dragThroughView({8000, 8000}, {8000, 8000}); // it is let go
    canvas.drawing.intDrawTool = 4;   // the oval tool, from a point inside the box
    dragThroughView({2500, 1800}, {4000, 2800});
    EXPECT_EQ(keys().size(), 2);
    // The press began inside the box, yet it must start a new oval and not select or move the box.
    ASSERT_NE(canvas.drawing.objCurrentShape, box);
    EXPECT_PRED2(near, canvas.drawing.objCurrentShape->geometry(), QRectF(2500, 1800, 1500, 1000));
}

TEST_F(ShapeCommandsTest, TheDrawToolShowsEveryHandlePlainAndLeavingItHidesThem) {
    controls::Control *a = draw(1, {1000, 1000}, {2000, 1600});
    controls::Control *b = draw(6, {3000, 1000}, {4000, 2000});
    // The argument means hide: true hides the handles, false shows them again.
    form->Hide_ShapeHandles(true);
    for (controls::Control *shape : {a, b})
        for (controls::Image *handle : form->shapeHandlesOf(*shape))
            EXPECT_FALSE(handle->isVisible());
    EXPECT_FALSE((*form->ShapeHandle)[0]->isVisible()); // the template stays as it is
    form->Hide_ShapeHandles(false);
    for (controls::Control *shape : {a, b})
        for (controls::Image *handle : form->shapeHandlesOf(*shape)) {
            EXPECT_TRUE(handle->isVisible());
            // The line was drawn last and had the selected look, so showing the handles must also
            // reset their picture.
            EXPECT_FALSE(looksSelected(handle));
        }
}

TEST_F(ShapeCommandsTest, FrontAndBackMoveTheEntryAndTheStacking) {
    controls::Control *a = draw(1, {1000, 1000}, {2000, 2000});
    commands->ShapeToFront(a); // one shape: nothing to do
    EXPECT_EQ(keys(), QStringList{cShape::keyOf(*a)});
    controls::Control *b = draw(4, {2500, 2500}, {3500, 3500});
    controls::Control *c = draw(6, {1000, 1000}, {3000, 3000});
    const QString ka = cShape::keyOf(*a), kb = cShape::keyOf(*b), kc = cShape::keyOf(*c);
    EXPECT_EQ(keys(), (QStringList{ka, kb, kc}));

    form->CallCommand(QStringLiteral("ShapeToFront")); // the current shape, c, stays on top
    EXPECT_EQ(keys(), (QStringList{ka, kb, kc}));
    commands->ShapeToFront(a);
    // The entry moves to the end and the others keep their order. The z values must follow the
    // collection, as the next two checks require.
    EXPECT_EQ(keys(), (QStringList{kb, kc, ka}));
    EXPECT_LT(b->zValue(), c->zValue());
    EXPECT_LT(c->zValue(), a->zValue());
    commands->ShapeToBack(c);
    EXPECT_EQ(keys(), (QStringList{kc, kb, ka}));
    EXPECT_LT(c->zValue(), b->zValue());
    // Every shape stays behind the items.
    cScreenObject *item = device(5000, 5000);
    top->Reorder(false);
    // The box is the frontmost shape at this point, so if it lies behind the item, the other two
    // do as well.
    EXPECT_LT(a->zValue(), item->Control()->zValue());
}

TEST_F(ShapeCommandsTest, DeletingAShapeRemovesItsRecordAndExactlyItsOwnHandles) {
    controls::Control *a = draw(1, {1000, 1000}, {2000, 2000});
    controls::Control *b = draw(6, {3000, 1000}, {4000, 2000});
    // Saved first, so that the shape has a stored record whose deletion can be checked.
    FreeDrawing::SaveAllShapes(sheets);
    const kvf::ForeignObjectPtr record = top->ShapesCollection.Item(cShape::keyOf(*a))->kfwShape();
    ASSERT_NE(record, nullptr);
    // The handle numbers are read before the deletion, because afterwards the shape can no longer
    // be asked for them.
    const QList<int> ownHandles = frmChild::handleIndexes(*a), otherHandles = frmChild::handleIndexes(*b);
    // The menu command deletes the current shape, and drawing the line had made the line current.
    canvas.drawing.objCurrentShape = a;
    shell.calls.clear();
    form->CallCommand(QStringLiteral("miShapeDelete_Click"));
    EXPECT_EQ(keys(), QStringList{cShape::keyOf(*b)});
    EXPECT_TRUE(record->isDeleted());
    EXPECT_EQ(canvas.drawing.objCurrentShape, nullptr);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("RefreshDrawTools")));
    for (int index : ownHandles)
        EXPECT_FALSE(form->ShapeHandle->isLoaded(index)) << index;
    for (int index : otherHandles)
        EXPECT_TRUE(form->ShapeHandle->isLoaded(index)) << index;
    // The remaining shape is a line, which does not count in this control array.
    EXPECT_EQ(form->shpShape->Count(), 1); // the template

    commands->Delete_Shape(nullptr); // nothing
    EXPECT_EQ(keys().size(), 1);
}

TEST_F(ShapeCommandsTest, SavingAllShapesStoresThemWithTheirStackingAndASecondSaveWritesNothing) {
    controls::Control *a = draw(1, {1000, 1000}, {2000, 2000});
    controls::Control *b = draw(6, {3000, 1000}, {4000, 2000});
    // Changes the order before the save, so that the stored stacking differs from the order of
    // drawing.
    commands->ShapeToBack(b);
    cDesignSheet &d = *design;
    FreeDrawing::SaveAllShapes(sheets); // as the draw tool is left, still in its state
    const kvf::ForeignObjectPtr ra = top->ShapesCollection.Item(cShape::keyOf(*a))->kfwShape();
    const kvf::ForeignObjectPtr rb = top->ShapesCollection.Item(cShape::keyOf(*b))->kfwShape();
    ASSERT_TRUE(ra && rb);
    // ZIndex counts from 1 at the back: the line sent to the back gets 1 and the box gets 2.
    EXPECT_EQ(rb->GetProperty(QStringLiteral("ZIndex")), QStringLiteral("1"));
    EXPECT_EQ(ra->GetProperty(QStringLiteral("ZIndex")), QStringLiteral("2"));
    EXPECT_EQ(ra->GetProperty(QStringLiteral("Width")), QStringLiteral("1000"));
    // The checkpoint comes after the first save, so the dirty mark can only come from the second.
    // Nothing changed in between, so that save must not write any property.
    d.KVDesignSheet()->Checkpoint();
    FreeDrawing::SaveAllShapes(sheets);
    EXPECT_FALSE(d.KVDesignSheet()->DirtySinceCheckpoint());
}

} // namespace
