// modPrint.h - a design sheet window on paper: the preview command and the print
// selection print one window as one page of the preview window's surface, scaled to fit
// (asking before a shrink below 95 per cent), with the page setup's header, footer, logo,
// page border and frame. The preview window's buttons render it again without asking.
#pragma once

#include "design/output/PrintRules.h"

#include <QImage>
#include <QString>

namespace kvdesign {

class cSheetWindow;
struct PrintContext;

namespace modPrint {

// Previews (booPrintNow False: the preview window is shown modally) or prints one sheet
// window; True when a page was produced. Holds the printing state throughout; any error is
// logged, shown (user error 151) and gives False. Without a printer nothing happens.
bool PrintDesignSheet(PrintContext &context, cSheetWindow &SheetWindow, bool booPrintNow);
// Builds the window's page in the surface; False when the user declined the shrink.
bool PrintSheet(PrintContext &context, cSheetWindow &SheetWindow, bool booPrintNow, bool booAsk = true);
// The window's drawing at the percentages and page offsets; nothing (logged) for a scale
// not above 0.
void getSheetImage(PrintContext &context, cSheetWindow &SheetWindow, vb::Single ScaleX, vb::Single ScaleY,
                   vb::Single OffsetX, vb::Single OffsetY);
// Landscape for the spreadsheet view and for Force Landscape, else portrait; a printer
// that keeps another orientation is only logged.
void ForceOrientation(PrintContext &context, cSheetWindow &SheetWindow);

// The header font of the window's page setup; without a font name the label font at 20
// points.
void SetHeaderFont(PrintContext &context, cSheetWindow &SheetWindow);
// The six parts of the page setup expanded into the header and footer lines
// ("left|centre|right"); booNoLogo leaves "&L" parts empty without drawing the logo.
void SetHeadersFooters(PrintContext &context, cSheetWindow &SheetWindow, bool booNoLogo);
// One part (Position 0 to 5: header left, centre, right, footer left, centre, right) with
// its codes replaced; a part with "&L" is empty and the logo is drawn in its place.
QString ExpandHeaderCodes(PrintContext &context, cSheetWindow &SheetWindow, const QString &Text, int Position,
                          bool booNoLogo);
// The picture at its place on the page's edge for the part, stretched, with the margin on
// its side raised to clear it.
void DrawLogo(int Position, int SizePercent, const QImage &picture, print::PrintSurface &printer);

} // namespace modPrint

} // namespace kvdesign
