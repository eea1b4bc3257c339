// MenuDrawing.cpp - draw mode and the drawing toolbar: the current drawing tool, the
// stacking of the current shape, and the drawing style dialog.
#include "design/shell/modMenuBar.h"

#include "design/dialogs/dlgDrawStyles.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/ToolNames.h"
#include "design/shell/modKVDesign.h"
#include "foundation/modResource.h"
#include "platform/bars/Bar.h"

namespace kvdesign {

namespace {
// The drawing tools in the order of their numbers, the select tool 0.
constexpr const char *kDrawTools[] = {
    "miDrawSelect",  "miDrawRectangle", "miDrawSquare", "miDrawRoundedRectangle",
    "miDrawEllipse", "miDrawCircle",    "miDrawLine"};
const QString kDrawingToolbar = QStringLiteral("tbDrawingTools");

// Calls the step for every window of every design sheet. The second argument, the drawing form,
// can be null, so each step has to test it before use.
template <class Step> void forEachDrawingForm(SheetContext &sheets, Step step) {
    for (const std::shared_ptr<cDesignSheet> &design : sheets.DesignSheets.values())
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows.values())
            step(*window, window->DesignForm());
}
} // namespace

// Starts drawing with the select tool, shows the toolbar and prepares all open sheet windows.
// Without a menu bar it does nothing, not even the tool reset.
void modMenuBar::EnterDrawMode() {
    if (!m_bar)
        return;
    m_program.canvas.drawing.intDrawTool = 0;
    setBandShown("tbDrawingTools", true);
    m_bar->RecalcLayout();
    forEachDrawingForm(m_program.sheets, [](cSheetWindow &window, frmChild *form) {
        window.intAddToSelectedItems(nullptr, true, false, true, false);
        if (form)
            form->Hide_ShapeHandles(false);
    });
    // Set before the refresh, which enables the drawing tools from this flag.
    booDrawMode = true;
    RefreshDrawTools();
}

void modMenuBar::LeaveDrawMode() {
    if (!m_bar)
        return;
    bars::Band *toolbar = m_bar->band(kDrawingToolbar);
    // The full cleanup is skipped only when draw mode is off and the toolbar is visible; in that
    // case the toolbar is merely hidden below.
    if (booDrawMode || !toolbar->visible()) {
        forEachDrawingForm(m_program.sheets, [](cSheetWindow &window, frmChild *form) {
            if (form)
                form->Hide_ShapeHandles(true);
            window.Reorder(false);
        });
        // The flag and the current shape are cleared before the refresh, so that it disables the
        // drawing tools and both stacking tools.
        booDrawMode = false;
        m_program.canvas.drawing.objCurrentShape = nullptr;
        RefreshDrawTools();
        States &states = m_program.model.states;
        // Falls back to select mode only while the draw state still holds. If another mode has
        // already been chosen, that choice is left alone.
        if (states.st_meta == ST_META_DRAW) {
            m_program.MDIForm.ShowStatusMessage(kv::GetResString(2298));
            states.SetState(ST_META_SELECT);
        }
    }
    toolbar->setVisible(false);
    m_bar->RecalcLayout();
}

// Derives the toolbar from the shared drawing values and booDrawMode, so it must be called after
// either changes. With intDrawTool at 3, miDrawRoundedRectangle is checked and the other drawing
// tools are unchecked.
void modMenuBar::RefreshDrawTools() {
    if (!m_bar)
        return;
    const DrawingValues &drawing = m_program.canvas.drawing;
    for (int n = 0; n < int(std::size(kDrawTools)); ++n) {
        setBandChecked("tbDrawingTools", kDrawTools[n], drawing.intDrawTool == n);
        setBandEnabled("tbDrawingTools", kDrawTools[n], booDrawMode);
    }
    // Stacking needs a shape to move, so draw mode alone does not enable these two tools.
    const bool stacking = booDrawMode && drawing.objCurrentShape;
    setBandEnabled("tbDrawingTools", "miDrawSendToBack", stacking);
    setBandEnabled("tbDrawingTools", "miDrawBringToFront", stacking);
}

void modMenuBar::DoDrawCommand(const QString &tool) {
    DrawingValues &drawing = m_program.canvas.drawing;
    if (isTool(tool, "miDrawSelect")) {
        drawing.intDrawTool = 0;
        RefreshDrawTools();
        return;
    }
    // Starts at 1 because select, number 0, is handled above: clicking it twice keeps it selected.
    // With tool 2 current, miDrawSquare gives 0 and miDrawCircle gives 5.
    for (int n = 1; n < int(std::size(kDrawTools)); ++n) {
        if (isTool(tool, kDrawTools[n])) {
            // A second click on the current tool releases it.
            drawing.intDrawTool = drawing.intDrawTool == n ? 0 : n;
            RefreshDrawTools();
            return;
        }
    }
    if (isTool(tool, "miDrawSendToBack")) {
        runCommand(activeForm(), QStringLiteral("ShapeToBack"));
        RefreshDrawTools();
    } else if (isTool(tool, "miDrawBringToFront")) {
        runCommand(activeForm(), QStringLiteral("ShapeToFront"));
    } else if (isTool(tool, "miDrawDrawingStyle")) {
        ChooseDrawingStyle();
    }
}

bool modMenuBar::ChooseDrawingStyle() {
    DrawingValues &drawing = m_program.canvas.drawing;
    // A guarded pointer, which turns null if the shape is destroyed while the dialog is open; the
    // test after exec depends on that.
    const QPointer<controls::Control> shape = drawing.objCurrentShape;
    dlgDrawStyles dialog(drawing, shape, &m_program.MDIForm);
    dialog.setWindowTitle(kv::GetResString(shape ? 2287 : 2288));
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Cancel leaves the current shape as it was.
    if (ok && shape)
        applyDrawingStyle(*shape, drawing);
    // Reports that the dialog was accepted, even when there was no shape to apply the style to.
    return ok;
}

} // namespace kvdesign
