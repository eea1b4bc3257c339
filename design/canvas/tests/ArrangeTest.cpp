// ArrangeTest.cpp - the arranger of a selection: the layouts, alignments, stretching and
// undo on its records, and the Arrange and Align commands and the handle drags on a real
// drawing form.
#include "design/canvas/ArrangeCommands.h"
#include "design/canvas/ArrangeLayout.h"
#include "design/canvas/cArrange.h"
#include "design/canvas/tests/GestureFixture.h"

#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/Shape.h"

#include <algorithm>
#include <functional>

using namespace kvcanvastest;

namespace {

// Items of the given widths and heights side by side from (1000, 1000), 100 apart, in a
// box of the given size at (1000, 1000).
ArrangeLayout itemsInBox(const std::vector<std::pair<float, float>> &sizes, float boxWidth, float boxHeight) {
    std::vector<ArrangeBox> items;
    float x = 1000;
    for (auto [w, h] : sizes) {
        items.push_back({x, 1000, w, h});
        x += w + 100;
    }
    ArrangeLayout layout;
    layout.read({1000, 1000, boxWidth, boxHeight}, items);
    return layout;
}

std::vector<float> tops(const ArrangeLayout &layout) {
    std::vector<float> result;
    for (const ArrangeRecord &r : layout.records())
        result.push_back(r.top);
    return result;
}

// The first top of a column and the gaps between its neighbours, top to bottom.
std::vector<float> columnGaps(const ArrangeLayout &layout) {
    std::vector<ArrangeRecord> records = layout.records();
    std::sort(records.begin(), records.end(), [](auto &a, auto &b) { return a.top < b.top; });
    std::vector<float> result = {records.front().top};
    for (size_t i = 1; i < records.size(); ++i)
        result.push_back(records[i].top - records[i - 1].bottom);
    return result;
}

} // namespace

TEST(ArrangeLayout, TheArrangementCases) {
    const std::vector<std::pair<float, float>> three = {{400, 300}, {400, 400}, {400, 500}};
    const struct {
        const char *name;
        std::function<void(ArrangeLayout &)> run;
        std::function<void(const ArrangeLayout &)> check;
        ArrangeLayout start;
    } cases[] = {
        {"a column in a box too low grows to the items and the gaps",
         [](ArrangeLayout &l) { l.layoutVertical(); },
         [](const ArrangeLayout &l) {
             EXPECT_EQ(l.box().height, 1240);
             EXPECT_EQ(columnGaps(l), (std::vector<float>{1000, 20, 20}));
             for (const ArrangeRecord &r : l.records())
                 EXPECT_EQ(r.centreX(), 1200); // lined up on the widest item's centre
         },
         itemsInBox(three, 1400, 1000)},
        {"a column in a high box keeps it and spreads the gaps", [](ArrangeLayout &l) { l.layoutVertical(); },
         [](const ArrangeLayout &l) {
             EXPECT_EQ(l.box().height, 3000);
             EXPECT_EQ(columnGaps(l), (std::vector<float>{1000, 900, 900}));
         },
         itemsInBox(three, 1400, 3000)},
        {"two items on a circle go straight below and above the centre",
         [](ArrangeLayout &l) { l.layoutCircle(); },
         [](const ArrangeLayout &l) {
             // The item nearer the first target (straight below) takes it.
             const ArrangeRecord &below = l.records()[1], &above = l.records()[0];
             EXPECT_NEAR(below.centreX(), 2000, 1);
             EXPECT_NEAR(above.centreX(), 2000, 1);
             EXPECT_GT(below.centreY(), 2000);
             EXPECT_LT(above.centreY(), 2000);
             EXPECT_NEAR(below.centreY() - 2000, 2000 - above.centreY(), 1);
         },
         itemsInBox({{200, 200}, {200, 200}}, 2000, 2000)},
        {"align tops moves every item to the last selected item's top",
         [](ArrangeLayout &l) { l.alignTops(); },
         [](const ArrangeLayout &l) {
             EXPECT_EQ(tops(l), (std::vector<float>{1500, 1500, 1500}));
         },
         [] {
             ArrangeLayout l;
             l.read({1000, 1000, 3000, 3000},
                    {{1000, 1000, 300, 300}, {2000, 3000, 300, 300}, {3000, 1500, 300, 500}});
             return l;
         }()},
        {"a squeeze narrower than the widest item stops at its width",
         [](ArrangeLayout &l) { EXPECT_TRUE(l.Resize(1000, 1000, 100, 500)); },
         [](const ArrangeLayout &l) {
             EXPECT_EQ(l.box().width, 400);
             // Each left keeps its share of the box: 0, 500 and 1000 of 1400 become
             // 0, 143 and 286 of 400; the items keep their widths.
             EXPECT_NEAR(l.records()[1].left, 1000 + 500.f * 400 / 1400, 0.01);
             EXPECT_NEAR(l.records()[2].left, 1000 + 1000.f * 400 / 1400, 0.01);
             EXPECT_EQ(l.records()[2].width(), 400);
         },
         itemsInBox(three, 1400, 500)},
        {"undo puts every item back once; a second undo does nothing",
         [](ArrangeLayout &l) {
             l.layoutHorizontal();
             EXPECT_TRUE(l.CanUndo());
             EXPECT_TRUE(l.Undo());
             EXPECT_FALSE(l.Undo());
         },
         [](const ArrangeLayout &l) {
             EXPECT_FALSE(l.CanUndo());
             EXPECT_EQ(l.records()[1].left, 1500);
             EXPECT_EQ(l.records()[2].left, 2000);
         },
         itemsInBox(three, 1400, 500)},
        {"under two items nothing is arranged",
         [](ArrangeLayout &l) {
             l.layoutCircle();
             l.alignLefts();
             EXPECT_FALSE(l.Resize(0, 0, 10, 10));
             EXPECT_FALSE(l.Undo());
         },
         [](const ArrangeLayout &l) {
             EXPECT_EQ(l.Count(), 0);
             EXPECT_FALSE(l.CanUndo());
         },
         itemsInBox({{400, 300}}, 400, 300)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ArrangeLayout layout = c.start;
        c.run(layout);
        c.check(layout);
    }
}

TEST(ArrangeLayout, ACircleWhoseItemsOverhangMovesItsCentreSoThatItFits) {
    // A wide box with a big item that lands on the left of the circle and small ones
    // elsewhere: the first pass leaves the big item hanging out on the left only.
    ArrangeLayout layout;
    layout.read(
        {0, 0, 4000, 2000},
        {{1500, 2500, 100, 100}, {3000, 1000, 100, 100}, {1500, -500, 100, 100}, {-800, 800, 1200, 400}});
    layout.layoutCircle();
    float left = 1e9f, right = -1e9f;
    for (const ArrangeRecord &r : layout.records()) {
        left = std::min(left, r.left);
        right = std::max(right, r.right);
    }
    EXPECT_NEAR(left, 0, 1);     // the big item's edge on the box's left
    EXPECT_NEAR(right, 4000, 1); // and the small item's on the right
    const ArrangeRecord &big = layout.records()[3];
    const ArrangeRecord &east = layout.records()[1];
    // The centre moved right by half the overhang difference: the circle is still round.
    const float cx = (big.centreX() + east.centreX()) / 2;
    EXPECT_NEAR(east.centreX() - cx, cx - big.centreX(), 1);
    EXPECT_GT(cx, 2000);
}

namespace {

class ArrangeOnSheetTest : public GestureTest {
protected:
    ArrangeCommands &commands() { return *ArrangeCommands::of(*form); }
    cArrange &arranger() { return *dynamic_cast<cArrange *>(form->Arranger.get()); }
    std::vector<cScreenObject *> selectThree() {
        std::vector<cScreenObject *> items = {device(1500, 1500), device(3500, 2500), device(5000, 1800)};
        for (cScreenObject *item : items)
            top->intAddToSelectedItems(item, false);
        arranger().UpdateSelect();
        return items;
    }
    QRectF rectOf(const cScreenObject *item) const {
        return {item->Left(), item->Top(), item->Width(), item->Height()};
    }
};

} // namespace

TEST_F(ArrangeOnSheetTest, TheFormHasItsArrangerAndHandles) {
    ASSERT_NE(dynamic_cast<cArrange *>(form->Arranger.get()), nullptr);
    EXPECT_EQ(form->arrangeHandle->Count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE((*form->arrangeHandle)[i]->Visible());
    EXPECT_EQ((*form->arrangeHandle)[0]->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ((*form->arrangeHandle)[3]->cursor().shape(), Qt::SizeHorCursor);
    selectThree();
    EXPECT_EQ(arranger().Count(), 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE((*form->arrangeHandle)[i]->Visible()) << i;
    const controls::Image &bottomRight = *(*form->arrangeHandle)[4];
    EXPECT_NEAR(bottomRight.Left() + bottomRight.Width() / 2,
                form->shpSelected->Left() + form->shpSelected->Width(), 1);
}

TEST_F(ArrangeOnSheetTest, ArrangeAndAlignByNameMoveTheItemsAndUndoPutsThemBack) {
    const std::vector<cScreenObject *> items = selectThree();
    std::vector<QRectF> before;
    for (cScreenObject *item : items)
        before.push_back(rectOf(item));
    form->CallCommand(QStringLiteral("miMarqueeAlign_Click"), 0); // tops on the last selected
    for (cScreenObject *item : items)
        EXPECT_EQ(item->Top(), before[2].top());
    form->CallCommand(QStringLiteral("miMarqueeArrange_Click"), 0); // a column
    EXPECT_EQ(items[0]->Left() + items[0]->Width() / 2, items[1]->Left() + items[1]->Width() / 2);
    EXPECT_TRUE(commands().ArrangeCanUndo());
    EXPECT_EQ(states.st_state, ST_Select);
    form->Arranger->Undo(); // back to the aligned tops
    for (cScreenObject *item : items)
        EXPECT_EQ(item->Top(), before[2].top());
    EXPECT_FALSE(commands().ArrangeCanUndo());
}

TEST_F(ArrangeOnSheetTest, ATopLeftHandleDraggedPastTheOppositeCornerStopsAtTwiceTheHandle) {
    selectThree();
    const controls::Shape &box = *form->shpSelected;
    const QPointF farCorner(box.Left() + box.Width() + 2000, box.Top() + box.Height() + 2000);
    const controls::Image &handle = *(*form->arrangeHandle)[0];
    const QPointF local = farCorner - QPointF(handle.Left(), handle.Top());
    commands().arrangeHandle_MouseDown(0, controls::vbLeftButton, 0, 45, 45);
    EXPECT_EQ(states.st_state, ST_MarqueeArrange);
    commands().arrangeHandle_MouseMove(0, controls::vbLeftButton, 0, float(local.x()), float(local.y()));
    EXPECT_FALSE(handle.Visible()); // hidden while the rectangle follows
    EXPECT_EQ(box.Width(), 2 * handle.Width());
    EXPECT_EQ(box.Height(), 2 * handle.Height());
    commands().arrangeHandle_MouseUp(0, controls::vbLeftButton, 0, float(local.x()), float(local.y()));
    EXPECT_EQ(states.st_state, ST_Select);
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("RefreshMenuState")));
    // Squeezed to the widest item, no further: the lefts now lie within its width.
    float least = 1e9f, most = -1e9f;
    for (cScreenObject *item : top->SelectedItems) {
        least = std::min(least, item->Left());
        most = std::max(most, item->Left());
    }
    EXPECT_LE(most - least, arranger().layout().widest() + 1);
    EXPECT_GT(most - least, 0);
}

// The user's drag arrives through the view; the handles hide while the rectangle
// follows the pointer, and the dragged one keeps the mouse until its release.
TEST_F(ArrangeOnSheetTest, AHandleDraggedThroughTheViewResizesTheSelection) {
    const std::vector<cScreenObject *> items = selectThree();
    const controls::Image &right = *(*form->arrangeHandle)[3];
    const QPointF from = right.geometry().center();
    const double width = form->shpSelected->Width();
    sendThroughView(QEvent::MouseButtonPress, from, Qt::LeftButton);
    EXPECT_EQ(states.st_state, ST_MarqueeArrange);
    sendThroughView(QEvent::MouseMove, from + QPointF(1000, 0), Qt::LeftButton);
    sendThroughView(QEvent::MouseMove, from + QPointF(2000, 0), Qt::LeftButton);
    EXPECT_NEAR(form->shpSelected->Width(), width + 2000, 15);
    sendThroughView(QEvent::MouseButtonRelease, from + QPointF(2000, 0), Qt::NoButton);
    EXPECT_EQ(states.st_state, ST_Select);
    EXPECT_EQ(top->SelectedItems.Count(), 3) << "the selection stays";
    EXPECT_GT(items[2]->Left(), 5000) << "the rightmost item moved right";
}

// A drag whose release never arrives (a modal box took the mouse, the button came up
// unseen) resizes nothing: the rectangle and its handles are back around the selection.
TEST_F(ArrangeOnSheetTest, AHandleDragWhoseReleaseIsLostResizesNothing) {
    const std::vector<cScreenObject *> items = selectThree();
    std::vector<QRectF> before;
    for (cScreenObject *item : items)
        before.push_back(rectOf(item));
    const controls::Shape &box = *form->shpSelected;
    const QRectF boxBefore = box.geometry();
    for (const LostRelease &ending : lostReleases()) {
        SCOPED_TRACE(ending.name);
        const QPointF from = (*form->arrangeHandle)[3]->geometry().center();
        sendThroughView(QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendThroughView(QEvent::MouseMove, from + QPointF(1000, 0), Qt::LeftButton);
        sendThroughView(QEvent::MouseMove, from + QPointF(2000, 0), Qt::LeftButton);
        ASSERT_EQ(states.st_state, ST_MarqueeArrange);
        ending.end(from + QPointF(2000, 0));
        EXPECT_EQ(states.st_state, ST_Select);
        EXPECT_EQ(box.geometry(), boxBefore);
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE((*form->arrangeHandle)[i]->Visible()) << i;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(rectOf(items[i]), before[i]) << i;
        EXPECT_EQ(top->SelectedItems.Count(), 3);
    }
}
