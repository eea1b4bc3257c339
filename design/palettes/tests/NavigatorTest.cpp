// The sheet navigator: a tab and a tree for each open design, and the clicks that bring
// a sheet window forward.
#include "design/palettes/frmNavigator.h"
#include "design/palettes/tests/CaptionClicks.h"
#include "design/sheet/tests/SheetFixture.h"

#include <QTabBar>
#include <QTreeWidget>

using namespace kvsheettest;

namespace {

// Runs the tests against a navigator of its own, which takes the place of the inherited one in
// sheets for the length of a test. Designs made by newDesign therefore report their tabs and trees
// to nav.
class NavigatorTest : public SheetTest {
protected:
    void SetUp() override {
        NavigatorServices services;
        services.showMainWindow = [this] { ++mainShown; };
        nav = std::make_unique<frmNavigator>(sheets, services);
        nav->resize(300, 400);
        nav->show(); // a hidden window hears of its resizes only once shown
        // sheets keeps a plain pointer, so it has to be turned back to the inherited navigator
        // before nav is destroyed.
        sheets.navigator = nav.get();
    }
    void TearDown() override {
        // Designs are closed while nav still exists, because closing one takes its tab and tree
        // away. Each Unload must shorten the collection, which counts from 1, or the loop would
        // not end.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        sheets.navigator = &navigator;
        nav.reset();
    }
    QStringList tabTexts() const {
        QStringList texts;
        for (int i = 0; i < nav->TabStrip1()->count(); ++i)
            texts << nav->TabStrip1()->tabText(i);
        return texts;
    }
    // Finds the tree by the number the design keeps for it, not by the position of its tab.
    QTreeWidget *treeOf(const cDesignSheet &design) const { return nav->TreeView1(design.NavigatorTree); }

    std::unique_ptr<frmNavigator> nav;
    int mainShown = 0;
};

TEST_F(NavigatorTest, TheFirstDesignRetitlesTheStripsOwnTabAndTheNextOnesAddTabs) {
    auto first = newDesign();
    EXPECT_EQ(tabTexts(), QStringList{first->strTitle()});
    auto second = newDesign();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
    // the list of one title above needs none.
    EXPECT_EQ(tabTexts(), (QStringList{first->strTitle(), second->strTitle()}));
    EXPECT_EQ(nav->TabStrip1()->currentIndex(), 1);
    EXPECT_EQ(nav->intTabCount(), 2);
    ASSERT_NE(treeOf(*first), nullptr);
    EXPECT_EQ(treeOf(*first)->topLevelItem(0)->text(0), first->strTitle());
    EXPECT_EQ(treeOf(*first)->topLevelItem(0)->child(0)->text(0), QStringLiteral("Top Level"));

    // Every design closed, then a new one: it gets a tab with its own title.
    ASSERT_TRUE(first->Unload());
    ASSERT_TRUE(second->Unload());
    EXPECT_EQ(nav->intTabCount(), 0);
    auto third = newDesign();
    EXPECT_EQ(tabTexts(), QStringList{third->strTitle()});
}

TEST_F(NavigatorTest, NestedWindowsAndClicksOnTheRootAndOnAWindow) {
    auto design = newDesign();
    // The new window is hung under the top sheet by hand, and Update_Navigator then brings the
    // tree in line with the collection.
    std::shared_ptr<cSheetWindow> closet = design->NewWindow(0);
    closet->setTitle(QStringLiteral("Closet"));
    design->TopSheet()->CollectionWindows.Add(closet, closet->ID());
    design->Update_Navigator();
    QTreeWidget *tree = treeOf(*design);
    // Fetched after the update, so that the pointers cannot belong to nodes it replaced.
    QTreeWidgetItem *root = tree->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    QTreeWidgetItem *topLevel = root->child(0);
    ASSERT_EQ(topLevel->childCount(), 1);
    EXPECT_EQ(topLevel->child(0)->text(0), QStringLiteral("Closet"));

    design->TopSheet()->Show();
    // Shown last to be the active window. The root click must leave it in front, and the click on
    // Top Level must then bring the other one forward.
    closet->Show();
    nav->TreeView1_NodeClick(design->NavigatorTree, root);
    EXPECT_EQ(tree->currentItem(), topLevel) << "the root selects Top Level";
    EXPECT_EQ(area.activeSubWindow()->widget(), closet->DesignForm()) << "and shows no window";
    nav->TreeView1_NodeClick(design->NavigatorTree, topLevel);
    EXPECT_EQ(area.activeSubWindow()->widget(), design->TopSheet()->DesignForm());
}

TEST_F(NavigatorTest, TabClicksFollowTheDesignUnlessResettingAndAnUntaggedTabDoesNothing) {
    auto first = newDesign();
    auto second = newDesign();
    nav->setBooResetting(true);
    nav->TabStrip1()->setCurrentIndex(0);
    EXPECT_EQ(nav->frontTree(), treeOf(*second)) << "while resetting a tab click only switches the tab";
    nav->setBooResetting(false);
    // QTabBar reports a change only when the index really changes. The strip already stands at 0
    // from the step above, so it goes to 1 and back for the second move to count as a click.
    nav->TabStrip1()->setCurrentIndex(1);
    nav->TabStrip1()->setCurrentIndex(0);
    EXPECT_EQ(nav->frontTree(), treeOf(*first));

    const int untagged = nav->NextTab(QStringLiteral("No design"));
    EXPECT_EQ(nav->frontTree(), treeOf(*first)) << "a tab without a Tag does nothing";
    nav->ReleaseTab(untagged);
    EXPECT_EQ(nav->intTabCount(), 2);
}

// Closing the first design leaves a gap below the numbers of the other two trees. Both must still
// be resized, which a loop stopping at the number of open tabs would miss for the last one.
TEST_F(NavigatorTest, TreesFollowResizesAfterALowTreeCloses) {
    auto first = newDesign();
    auto second = newDesign();
    auto third = newDesign();
    ASSERT_TRUE(first->Unload());
    nav->resize(420, 500);
    for (const auto &design : {second, third}) {
        SCOPED_TRACE(design->strTitle().toStdString());
        EXPECT_EQ(treeOf(*design)->width(), 420 - nav->TabStrip1()->x());
        // QRect::bottom() is top plus height less one, so a tree reaching the lower edge of a form
        // 500 high ends at 499.
        EXPECT_EQ(treeOf(*design)->geometry().bottom(), 499);
    }

    expectCaptionRollsUpAndDown(*nav, *nav);
    EXPECT_FALSE(treeOf(*third)->isHidden()) << "the front tree shows again when unrolled";
    expectCaptionCloses(*nav, nav->onUnload);
}

TEST_F(NavigatorTest, AHundredTreesAtMostAndOpeningListsEveryDesign) {
    // Numbers are handed out in order from 1, which is why 0 can mean that no tree was free.
    // AddNode on tree 0 answers 0 in the same way.
    for (int i = 1; i <= frmNavigator::treeCount; ++i)
        ASSERT_EQ(nav->NewTree(), i);
    EXPECT_EQ(nav->NewTree(), 0) << "a 101st design gets no tree";
    EXPECT_EQ(nav->AddNode(0, 0, QStringLiteral("lost")), 0);
    nav->UnloadTree(7);
    EXPECT_EQ(nav->NewTree(), 7) << "the first free element is loaded again";

    // Opened while designs are open: each gets its tab, the last one's selected.
    auto fresh = std::make_unique<frmNavigator>(sheets);
    // nav has no free tree left by now, so the two designs below have to be made with the fresh
    // navigator in place.
    sheets.navigator = fresh.get();
    auto a = newDesign();
    auto b = newDesign();
    // Unloading resets the tab number kept in the design as well as the strip. Loading must then
    // rebuild both tabs from the open designs.
    fresh->Form_Unload();
    EXPECT_EQ(a->NavigatorTab, 0);
    EXPECT_EQ(fresh->intTabCount(), 0);
    fresh->Form_Load();
    EXPECT_EQ(fresh->intTabCount(), 2);
    EXPECT_EQ(fresh->TabStrip1()->currentIndex(), 1);
    EXPECT_EQ(fresh->TabStrip1()->tabText(0), a->strTitle());
    fresh->Form_Unload();
    // fresh dies with this test body, and TearDown still has to unload both designs through a
    // navigator that exists.
    sheets.navigator = nav.get();
}

} // namespace
