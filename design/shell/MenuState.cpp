// MenuState.cpp - the menu state that follows the active form: which menu set is up and
// which tools are enabled, visible and checked. Every setter changes nothing when the
// value is already there, so the refresh after each command and mouse release stays cheap.
#include "design/shell/modMenuBar.h"

#include "design/model/ItemActual.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/modKVDesign.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "platform/bars/Bar.h"
#include "platform/framework/KFWLog.h"
#include "platform/framework/SheetRecords.h"
#include "platform/rules/Validation.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {
// Keeps the menus and toolbars in step with the active form, the current tool and the selection.
// RefreshMenuState finds the active form and hands it to a chain of refreshers, which take a null
// form as no sheet and set the state of their own group. SetMenusForForm and SetMenusForNoSheet do
// the coarser work of swapping whole menu bands, and share strMenuFormName to know which set is
// up. The refreshers then narrow what the swap enabled, for example by the number of selected
// items.
constexpr const char *kArrangeTools[] = {"miMarqueeArrangeVertically", "miMarqueeArrangeHorizontally",
                                         "miMarqueeArrangeDownDiagonally", "miMarqueeArrangeUpDiagonally",
                                         "miMarqueeArrangeCircle"};
// These follow the selection count in RefreshEditItems, with one command name standing for all
// six.
constexpr const char *kAlignTools[] = {"miMarqueeAlignTops",    "miMarqueeAlignBottoms",
                                       "miMarqueeAlignMiddles", "miMarqueeAlignLefts",
                                       "miMarqueeAlignRights",  "miMarqueeAlignCenters"};
// The tools a sheet form brings up and the no-sheet state hides.
constexpr const char *kSheetTools[] = {
    "miEditUndo",  "miFileSave",  "miFilePrint",       "miEditCut",  "miEditCopy",
    "miEditPaste", "miEditClear", "miModeSpreadsheet", "miEditFind", "miOffpageGoToParentSheet"};
// ... and those only the drawing form brings up.
constexpr const char *kDrawingTools[] = {"miViewZoomIn", "miViewZoomOut", "miModeSelect",     "miModeConnect",
                                         "miModeText",   "miModeDraw",    "miViewShowAsWired"};

// The workorder windows show the active design's workorder.
constexpr const char *kWorkorderViews[] = {"miWorkorderView", "miWorkorderViewBoM"};

// The windows of the open designs and of the design being read.
int sheetWindowCount(const SheetContext &sheets) {
    // The design being read may or may not be in the list of open designs already, so the flag
    // keeps its windows from being counted twice. With listed designs of 1 and 2 windows and an
    // unlisted one being read with 1, the result is 4; if the one being read is the listed design
    // with 2, it is 3.
    int count = 0;
    bool populatingCounted = false;
    for (const std::shared_ptr<cDesignSheet> &design : sheets.DesignSheets.values()) {
        count += int(design->SheetWindows.Count());
        populatingCounted = populatingCounted || design.get() == sheets.populating;
    }
    // Reached with a design that is being read but was not met in the loop, so its windows are
    // added here.
    if (sheets.populating && !populatingCounted)
        count += int(sheets.populating->SheetWindows.Count());
    return count;
}
} // namespace

// Nothing is done before the bar exists. The refreshers use m_bar and the sheet window without
// testing them again, so this is the way in to them.
void modMenuBar::RefreshMenuState() {
    if (!m_bar)
        return;
    QWidget *active = m_program.MDIForm.ActiveForm();
    // With no active window the chain still runs, with a null form, to clear what needs a sheet.
    // An active window that is not a sheet form leaves the menus as they were.
    SheetForm *form = sheetFormOf(active);
    // A sheet form still loading has no sheet window yet.
    if (active && (!form || !form->SheetWindow()))
        return;
    RefreshModeChecks(form);
    RefreshEditItems(form);
    RefreshEditGroupItems(form);
    RefreshParentSheetItems(form);
    RefreshScreenItems(form);
    // While the validation window is shown, the validate entries keep their present state.
    if (!neighbours->validationShown())
        RefreshDeviceValidateItems(form);
    RefreshWorkorderItems(form);
    RefreshCustomMenus();
}

// A null form clears the checks that describe a sheet, while those of the tool windows and the
// current tool are still brought up to date.
void modMenuBar::RefreshModeChecks(SheetForm *form) {
    const kv::ProgramSettings &settings = kv::settings();
    setBarChecked("miViewQuickLook", neighbours->loaded(ToolWindow::QuickLook));
    setBarChecked("miViewSheetNotes", neighbours->loaded(ToolWindow::SheetNotes));
    setBarChecked("miViewMediaPalette", neighbours->loaded(ToolWindow::MediaPalette));
    setBarChecked("miViewProtocolPalette", neighbours->loaded(ToolWindow::ProtocolPalette));
    setBarChecked("miViewSheetNavigator", neighbours->loaded(ToolWindow::Navigator));
    setBarChecked("miModeSpreadsheet", form && !form->isDrawing());
    // One value is compared with the four tools, so choosing one clears the check of the one
    // before it.
    const vb::Integer tool = m_program.model.states.st_meta;
    setBarChecked("miModeSelect", tool == ST_META_SELECT);
    setBarChecked("miModeConnect", tool == ST_META_CONNECT);
    setBarChecked("miModeText", tool == ST_META_TEXT);
    setBarChecked("miModeDraw", tool == ST_META_DRAW);
    setBarChecked("miModeAcceptDefaults", settings.booAcceptDefaults);
    setBarChecked("miModeEvalAlternativeMedia", settings.booEvaluateAlternativeMedia);
    setBarChecked("miModeWhiteboard", m_program.MDIForm.whiteboardMode());
    cSheetWindow *sheet = form ? form->SheetWindow() : nullptr;
    setBarChecked("miViewShowGrid", form && settings.showGrid);
    setBarChecked("miViewSnapToGrid", form && settings.snapGrid);
    setBarChecked("miViewShowAsWired", sheet && sheet->booShowAsWired());
    // The cast gives null when there is no active media or it is of another type; the override
    // entry then keeps its last check mark. Both media menus hold a copy of the entry and must be
    // set together.
    if (const auto *media = sheet ? dynamic_cast<const cMediaSegment *>(sheet->ActiveMedia()) : nullptr) {
        setBandChecked("mnuMedia", "miMediaOverrideShowAsWired", media->OverrideShowAsWired());
        setBandChecked("mnuMediaEdit", "miMediaOverrideShowAsWired", media->OverrideShowAsWired());
    }
    // The drawing toolbar follows the tool (the user may have closed it).
    const bool drawingToolsShown = m_bar->band(QStringLiteral("tbDrawingTools"))->visible();
    // True when the tool and the toolbar disagree: another tool with the toolbar still up, or the
    // draw tool with the toolbar closed. When both agree, the mode is left alone.
    if ((tool != ST_META_DRAW && drawingToolsShown) || (tool == ST_META_DRAW && !drawingToolsShown))
        LeaveDrawMode();
}

// Works in three cases that each end on their own: no form, a spreadsheet form and a drawing form.
// The later cases rely on the earlier returns, for the form pointer and for the cast to the
// drawing form.
void modMenuBar::RefreshEditItems(SheetForm *form) {
    // Only what the active form offers is enabled.
    const auto offers = [form](bool condition, const char *method) {
        // The condition alone is not enough: the form must also have the named command. With three
        // items selected but no miDeviceClone_Click in the form, Clone stays disabled. Without a
        // form the condition decides.
        return condition && (!form || form->hasCommand(QLatin1String(method)));
    };
    const int selected = form ? form->SelectionCount() : 0;
    // Set before the cases split, so that Clone is updated in all three; without a form the count
    // is 0 and it is disabled.
    setBarEnabled("miEditClone", offers(form && selected > 0, "miDeviceClone_Click"));
    if (!form) {
        // With no sheet there is no arrangement to undo, so the deleted items alone decide.
        setBarEnabled("miEditUndo", neighbours->deletedItemsCount() > 0);
        for (const char *tool : {"miEditClear", "miEditCopy", "miEditCut", "miEditPaste", "miEditSelectAll"})
            setBarEnabled(tool, false);
        for (const char *tool : kArrangeTools)
            setBarEnabled(tool, false);
        return;
    }
    cSheetWindow *sheet = form->SheetWindow();
    const bool hasParent = sheet->ParentWindow() != nullptr;
    // The spreadsheet form has neither undo nor cut here, and its paste depends on text in the
    // clipboard, not on the copied items the drawing form counts.
    if (!form->isDrawing()) {
        setBarEnabled("miEditUndo", false);
        setBarEnabled("miEditClear", offers(true, "miEditClear_Click"));
        setBarEnabled("miEditCopy", offers(true, "miEditCopy_Click"));
        setBarEnabled("miEditCut", false);
        setBarEnabled("miEditPaste", offers(m_clipboardText.holdsText(), "miEditPaste_Click"));
        setBarEnabled("miEditSelectAll", offers(true, "miEditSelectAll_Click"));
        setBarEnabled("miEditCopyEntireTable", offers(true, "miEditCopyEntireTable_Click"));
        for (const char *tool : kArrangeTools)
            setBarEnabled(tool, false);
        setBandEnabled("tbDesign", "miOffpageGoToParentSheet", hasParent);
        setBandEnabled("mnuOffpage", "miOffpageGoToParentSheet", hasParent);
        return;
    }
    // The cast is valid because forms that are not drawings have already returned. The concrete
    // form is needed to ask whether its last arrangement can be undone.
    const auto &drawing = static_cast<DrawingFormView &>(*form).form();
    // Undo has two sources, an arrangement of this drawing and the deleted items; either one
    // enables it.
    setBarEnabled("miEditUndo",
                  offers(neighbours->ArrangeCanUndo(drawing) || neighbours->deletedItemsCount() > 0,
                         "miEditUndo_Click"));
    // Clear also takes an active media with nothing selected, whereas Copy and Cut need a
    // selection.
    setBarEnabled("miEditClear", offers(sheet->ActiveMedia() || selected > 0, "miEditClear_Click"));
    setBarEnabled("miEditCopy", offers(selected > 0, "miEditCopy_Click"));
    setBarEnabled("miEditCut", offers(selected > 0, "miEditCut_Click"));
    const bool clipboardFilled = neighbours->clipboardCount() > 0;
    setBarEnabled("miEditPaste", offers(clipboardFilled, "miEditPaste_Click"));
    setBarEnabled("miEditSelectAll", offers(true, "miEditSelectAll_Click"));
    // Arranging and aligning need at least two items, so a count of 1 disables them. The tools of
    // a group share one command name.
    for (const char *tool : kArrangeTools)
        setBarEnabled(tool, offers(selected > 1, "miMarqueeArrange_Click"));
    for (const char *tool : kAlignTools)
        setBarEnabled(tool, offers(selected > 1, "miMarqueeAlign_Click"));
    // A loaded background blocks resizing the sheet.
    setBarEnabled("miViewResizeSheet", !form->booBackgroundLoaded());
    // The same flag of the sheet drives this entry in both menus for several items, so the two
    // copies cannot differ.
    setBandEnabled("mnuMarqueeEdit", "miMarqueeCreateCombinedDevice", !sheet->booSelectedContainsAggie);
    setBandEnabled("mnuMarquee", "miMarqueeCreateCombinedDevice", !sheet->booSelectedContainsAggie);
    setBandEnabled("mnuScreen", "miScreenPasteHere", clipboardFilled);
    setBandEnabled("tbDesign", "miOffpageGoToParentSheet", hasParent);
    setBandEnabled("mnuOffpage", "miOffpageGoToParentSheet", hasParent);
    RefreshZoomItems(form);
}

// The zoom factor goes in front of the texts as a rounded percentage: 1.25 gives "125% : ". The
// texts are built anew from the plain strings each time, so the prefixes do not pile up.
void modMenuBar::RefreshZoomItems(SheetForm *form) {
    if (!form)
        return;
    const QString percent = QString::number(qRound(form->sngZoomFactor() * 100)) + QStringLiteral("% : ");
    for (const char *band : {"tbDesign", "mnuDesignView"}) {
        const bars::Band *b = m_bar->band(QLatin1String(band));
        // A band may lack a zoom tool, so each is looked up and passed over when missing. The
        // bands themselves must exist.
        if (bars::Tool *in = b->tool(QStringLiteral("miViewZoomIn"))) {
            in->setEnabled(!form->IsZoomMax());
            in->setDescription(percent + strZoomInDescription);
            in->setTooltip(percent + strZoomInToolTip);
        }
        if (bars::Tool *out = b->tool(QStringLiteral("miViewZoomOut"))) {
            out->setEnabled(!form->IsZoomMin());
            out->setDescription(percent + strZoomOutDescription);
            out->setTooltip(percent + strZoomOutToolTip);
        }
    }
}

// Decides which entries the Edit menu of the drawing shows, from the current tool and from what is
// selected. Without a drawing the listed entries are hidden and the sheet is not touched.
void modMenuBar::RefreshEditGroupItems(SheetForm *form) {
    if (!form || !form->isDrawing()) {
        for (const char *tool : {"miEditDraw", "miScreenBackground", "miEditCollection", "miEditDevice",
                                 "miEditMedia", "miEditText", "miEditMarquee", "miScreenFreeformText",
                                 "miScreenAddScale", "miScaleModify", "miScaleRemove"})
            setBandVisible("mnuDesignEdit", tool, false);
        return;
    }
    cSheetWindow *sheet = form->SheetWindow();
    const vb::Integer tool = m_program.model.states.st_meta;
    const bool selecting = tool == ST_META_SELECT;
    setBandVisible("mnuDesignEdit", "miEditDraw", tool == ST_META_DRAW);
    setBandVisible("mnuDesignEdit", "miScreenBackground", selecting);
    // Add Scale and the Modify and Remove pair exclude each other by whether a scale is loaded,
    // and all three are hidden outside the select tool.
    setBandVisible("mnuDesignEdit", "miScreenAddScale", !sheet->booScaleLoaded() && selecting);
    setBandVisible("mnuDesignEdit", "miScaleModify", sheet->booScaleLoaded() && selecting);
    setBandVisible("mnuDesignEdit", "miScaleRemove", sheet->booScaleLoaded() && selecting);
    setBandVisible("mnuDesignEdit", "miEditMarquee", sheet->SelectedItems.Count() > 1);
    setBandVisible("mnuDesignEdit", "miEditMedia", sheet->ActiveMedia() != nullptr);
    const cScreenObject *item = sheet->objActiveItem();
    // The kind counts when exactly one item is selected; otherwise it is 0, which matches none of
    // the tests below. With two items selected and an active item of type 1, the kind is 0, so the
    // device entry is hidden and the marquee entry above is shown.
    const vb::Long kind = item && sheet->SelectedItems.Count() == 1 ? item->intType() : 0;
    setBandVisible("mnuDesignEdit", "miEditCollection", kind == 2);
    // Item types 1 and 6 share the device entry, as they do in RefreshDeviceValidateItems.
    setBandVisible("mnuDesignEdit", "miEditDevice", kind == 1 || kind == 6);
    setBandVisible("mnuDesignEdit", "miEditText", kind == 3);
    setBandVisible("mnuDesignEdit", "miOffpageEdit", kind == 8);
    setBandVisible("mnuDesignEdit", "miScreenFreeformText", selecting);
}

// The sheet with ID "1" is the top level and has nowhere to go up to. The ID is compared as a
// whole string, so "12" counts as below it.
void modMenuBar::RefreshParentSheetItems(SheetForm *form) {
    if (!form)
        return;
    const bool below = form->SheetWindow()->ID() != QLatin1String("1");
    setBandEnabled("mnuDesignView", "miOffpageGoToParentSheet", below);
    setBandEnabled("mnuDesignView", "miScreenGoToTopLevel", below);
}

// Sets the context menus of the drawing surface. Without a drawing they are left as they are.
void modMenuBar::RefreshScreenItems(SheetForm *form) {
    if (!form || !form->isDrawing())
        return;
    cSheetWindow *sheet = form->SheetWindow();
    const bool background = form->booBackgroundLoaded();
    // The two Specify entries stay while a background is loaded (a file that fails leaves
    // it): keys typed for them would otherwise fall on the menu, and a letter of the path
    // that follows would pick Remove Background.
    setBandVisible("mnuScreenBackground", "miScreenBackgroundSpecifyMapOnCD", true);
    setBandVisible("mnuScreenBackground", "miScreenBackgroundSpecifyGroundview", true);
    // Reload and Remove need a background to act on, so they appear once one is loaded.
    setBandVisible("mnuScreenBackground", "miScreenBackgroundReload", background);
    setBandVisible("mnuScreenBackground", "miScreenBackgroundRemove", background);
    const bool selecting = m_program.model.states.st_meta == ST_META_SELECT;
    setBandVisible("mnuScreen", "miScreenAddScale", !sheet->booScaleLoaded() && selecting);
    setBandVisible("mnuScreen", "miScreenRemoveScale", sheet->booScaleLoaded() && selecting);
    // Unlike the View menu entries in RefreshParentSheetItems, these two also need the select
    // tool.
    const bool below = sheet->ID() != QLatin1String("1") && selecting;
    setBandEnabled("mnuScreen", "miScreenGoToTopLevel", below);
    setBandEnabled("mnuScreen", "miScreenGoToParentSheet", below);
}

// Applies to exactly one selected item of type 1 or 6. For any other selection the entries keep
// their state.
void modMenuBar::RefreshDeviceValidateItems(SheetForm *form) {
    if (!form || !form->isDrawing())
        return;
    cSheetWindow *sheet = form->SheetWindow();
    const cScreenObject *item = sheet->objActiveItem();
    if (!item || sheet->SelectedItems.Count() != 1 || (item->intType() != 1 && item->intType() != 6))
        return;
    // Reading the record and matching the subsystems can raise a VbError. It is logged and goes no
    // further, so the refreshers that follow still run; entries set before the error keep their
    // new state.
    try {
        int bits = 0;
        // The device stays null when the item has no actual object or its record is of another
        // kind. The bits then remain 0 and the validate entries are disabled.
        const auto device =
            item->objActual()
                ? std::dynamic_pointer_cast<kvf::FrameworkDevice>(item->objActual()->frameworkRecord())
                : nullptr;
        if (device && device->IsAMC())
            bits = kvrule::VMatchingSubsystem(device);
        bool any = false;
        // Tests one bit, removes it from the set and notes in any that something was found.
        // Removal matters because whatever is left at the end counts as Ethernet. With bits 13,
        // taking 8 leaves 5, taking 4 leaves 1, taking 2 finds nothing, and the remaining 1
        // enables Ethernet.
        const auto take = [&bits, &any](int bit) {
            const bool set = bits & bit;
            bits &= ~bit;
            any = any || set;
            return set;
        };
        setBandEnabled("mnuDeviceValidate", "miDeviceValidateLayer3", take(8));
        setBandEnabled("mnuDeviceValidate", "miDeviceValidateTokenRing", take(4));
        setBandEnabled("mnuDeviceValidate", "miDeviceValidateFDDI_CDDI", take(2));
        // Must follow the three calls of take. With bits 8 nothing is left, so Ethernet is off,
        // yet any is already true and the opening entry stays enabled.
        const bool ethernet = bits > 0;
        any = any || ethernet;
        setBandEnabled("mnuDeviceValidate", "miDeviceValidateEthernet", ethernet);
        // The first launch program decides for the whole custom entry; the later places are not
        // looked at.
        const bool custom = !kv::settings().strDeviceLaunchProgram[0].isEmpty();
        setBandVisible("mnuDevice", "miDeviceShowPicture", false);
        // The entry is offered while the window it names is not yet loaded.
        setBandVisible("mnuDevice", "miDeviceQuickLook", !neighbours->loaded(ToolWindow::QuickLook));
        for (const char *band : {"mnuDevice", "mnuDeviceEdit"}) {
            setBandEnabled(band, "miDeviceValidate", any);
            setBandEnabled(band, "miDeviceCustom", custom);
        }
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Error enabling menu for this item. Error code was %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
    }
}

// Start is the opposite of Switch and Stop: a non-empty active workorder means one is running.
// Without a design or its log the three keep their state.
void modMenuBar::RefreshWorkorderItems(SheetForm *form) {
    cDesignSheet *design = form ? form->SheetWindow()->DesignSheet() : nullptr;
    if (!design || !design->KFWLog)
        return;
    const bool running = !design->KFWLog->ActiveWorkorder().isEmpty();
    setBandEnabled("mnuDesignWorkorder", "miWorkorderStart", !running);
    setBandEnabled("mnuDesignWorkorder", "miWorkorderSwitch", running);
    setBandEnabled("mnuDesignWorkorder", "miWorkorderStop", running);
}

// Swaps the menu set when a form of another name becomes active. A widget that is no sheet form,
// or has no sheet window yet, changes nothing.
void modMenuBar::SetMenusForForm(QWidget *widget) {
    if (!m_bar)
        return;
    SheetForm *form = sheetFormOf(widget);
    if (!form || !form->SheetWindow())
        return;
    const QString name = form->formName();
    // Going from one form to another of the same name ends here, sparing the new layout. State
    // that differs between such sheets therefore has to be set in the refreshers too.
    if (name.compare(strMenuFormName, Qt::CaseInsensitive) == 0)
        return;
    strMenuFormName = name;
    const bool drawing = form->isDrawing();
    setBarVisible("miFileNewCollection", drawing);
    setBarVisible("miFileImportCollection", drawing);
    // Reports and the Planlens export are hidden when not available, while the Subnetter and
    // Emulink entries stay in view and are disabled.
    setBarVisible("miUtilitiesReports", neighbours->hasReportForm());
    setBarVisible("miUtilitiesPlanlensExport", booPlanlensInstalled);
    setBarEnabled("miUtilitiesSubnetter", !strSubnetterProgram.isEmpty());
    // The spreadsheet form reconciles no ports.
    setBarEnabled("miUtilitiesPortReconciliation",
                  form->hasCommand(QStringLiteral("miToolsBatchReconcile_Click")));
    setBarEnabled("miUtilitiesDeviceImport", true);
    // Turns on again what SetMenusForNoSheet turned off.
    for (const char *tool : kWorkorderViews)
        setBarEnabled(tool, true);
    setBarEnabled("miUtilitiesEmulink", booEmulinkInstalled);
    // A coarse setting by the kind of form; RefreshEditItems then asks for more than one selected
    // item.
    for (const char *tool : kArrangeTools)
        setBarEnabled(tool, drawing);
    for (const char *tool : kSheetTools)
        setBarVisible(tool, true);
    for (const char *tool : kDrawingTools)
        setBarVisible(tool, drawing);
    setBarVisible("miViewSortDevices", !drawing);
    setBarEnabled("miOffpageGoToParentSheet", form->SheetWindow()->ParentWindow() != nullptr);
    // Of the three menu bands one is left showing. The layout is worked out once, after the last
    // change.
    setBandShown("mnuMain", false);
    setBandShown("mnuDesign", drawing);
    setBandShown("mnuSpreadsheet", !drawing);
    m_bar->RecalcLayout();
}

// The counterpart of SetMenusForForm. A window count of 1 still goes on; a second window, which
// may belong to a design being read, stops it.
void modMenuBar::SetMenusForNoSheet() {
    if (!m_bar)
        return;
    // Another sheet form is about to be activated and will set its own menus.
    if (sheetWindowCount(m_program.sheets) > 1)
        return;
    // Replaces the name of the last sheet form, so that SetMenusForForm sees a change when a sheet
    // form of that same name comes up again.
    strMenuFormName = QStringLiteral("MDIForm1");
    setBarVisible("miFileNewCollection", false);
    setBarVisible("miUtilitiesReports", false);
    setBarVisible("miUtilitiesPlanlensExport", false);
    for (const char *tool : {"miUtilitiesSubnetter", "miUtilitiesPortReconciliation",
                             "miUtilitiesDeviceImport", "miUtilitiesEmulink"})
        setBarEnabled(tool, false);
    // Their menu goes with the sheet menus; a toolbar copy would offer them with no design.
    for (const char *tool : kWorkorderViews)
        setBarEnabled(tool, false);
    for (const char *tool : kArrangeTools)
        setBarEnabled(tool, false);
    for (const char *tool : kSheetTools)
        setBarVisible(tool, false);
    for (const char *tool : kDrawingTools)
        setBarVisible(tool, false);
    setBarVisible("miViewSortDevices", false);
    // The mode tools have just been hidden, so draw mode is ended here instead of staying on
    // without a sheet.
    if (m_program.model.states.st_meta == ST_META_DRAW)
        LeaveDrawMode();
    setBandShown("mnuMain", true);
    setBandShown("mnuDesign", false);
    setBandShown("mnuSpreadsheet", false);
    m_bar->RecalcLayout();
}

} // namespace kvdesign
