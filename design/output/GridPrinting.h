// GridPrinting.h - a sheet window's spreadsheet (its device, media and port grids) and
// its notes on paper, on the preview window's surface.
#pragma once

namespace kvdesign {

class cSheetWindow;
struct PrintContext;

namespace modPrint {

// Prints (booPrintNow) or previews the window's three grids in black on white with its
// headers and footers: landscape from the spreadsheet view, the window's own orientation
// from the drawing, which is switched to the spreadsheet for the time and back. Holds the
// printing state throughout. Errors reach the caller after the view and the grids' look
// are put back and a half-built document is dropped.
void PrintGrid(PrintContext &context, cSheetWindow &SheetWindow, bool booPrintNow);
// One document of the window's grids that hold a data row, devices, media, ports; the
// headers' "&L" parts stay empty.
void RenderGrid(PrintContext &context, cSheetWindow &SheetWindow);
// The window's notes straight to the printer in the label font at 12 points, below a
// blank first paragraph, with headers, footers, logo and page border.
void PrintNotes(PrintContext &context, cSheetWindow &SheetWindow);

} // namespace modPrint

} // namespace kvdesign
