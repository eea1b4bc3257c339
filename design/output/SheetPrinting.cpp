// SheetPrinting.cpp - the print engine and the preview window wired to each other.
#include "design/output/SheetPrinting.h"

#include "design/model/States.h"
#include "design/output/GridPrinting.h"
#include "design/output/modPrint.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/frmChild.h"
#include "foundation/TraceGuard.h"
#include "platform/print/PrintSurface.h"

#include <QCoreApplication>

namespace kvdesign {

namespace {

// Ties the print engine and the preview window together in both directions. The window calls the
// engine through the closures built here, and the engine reaches the window's surface, modal
// display and unloading through hooks that the constructor puts into the context. The closures
// hold references to the context, the sheets and the SheetPrinting itself, so that object must
// stay at one address and outlive their use.
PrintPreviewServices previewServices(SheetContext &sheets, PrintContext &context, SheetPrinting &printing,
                                     std::function<cSheetWindow *()> activeSheetWindow) {
    PrintPreviewServices services;
    services.activeSheetWindow = std::move(activeSheetWindow);
    services.PrintSheet = [&context](FrmPrint &, cSheetWindow &window, bool now, bool ask) {
        return modPrint::PrintSheet(context, window, now, ask);
    };
    services.ForceOrientation = [&context](FrmPrint &, cSheetWindow &window) {
        modPrint::ForceOrientation(context, window);
    };
    services.RenderGrid = [&context](FrmPrint &, cSheetWindow &window) {
        modPrint::RenderGrid(context, window);
    };
    services.setLogo = [&context](const QImage &picture) { context.imgLogo = picture; };
    services.ResetToBaseState = [&sheets] { sheets.states().ResetToBaseState(); };
    services.showPageSetup = [&printing](FrmPrint &form) {
        if (printing.showPageSetup)
            printing.showPageSetup(form);
    };
    return services;
}

} // namespace

// The context is declared before the preview and so already exists when its reference is captured.
// showPageSetup is constructed later, which is fine because the closure reads it only when called.
SheetPrinting::SheetPrinting(SheetContext &sheets, std::function<cSheetWindow *()> activeSheetWindow,
                             QWidget *mainWindow)
    : preview(previewServices(sheets, context, *this, std::move(activeSheetWindow)), mainWindow),
      m_sheets(sheets) {
    // Asks Load() at each call instead of keeping a surface, since the window may have been
    // unloaded in between.
    context.vsPrinter1 = [this]() -> print::PrintSurface & { return preview.Load().surface(); };
    context.showPreview = [this] { preview.Load().showModal(); };
    context.unloadPreview = [this] {
        // While holdPreview is set, the engine's request to unload is ignored and the window
        // stays.
        if (!context.holdPreview)
            preview.Unload();
    };
    context.letEventsRun = [] { QCoreApplication::processEvents(); };
}

void SheetPrinting::attach() {
    m_sheets.formAttachers.push_back([this](frmChild &form) {
        form.addCommand(QStringLiteral("miFilePrintPreview_Click"),
                        [this, &form] { miFilePrintPreview_Click(form); });
    });
}

void SheetPrinting::miFilePrintPreview_Click(frmChild &form) {
    KV_TRACE(u"MDICHILD", u"-miFilePrintPreview_Click");
    // A form without a sheet window prints nothing, yet the state reset below still runs.
    if (form.SheetWindow)
        modPrint::PrintDesignSheet(context, *form.SheetWindow, false);
    m_sheets.states().ResetToBaseState();
}

} // namespace kvdesign
