// SheetPrinting.h - the printing of design sheets as the program assembles it: the print
// engine's context and the Print Preview window over one surface, and the drawing form's
// File > Print Preview command. The program makes one at start-up.
#pragma once

#include "design/output/FrmPrint.h"
#include "design/output/PrintContext.h"

#include <functional>

namespace kvdesign {

class SheetContext;
class frmChild;

class SheetPrinting {
public:
    // activeSheetWindow: the sheet window of the main window's active child form.
    SheetPrinting(SheetContext &sheets, std::function<cSheetWindow *()> activeSheetWindow,
                  QWidget *mainWindow = nullptr);

    // Gives every drawing form made from now on its miFilePrintPreview_Click command.
    void attach();
    // The preview of the form's sheet window, then the interaction state back to its base.
    void miFilePrintPreview_Click(frmChild &form);

    PrintContext context;
    PrintPreviewWindow preview;
    // The preview's Layout button: the page setup dialog (set by PrintDialogs).
    std::function<void(FrmPrint &)> showPageSetup;

private:
    SheetContext &m_sheets;
};

} // namespace kvdesign
