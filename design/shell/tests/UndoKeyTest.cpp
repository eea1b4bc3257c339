// UndoKeyTest.cpp - the desktop's Undo key brings back what was deleted on a design,
// only while a design window has the focus and only when Edit > Undo could be clicked.
#include "design/model/ItemActual.h"
#include "design/model/cScreenObject.h"
#include "design/shell/DesignHelperWindows.h"
#include "design/shell/tests/MenuFixture.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"

#include <QLabel>
#include <QTest>

namespace kvshelltest {
namespace {

class UndoKeyTest : public MenuTest {
protected:
    void SetUp() override {
        program->menus.neighbours = &undoStore; // the program's own undo store
        init();
        design = program->OpenDesignSheet();
        top = design->TopSheet().get();
        form().mdiArea()->setActiveSubWindow(top->DesignForm()->subWindow());
        settle();
    }

    // The drawing form's view, where the user's keys arrive.
    QWidget *designView() {
        QWidget *view = top->DesignForm()->vsViewPort1->view();
        view->setFocus();
        return view;
    }
    // A key pressed once the last command's debounce has run out.
    void press(QWidget *where, int key, Qt::KeyboardModifiers modifiers = {}) {
        debounce->stop();
        QTest::keyClick(where, Qt::Key(key), modifiers);
        settle();
    }

    DesignMenuNeighbours undoStore{*program};
    cDesignSheet *design = nullptr;
    cSheetWindow *top = nullptr;
};

TEST_F(UndoKeyTest, CtrlZOnTheDesignBringsBackTheDeletedItem) {
    EXPECT_EQ(bar().shortcut(QStringLiteral("miEditUndo")), QKeySequence(QKeySequence::Undo));
    cScreenObject *hub = top->AddNewDeviceByRowID(1, 2000, 2000);
    ASSERT_NE(hub, nullptr);
    const QString part = hub->objActual()->Member(QStringLiteral("partNumber")).toString();

    // Nothing to undo: the key does nothing.
    press(designView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(top->ScreenObjects.Count(), 1);
    EXPECT_FALSE(tool("mnuDesignEdit", "miEditUndo").enabled());

    top->intAddToSelectedItems(hub, true);
    menus().RefreshMenuState();
    press(designView(), Qt::Key_Delete);
    ASSERT_EQ(top->ScreenObjects.Count(), 0) << "deleted by its key";
    EXPECT_TRUE(tool("mnuDesignEdit", "miEditUndo").enabled());

    // Outside the design windows the key is not the design's.
    form().setFocus();
    press(&form(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(top->ScreenObjects.Count(), 0);

    press(designView(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(top->ScreenObjects.Count(), 1) << "back on the sheet";
    EXPECT_EQ(top->ScreenObjects.Item(1)->objActual()->Member(QStringLiteral("partNumber")).toString(), part);
    EXPECT_FALSE(tool("mnuDesignEdit", "miEditUndo").enabled());

    // The store is empty again: a second press brings nothing more.
    press(designView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(top->ScreenObjects.Count(), 1);
}

TEST_F(UndoKeyTest, AfterEditUndoTheStatusLineNoLongerAsksToStandBy) {
    cScreenObject *hub = top->AddNewDeviceByRowID(1, 2000, 2000);
    ASSERT_NE(hub, nullptr);
    top->intAddToSelectedItems(hub, true);
    menus().RefreshMenuState();
    press(designView(), Qt::Key_Delete);
    ASSERT_EQ(top->ScreenObjects.Count(), 0);
    menus().RefreshMenuState();
    click(tool("mnuDesignEdit", "miEditUndo"));
    ASSERT_EQ(top->ScreenObjects.Count(), 1);
    const QString panel = control<QLabel>(QStringLiteral("Panel1"))->text();
    EXPECT_FALSE(panel.startsWith(QStringLiteral("Undoing"))) << panel.toStdString();
}

} // namespace
} // namespace kvshelltest
