// MenuStateTest.cpp - the menu state after activation, refresh and the last window's
// close: menu sets, check marks, the zoom texts, what each form offers, and workorders.
#include "design/shell/tests/MenuFixture.h"

#include "design/sheet/cDesignSheet.h"
#include "design/sheet/fakes/RecordingNeighbours.h"
#include "platform/controls/Image.h"
#include "platform/framework/KFWLog.h"
#include "platform/framework/SheetRecords.h"
#include "testing/ForeignData.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

using namespace kvshelltest;

namespace {

class MenuStateTest : public MenuTest {
protected:
    bool shown(const char *bandName) { return band(bandName).visible(); }

    // The program loses the activation to another program's window and gets it back, with
    // the events a window system sends (the offscreen platform has no other program).
    void programActive(bool active) {
        QEvent change(active ? QEvent::ApplicationActivate : QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(qApp, &change);
        QApplication::setActiveWindow(active ? &form() : nullptr);
        settle();
    }
};

TEST_F(MenuStateTest, MenuSetsSwitchOnActivationAndWhenTheLastSheetCloses) {
    init();
    EXPECT_TRUE(shown("mnuMain"));
    EXPECT_FALSE(bar().tool(QStringLiteral("miWorkorderView"))->enabled());
    frmChild *drawing = openDrawing();
    EXPECT_EQ(menus().strMenuFormName, QStringLiteral("frmChild"));
    EXPECT_FALSE(shown("mnuMain"));
    EXPECT_TRUE(shown("mnuDesign"));
    EXPECT_FALSE(shown("mnuSpreadsheet"));
    EXPECT_TRUE(bar().tool(QStringLiteral("miFileSave"))->visible());
    EXPECT_TRUE(bar().tool(QStringLiteral("miWorkorderView"))->enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miViewZoomIn"))->visible());
    EXPECT_FALSE(bar().tool(QStringLiteral("miViewSortDevices"))->visible());

    openGrid(drawing);
    EXPECT_EQ(menus().strMenuFormName, QStringLiteral("frmGrid"));
    EXPECT_TRUE(shown("mnuSpreadsheet"));
    EXPECT_FALSE(shown("mnuDesign"));
    EXPECT_FALSE(bar().tool(QStringLiteral("miViewZoomIn"))->visible());
    EXPECT_TRUE(bar().tool(QStringLiteral("miViewSortDevices"))->visible());
    EXPECT_FALSE(bar().tool(QStringLiteral("miFileNewCollection"))->visible());
    for (QMdiSubWindow *sub : form().mdiArea()->subWindowList())
        if (sub->widget() != drawing)
            sub->close();
    form().mdiArea()->setActiveSubWindow(drawing->subWindow());
    settle();
    EXPECT_TRUE(shown("mnuDesign"));

    drawing->SheetWindow->DesignSheet()->CloseDesignSheet(false);
    settle();
    EXPECT_EQ(menus().strMenuFormName, QStringLiteral("MDIForm1"));
    EXPECT_TRUE(shown("mnuMain"));
    EXPECT_FALSE(shown("mnuDesign"));
    EXPECT_FALSE(bar().tool(QStringLiteral("miFileSave"))->visible());
    // The design toolbar's View Workorder button stays, disabled like its menu entry.
    for (const char *view : {"miWorkorderView", "miWorkorderViewBoM"})
        EXPECT_FALSE(bar().tool(QLatin1String(view))->enabled()) << view;
}

TEST_F(MenuStateTest, WithTwoSheetsADeactivationKeepsTheMenuSet) {
    init();
    frmChild *first = openDrawing();
    openDrawing();
    EXPECT_TRUE(shown("mnuDesign"));
    menus().SetMenusForNoSheet(); // as a deactivation does
    EXPECT_TRUE(shown("mnuDesign"));
    EXPECT_EQ(menus().strMenuFormName, QStringLiteral("frmChild"));
    form().mdiArea()->setActiveSubWindow(first->subWindow());
    settle();
    EXPECT_TRUE(shown("mnuDesign"));
}

TEST_F(MenuStateTest, TheDesignMenusStayWhileAnotherProgramIsInFront) {
    // Another program's window takes the activation and gives it back: the import wizard
    // over the windows as they are, the DXF viewer over windows disabled meanwhile.
    const struct Case {
        const char *inFront;
        bool windowsDisabled;
    } cases[] = {{"the import wizard", false}, {"the DXF viewer", true}};
    init();
    frmChild *drawing = openDrawing();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inFront);
        const auto expectDesignMenus = [&](const char *moment) {
            SCOPED_TRACE(moment);
            EXPECT_TRUE(shown("mnuDesign")) << "with its Window menu";
            EXPECT_FALSE(shown("mnuMain"));
            for (const char *tool : {"miFileSave", "miFilePrint", "miEditCut"})
                EXPECT_TRUE(bar().tool(QLatin1String(tool))->visible()) << tool;
            EXPECT_EQ(form().mdiArea()->activeSubWindow(), drawing->subWindow());
        };
        if (c.windowsDisabled)
            form().setEnabled(false);
        programActive(false);
        expectDesignMenus("while it is in front");
        programActive(true);
        form().setEnabled(true);
        settle();
        expectDesignMenus("once it has gone");
    }
}

TEST_F(MenuStateTest, TheWindowsOfADesignBeingReadCountAtADeactivation) {
    init();
    openDrawing();
    frmChild *second = openDrawing();
    cDesignSheet *reading = second->SheetWindow->DesignSheet();
    // The second design as while it is read: its windows exist, it is not yet open.
    SheetContext &sheets = program->sheets;
    const std::shared_ptr<cDesignSheet> kept = sheets.DesignSheets.Item(reading->ID());
    sheets.DesignSheets.Remove(reading->ID());
    sheets.populating = reading;
    menus().SetMenusForNoSheet();
    EXPECT_TRUE(shown("mnuDesign"));
    EXPECT_EQ(menus().strMenuFormName, QStringLiteral("frmChild"));
    sheets.populating = nullptr;
    menus().SetMenusForNoSheet(); // one window left
    EXPECT_TRUE(shown("mnuMain"));
    EXPECT_FALSE(shown("mnuDesign"));
    sheets.DesignSheets.Add(kept, reading->ID());
}

TEST_F(MenuStateTest, CheckMarksFollowTheWindowsTheToolAndTheSettings) {
    init();
    kv::settings().showGrid = true;
    neighbours.loadedWindows.insert(QStringLiteral("Navigator"));
    menus().RefreshMenuState();
    EXPECT_TRUE(tool("tbDesign", "miViewSheetNavigator").checked());
    EXPECT_TRUE(tool("mnuMainView", "miViewSheetNavigator").checked());
    EXPECT_FALSE(tool("mnuGrid", "miViewShowGrid").checked()); // no sheet: never checked

    openDrawing();
    program->model.states.SetState(ST_META_TEXT);
    neighbours.loadedWindows.clear();
    menus().RefreshMenuState();
    EXPECT_FALSE(tool("tbDesign", "miViewSheetNavigator").checked());
    EXPECT_TRUE(tool("mnuGrid", "miViewShowGrid").checked());
    EXPECT_TRUE(tool("tbDesign", "miModeText").checked());
    EXPECT_FALSE(tool("tbDesign", "miModeSelect").checked());
    EXPECT_FALSE(tool("mnuDesignView", "miModeSpreadsheet").checked());
    EXPECT_GT(neighbours.refreshes, 0);
}

TEST_F(MenuStateTest, TheZoomToolsShowThePercentageAndStopAtTheLimits) {
    init();
    frmChild *drawing = openDrawing();
    click(tool("tbDesign", "miViewZoomIn"));
    for (const char *b : {"tbDesign", "mnuDesignView"}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(tool(b, "miViewZoomIn").tooltip(), QStringLiteral("120% : Zoom In"));
        EXPECT_EQ(tool(b, "miViewZoomIn").description(), QStringLiteral("120% : Zoom In"));
        EXPECT_EQ(tool(b, "miViewZoomOut").tooltip(), QStringLiteral("120% : Zoom Out"));
    }
    drawing->setSngZoomFactor(2.0f);
    menus().RefreshMenuState();
    EXPECT_FALSE(tool("tbDesign", "miViewZoomIn").enabled());
    EXPECT_FALSE(tool("mnuDesignView", "miViewZoomIn").enabled());
    EXPECT_TRUE(tool("tbDesign", "miViewZoomOut").enabled());
    EXPECT_EQ(tool("tbDesign", "miViewZoomIn").tooltip(), QStringLiteral("200% : Zoom In"));
}

TEST_F(MenuStateTest, OnlyWhatTheActiveFormOffersIsEnabled) {
    init();
    frmChild *drawing = openDrawing();
    neighbours.clipboard = 1;
    menus().RefreshMenuState();
    EXPECT_TRUE(bar().tool(QStringLiteral("miEditPaste"))->enabled()); // the internal clipboard
    EXPECT_TRUE(bar().tool(QStringLiteral("miEditSelectAll"))->enabled());
    EXPECT_FALSE(bar().tool(QStringLiteral("miEditClone"))->enabled()); // nothing selected
    EXPECT_FALSE(bar().tool(QStringLiteral("miEditCut"))->enabled());

    FakeGrid *grid = openGrid(drawing);
    grid->selected = 3;
    QGuiApplication::clipboard()->setText(QStringLiteral("cell"));
    menus().RefreshMenuState();
    // The grid has no clone command, whatever its selection.
    EXPECT_FALSE(bar().tool(QStringLiteral("miEditClone"))->enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miEditCopy"))->enabled());
    EXPECT_FALSE(bar().tool(QStringLiteral("miEditCut"))->enabled());
    EXPECT_FALSE(bar().tool(QStringLiteral("miEditUndo"))->enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miEditClear"))->enabled());
    EXPECT_TRUE(bar().tool(QStringLiteral("miEditPaste"))->enabled()); // the system clipboard
    EXPECT_TRUE(tool("tbDesign", "miModeSpreadsheet").checked());
    QGuiApplication::clipboard()->clear();
    menus().RefreshMenuState();
    EXPECT_FALSE(bar().tool(QStringLiteral("miEditPaste"))->enabled());
}

// The menus refresh often, and on X every question to the clipboard's owner waits Qt's
// bound for one that does not answer: whether the clipboard holds text is asked once after
// each change of the clipboard.
TEST_F(MenuStateTest, TheClipboardIsAskedForTextOnceAfterEachChange) {
    using Owner = kvtest::AskedOwnerData::Owner;
    init();
    openGrid(openDrawing());
    auto *silent = new kvtest::AskedOwnerData(Owner::AnswersNothing, {{"text/plain", "cell"}});
    QGuiApplication::clipboard()->setMimeData(silent);
    for (int i = 0; i < 3; ++i)
        menus().RefreshMenuState();
    EXPECT_EQ(silent->questions.join(u'|').toStdString(), "types");
    EXPECT_FALSE(bar().tool(QStringLiteral("miEditPaste"))->enabled());

    auto *next = new kvtest::AskedOwnerData(Owner::Answers, {{"text/plain", "cell"}});
    QGuiApplication::clipboard()->setMimeData(next); // the first is gone
    for (int i = 0; i < 3; ++i)
        menus().RefreshMenuState();
    EXPECT_EQ(next->questions.join(u'|').toStdString(), "types");
    EXPECT_TRUE(bar().tool(QStringLiteral("miEditPaste"))->enabled());
    QGuiApplication::clipboard()->clear();
}

TEST_F(MenuStateTest, WorkorderEntriesFollowTheRunningWorkorder) {
    init();
    frmChild *drawing = openDrawing();
    kvf::KFWLog &log = *drawing->SheetWindow->DesignSheet()->KFWLog;
    log.StartWorkorder(QStringLiteral("WO-1"), QString(), QString());
    menus().RefreshMenuState();
    EXPECT_FALSE(tool("mnuDesignWorkorder", "miWorkorderStart").enabled());
    EXPECT_TRUE(tool("mnuDesignWorkorder", "miWorkorderStop").enabled());
    log.StartWorkorder(QString(), QString(), QString());
    menus().RefreshMenuState();
    EXPECT_TRUE(tool("mnuDesignWorkorder", "miWorkorderStart").enabled());
    EXPECT_FALSE(tool("mnuDesignWorkorder", "miWorkorderSwitch").enabled());
}

TEST_F(MenuStateTest, TheEditMenuShowsTheGroupsOfTheTool) {
    init();
    openDrawing();
    program->model.states.SetState(ST_META_SELECT);
    menus().RefreshMenuState();
    EXPECT_TRUE(tool("mnuDesignEdit", "miScreenBackground").visible());
    EXPECT_TRUE(tool("mnuDesignEdit", "miScreenAddScale").visible());
    EXPECT_FALSE(tool("mnuDesignEdit", "miEditDraw").visible());
    EXPECT_FALSE(tool("mnuDesignEdit", "miEditMarquee").visible());
    menus().DispatchCommand(QStringLiteral("miModeDraw"));
    EXPECT_TRUE(tool("mnuDesignEdit", "miEditDraw").visible());
    EXPECT_FALSE(tool("mnuDesignEdit", "miScreenBackground").visible());
    EXPECT_TRUE(band("tbDrawingTools").visible());
}

// Edit > Background > Specify Groundview by its keys, twice: a picture, then a file that
// is none. The second time the entry is there too, so the keys open the file dialog, the
// user hears of the file and keeps the background; the name typed next never reaches the
// menu, whose Remove Background its "r" would pick.
TEST_F(MenuStateTest, SpecifyGroundviewByItsKeysOverABackgroundReportsABadFileAndKeepsTheBackground) {
    fakes::ScriptedSaveAs chooser;
    program->sheets.saveAsDialog = &chooser;
    init();
    cDesignSheet *design = program->OpenDesignSheet();
    cSheetWindow *top = design->TopSheet().get();
    form().mdiArea()->setActiveSubWindow(top->DesignForm()->subWindow());
    settle();
    program->model.states.SetState(ST_META_SELECT);
    menus().RefreshMenuState();

    const QString plan = run.path(QStringLiteral("plan.png"));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(plan, "PNG"));
    const QString rows = run.path(QStringLiteral("rows.jpg"));
    {
        QFile f(rows);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("name,port\nhub 1,1\n");
    }
    // The Edit menu, then "b" for Background and "g" for Specify Groundview; typed goes on
    // to whatever takes the keys then (the file dialog here answers for itself).
    const auto throughTheMenu = [&](const QString &chosen, const QString &typed) {
        chooser.answers.push_back(chosen);
        debounce->stop();
        QMenu *edit = band("mnuDesignEdit").menu();
        ASSERT_NE(edit, nullptr);
        edit->popup(QPoint(0, 0));
        QTest::keyClick(edit, Qt::Key_B);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_G);
        for (const QChar c : typed)
            if (QWidget *open = QApplication::activePopupWidget())
                QTest::keyClick(open, c.toLatin1());
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
        settle();
    };

    throughTheMenu(plan, QString());
    ASSERT_EQ(chooser.shown.size(), 1);
    frmChild &drawing = *top->DesignForm();
    ASSERT_TRUE(drawing.booBackgroundLoaded);
    EXPECT_TRUE(tool("mnuScreenBackground", "miScreenBackgroundReload").visible());
    EXPECT_TRUE(tool("mnuScreenBackground", "miScreenBackgroundRemove").visible());

    answers.then(kv::UserAnswer::click(0));
    throughTheMenu(rows, QStringLiteral("rows.jpg"));
    EXPECT_TRUE(drawing.booBackgroundLoaded);
    EXPECT_FALSE(drawing.imgHidden->Picture().isNull());
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetBitmapPresent")), QStringLiteral("True"));
    EXPECT_EQ(chooser.shown.size(), 2) << "the file dialog opened again";
    EXPECT_TRUE(!answers.asked().isEmpty() && answers.last().prompt.startsWith(QStringLiteral("KV166")));
    EXPECT_TRUE(logged(QStringLiteral("unable to read background picture")));
}

} // namespace
