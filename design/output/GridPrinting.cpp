// GridPrinting.cpp - the spreadsheet and notes printouts of a sheet window.
#include "design/output/GridPrinting.h"

#include "design/model/States.h"
#include "design/output/PrintContext.h"
#include "design/output/modPrint.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SpreadsheetForms.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Fonts.h"
#include "foundation/TraceGuard.h"
#include "platform/controls/Grid.h"
#include "platform/print/PrintSurface.h"

#include <QScopeGuard>

namespace kvdesign::modPrint {

namespace {

// A grid in black on white without grid lines while it is printed; its own look comes
// back when this ends, also when printing failed.
class PrintedLook {
public:
    // The look is copied in the initializer list, before the body changes anything, so the
    // destructor holds the true one. The grid is kept by reference and must outlive this object.
    // Copying is deleted because a second destructor would put the look back again.
    explicit PrintedLook(controls::Grid &grid)
        : m_grid(grid), m_colors(grid.colors()), m_lines(grid.gridLines()) {
        // Any colour not named below keeps the default of GridColors, not the grid's present one.
        controls::GridColors plain;
        plain.backgroundBkg = plain.background = plain.fixedBackground = plain.selectionBackground =
            Qt::white;
        plain.foreground = plain.fixedForeground = plain.selectionForeground = Qt::black;
        m_grid.setColors(plain);
        m_grid.setGridLines(controls::GridLinesNone);
    }
    ~PrintedLook() {
        m_grid.setColors(m_colors);
        m_grid.setGridLines(m_lines);
    }
    PrintedLook(const PrintedLook &) = delete;
    PrintedLook &operator=(const PrintedLook &) = delete;

private:
    controls::Grid &m_grid;
    controls::GridColors m_colors;
    int m_lines;
};

} // namespace

// Builds the document between StartDoc and EndDoc and catches nothing: an exception leaves the
// document open for the caller to drop, as PrintGrid does. Preview mode and orientation must be
// set before the call.
void RenderGrid(PrintContext &context, cSheetWindow &SheetWindow) {
    KV_TRACE(u"MODPRINT", u"-RenderGrid");
    print::PrintSurface &printer = context.vsPrinter1();
    printer.StartDoc();
    SetHeaderFont(context, SheetWindow);
    SetHeadersFooters(context, SheetWindow, true);
    const SpreadsheetView *view = SheetWindow.SpreadsheetForm();
    // With a null view the loop never runs, yet the document is still started and ended, without a
    // grid.
    for (int index = 0; index < 3 && view; ++index) {
        controls::Grid *grid = view->printGrid(index);
        if (!grid || grid->rows() <= 1)
            continue; // a heading row only: nothing to print
        // Scoped to one pass of the loop, so each grid has its own look back before the next one
        // is drawn.
        const PrintedLook look(*grid);
        printer.renderGrid(*grid);
    }
    printer.EndDoc();
}

void PrintGrid(PrintContext &context, cSheetWindow &SheetWindow, bool booPrintNow) {
    KV_TRACE(u"MODPRINT", u"-PrintGrid");
    States &states = SheetWindow.context().states();
    states.SetState(ST_Printing);
    // Set up before the printer test, so the early return resets the state too. Guards run in
    // reverse order: the view is switched back first, while the printing state still holds, and
    // the state is reset last.
    const auto baseState = qScopeGuard([&states] { states.ResetToBaseState(); });
    print::PrintSurface &printer = context.vsPrinter1();
    if (printer.pageHeight() == 0)
        return; // no printer: nothing to print on
    ForceOrientation(context, SheetWindow);
    bool switched = false;
    // The flag is raised only after SwitchState has returned, so a switch that throws is not
    // undone by a second one.
    const auto switchBack = qScopeGuard([&] {
        if (switched)
            SheetWindow.SwitchState();
    });
    if (SheetWindow.ActiveState() != asSpreadSheet) {
        SheetWindow.SwitchState(); // the view fills every grid at once while printing
        switched = true;
    }
    // Must come before RenderGrid, which starts the document.
    printer.setPreviewMode(!booPrintNow);
    try {
        RenderGrid(context, SheetWindow);
    } catch (...) {
        // A half-built document is dropped, never sent or shown.
        if (printer.isDocumentOpen())
            printer.KillDoc();
        throw;
    }
    context.finishJob(booPrintNow);
}

// Unlike PrintGrid, this sets no printing state and leaves the view alone, because the notes are
// plain text taken from the window.
void PrintNotes(PrintContext &context, cSheetWindow &SheetWindow) {
    KV_TRACE(u"MODPRINT", u"-PrintNotes");
    print::PrintSurface &printer = context.vsPrinter1();
    if (printer.pageHeight() == 0)
        return;
    ForceOrientation(context, SheetWindow);
    printer.setPreviewMode(false);
    SetHeaderFont(context, SheetWindow);
    printer.Action(print::ActionStartDoc);
    try {
        SetHeadersFooters(context, SheetWindow, false);
        printer.setPageBorder(SheetWindow.shtPrtPageBorder);
        // The margins are read after SetHeadersFooters, so the text starts from whatever margins
        // hold by then. The label font is likewise set after the header font, for the body text.
        printer.setCurrentX(printer.marginLeft());
        printer.setCurrentY(printer.marginTop());
        printer.setTextColor(Qt::black);
        printer.setFontName(kv::LabelFontName());
        printer.setFontSize(12);
        printer.printParagraph(QStringLiteral(" "));
        printer.printParagraph(SheetWindow.strSheetNotes());
        printer.Action(print::ActionEndDoc);
    } catch (...) {
        // The document may already be closed when the error comes from ending it, so it is killed
        // only while open.
        if (printer.isDocumentOpen())
            printer.KillDoc();
        throw;
    }
    // Reached only when the document ended without an error; after an exception the preview window
    // stays loaded. The callback may be unset.
    if (context.unloadPreview)
        context.unloadPreview();
}

} // namespace kvdesign::modPrint
