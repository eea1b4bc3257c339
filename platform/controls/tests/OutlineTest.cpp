// OutlineTest.cpp - the outline control driven offscreen: levels and sub-items, full
// paths, insertion and removal keeping what was open, the current item by mouse, the
// program's drag, and the signals for presses, keys and opening and closing.
#include "platform/controls/Outline.h"

#include "platform/vb/VbError.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace controls {
namespace {

// Drives the outline through its flat list of items and checks that the tree model, the paths and
// the signals agree with it. The fixture builds the same five items before each of its tests, so
// the indexes 0 to 4 used there refer to that list until a test inserts or removes something.
// Signals are watched by spies or by lambdas that read the outline while the signal is being sent.
// The last test builds an outline of its own, without the fixture.
class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        outline.setObjectName("ImportOutline");
        outline.resize(300, 400);
        // C:\ > data > plans, C:\ > tmp, D:\ (levels 1 2 3 2 1)
        outline.addItem("C:", 1);
        outline.addItem("data", 2);
        outline.addItem("plans", 3);
        outline.addItem("tmp", 2);
        outline.addItem("D:", 1);
        // Shown and given a turn of the event loop so that the rows are laid out: the mouse test
        // takes its click positions from visualRect().
        outline.show();
        QApplication::processEvents();
    }

    Outline outline;
};

TEST_F(OutlineTest, LevelsPlaceItemsUnderTheNearestShallowerItem) {
    ASSERT_EQ(outline.listCount(), 5);
    const struct {
        int index;
        int level;
        bool sub;
        const char *path;
    } cases[] = {
        {0, 1, true, "C:"},       {1, 2, true, "C:\\data"}, {2, 3, false, "C:\\data\\plans"},
        {3, 2, false, "C:\\tmp"}, {4, 1, false, "D:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(outline.indent(c.index), c.level);
        EXPECT_EQ(outline.hasSubItems(c.index), c.sub);
        EXPECT_EQ(outline.fullPath(c.index), c.path);
    }
    // No item is added again after the change, so paths must follow the separator in force when
    // they are asked for.
    outline.setPathSeparator("/");
    EXPECT_EQ(outline.fullPath(2), "C:/data/plans");
    // Two top items in the tree, and "tmp" a sibling of "data".
    EXPECT_EQ(outline.model()->rowCount(), 2);
    EXPECT_EQ(outline.model()->rowCount(outline.model()->index(0, 0)), 2);
}

TEST_F(OutlineTest, ItemsKeepTextPictureAndData) {
    outline.setItemData(2, -123456789);
    outline.setPictureType(2, OutlineLeaf);
    outline.setList(3, "temp");
    EXPECT_EQ(outline.itemData(2), -123456789);
    EXPECT_EQ(outline.itemData(0), 0);
    EXPECT_EQ(outline.pictureType(2), OutlineLeaf);
    EXPECT_EQ(outline.pictureType(0), OutlineClosedFolder);
    EXPECT_EQ(outline.list(3), "temp");
    EXPECT_THROW(outline.setPictureType(0, 3), vb::VbError);
    // The nearest indexes outside the list on either side: the five items are 0 to 4.
    for (int bad : {-1, 5}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(outline.list(bad), vb::VbError);
        EXPECT_THROW(outline.indent(bad), vb::VbError);
    }
}

TEST_F(OutlineTest, InsertAndRemoveRenumberAndKeepWhatWasOpen) {
    // Marks "D:", the last item, so that its data can be looked for at index 5 once the insertion
    // has moved it.
    outline.setItemData(4, 44);
    outline.setExpanded(0, true);
    outline.setExpanded(1, true);
    // An item inserted at 1 at level 2 becomes the first child of C:.
    EXPECT_EQ(outline.addItem("bin", 2, 1), 1);
    EXPECT_EQ(outline.listCount(), 6);
    EXPECT_EQ(outline.fullPath(3), "C:\\data\\plans");
    EXPECT_EQ(outline.itemData(5), 44);
    EXPECT_TRUE(outline.expanded(0));
    // "data" was opened as item 1 and is now item 2; the open state has to move with the item,
    // leaving the new item 1 closed.
    EXPECT_TRUE(outline.expanded(2));
    EXPECT_FALSE(outline.expanded(1));

    outline.removeItem(2); // "data": plans moves under "bin", the nearest shallower item
    EXPECT_EQ(outline.listCount(), 5);
    EXPECT_EQ(outline.fullPath(2), "C:\\bin\\plans");
    // "bin" had no sub-items until "plans", at level 3, came to follow it at level 2.
    EXPECT_TRUE(outline.hasSubItems(1));

    outline.clear();
    EXPECT_EQ(outline.listCount(), 0);
    EXPECT_EQ(outline.listIndex(), -1);
    EXPECT_EQ(outline.addItem("again"), 0);
    EXPECT_EQ(outline.indent(0), 1);
}

TEST_F(OutlineTest, ExpandAndCollapseAreSignalledWithTheItem) {
    QSignalSpy expands(&outline, &Outline::expand);
    QSignalSpy collapses(&outline, &Outline::collapse);
    outline.setExpanded(0, true);
    outline.setExpanded(1, true);
    outline.setExpanded(1, false);
    ASSERT_EQ(expands.count(), 2);
    // The second signal's first argument: item 1, opened after item 0.
    EXPECT_EQ(expands.at(1).at(0).toInt(), 1);
    ASSERT_EQ(collapses.count(), 1);
    EXPECT_EQ(collapses.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(outline.expanded(0));
    EXPECT_FALSE(outline.expanded(1));
}

TEST_F(OutlineTest, APressMakesTheItemCurrentBeforeItIsSignalled) {
    // "tmp" has a place to click only while its parent is open.
    outline.setExpanded(0, true);
    QApplication::processEvents();
    // Neither an item's index nor the -1 of no current item, so a signal that never came can't
    // pass for one.
    int currentWhenPressed = -2;
    QObject::connect(&outline, &Outline::mousePressed, [&] { currentWhenPressed = outline.listIndex(); });
    QSignalSpy doubles(&outline, &Outline::itemDoubleClicked);
    const QPoint at = outline.visualRect(outline.model()->index(1, 0, outline.model()->index(0, 0))).center();
    QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(currentWhenPressed, 3); // "tmp", the second child of C:
    EXPECT_EQ(outline.listIndex(), 3);
    // A double-click opens nothing by itself: the form decides.
    QTest::mouseDClick(outline.viewport(), Qt::LeftButton, {},
                       outline.visualRect(outline.model()->index(0, 0)).center());
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_TRUE(outline.expanded(0));
    outline.setListIndex(4);
    EXPECT_EQ(outline.listIndex(), 4);
}

TEST_F(OutlineTest, KeysReachTheFormFirst) {
    outline.setListIndex(0);
    bool consume = true;
    QString typed;
    // The key comes by reference, so what the handler writes to consumed goes back to the outline;
    // consume is captured by reference too, so changing it later changes the answer.
    QObject::connect(&outline, &Outline::keyPressed, [&](OutlineKey &key) {
        typed += key.text;
        key.consumed = consume;
    });
    QTest::keyClick(&outline, Qt::Key_Down);
    QTest::keyClick(&outline, Qt::Key_A);
    EXPECT_EQ(outline.listIndex(), 0); // consumed: the view did not move
    consume = false;
    QTest::keyClick(&outline, Qt::Key_Down);
    EXPECT_EQ(outline.listIndex(), 4); // C: is closed, so Down goes to D:
    // Both Down presses reached the handler as well, but they carry no text.
    EXPECT_EQ(typed, "a");
}

TEST_F(OutlineTest, TheProgramsDragCarriesTheOutlinesName) {
    QByteArray carried;
    // The runner is handed the mime data to own, hence the delete. It has to run before
    // beginDrag() returns, as carried is read straight after.
    outline.setDragRunner([&](Outline &source, QMimeData *data) {
        EXPECT_EQ(&source, &outline);
        carried = data->data(Outline::kDragFormat);
        delete data;
    });
    outline.beginDrag();
    EXPECT_EQ(carried, "ImportOutline");
}

TEST(OutlineManyItems, MoreThanAShortsWorthOfItemsAreKept) {
    Outline outline;
    // Every hundredth item is a top item and the 99 after it are its children, so 39999 lies under
    // 39900. The count goes past 32767, the largest 16-bit signed index.
    for (int i = 0; i < 40000; ++i)
        outline.addItem(QString::number(i), i % 100 == 0 ? 1 : 2);
    EXPECT_EQ(outline.listCount(), 40000);
    EXPECT_EQ(outline.fullPath(39999), "39900\\39999");
    outline.setListIndex(39999);
    EXPECT_EQ(outline.listIndex(), 39999);
}

} // namespace
} // namespace controls
