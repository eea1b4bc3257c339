// MenuCommandsTest.cpp - every tool of the three menu sets and the design toolbar
// clicked: each reaches its command method on the active form, its window or setting,
// or the handler of its own later part; a missing command method is logged.
#include "design/shell/tests/MenuFixture.h"

#include "design/sheet/cDesignSheet.h"
#include "platform/framework/KFWLog.h"

#include <QLabel>
#include <QSet>
#include <QStatusBar>
#include <QWhatsThis>

using namespace kvshelltest;

namespace {

// What clicking a tool does, as the recorders see it: "method X" a command method on the
// active form, "call X" a neighbour's call, "" nothing at all; a tool not listed (the
// menu-bar titles, the programs and help) leaves the recorders alone.
const QHash<QString, QStringList> &expectedOnDrawing() {
    // The table is built once, on the first call, by a lambda that runs in place. Every later call
    // returns a reference to the same object, so an iterator from one call can be compared with
    // constEnd() from another.
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> t;
        // Assigning replaces what the tool had before, whereas "call" below appends. A tool given
        // both needs its method entry first, which is also the order in which outcome() joins the
        // two recorders.
        const auto method = [&t](const char *tool, const char *name, const char *then = nullptr) {
            t[QLatin1String(tool)] = {QStringLiteral("method ") + QLatin1String(name)};
            if (then)
                t[QLatin1String(tool)].append(QStringLiteral("call ") + QLatin1String(then));
        };
        // Appending through operator[] creates the entry on first use, and two calls for one tool
        // make an ordered list: miViewMediaPalette ends as "Show MediaPalette", "RolledUp
        // MediaPalette 0".
        const auto call = [&t](const char *tool, const char *name) {
            t[QLatin1String(tool)].append(QStringLiteral("call ") + QLatin1String(name));
        };
        // An empty entry compares the same as a missing one, because the test falls back to an
        // empty list; listing the tool only states the expectation openly.
        const auto nothing = [&t](const char *tool) { t[QLatin1String(tool)] = {}; };
        method("miFileNewCollection", "miFileNewCollection_Click");
        nothing("miFileOpen");
        method("miFileClose", "miFileClose_Click");
        method("miFileSave", "miFileSave_Click");
        method("miFileSaveAs", "miFileSaveAs_Click");
        // Tool and method names differ here, and again for miEditClone, miModeSpreadsheet and
        // miUtilitiesPortReconciliation, so the method name can't be derived from the tool name.
        method("miFileImportCollection", "miFileImportSheet_Click");
        call("miFileLoadNewPalette", "LoadDevicePalette -1");
        call("miFileLoadDevicePalette", "LoadDevicePalette 1");
        // The numbered entries pass their number plus two: entry 1 gives "LoadDevicePalette 3" and
        // entry 5 gives "LoadDevicePalette 7". They thus stay apart from the -1 and 1 of the two
        // entries above.
        for (int n = 1; n <= 5; ++n) {
            call(qPrintable(QStringLiteral("miFileLoadDevicePalette%1").arg(n)),
                 qPrintable(QStringLiteral("LoadDevicePalette %1").arg(n + 2)));
            // No recent designs in this test.
            nothing(qPrintable(QStringLiteral("miFileRecent%1").arg(n)));
        }
        method("miFilePageSetup", "miFilePageSetup_Click");
        method("miFilePrintPreview", "miFilePrintPreview_Click");
        method("miFilePrint", "miFilePrint_Click");
        nothing("miFileSaveall");
        nothing("miFileLoad");
        // Each of these follows the plain pattern, so "Cut" pairs the tool miEditCut with the
        // method miEditCut_Click.
        for (const char *edit : {"Undo", "Cut", "Copy", "Paste", "Clear", "SelectAll"})
            method(qPrintable(QStringLiteral("miEdit") + QLatin1String(edit)),
                   qPrintable(QStringLiteral("miEdit%1_Click").arg(QLatin1String(edit))));
        method("miEditClone", "miDeviceClone_Click");
        // The two copy-as methods carry no "_Click" suffix; drawingFormMethods() registers them
        // under the same bare names, and the recorded text must match exactly.
        method("miEditCopyAsBitmap", "miEditCopyAsBitmap");
        method("miEditCopyAsVector", "miEditCopyAsVector");
        call("miEditPictures", "ShowPictureBrowser");
        call("miEditFind", "ShowFindLoaded");
        call("miEditFindInFiles", "ShowFindInFiles");
        // On a drawing these reach neither recorder. miEditCopyEntireTable is among them because
        // only the grid has a method for it; the click on a drawing must still pass without an
        // Error 438.
        for (const char *opener :
             {"miEditCopyImage", "miEditCopyEntireTable", "miEditDraw", "miEditCollection", "miEditMedia",
              "miEditMarquee", "miEditDevice", "miEditText"})
            nothing(opener);
        call("miViewQuickLook", "Show QuickLook");
        call("miViewSheetNotes", "Show SheetNotes");
        // The order of these two lines counts, since the lists are compared element by element:
        // the palette is shown first and then unrolled. The recorder writes the value false as 0.
        call("miViewMediaPalette", "Show MediaPalette");
        call("miViewMediaPalette", "RolledUp MediaPalette 0");
        call("miViewProtocolPalette", "Show ProtocolPalette");
        call("miViewProtocolPalette", "RolledUp ProtocolPalette 0");
        call("miViewSheetNavigator", "Show Navigator");
        call("miViewDeviceDatabase", "NewDatabaseWindow");
        call("miViewResizeSheet", "ChooseSheetSize");
        call("miViewOptions", "ShowPreferences");
        method("miViewShowAsWired", "miViewShowAsWired_Click");
        method("miModeSpreadsheet", "miViewSpreadsheet_Click");
        // These change settings, modes, windows or workorders without passing through a recorder,
        // so here they are only checked for being quiet. The tests further down look at the
        // effects of a number of them, such as zoom, grid and tiling.
        for (const char *quiet : {"miViewConfigureToolbars",
                                  "miViewZoomIn",
                                  "miViewZoomOut",
                                  "miViewLogicalPictures",
                                  "miViewGrid",
                                  "miViewShowGrid",
                                  "miViewSnapToGrid",
                                  "miModeSelect",
                                  "miModeConnect",
                                  "miModeText",
                                  "miModeAcceptDefaults",
                                  "miModeEvalAlternativeMedia",
                                  "miModeWhiteboard",
                                  "miWindowCascade",
                                  "miWindowTileHorizontally",
                                  "miWindowTileVertically",
                                  "miWindowArrangeIcons",
                                  "miWorkorderStop",
                                  "miWorkorderSwitch",
                                  "miWorkorderStart",
                                  "miWorkorderView",
                                  "miWorkorderViewBoM"})
            nothing(quiet);
        // objectCommand() doesn't filter this one out, since "miModeDraw" doesn't begin with
        // "miDraw"; it needs an expectation of its own.
        nothing("miModeDraw");
        // Programs with empty paths fail to start; help opens its own window.
        call("miUtilitiesReports", "ShowReportForm");
        // The drawing records this method, while FakeGrid has none of that name; the spreadsheet
        // test therefore expects an Error 438 for the same tool.
        method("miUtilitiesPortReconciliation", "miToolsBatchReconcile_Click");
        call("miHelpAbout", "ShowAbout");
        return t;
    }();
    return table;
}

// The object commands of the Edit sub-menus and the drawing tools have their own tests
// (ObjectCommandsTest, DrawModeTest).
bool objectCommand(const QString &tool) {
    // Only the start of the name counts, in any case: "miDeviceClone" is an object command, but
    // "miEditDevice" isn't, because it starts with "miEdit". A new tool with one of these prefixes
    // drops out of the drawing test without notice.
    for (const char *prefix : {"miDevice", "miMedia", "miCollection", "miText", "miMarquee", "miScreen",
                               "miScale", "miShape", "miOffpage", "miMorph", "miDraw"})
        if (tool.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

// Adds to the fixture a walk over nested bands, a click that also works for disabled tools, and
// one list that joins both recorders for comparison with the expectations.
class MenuCommandsTest : public MenuTest {
protected:
    // Every tool of a band and of the bands it opens, once each.
    std::vector<bars::Tool *> toolsUnder(const char *bandName) {
        std::vector<bars::Tool *> found;
        QSet<const bars::Band *> seen;
        // Works through a stack of bands instead of recursing. The tools of the last sub-band
        // found come before those of its siblings, so callers shouldn't rely on menu order.
        std::vector<const bars::Band *> pending{&band(bandName)};
        while (!pending.empty()) {
            const bars::Band *b = pending.back();
            pending.pop_back();
            // A band opened by two tools is put on the stack twice but read once. Without this
            // check its tools would be clicked twice, and bands that open each other would keep
            // the loop running forever.
            if (seen.contains(b))
                continue;
            seen.insert(b);
            for (const auto &t : b->tools()) {
                // The pointers are borrowed from the bands, which keep ownership; the result is
                // good only as long as the bands hold on to these tools. A tool that opens a
                // sub-band is itself part of the result.
                found.push_back(t.get());
                if (t->subBand())
                    pending.push_back(t->subBand());
            }
        }
        return found;
    }

    // Clicks the tool; a disabled or hidden tool cannot be clicked, but its command still
    // answers by name.
    void clickOrCall(bars::Tool &t) {
        // QAction::trigger() does nothing on a disabled action, so going through click() would
        // leave the command untested without any failure.
        if (t.action()->isEnabled()) {
            click(t);
        } else {
            // This has to come before the dispatch: a modal window blocks inside the command, and
            // the zero timer fires in that window's own event loop to close it. click() arranges
            // the same for the other branch.
            closeModalSoon();
            menus().DispatchCommand(t.name());
        }
    }

    // The recorders' view of one click.
    QStringList outcome(const QStringList &formCalls) {
        // Methods come first and neighbours' calls after them, whatever their real order was. A
        // form call "miFilePrint_Click" with no neighbour call gives the single entry "method
        // miFilePrint_Click".
        QStringList seen;
        for (const QString &m : formCalls)
            seen.append(QStringLiteral("method ") + m);
        for (const QString &c : neighbours.calls)
            seen.append(QStringLiteral("call ") + c);
        return seen;
    }
};

// Walks the drawing's bands with one drawing open and compares each tool's recorded outcome with
// the table. A tool found in both a menu and the toolbar is tested in each place, and the trace
// names the band in which it failed.
TEST_F(MenuCommandsTest, EveryToolOfTheDrawingMenusAndToolbarReachesItsCommand) {
    init();
    frmChild *drawing = openDrawing();
    for (const char *bandName : {"mnuMain", "mnuDesign", "tbDesign"}) {
        for (bars::Tool *t : toolsUnder(bandName)) {
            const QString name = t->name();
            // Exit would close the main window in the middle of the loop, and a new design sheet
            // would add another design beside the one under test. Both commands are dispatched in
            // tests of their own below.
            if (t->isCombo() || name == QLatin1String("miFileExit") ||
                name == QLatin1String("miFileNewDesignSheet") || objectCommand(name))
                continue;
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(name, t->band().name()).toStdString());
            // Activating the drawing again for each tool keeps one command's effect on the windows
            // from deciding which form the next command reaches.
            form().mdiArea()->setActiveSubWindow(drawing->subWindow());
            neighbours.calls.clear();
            // The tool windows must count as closed before each click. If QuickLook were still
            // loaded from an earlier click, the next one would record "Unload QuickLook" instead
            // of the expected "Show QuickLook".
            neighbours.loadedWindows.clear();
            drawingCalls.clear();
            log.clear();
            clickOrCall(*t);
            // What's This mode belongs to the whole application and would otherwise still be on
            // for the tools that follow.
            if (QWhatsThis::inWhatsThisMode())
                QWhatsThis::leaveWhatsThisMode();
            // No workorder views are installed in this test.
            const bool noViews = name.startsWith(QLatin1String("miWorkorderView"));
            // Comparing with noViews checks both directions: the workorder view entries must log
            // the error, and no other tool may. The view entries still expect an empty outcome
            // below.
            EXPECT_EQ(logged(QStringLiteral("Error 438")), noViews) << log.join(u'\n').toStdString();
            const auto expected = expectedOnDrawing().constFind(name);
            // A tool without an entry must leave both recorders empty, so a newly added tool that
            // calls a method or neighbour fails here until the table lists it.
            EXPECT_EQ(outcome(drawingCalls),
                      expected != expectedOnDrawing().constEnd() ? *expected : QStringList());
        }
    }
}

// The same walk for the spreadsheet's menus, with a FakeGrid active over the drawing's sheet
// window. Here the grid's own record and the log are compared; the neighbours' calls aren't looked
// at and may pile up.
TEST_F(MenuCommandsTest, EveryToolOfTheSpreadsheetMenusReachesTheGrid) {
    init();
    frmChild *drawing = openDrawing();
    FakeGrid *grid = openGrid(drawing);
    // If the drawing were still the active form, the commands would run on it and the checks on
    // the grid below would say nothing, so the test stops here.
    ASSERT_EQ(form().ActiveForm(), grid);
    // The method names on the right are all in FakeGrid::kMethods. A tool missing from this table
    // must not call anything on the grid.
    const QHash<QString, QString> gridMethods = {{"miFileClose", "miFileClose_Click"},
                                                 {"miFileSave", "miFileSave_Click"},
                                                 {"miFileSaveAs", "miFileSaveAs_Click"},
                                                 {"miFileNewCollection", "miFileNewCollection_Click"},
                                                 {"miFileImportCollection", "miFileImportSheet_Click"},
                                                 {"miFilePageSetup", "miFilePageSetup_Click"},
                                                 {"miFilePrintPreview", "miFilePrintPreview_Click"},
                                                 {"miFilePrint", "miFilePrint_Click"},
                                                 {"miEditUndo", "miEditUndo_Click"},
                                                 {"miEditCopy", "miEditCopy_Click"},
                                                 {"miEditPaste", "miEditPaste_Click"},
                                                 {"miEditClear", "miEditClear_Click"},
                                                 {"miEditSelectAll", "miEditSelectAll_Click"},
                                                 {"miEditCopyEntireTable", "miEditCopyEntireTable_Click"},
                                                 {"miViewSortDevices", "miViewSort_Click"},
                                                 {"miModeSpreadsheet", "miViewSpreadsheet_Click"}};
    // What the grid lacks is logged and ends the click (Port Management is disabled there,
    // but answers by name); no workorder views are installed.
    const QSet<QString> missing = {QStringLiteral("miEditCut"), QStringLiteral("miWorkorderView"),
                                   QStringLiteral("miWorkorderViewBoM"),
                                   QStringLiteral("miUtilitiesPortReconciliation")};
    for (bars::Tool *t : toolsUnder("mnuSpreadsheet")) {
        const QString name = t->name();
        if (name == QLatin1String("miFileExit") || name == QLatin1String("miFileNewDesignSheet") ||
            name == QLatin1String("miFileOpen"))
            continue;
        SCOPED_TRACE(name.toStdString());
        // addSubWindow() in openGrid() wraps the grid in a QMdiSubWindow that becomes its parent,
        // which is what makes the cast valid. A grid without a parent would leave no window
        // active.
        form().mdiArea()->setActiveSubWindow(
            grid->parentWidget() ? static_cast<QMdiSubWindow *>(grid->parentWidget()) : nullptr);
        grid->called.clear();
        // Clearing the log for each tool ties the error check to this click. "miWorkorderView" is
        // also the beginning of "miWorkorderViewBoM", so an older message could otherwise be taken
        // for this one's.
        log.clear();
        clickOrCall(*t);
        const auto method = gridMethods.constFind(name);
        // The whole list is compared, so calling the right method twice fails just as calling none
        // does.
        EXPECT_EQ(grid->called, method == gridMethods.constEnd() ? QStringList() : QStringList{*method});
        EXPECT_EQ(logged(QStringLiteral("Error 438 in the menu command ") + name), missing.contains(name));
    }
}

TEST_F(MenuCommandsTest, AMissingCommandMethodIsLoggedAndEndsTheClick) {
    init();
    frmChild *drawing = openDrawing();
    // Opening the drawing may already have refreshed the menus, so the count starts afresh. It
    // grows in validationShown(), which a refresh asks once.
    neighbours.refreshes = 0;
    menus().DispatchCommand(QStringLiteral("miFilePrint"));
    EXPECT_EQ(neighbours.refreshes, 1); // the refresh after the command
    // openDrawing() already registered a recording command under this name; the one that raises
    // the error has to take its place for the second dispatch to fail.
    drawing->addCommand(QStringLiteral("miFilePrint_Click"), [] {
        vb::raise(vb::Err::NoSuchMember, QStringLiteral("Object doesn't support this property or method"));
    });
    neighbours.refreshes = 0;
    // The upper-case name still finds the command, and the log repeats the name as the caller
    // wrote it, not as the tool spells it.
    menus().DispatchCommand(QStringLiteral("MIFILEPRINT"));
    EXPECT_TRUE(logged(QStringLiteral("Error 438 in the menu command MIFILEPRINT")));
    EXPECT_EQ(neighbours.refreshes, 0); // no refresh after a failed command
}

TEST_F(MenuCommandsTest, WithoutAChildTheMainWindowAnswersOrNothingHappens) {
    init();
    ASSERT_EQ(form().ActiveForm(), nullptr);
    // A new design needs no active form, so this command has to work from an empty main window and
    // leave exactly one design behind.
    menus().DispatchCommand(QStringLiteral("miFileNewDesignSheet"));
    EXPECT_EQ(program->sheets.DesignSheets.Count(), 1);
    // subWindowList() returns a copy, so windows may close while the loop runs over it.
    for (QMdiSubWindow *sub : form().mdiArea()->subWindowList())
        sub->close();
    // Closed windows may wait for their deferred deletion. Running those events first lets the
    // forms go before the designs they show are cleared.
    settle();
    program->sheets.DesignSheets.Clear();
    log.clear();
    // The work-order commands need a child; the others fall back to the main window.
    for (const char *tool :
         {"miWorkorderStop", "miWorkorderView", "miEditCopyEntireTable", "miWindowCascade"}) {
        SCOPED_TRACE(tool);
        menus().DispatchCommand(QLatin1String(tool));
    }
    EXPECT_TRUE(log.filter(QStringLiteral("Error")).isEmpty()) << log.join(u'\n').toStdString();
    // Save falls back to the main window, which has no such command method, so the click ends with
    // a logged error instead of passing quietly like the four above.
    menus().DispatchCommand(QStringLiteral("miFileSave"));
    EXPECT_TRUE(logged(QStringLiteral("Error 438 in the menu command miFileSave")));
    // Unknown names and other cases of known ones.
    log.clear();
    // A name that belongs to no command, and an empty one, must return without even a log entry,
    // unlike a known command whose method is missing.
    menus().DispatchCommand(QStringLiteral("miNothingKnown"));
    menus().DispatchCommand(QString());
    EXPECT_TRUE(log.isEmpty());
    menus().DispatchCommand(QStringLiteral("MIEDITPICTURES"));
    EXPECT_TRUE(neighbours.calls.contains(QStringLiteral("ShowPictureBrowser")));
}

// The commands decide between showing and closing by asking loaded() and rolledUp(), which the
// recorder answers from its own sets; its show() and unload() keep those sets up to date between
// dispatches.
TEST_F(MenuCommandsTest, ToolWindowsAndPalettesToggle) {
    init();
    menus().DispatchCommand(QStringLiteral("miViewQuickLook"));
    menus().DispatchCommand(QStringLiteral("miViewQuickLook"));
    EXPECT_EQ(neighbours.calls.filter(QStringLiteral("QuickLook")),
              (QStringList{QStringLiteral("Show QuickLook"), QStringLiteral("Unload QuickLook")}));
    neighbours.calls.clear();
    menus().DispatchCommand(QStringLiteral("miViewMediaPalette")); // shown, unrolled
    // The set is changed directly because setRolledUp() would add an entry to the calls compared
    // below.
    neighbours.rolledUpWindows.insert(QStringLiteral("MediaPalette"));
    menus().DispatchCommand(QStringLiteral("miViewMediaPalette")); // rolled up: unrolled only
    menus().DispatchCommand(QStringLiteral("miViewMediaPalette")); // closed
    // The first dispatch gives two entries, the second only the unrolling and the third only the
    // unloading. Unrolling took the palette out of the rolled-up set, which is why the third one
    // closes it.
    EXPECT_EQ(
        neighbours.calls,
        (QStringList{QStringLiteral("Show MediaPalette"), QStringLiteral("RolledUp MediaPalette 0"),
                     QStringLiteral("RolledUp MediaPalette 0"), QStringLiteral("Unload MediaPalette")}));
}

TEST_F(MenuCommandsTest, SettingsAndModesToggleWithTheirCheckMarks) {
    init();
    frmChild *drawing = openDrawing();
    (void)drawing;
    // Comparing with the value found at the start keeps the test independent of the setting's
    // default, and the same goes for the grid setting below.
    const bool accept = kv::settings().booAcceptDefaults;
    menus().DispatchCommand(QStringLiteral("miModeAcceptDefaults"));
    EXPECT_EQ(kv::settings().booAcceptDefaults, !accept);
    // The mark is read from the tool after the setting was checked, so a command that changes the
    // setting but leaves its mark behind fails here.
    EXPECT_EQ(bar().tool(QStringLiteral("miModeAcceptDefaults"))->checked(), !accept);
    menus().DispatchCommand(QStringLiteral("miModeWhiteboard"));
    EXPECT_TRUE(form().whiteboardMode());
    EXPECT_TRUE(tool("tbDesign", "miModeWhiteboard").checked());
    const bool grid = kv::settings().showGrid;
    menus().DispatchCommand(QStringLiteral("miViewShowGrid"));
    EXPECT_EQ(kv::settings().showGrid, !grid);
    EXPECT_EQ(tool("mnuGrid", "miViewShowGrid").checked(), !grid);
    menus().DispatchCommand(QStringLiteral("miModeConnect"));
    EXPECT_EQ(program->model.states.st_meta, ST_META_CONNECT);
    // The modes exclude each other across bands: choosing Connect must set its mark in the menu
    // and take Select's mark off the toolbar.
    EXPECT_TRUE(tool("mnuDesignModes", "miModeConnect").checked());
    EXPECT_FALSE(tool("tbDesign", "miModeSelect").checked());
    menus().DispatchCommand(QStringLiteral("miModeSelect"));
    EXPECT_TRUE(tool("tbDesign", "miModeSelect").checked());
}

TEST_F(MenuCommandsTest, ZoomAndWorkorderCommandsActOnTheActiveDrawing) {
    init();
    frmChild *drawing = openDrawing();
    // One zoom goes through the toolbar and the other through the menu, and both must act on the
    // same drawing: 1.0 to 1.2 and back to 1.0. The float comparison allows for rounding in the
    // steps.
    click(tool("tbDesign", "miViewZoomIn"));
    EXPECT_FLOAT_EQ(drawing->sngZoomFactor(), 1.2f);
    click(tool("mnuDesignView", "miViewZoomOut"));
    EXPECT_FLOAT_EQ(drawing->sngZoomFactor(), 1.0f);

    cDesignSheet *design = drawing->SheetWindow->DesignSheet();
    // Started directly on the log so that the Stop command has an active workorder to end.
    design->KFWLog->StartWorkorder(QStringLiteral("WO-7"), QString(), QString());
    menus().DispatchCommand(QStringLiteral("miWorkorderStop"));
    EXPECT_TRUE(design->KFWLog->ActiveWorkorder().isEmpty());
    menus().DispatchCommand(QStringLiteral("miWorkorderStart"));
    EXPECT_EQ(files.workorders, QStringList{design->ID()});
    // The list isn't cleared after the menu command, so a size of 2 means this direct call added
    // one more entry.
    menus().StartWorkorderForForm(drawing);
    EXPECT_EQ(files.workorders.size(), 2);
}

// The pointer rests on the toolbar's Zoom In while it is clicked again and again: the
// status line says each new zoom.
TEST_F(MenuCommandsTest, EachZoomSaysItsOwnPercentageInTheStatusLine) {
    init();
    openDrawing();
    auto *statusBar = form().statusBar();
    // A temporary message covers the panels of the status bar, so it is what the user reads while
    // it lasts; otherwise the text stands in Panel1. The test accepts the new percentage in
    // whichever is showing.
    const auto shown = [&] {
        const QString message = statusBar->currentMessage();
        return message.isEmpty() ? control<QLabel>(QStringLiteral("Panel1"))->text() : message;
    };
    for (const char *name : {"miViewZoomIn", "miViewZoomOut"}) {
        SCOPED_TRACE(name);
        bars::Tool &zoom = tool("tbDesign", name);
        zoom.action()->showStatusText(&form()); // the pointer enters the tool
        // Both rounds use the same drawing. Five clicks take it from 100% to 200%, so zooming out
        // begins with 180% and after eight clicks ends at 40%. Swapping the two names in the loop
        // would break both lists.
        const QStringList expected = QString::fromLatin1(std::string_view(name) == "miViewZoomIn"
                                                             ? "120% 140% 160% 180% 200%"
                                                             : "180% 160% 140% 120% 100% 80% 60% 40%")
                                         .split(u' ');
        for (const QString &percent : expected) {
            click(zoom);
            EXPECT_TRUE(shown().startsWith(percent)) << shown().toStdString();
        }
    }
}

TEST_F(MenuCommandsTest, WindowArrangementsPlaceTheChildren) {
    init();
    form().resize(900, 700);
    openDrawing();
    openDrawing();
    settle();
    // The viewport is measured only after the resize and the pending events have been handled,
    // since the expected rectangles are derived from it.
    const QRect space = form().mdiArea()->viewport()->rect();
    // Creation order keeps index 0 on the first drawing, even if activating windows changes the
    // stacking order.
    const auto windows = form().mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 2);
    menus().DispatchCommand(QStringLiteral("miWindowTileHorizontally"));
    // Tiling horizontally puts the windows one above the other at full width. The halves use
    // integer division, so a height of 601 would give the first window 300.
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, space.width(), space.height() / 2));
    EXPECT_EQ(windows[1]->geometry().top(), space.height() / 2);
    EXPECT_EQ(windows[1]->width(), space.width());
    menus().DispatchCommand(QStringLiteral("miWindowTileVertically"));
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, space.width() / 2, space.height()));
    EXPECT_EQ(windows[1]->geometry().left(), space.width() / 2);
    menus().DispatchCommand(QStringLiteral("miWindowCascade"));
    EXPECT_LT(windows[0]->geometry().top(), windows[1]->geometry().top());
    // Arranging icons is about minimized windows, so both are minimized before the command runs.
    windows[0]->showMinimized();
    windows[1]->showMinimized();
    menus().DispatchCommand(QStringLiteral("miWindowArrangeIcons"));
    // QRect::bottom() is the last row inside the rectangle, so a window touching the lower edge of
    // a space 500 high ends at 499.
    EXPECT_EQ(windows[0]->geometry().bottom(), space.height() - 1);
    EXPECT_EQ(windows[0]->geometry().left(), 0);
    EXPECT_EQ(windows[1]->geometry().left(), windows[0]->width());
}

// Exit differs from other commands in that no refresh follows it, even though it succeeds: the
// form is already closed by then. The counter is reset after init() so that only the command
// itself counts.
TEST_F(MenuCommandsTest, ExitClosesTheMainWindowWithoutARefresh) {
    init();
    neighbours.refreshes = 0;
    menus().DispatchCommand(QStringLiteral("miFileExit"));
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(neighbours.refreshes, 0);
}

} // namespace
