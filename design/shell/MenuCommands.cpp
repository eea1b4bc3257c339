// MenuCommands.cpp - the dispatcher and the File, Edit, View, Modes, Window and
// Workorder commands: each either acts itself or calls a command method by name on the
// active sheet form (the main window when no child window is active).
#include "design/shell/modMenuBar.h"

#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/shell/ToolNames.h"
#include "design/shell/WindowArrangement.h"
#include "design/shell/modKVDesign.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "platform/bars/Bar.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QMdiArea>

namespace kvdesign {

namespace {
using Handler = void (modMenuBar::*)(const QString &);

// One row ties the start of a tool name to the member function that handles that group of tools. A
// handler receives the full tool name and does its own finer matching.
struct PrefixRow {
    const char *prefix;
    Handler handler;
};
// DispatchCommand takes the first row whose prefix fits, ignoring case. No prefix here begins with
// another one, so the order is free; a new prefix that extends an existing one, such as one
// starting with miFile, would have to stand before it.
constexpr PrefixRow kPrefixes[] = {
    {"miFile", &modMenuBar::DoFileCommand},           {"miEdit", &modMenuBar::DoEditCommand},
    {"miView", &modMenuBar::DoViewCommand},           {"miMode", &modMenuBar::DoModeCommand},
    {"miWorkorder", &modMenuBar::DoWorkorderCommand}, {"miUtilities", &modMenuBar::DoUtilitiesCommand},
    {"miTools", &modMenuBar::DoToolsCommand},         {"miWindow", &modMenuBar::DoWindowCommand},
    {"miHelp", &modMenuBar::DoHelpCommand},           {"miDevice", &modMenuBar::DoDeviceCommand},
    {"miMedia", &modMenuBar::DoMediaCommand},         {"miCollection", &modMenuBar::DoCollectionCommand},
    {"miText", &modMenuBar::DoTextCommand},           {"miMarquee", &modMenuBar::DoMarqueeCommand},
    {"miScreen", &modMenuBar::DoScreenCommand},       {"miScale", &modMenuBar::DoScaleCommand},
    {"miShape", &modMenuBar::DoShapeCommand},         {"miOffpage", &modMenuBar::DoOffpageCommand},
    {"miMorph", &modMenuBar::DoMorphCommand},         {"miDraw", &modMenuBar::DoDrawCommand},
};
} // namespace

// Finds the handler by prefix, runs it and then brings the menu state up to date. Both kinds of
// exception end here, so a failing command never reaches the caller of the dispatcher.
void modMenuBar::DispatchCommand(const QString &toolName) {
    KV_TRACE(u"modMenuBar", u"+DispatchCommand");
    try {
        for (const PrefixRow &row : kPrefixes) {
            if (!toolName.startsWith(QLatin1String(row.prefix), Qt::CaseInsensitive))
                continue;
            (this->*row.handler)(toolName);
            // At most one handler runs per click. A name that fits no prefix runs none but still
            // reaches the refresh below.
            break;
        }
        // Exit has just asked the main window to close, so the menus are not refreshed after it.
        if (!isTool(toolName, "miFileExit"))
            RefreshMenuState();
    } catch (const vb::VbError &e) {
        // A command method the active form lacks, or a command that failed: the click
        // ends here, without a refresh.
        kv::LogMessage(QStringLiteral("Error %1 in the menu command %2: %3")
                           .arg(e.number())
                           .arg(toolName, e.description()));
    } catch (...) {
        // Relies on the trace object set up by KV_TRACE at the top, which therefore has to stay
        // outside the try block.
        kvTrace.handleError();
    }
}

// Calls a command method by name on the given form. With no form it raises the same error as a
// form that lacks the method, so handlers may pass activeForm() unchecked and leave the logging to
// DispatchCommand.
void modMenuBar::runCommand(SheetForm *form, const QString &method) {
    if (!form) {
        // The main window offers none of the sheet commands.
        vb::raise(vb::Err::NoSuchMember,
                  QStringLiteral("Object doesn't support this property or method: %1").arg(method));
    }
    form->CallCommand(method);
}

void modMenuBar::DoFileCommand(const QString &tool) {
    SheetForm *form = activeForm();
    MDIForm1 &main = m_program.MDIForm;
    if (isTool(tool, "miFileNewDesignSheet")) {
        main.OpenDesignSheet(QString(), false);
    } else if (isTool(tool, "miFileNewCollection")) {
        runCommand(form, QStringLiteral("miFileNewCollection_Click"));
    } else if (isTool(tool, "miFileOpen")) {
        main.miFileOpen_Click();
        // The recent file list is rebuilt after commands that can change it. In the branches that
        // use runCommand, an error skips this step, because the exception leaves the handler
        // first.
        ShowRecentFiles();
    } else if (isTool(tool, "miFileClose") || isTool(tool, "miFileSave") || isTool(tool, "miFileSaveAs")) {
        // The method name is the tool name plus _Click. The tool's own spelling is passed on,
        // which works because forms look up commands without regard to case.
        runCommand(form, tool + QStringLiteral("_Click"));
        ShowRecentFiles();
    } else if (isTool(tool, "miFileImportCollection")) {
        // The form's method is named after the sheet, not the collection, so the name cannot be
        // built from the tool here.
        runCommand(form, QStringLiteral("miFileImportSheet_Click"));
        ShowRecentFiles();
    } else if (isTool(tool, "miFileLoadNewPalette")) {
        // The argument tells the palette commands apart: -1 for a new palette, 0 for the
        // unnumbered device palette tool and the tool's number for the numbered ones.
        LoadPaletteFromMenu(-1);
    } else if (isTool(tool, "miFileLoadDevicePalette")) {
        LoadPaletteFromMenu(0);
    } else if (const int palette = numberedTool(tool, "miFileLoadDevicePalette")) {
        // A result of 0 counts as no match and falls through to the next test; a result of 3, for
        // example, loads palette 3.
        LoadPaletteFromMenu(palette);
    } else if (isTool(tool, "miFilePageSetup") || isTool(tool, "miFilePrintPreview") ||
               isTool(tool, "miFilePrint")) {
        runCommand(form, tool + QStringLiteral("_Click"));
    } else if (const int recent = numberedTool(tool, "miFileRecent")) {
        OpenRecentFile(recent);
    } else if (isTool(tool, "miFileExit")) {
        main.close();
    }
}

void modMenuBar::DoEditCommand(const QString &tool) {
    SheetForm *form = activeForm();
    MDIForm1 &main = m_program.MDIForm;
    static const char *const plainCommands[] = {"miEditUndo",  "miEditCut",   "miEditCopy",
                                                "miEditPaste", "miEditClear", "miEditSelectAll"};
    // These tools share one pattern: miEditCut calls miEditCut_Click, and so on. A tool belongs in
    // this list only if the form's method follows that naming.
    for (const char *name : plainCommands) {
        if (isTool(tool, name)) {
            runCommand(form, QLatin1String(name) + QStringLiteral("_Click"));
            return;
        }
    }
    if (isTool(tool, "miEditClone")) {
        runCommand(form, QStringLiteral("miDeviceClone_Click"));
    } else if (isTool(tool, "miEditCopyAsBitmap") || isTool(tool, "miEditCopyAsVector")) {
        // These two methods carry no _Click suffix, unlike the other edit commands.
        runCommand(form, QLatin1String(isTool(tool, "miEditCopyAsBitmap") ? "miEditCopyAsBitmap"
                                                                          : "miEditCopyAsVector"));
    } else if (isTool(tool, "miEditPictures")) {
        neighbours->ShowPictureBrowser();
    } else if (isTool(tool, "miEditFind")) {
        neighbours->ShowFindLoaded();
        main.setFocus();
    } else if (isTool(tool, "miEditFindInFiles")) {
        neighbours->ShowFindInFiles();
    } else if (isTool(tool, "miEditCopyEntireTable")) {
        // Meant for the spreadsheet form alone. With a drawing form or no form the click is
        // ignored quietly, whereas an unguarded runCommand would raise an error.
        if (form && !form->isDrawing())
            runCommand(form, QStringLiteral("miEditCopyEntireTable_Click"));
    }
    // miEditCopyImage and the sub-menu openers only open their bands.
}

// Closes the window if it is loaded, otherwise shows it. The form matters only to the quick look
// window, which is filled at once from the active sheet; a null form, or one still loading, leaves
// it as shown.
void modMenuBar::toggleToolWindow(ToolWindow window, SheetForm *form) {
    if (neighbours->loaded(window)) {
        neighbours->unload(window);
        return;
    }
    neighbours->show(window);
    if (window == ToolWindow::QuickLook && form && form->SheetWindow()) {
        cSheetWindow *sheet = form->SheetWindow();
        m_program.sheets.quickLook->setSheetWindow(sheet);
        // The sheet window is handed over first, then its active item. With no active item,
        // setActiveDevice is not called at all.
        if (cScreenObject *item = sheet->objActiveItem())
            m_program.sheets.quickLook->setActiveDevice(item);
    }
}

// A palette has three states, so a click does one of three things: an unloaded palette is shown
// unrolled, a rolled-up one is unrolled, and an open one is unloaded. Starting from rolled up, two
// clicks therefore close it.
void modMenuBar::togglePalette(ToolWindow window) {
    if (!neighbours->loaded(window)) {
        neighbours->show(window);
        neighbours->setRolledUp(window, false);
    } else if (neighbours->rolledUp(window)) {
        neighbours->setRolledUp(window, false);
    } else {
        neighbours->unload(window);
    }
}

void modMenuBar::DoViewCommand(const QString &tool) {
    SheetForm *form = activeForm();
    MDIForm1 &main = m_program.MDIForm;
    kv::ProgramSettings &settings = kv::settings();
    if (isTool(tool, "miViewQuickLook")) {
        toggleToolWindow(ToolWindow::QuickLook, form);
    } else if (isTool(tool, "miViewSheetNotes")) {
        toggleToolWindow(ToolWindow::SheetNotes, form);
    } else if (isTool(tool, "miViewMediaPalette")) {
        togglePalette(ToolWindow::MediaPalette);
    } else if (isTool(tool, "miViewProtocolPalette")) {
        togglePalette(ToolWindow::ProtocolPalette);
    } else if (isTool(tool, "miViewSheetNavigator")) {
        toggleToolWindow(ToolWindow::Navigator, form);
    } else if (isTool(tool, "miViewDeviceDatabase")) {
        neighbours->NewDatabaseWindow();
    } else if (isTool(tool, "miViewConfigureToolbars")) {
        // Raised before the customizing starts, so the menu counts as changed whatever the user
        // does there.
        booMenuDirty = true;
        m_bar->Customize();
    } else if (isTool(tool, "miViewSortDevices")) {
        runCommand(form, QStringLiteral("miViewSort_Click"));
    } else if (isTool(tool, "miViewZoomIn") || isTool(tool, "miViewZoomOut")) {
        runCommand(form, tool + QStringLiteral("_Click"));
    } else if (isTool(tool, "miViewResizeSheet")) {
        // Resizing needs a form without a background bitmap. With no form nothing happens, and
        // only the bitmap case is logged.
        if (form && !form->booBackgroundLoaded()) {
            neighbours->ChooseSheetSize();
            main.setFocus();
        } else if (form) {
            kv::LogMessage(
                QStringLiteral("You should not have been able to select RESIZE SHEET with a background "
                               "bitmap loaded! Please fix this ASAP."));
        }
    } else if (isTool(tool, "miViewShowGrid")) {
        settings.showGrid = !settings.showGrid;
        // The grid setting is shared by the whole program, so every design sheet redraws its grid,
        // not just the active one. Snapping below draws nothing and needs only the flag.
        for (const std::shared_ptr<cDesignSheet> &design : m_program.sheets.DesignSheets.values())
            design->UpdateScreenGrid();
    } else if (isTool(tool, "miViewSnapToGrid")) {
        settings.snapGrid = !settings.snapGrid;
    } else if (isTool(tool, "miViewOptions")) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        neighbours->ShowPreferences();
        QApplication::restoreOverrideCursor();
        if (QWidget *active = main.ActiveForm())
            active->show();
        // DispatchCommand refreshes the menus once more after this handler returns, which also
        // covers the state set by the reset on the next line.
        RefreshMenuState();
        m_program.model.states.ResetToBaseState();
    } else if (isTool(tool, "miViewShowAsWired")) {
        bars::BarTool *wired = m_bar->tool(QStringLiteral("miViewShowAsWired"));
        wired->setChecked(!wired->checked());
        runCommand(form, QStringLiteral("miViewShowAsWired_Click"));
    }
    // miViewLogicalPictures and miViewGrid do nothing here.
}

void modMenuBar::DoModeCommand(const QString &tool) {
    SheetForm *form = activeForm();
    kv::ProgramSettings &settings = kv::settings();
    States &states = m_program.model.states;
    if (isTool(tool, "miModeSelect")) {
        states.SetState(ST_META_SELECT);
    } else if (isTool(tool, "miModeConnect")) {
        states.SetState(ST_META_CONNECT);
    } else if (isTool(tool, "miModeText")) {
        states.SetState(ST_META_TEXT);
    } else if (isTool(tool, "miModeDraw")) {
        states.SetState(ST_META_DRAW);
        // The state is set first. LeaveDrawMode later checks for this same state to decide whether
        // it has to go back to select mode.
        EnterDrawMode();
    } else if (isTool(tool, "miModeAcceptDefaults")) {
        settings.booAcceptDefaults = !settings.booAcceptDefaults;
        setBarChecked("miModeAcceptDefaults", settings.booAcceptDefaults);
    } else if (isTool(tool, "miModeEvalAlternativeMedia")) {
        settings.booEvaluateAlternativeMedia = !settings.booEvaluateAlternativeMedia;
        setBarChecked("miModeEvalAlternativeMedia", settings.booEvaluateAlternativeMedia);
    } else if (isTool(tool, "miModeWhiteboard")) {
        MDIForm1 &main = m_program.MDIForm;
        main.setWhiteboardMode(!main.whiteboardMode());
        // The check mark is read back from the main window instead of being worked out here, so it
        // shows the mode actually in force.
        setBarChecked("miModeWhiteboard", main.whiteboardMode());
    } else if (isTool(tool, "miModeSpreadsheet")) {
        // Noted before the call, because the command can change which form is active. The mark is
        // set when the click started from a drawing form and cleared when it started from another
        // form.
        const bool wasDrawing = form && form->isDrawing();
        runCommand(form, QStringLiteral("miViewSpreadsheet_Click"));
        setBarChecked("miModeSpreadsheet", wasDrawing);
    }
}

void modMenuBar::DoWindowCommand(const QString &tool) {
    QMdiArea &area = *m_program.MDIForm.mdiArea();
    if (isTool(tool, "miWindowCascade"))
        ArrangeChildWindows(area, Arrangement::Cascade);
    else if (isTool(tool, "miWindowTileHorizontally"))
        ArrangeChildWindows(area, Arrangement::TileHorizontally);
    else if (isTool(tool, "miWindowTileVertically"))
        ArrangeChildWindows(area, Arrangement::TileVertically);
    else if (isTool(tool, "miWindowArrangeIcons"))
        ArrangeChildWindows(area, Arrangement::ArrangeIcons);
}

void modMenuBar::DoWorkorderCommand(const QString &tool) {
    SheetForm *form = activeForm();
    cSheetWindow *sheet = form ? form->SheetWindow() : nullptr;
    cDesignSheet *design = sheet ? sheet->DesignSheet() : nullptr;
    // Without a design sheet that has a log there is nothing to act on, so the click ends quietly
    // and the status display stays as it was.
    if (!design || !design->KFWLog)
        return;
    kvf::KFWLog &log = *design->KFWLog;
    if (isTool(tool, "miWorkorderStop"))
        log.StartWorkorder(QString(), QString(), QString());
    else if (isTool(tool, "miWorkorderSwitch") || isTool(tool, "miWorkorderStart"))
        m_program.designFiles->StartWorkorder(*design);
    else if (isTool(tool, "miWorkorderView"))
        log.ViewWorkorder(0, QString());
    else if (isTool(tool, "miWorkorderViewBoM"))
        log.ViewBillOfMaterials();
    else
        return;
    // Reached only after a recognized command. The active workorder is read after the command has
    // run, so a start, stop or switch shows up at once.
    m_program.MDIForm.ShowWorkorderStatus(log.ActiveWorkorder());
}

// Starts a workorder for the sheet form behind a given widget, which need not be the active one. A
// widget without a sheet form or design sheet is ignored.
void modMenuBar::StartWorkorderForForm(QWidget *widget) {
    SheetForm *form = sheetFormOf(widget);
    cSheetWindow *sheet = form ? form->SheetWindow() : nullptr;
    cDesignSheet *design = sheet ? sheet->DesignSheet() : nullptr;
    if (!design)
        return;
    m_program.designFiles->StartWorkorder(*design);
    // The log may be absent even after the start; the status then gets an empty string.
    m_program.MDIForm.ShowWorkorderStatus(design->KFWLog ? design->KFWLog->ActiveWorkorder() : QString());
}

} // namespace kvdesign
