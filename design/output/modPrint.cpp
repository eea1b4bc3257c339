// modPrint.cpp - one design sheet window as one printed page.
#include "design/output/modPrint.h"

#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/output/HeaderCodes.h"
#include "design/output/PageFit.h"
#include "design/output/PrintContext.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetExtents.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/ErrorMessages.h"
#include "foundation/Fonts.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/print/PrintSurface.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <exception>

namespace kvdesign::modPrint {

namespace {

// Twips are 1/1440 inch, so 2 gives a line of a tenth of a point.
constexpr double kFramePenTwips = 2;
constexpr double kDefaultHeaderPoints = 20;

// The frame around the sheet image: a thin black outline that lets the image show through.
void drawFrame(print::PrintSurface &printer, const QRectF &frame) {
    // Every pen and brush property is set here, because PrintSheet calls this a second time after
    // the sheet image has been painted with settings of its own.
    printer.setDrawRect(frame);
    printer.setPenColor(Qt::black);
    printer.setPenWidth(kFramePenTwips);
    printer.setPenStyle(print::PenSolid);
    // On the second call a filled brush would cover the image that is already on the page.
    printer.setBrushStyle(print::BrushTransparent);
    printer.DrawCommand(print::DrawRectangle);
}

// The description goes to the log alone; the user sees the status text and message 151 with the
// number.
void reportFailure(cSheetWindow &window, int number, const QString &description) {
    kv::LogMessage(QStringLiteral("Error printing design sheet. Error was ") + QString::number(number) +
                   QStringLiteral(" -- ") + description);
    window.context().shell().ShowStatusMessage(kv::GetResString(3705));
    kv::ShowUserError(151, {}, {}, number);
}

} // namespace

bool PrintDesignSheet(PrintContext &context, cSheetWindow &SheetWindow, bool booPrintNow) {
    States &states = SheetWindow.context().states();
    // The state is set ahead of the try and reset after the handlers, so a finished page, a
    // missing page, a declined shrink and a caught error all pass through ResetToBaseState.
    states.SetState(ST_Printing);
    bool printed = false;
    // Stays null until vsPrinter1 has returned, which is why both handlers test it before they ask
    // about an open document.
    print::PrintSurface *printer = nullptr;
    try {
        printer = &context.vsPrinter1();
        if (printer->pageHeight() != 0) {
            // The orientation has to be settled first: PrintSheet measures the page, and the fit
            // follows from that width and height.
            ForceOrientation(context, SheetWindow);
            // A false result means that the user declined the shrink. PrintSheet has then already
            // dropped its document, so finishJob is passed over and the preview is unloaded if
            // there is a callback for it.
            if (PrintSheet(context, SheetWindow, booPrintNow, true)) {
                context.finishJob(booPrintNow);
                printed = true;
            } else if (context.unloadPreview) {
                context.unloadPreview();
            }
        } else {
            // Nothing can be drawn without a page, and the planner is not left wondering why.
            kv::MsgBox(kv::LoadResText(3243), kv::vbOKOnly | kv::vbExclamation);
        }
    } catch (const vb::VbError &error) {
        // A half-built page is no page: it is dropped, not shown.
        if (printer && printer->isDocumentOpen())
            printer->KillDoc();
        reportFailure(SheetWindow, error.number(), error.description());
        printed = false;
    } catch (const std::exception &error) {
        if (printer && printer->isDocumentOpen())
            printer->KillDoc();
        // A general exception carries no error number, so it is reported under the internal one.
        reportFailure(SheetWindow, vb::Err::Internal, QString::fromLocal8Bit(error.what()));
        printed = false;
    }
    states.ResetToBaseState();
    return printed;
}

// Must run before PrintSheet, which takes the page as it finds it. Either condition is enough: a
// spreadsheet view is landscape even when shtPrtForceLandscape is off.
void ForceOrientation(PrintContext &context, cSheetWindow &SheetWindow) {
    const int wanted = SheetWindow.ActiveState() == asSpreadSheet || SheetWindow.shtPrtForceLandscape
                           ? print::Landscape
                           : print::Portrait;
    print::PrintSurface &printer = context.vsPrinter1();
    printer.setOrientation(wanted);
    // The orientation is read back because the printer may not take it. Printing goes on all the
    // same, and the sheet is fitted to the page there is.
    if (printer.orientation() != wanted)
        kv::LogMessage(wanted == print::Landscape
                           ? QStringLiteral("unable to force printer into landscape mode!")
                           : QStringLiteral("unable to force printer into portrait mode!"));
}

// Returns false just for a declined shrink, after dropping the document itself. An exception
// leaves the document open, and PrintDesignSheet then drops it in its handlers.
bool PrintSheet(PrintContext &context, cSheetWindow &SheetWindow, bool booPrintNow, bool booAsk) {
    print::PrintSurface &printer = context.vsPrinter1();
    printer.setPreviewMode(!booPrintNow);
    printer.StartDoc();
    SetHeaderFont(context, SheetWindow);
    // This comes after StartDoc, since a logo is drawn straight onto the page, and before the page
    // box is read, since DrawLogo changes the top or bottom margin. Read earlier, the box would
    // let the sheet run into the logo.
    SetHeadersFooters(context, SheetWindow, false);
    printer.setPageBorder(SheetWindow.shtPrtPageBorder);

    const frmChild *form = SheetWindow.DesignForm();
    // Without a form the view counts as 0 by 0.
    const double viewWidth = form ? form->ViewWidth() : 0, viewHeight = form ? form->ViewHeight() : 0;
    const PageBox page{printer.pageWidth(),   printer.pageHeight(), printer.marginLeft(),
                       printer.marginRight(), printer.marginTop(),  printer.marginBottom()};
    // Items that reach left of or above the drawing area move the image so that they print.
    const SheetExtents low = GetSheetExtents(SheetWindow, false, false);
    const SheetFit fit = FitSheet(page, {viewWidth, viewHeight, SheetWindow.shtPrtExpandToFill,
                                         SheetWindow.shtPrtCenterOutput, low.LowX, low.LowY});
    // The tests run from left to right, so the question appears only for a shrink that needs
    // consent and when booAsk is set. With booAsk false the same shrink is printed unasked.
    if (ShrinkNeedsConsent(fit.Scale) && booAsk &&
        kv::MsgBox(kv::GetResString(3702, {ScaleText(fit.Scale)}), kv::vbOKCancel) != kv::vbOK) {
        printer.KillDoc();
        return false;
    }

    // The scale is a percentage. A view 8000 wide at scale 50 with an offset of 1000 ends at 1000
    // + 50 * 8000 / 100 = 5000.
    const QRectF image(
        QPointF(fit.OffsetX, fit.OffsetY),
        QPointF(fit.OffsetX + fit.Scale * viewWidth / 100, fit.OffsetY + fit.Scale * viewHeight / 100));
    printer.setDrawRect(image);
    printer.setPenColor(Qt::black);
    printer.setPenWidth(kFramePenTwips);
    printer.setPenStyle(print::PenSolid);
    // This frame lies under the image and is the one a direct print gets; the preview draws it
    // again on top.
    if (SheetWindow.shtPrtBorderAround)
        drawFrame(printer, image);
    // The same scale goes to both directions, which keeps the drawing's proportions.
    getSheetImage(context, SheetWindow, fit.Scale, fit.Scale, fit.OffsetX, fit.OffsetY);
    // In the preview the frame lies on top of the image as well.
    if (!booPrintNow && SheetWindow.shtPrtBorderAround)
        drawFrame(printer, image);
    printer.setPenColor(Qt::black);
    printer.setPenStyle(print::PenSolid);
    printer.EndDoc();
    return true;
}

void getSheetImage(PrintContext &context, cSheetWindow &SheetWindow, vb::Single ScaleX, vb::Single ScaleY,
                   vb::Single OffsetX, vb::Single OffsetY) {
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // scales.
    if (!(ScaleX > 0) || !(ScaleY > 0)) {
        kv::LogMessage(QStringLiteral("Routine getSheetImage has been called with invalid scale factors."));
        return;
    }
    print::PrintSurface &printer = context.vsPrinter1();
    printer.progress.shown = false;
    ShellServices &shell = SheetWindow.context().shell();
    PaintSheetOnPage(printer, SheetWindow, {ScaleX, ScaleY, OffsetX, OffsetY},
                     [&shell](int percent) { shell.ShowProgress(percent); });
    // Takes the progress display back to 0 once the painting has returned.
    shell.ShowProgress(0);
}

void SetHeaderFont(PrintContext &context, cSheetWindow &SheetWindow) {
    print::PrintSurface &printer = context.vsPrinter1();
    if (SheetWindow.shtPrtHeaderFontname.isEmpty()) {
        printer.setHeaderFontName(kv::LabelFontName());
        printer.setHeaderFontSize(kDefaultHeaderPoints);
        return;
    }
    printer.setHeaderFontName(SheetWindow.shtPrtHeaderFontname);
    // The page setup holds the size as text, hence the conversion.
    printer.setHeaderFontSize(vb::Val(SheetWindow.shtPrtHeaderFontsize));
    printer.setHeaderFontBold(SheetWindow.shtPrtHeaderFontBold);
    printer.setHeaderFontItalic(SheetWindow.shtPrtHeaderFontItalic);
    printer.setHeaderFontUnderline(SheetWindow.shtPrtHeaderFontUnderline);
}

void SetHeadersFooters(PrintContext &context, cSheetWindow &SheetWindow, bool booNoLogo) {
    // The order is the Position that ExpandHeaderCodes and DrawLogo work with, and the joins below
    // rely on it: index 4, the footer's centre, becomes the middle part of the footer line.
    const QString texts[6] = {SheetWindow.shtPrtHeaderLeft,   SheetWindow.shtPrtHeaderCenter,
                              SheetWindow.shtPrtHeaderRight,  SheetWindow.shtPrtFooterLeft,
                              SheetWindow.shtPrtFooterCenter, SheetWindow.shtPrtFooterRight};
    QString parts[6];
    for (int position = 0; position < 6; ++position)
        parts[position] = ExpandHeaderCodes(context, SheetWindow, texts[position], position, booNoLogo);
    // The bars are written for empty parts too, as they tell the parts apart: a lone centre text
    // "A" gives "|A|".
    const QChar bar(u'|');
    print::PrintSurface &printer = context.vsPrinter1();
    printer.setHeader(parts[0] + bar + parts[1] + bar + parts[2]);
    printer.setFooter(parts[3] + bar + parts[4] + bar + parts[5]);
}

QString ExpandHeaderCodes(PrintContext &context, cSheetWindow &SheetWindow, const QString &Text, int Position,
                          bool booNoLogo) {
    // A logo code takes over the whole part: other text beside it is not expanded or printed, with
    // booNoLogo either.
    if (HasLogoCode(Text)) {
        if (!booNoLogo) {
            // The size comes from the program's defaults, not from the window's own page setup.
            const QString size = kv::settings().PrintLayoutDefaults.LogoSize;
            kv::LogTrace(QStringLiteral("writing a logo into position ") + QString::number(Position) +
                         QStringLiteral(" with size ") + size);
            DrawLogo(Position, LogoPercent(size), context.imgLogo, context.vsPrinter1());
        }
        return {};
    }
    // A window without a design gives an empty file name instead of a null access.
    const cDesignSheet *design = SheetWindow.DesignSheet();
    return ExpandCodes(Text, {SheetWindow.Title(), FileNameOnly(design ? design->strFileName() : QString()),
                              ShortDateText(), ShortTimeText()});
}

void DrawLogo(int Position, int SizePercent, const QImage &picture, print::PrintSurface &printer) {
    // Converts pixels to twips: at 15 twips per pixel a picture 100 pixels wide counts as 1500
    // twips.
    const double tx = win::TwipsPerPixelX(), ty = win::TwipsPerPixelY();
    // The image control shows the picture at its own size: its pixels at the screen's twips.
    const QSizeF shown(picture.width() * tx, picture.height() * ty);
    const LogoPlace place =
        PlaceLogo(Position, SizePercent, shown, tx, ty,
                  {printer.pageWidth(), printer.pageHeight(), printer.marginLeft(), printer.marginRight()});
    // An empty place draws nothing, yet the margin below is still set.
    if (!place.Rect.isEmpty()) {
        printer.setDrawRect(place.Rect);
        printer.drawPicture(picture);
    }
    if (place.Header)
        printer.setMarginTop(place.Margin);
    else
        printer.setMarginBottom(place.Margin);
}

} // namespace kvdesign::modPrint
