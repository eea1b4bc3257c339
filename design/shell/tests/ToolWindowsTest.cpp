// ToolWindowsTest.cpp - the navigator, quick look, the palettes and the sheet notes in the
// running shell: opened and closed by the View menu, handed to the sheets while loaded, and
// brought back by the next start from the layout the shut-down saved.
#include "design/shell/tests/ShellFixture.h"

#include "design/palettes/cDatabaseWindow.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmDvcDatabase.h"
#include "design/palettes/frmNavigator.h"
#include "design/palettes/frmProtPal.h"
#include "design/palettes/frmQuickLook.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace kvshelltest;

namespace {

class ToolWindowsTest : public ShellTest {
protected:
    // Switched off here, before a test loads the main form, so that the setting already holds when
    // MDIForm_Load runs.
    void SetUp() override { kv::settings().startupWorkorders = false; }
    // Looks the program up at each call, so after restart() the same call reaches the tool windows
    // of the program then running.
    DesignToolWindows &tools() { return program->toolWindows; }
};

TEST_F(ToolWindowsTest, TheViewMenuOpensAndClosesThemAndTheSheetsReachThemWhileLoaded) {
    form().MDIForm_Load();
    program->menus.DispatchCommand(QStringLiteral("miViewQuickLook"));
    ASSERT_TRUE(tools().loaded(ToolWindow::QuickLook));
    // Compares addresses: the sheets must hold the very window that was opened, not another object
    // of the same kind.
    EXPECT_EQ(program->sheets.quickLook, tools().quickLook());
    EXPECT_EQ(tools().quickLook()->ObjHelper()->ID, "frmQuickLook");
    program->menus.DispatchCommand(QStringLiteral("miViewSheetNavigator"));
    EXPECT_EQ(program->sheets.navigator, tools().navigator());
    program->menus.DispatchCommand(QStringLiteral("miViewProtocolPalette"));
    EXPECT_TRUE(tools().loaded(ToolWindow::ProtocolPalette));
    EXPECT_EQ(program->canvas.protocols, &tools().protocols);

    // The same menu command a second time closes the window.
    program->menus.DispatchCommand(QStringLiteral("miViewQuickLook"));
    // A window given to deleteLater() is destroyed only when this event is delivered. No event
    // loop runs at this point of the test, so the event is delivered by hand before the window is
    // asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tools().loaded(ToolWindow::QuickLook));
    // The pointer is followed after the window has gone, so it must by then lead to an object that
    // outlives the window and answers that it is not loaded.
    EXPECT_FALSE(program->sheets.quickLook->loaded()) << "the sheets call into nothing once it is gone";

    // The sheet notes are first in the F6 cycle without being a helper window of the list.
    program->menus.DispatchCommand(QStringLiteral("miViewSheetNotes"));
    ASSERT_TRUE(tools().loaded(ToolWindow::SheetNotes));
    EXPECT_EQ(program->sheets.sheetNotes, tools().sheetNotes());
    EXPECT_EQ(program->helpers->loadedForms().first(), tools().sheetNotes());

    program->menus.DispatchCommand(QStringLiteral("miEditPictures"));
    // The picture browser is looked up by object name among the children of the main form, so it
    // has to be created with that form as an ancestor.
    EXPECT_NE(form().findChild<QWidget *>(QStringLiteral("frmPicChoice")), nullptr);
}

TEST_F(ToolWindowsTest, ALayoutSavedInOneRunBringsThemBackInTheNext) {
    form().MDIForm_Load();
    tools().show(ToolWindow::QuickLook);
    tools().show(ToolWindow::Navigator);
    tools().show(ToolWindow::ProtocolPalette);
    tools().show(ToolWindow::MediaPalette);
    // Only the navigator is rolled up. After the restart it must be rolled up and quick look must
    // not, which shows that the state is kept for each window by itself.
    tools().setRolledUp(ToolWindow::Navigator, true);
    restart();
    EXPECT_TRUE(tools().loaded(ToolWindow::MediaPalette));
    EXPECT_TRUE(tools().loaded(ToolWindow::QuickLook));
    EXPECT_TRUE(tools().loaded(ToolWindow::Navigator));
    EXPECT_TRUE(tools().loaded(ToolWindow::ProtocolPalette));
    EXPECT_TRUE(tools().rolledUp(ToolWindow::Navigator));
    EXPECT_FALSE(tools().rolledUp(ToolWindow::QuickLook));
}

TEST_F(ToolWindowsTest, APressOnADeviceOfTheDatabaseWindowShowsItsRowInQuickLook) {
    form().MDIForm_Load();
    tools().show(ToolWindow::QuickLook);
    frmDvcDatabase *db = program->databaseWindows.items().first()->frmDBWindow();
    auto *tree = db->findChild<QTreeWidget *>(QStringLiteral("msDvcDbase"));
    QTreeWidgetItem *maker = tree->topLevelItem(0);
    // The rest needs a maker with at least one device in the database. The ASSERT forms end the
    // test here instead of following a null item.
    ASSERT_NE(maker, nullptr);
    // A child of a collapsed item has no rectangle on the screen, so the maker is expanded and the
    // child scrolled into view before its position is asked for.
    maker->setExpanded(true);
    ASSERT_GT(maker->childCount(), 0);
    tree->scrollToItem(maker->child(0));
    // An item view takes mouse input on its viewport, and visualItemRect() answers in viewport
    // coordinates, so the press goes there and not to the tree itself.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(maker->child(0)).center());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(maker->child(0)).center());
    frmQuickLook *quickLook = tools().quickLook();
    EXPECT_FALSE(quickLook->findChild<QLabel *>(QStringLiteral("Label2_4"))->text().isEmpty());
    EXPECT_FALSE(quickLook->findChild<QTabWidget *>(QStringLiteral("SSTab1"))->isTabEnabled(1));
}

TEST_F(ToolWindowsTest, ADropReadsThePictureOrTheFileDraggedFromThePictureBrowser) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString file = run.path(QStringLiteral("green.gif")); // misnamed: read by content
    // The explicit format overrides the suffix: the file holds PNG data under a .gif name, and a
    // reader that trusted the suffix would not find the picture.
    ASSERT_TRUE(picture.save(file, "PNG"));
    DragSources &sources = *program->canvas.dragSources;
    // A drag names its source window and control and carries either a picture or a path. The third
    // row passes the run's root path, which yields no picture. The last row carries a valid
    // picture but comes from frmPalette, so it is refused for its source and not for its content.
    struct Case {
        const char *name;
        controls::ControlDrag drag;
        bool found;
    } cases[] = {
        {"a picture", {QStringLiteral("frmPicChoice"), QStringLiteral("imgDisk_0"), picture}, true},
        {"a file of the list", {QStringLiteral("frmPicChoice"), QStringLiteral("File2"), file}, true},
        {"a file that is no picture",
         {QStringLiteral("frmPicChoice"), QStringLiteral("File2"), run.root()},
         false},
        {"another window", {QStringLiteral("frmPalette"), QStringLiteral("imgDevice"), picture}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A null picture is how droppedPicture reports that nothing usable was dropped.
        EXPECT_EQ(!sources.droppedPicture(c.drag).isNull(), c.found);
    }
}

} // namespace
