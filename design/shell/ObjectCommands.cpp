// ObjectCommands.cpp - the commands of the object pop-ups and of the Edit menu's object
// sub-menus: each calls a command method of the active drawing form by name, most of
// them from one table.
#include "design/shell/modMenuBar.h"

#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/shell/ToolNames.h"
#include "design/shell/modKVDesign.h"
#include "foundation/Log.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {
constexpr int kNoIndex = -1;

// A tool and the command method it calls, with the tool's index in its group.
struct MethodRow {
    // Matched as a whole name without regard to case, so "miDeviceValidate" does not catch
    // "miDeviceValidateEthernet".
    const char *tool;
    const char *method; // nullptr: the tool only opens its band
    // Indexes of a group start at 0, so "no index" has to be a negative value. A row that leaves
    // this out calls its method without an argument, which is a different call from one that
    // passes 0.
    int index = kNoIndex;
};

// The returned pointer points into the caller's braced table. Passing an initializer_list by value
// does not copy its rows; they live until the end of the full expression that wrote them, so the
// pointer must not be kept after the runRow call.
const MethodRow *findRow(const QString &tool, std::initializer_list<MethodRow> rows) {
    // The first match wins; a second row for the same tool would never be reached.
    for (const MethodRow &row : rows)
        if (tool.compare(QLatin1String(row.tool), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// The handlers act on the active child window only.
SheetForm &activeChild(SheetForm *form) {
    // A null form means that no drawing window is active. Raising here gives callers a reference
    // they can use without a check of their own.
    if (!form)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *form;
}

// Runs the command method of the tool's row on the form; false for a tool of no row.
bool runRow(SheetForm *form, const QString &tool, std::initializer_list<MethodRow> rows) {
    // The row is looked up before the form is touched, so an unknown tool or one that only opens
    // its band causes no error when no form is active.
    const MethodRow *row = findRow(tool, rows);
    if (!row)
        return false;
    // True means that the tool is known, not that something was called. Callers that log unknown
    // tools therefore stay silent about the ones that only open a band.
    if (!row->method)
        return true;
    const QString method = QLatin1String(row->method);
    // The two calls differ in their argument count: "miMarqueeAlignBottoms" calls
    // miMarqueeAlign_Click with 2, while "miMarqueeDelete" calls miMarqueeDelete_Click with
    // nothing.
    if (row->index == kNoIndex)
        activeChild(form).CallCommand(method);
    else
        activeChild(form).CallCommand(method, row->index);
    return true;
}
} // namespace

void modMenuBar::runCommand(SheetForm *form, const QString &method, int index) {
    // Without an index the work goes to the overload of two arguments, so the command never
    // receives -1 as if it were a choice.
    if (index == kNoIndex)
        return runCommand(form, method);
    activeChild(form).CallCommand(method, index);
}

void modMenuBar::DoDeviceCommand(const QString &tool) {
    // Most device tools end here. The rows without a method also stop the plain names
    // "miDeviceValidate" and "miDeviceCustom" from going on to the checks below, which are for the
    // entries inside those bands.
    if (runRow(activeForm(), tool,
               {{"miDeviceModifyDisplay", "miDeviceLayout_Click"},
                {"miDeviceQuickLook", "miDeviceQuickLook_Click"},
                {"miDeviceClone", "miDeviceClone_Click"},
                {"miDeviceCut", "miEditCut_Click"},
                {"miDeviceCopy", "miEditCopy_Click"},
                {"miDeviceDelete", "miDeviceDelete_Click"},
                {"miDeviceConfigure", "miDeviceConfigure_Click"},
                {"miDevicePortManagement", "miDevicePortMgt_Click"},
                {"miDeviceConnect", "miDeviceConnect_Click"},
                {"miDeviceConnectOffpage", "miDeviceConnectOffpage_Click"},
                {"miDeviceOrderBringToFront", "miDeviceOrderChoice_Click", 0},
                {"miDeviceOrderSendToBack", "miDeviceOrderChoice_Click", 1},
                {"miDeviceValidate", nullptr},
                {"miDeviceCustom", nullptr},
                {"miDeviceOrder", nullptr},
                {"miDeviceShowPicture", nullptr}}))
        return;
    // The kind follows the caption: the Token Ring and FDDI / CDDI tools carry each
    // other's names.
    const struct {
        const char *tool;
        int kind;
    } validations[] = {{"miDeviceValidateEthernet", 1},
                       {"miDeviceValidateFDDI_CDDI", 2},
                       {"miDeviceValidateTokenRing", 3},
                       {"miDeviceValidateLayer3", 4}};
    // The validations are not commands of the form: they go to the neighbours object with the form
    // and a kind from 1 to 4. "miDeviceValidateLayer3", for example, passes 4.
    for (const auto &v : validations) {
        if (isTool(tool, v.tool)) {
            neighbours->ValidateConnections(activeChild(activeForm()), v.kind);
            return;
        }
    }
    // Zero means that the name is not a numbered custom tool. Such a tool ends the method without
    // a launch and without a log entry, unlike in the media and marquee menus.
    if (const int n = numberedTool(tool, "miDeviceCustom"))
        launchDeviceProgram(n);
}

void modMenuBar::DoMediaCommand(const QString &tool) {
    // Every row here names a method, so each known media tool needs an active form.
    if (runRow(activeForm(), tool,
               {{"miMediaEditMediaDetails", "miMediaEdit_Click"},
                {"miMediaModifyMediaLayout", "miMediaModifyMediaLayout_Click"},
                {"miMediaModifyMediaType", "miMediaChange_Click"},
                {"miMediaDisconnect", "miMediaDisconnect_Click"},
                {"miMediaStraighten", "miMediaStraighten_Click"},
                {"miMediaStraightenAll", "miMediaStraightenAll_Click"},
                {"miMediaRemoveJunction", "miMediaRemoveJunction_Click"},
                {"miMediaFanOut", "miMediaFanOut_Click"},
                {"miMediaOverrideShowAsWired", "miMediaOverrideShowAsWired_Click"}}))
        return;
    // Reached only when no row matched; a failing command leaves by its error before this.
    kv::LogMessage(QStringLiteral("tool not found: ") + tool);
}

void modMenuBar::DoCollectionCommand(const QString &tool) {
    if (isTool(tool, "miCollectionDelete")) {
        // Deletion is kept out of the table because a second step must follow it. Taking the form
        // through activeChild raises the error before anything is deleted.
        runCommand(&activeChild(activeForm()), QStringLiteral("miCollectionDelete_Click"));
        // The form keeps the focus.
        if (QWidget *active = m_program.MDIForm.ActiveForm())
            active->show();
        return;
    }
    // The order entries reach the form's z-order command, as they promise.
    runRow(activeForm(), tool,
           {{"miCollectionModifyDisplay", "miCollectionLayout_Click"},
            {"miCollectionQuickLook", "miCollectionQuickLook_Click"},
            {"miCollectionExpand", "miCollectionExpand_Click"},
            {"miCollectionExportAsSheet", "miCollectionExportAsSheet_Click"},
            {"miCollectionOrderBringToFront", "miCollectionOrderChoice_Click", 0},
            {"miCollectionOrderSendToBack", "miCollectionOrderChoice_Click", 1},
            {"miCollectionOrder", nullptr}});
}

void modMenuBar::DoTextCommand(const QString &tool) {
    // The result of runRow is dropped, so a tool without a row does nothing and leaves no trace in
    // the log. The indexes are the choices the form's command expects: left is 0, right 1 and
    // center 2, which is not their order from left to right.
    runRow(activeForm(), tool,
           {{"miTextEdit", "miTextEdit_Click"},
            {"miTextDelete", "miTextDelete_Click"},
            {"miTextSizeSmaller", "miTextSizeChoice_Click", 0},
            {"miTextSizeLarger", "miTextSizeChoice_Click", 1},
            {"miTextAlignLeft", "miTextAlignChoice_Click", 0},
            {"miTextAlignRight", "miTextAlignChoice_Click", 1},
            {"miTextAlignCenter", "miTextAlignChoice_Click", 2},
            {"miTextOrderBringToFront", "miTextOrderChoice_Click", 0},
            {"miTextOrderSendToBack", "miTextOrderChoice_Click", 1},
            {"miTextSize", nullptr},
            {"miTextAlign", nullptr},
            {"miTextOrder", nullptr}});
}

void modMenuBar::DoMarqueeCommand(const QString &tool) {
    // Several tools share one method and differ only by index, so the numbers must stay as the
    // form's commands read them. "miMarqueeCreateCombinedDevice" is
    // miMarqueeCreateCollection_Click with 1, while 0 makes a plain collection. Cut and copy use
    // the same Edit commands as the device menu.
    if (runRow(activeForm(), tool,
               {{"miMarqueeArrangeVertically", "miMarqueeArrange_Click", 0},
                {"miMarqueeArrangeHorizontally", "miMarqueeArrange_Click", 1},
                {"miMarqueeArrangeDownDiagonally", "miMarqueeArrange_Click", 2},
                {"miMarqueeArrangeUpDiagonally", "miMarqueeArrange_Click", 3},
                {"miMarqueeArrangeCircle", "miMarqueeArrange_Click", 4},
                {"miMarqueeAlignTops", "miMarqueeAlign_Click", 0},
                {"miMarqueeAlignCenters", "miMarqueeAlign_Click", 1},
                {"miMarqueeAlignBottoms", "miMarqueeAlign_Click", 2},
                {"miMarqueeAlignLefts", "miMarqueeAlign_Click", 3},
                {"miMarqueeAlignMiddles", "miMarqueeAlign_Click", 4},
                {"miMarqueeAlignRights", "miMarqueeAlign_Click", 5},
                {"miMarqueeSizeSmaller", "miMarqueeSizeChoice_Click", 0},
                {"miMarqueeSizeLarger", "miMarqueeSizeChoice_Click", 1},
                {"miMarqueeCut", "miEditCut_Click"},
                {"miMarqueeCopy", "miEditCopy_Click"},
                {"miMarqueeDelete", "miMarqueeDelete_Click"},
                {"miMarqueeGroupConnect", "miMarqueeGroupConnect_Click"},
                {"miMarqueeCreateCollection", "miMarqueeCreateCollection_Click", 0},
                {"miMarqueeCreateCombinedDevice", "miMarqueeCreateCollection_Click", 1},
                {"miMarqueeArrange", nullptr},
                {"miMarqueeAlign", nullptr},
                {"miMarqueeSize", nullptr}}))
        return;
    kv::LogMessage(QStringLiteral("Tool not found: ") + tool);
}

void modMenuBar::DoScreenCommand(const QString &tool) {
    // Unlike in the other menus, the form is required before the tool is looked at, so even
    // "miScreenBackground", which calls nothing, raises the error when no form is active.
    SheetForm &form = activeChild(activeForm());
    // The screen items are refreshed for this form before any of its commands runs.
    RefreshScreenItems(&form);
    if (isTool(tool, "miScreenGoToTopLevel")) {
        // The window, its design and the top sheet may each be missing; the tool then does
        // nothing. The shared pointer holds the top sheet while it is being shown.
        cDesignSheet *design = form.SheetWindow() ? form.SheetWindow()->DesignSheet() : nullptr;
        if (const std::shared_ptr<cSheetWindow> top = design ? design->TopSheet() : nullptr)
            top->Show();
        return;
    }
    if (isTool(tool, "miScreenGoToParentSheet"))
        return showParentSheet();
    // miScreenBackground only opens its band: the Escape it once sent served another menu
    // library.
    runRow(activeForm(), tool,
           {{"miScreenFreeformText", "miScreenText_Click"},
            {"miScreenNewCollection", "miFileNewCollection_Click"},
            {"miScreenImportCollection", "miFileImportSheet_Click"},
            {"miScreenAddScale", "miScreenScale_Click"},
            {"miScreenRemoveScale", "miScaleRemove_Click"},
            {"miScreenPasteHere", "Paste"},
            {"miScreenBackground", nullptr},
            {"miScreenBackgroundSpecifyMapOnCD", "miScreenBackgroundChoice_Click", 0},
            {"miScreenBackgroundSpecifyGroundview", "miScreenBackgroundChoice_Click", 1},
            {"miScreenBackgroundReload", "miScreenBackgroundChoice_Click", 2},
            {"miScreenBackgroundRemove", "miScreenBackgroundChoice_Click", 3}});
}

void modMenuBar::DoScaleCommand(const QString &tool) {
    // "miScaleRemove" calls the same method as "miScreenRemoveScale" of the screen menu, so a
    // change to that command affects both.
    runRow(activeForm(), tool,
           {{"miScaleModify", "miScaleModify_Click"}, {"miScaleRemove", "miScaleRemove_Click"}});
}

void modMenuBar::DoShapeCommand(const QString &tool) {
    runRow(activeForm(), tool, {{"miShapeDelete", "miShapeDelete_Click"}});
}

void modMenuBar::DoOffpageCommand(const QString &tool) {
    // Going to the parent is shared with the screen menu and uses no index; the other two
    // destinations go through miOffpageGoto_Click with 0 for the selected sheet and 1 for the top
    // level.
    if (isTool(tool, "miOffpageGoToParentSheet"))
        return showParentSheet();
    runRow(activeForm(), tool,
           {{"miOffpageModifyDisplay", "miOffpageLayout_Click"},
            {"miOffpageRemove", "miOffpageRemove_Click"},
            {"miOffpageGoToSelectedSheet", "miOffpageGoto_Click", 0},
            {"miOffpageGoToTopLevel", "miOffpageGoto_Click", 1},
            {"miOffpageOrderBringToFront", "miOffpageOrderChoice_Click", 0},
            {"miOffpageOrderSendToBack", "miOffpageOrderChoice_Click", 1},
            {"miOffpageOrder", nullptr}});
}

void modMenuBar::DoMorphCommand(const QString &tool) {
    // miMorphReplaceThisDevice opens the combo's band; a choice there comes through the
    // main window.
    runRow(activeForm(), tool,
           {{"miMorphAddToCombinedDevice", "miMorphAdd_Click"}, {"miMorphReplaceThisDevice", nullptr}});
}

void modMenuBar::showParentSheet() {
    // The check for an active form stands outside the ResumeNext block, so its error reaches the
    // caller directly, while the one for a missing parent is raised inside the block.
    SheetForm &form = activeChild(activeForm());
    vb::ResumeNext([&form] {
        cSheetWindow *parent = form.SheetWindow() ? form.SheetWindow()->ParentWindow() : nullptr;
        if (!parent)
            vb::raise(vb::Err::ObjectNotSet,
                      QStringLiteral("Object variable or With block variable not set"));
        parent->Show();
    });
}

} // namespace kvdesign
