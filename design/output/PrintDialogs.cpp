// PrintDialogs.cpp - the print dialogs wired to the program.
#include "design/output/PrintDialogs.h"

#include "design/model/States.h"
#include "design/output/GridPrinting.h"
#include "design/output/LogoOptions.h"
#include "design/output/PdfFileQuestion.h"
#include "design/output/SheetPrinting.h"
#include "design/output/modPrint.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/TraceGuard.h"
#include "platform/print/PrintSurface.h"

#include <QPrinter>

#include <QScopeGuard>

namespace kvdesign {

// Connects the page setup and print selection dialogs to the open sheets and the print preview.
// attach() registers the menu commands; each command builds a dialog with a fresh set of
// callbacks, and the dialog reaches the program through those alone. The callbacks work on the
// sheet collection and the print context that this object only refers to, so both must outlive it.
// The window and design lists hold plain pointers that own nothing and are valid only while the
// collections keep their entries.
std::vector<cSheetWindow *> allSheetWindows(SheetContext &sheets) {
    std::vector<cSheetWindow *> windows;
    for (const std::shared_ptr<cDesignSheet> &design : sheets.DesignSheets)
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
            windows.push_back(window.get());
    return windows;
}

PrintDialogs::PrintDialogs(SheetContext &sheets, SheetPrinting &printing,
                           std::function<cSheetWindow *()> activeSheetWindow, QWidget *mainWindow)
    : m_sheets(sheets), m_printing(printing), m_activeSheetWindow(std::move(activeSheetWindow)),
      m_mainWindow(mainWindow) {}

// Call it once, before the drawing forms are made: a second call would add a second set of
// commands to each new form. The stored callbacks capture this object, so it must live as long as
// they can be called.
void PrintDialogs::attach() {
    m_sheets.formAttachers.push_back([this](frmChild &form) {
        form.addCommand(QStringLiteral("miFilePageSetup_Click"), [this] {
            KV_TRACE(u"MDICHILD", u"-miFilePageSetup_Click");
            showPageSetup();
        });
        form.addCommand(QStringLiteral("miFilePrint_Click"), [this] {
            KV_TRACE(u"MDICHILD", u"-miFilePrint_Click");
            showPrintChoice();
        });
    });
    m_printing.showPageSetup = [this](FrmPrint &) { showPageSetup(); };
    askForPdfFilesOver(m_mainWindow);
}

PageSetupServices PrintDialogs::pageSetupServices() {
    PageSetupServices services;
    services.activeSheetWindow = m_activeSheetWindow;
    services.allSheetWindows = [this] { return allSheetWindows(m_sheets); };
    services.askApplyTo = askApplyTo;
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the dialog's writes to the flag would be lost. The flag is looked up at each call, because
    // the preview window can be loaded or unloaded in between.
    services.changeflag = [this]() -> bool & {
        if (FrmPrint *preview = m_printing.preview.loaded())
            return preview->changeflag;
        return m_changeflag;
    };
    services.showLogoOptions = [this](QWidget *parent, const PageSetupTexts &texts) {
        // The logo dialog gets the address of the texts being edited; this is sound because exec()
        // returns before the reference goes out of use.
        LogoOptions logo(m_printing.context, &texts, parent);
        logo.exec();
    };
    services.chooseFont = chooseFont;
    services.savePrintLayout = savePrintLayout;
    services.focusMainWindow = [this] {
        if (m_mainWindow)
            m_mainWindow->activateWindow();
    };
    return services;
}

void PrintDialogs::showPageSetup() {
    frmPrintLayout dialog(pageSetupServices(), m_mainWindow);
    dialog.exec();
}

PrintChoiceServices PrintDialogs::printChoiceServices() {
    PrintChoiceServices services;
    services.activeSheetWindow = m_activeSheetWindow;
    services.openDesigns = [this] {
        std::vector<cDesignSheet *> designs;
        for (const std::shared_ptr<cDesignSheet> &design : m_sheets.DesignSheets)
            designs.push_back(design.get());
        return designs;
    };
    services.sheetNotesOpen = [this] { return m_sheets.sheetNotes && m_sheets.sheetNotes->loaded(); };
    services.currentPrinter = [this]() -> std::optional<std::pair<QString, QString>> {
        // Asks the preview's surface for the printer, loading the preview window if need be;
        // without a printer the answer is empty rather than a pair of empty names.
        const print::PrintSurface &surface = m_printing.preview.Load().surface();
        if (!surface.hasPrinter())
            return std::nullopt;
        return std::make_pair(surface.deviceName(), surface.port());
    };
    services.printerSetup = [this](QWidget *parent) { printerSetup(parent); };
    services.PrintDesignSheet = [this](cSheetWindow &window) {
        modPrint::PrintDesignSheet(m_printing.context, window, true);
    };
    services.PrintGrid = [this](cSheetWindow &window) {
        modPrint::PrintGrid(m_printing.context, window, true);
    };
    services.PrintNotes = [this](cSheetWindow &window) { modPrint::PrintNotes(m_printing.context, window); };
    services.beginPrintRun = [this] {
        // Set before the run begins, so that the preview and the pages on its surface survive from
        // one print to the next. Each beginPrintRun needs a matching endPrintRun, which is what
        // releases the hold.
        m_printing.context.holdPreview = true;
        m_printing.context.vsPrinter1().beginPrintRun();
    };
    services.endPrintRun = [this] {
        PrintContext &context = m_printing.context;
        // The guard runs after endPrintRun() on the surface, even if that throws. The hold is
        // lifted before the unload, since a held preview is meant to stay loaded, and the surface
        // is needed until the run has ended.
        const auto unload = qScopeGuard([&context] {
            context.holdPreview = false;
            if (context.unloadPreview)
                context.unloadPreview();
        });
        context.vsPrinter1().endPrintRun();
    };
    return services;
}

void PrintDialogs::printerSetup(QWidget *parent) {
    m_printing.preview.Load().setupPrinter([&](QPrinter &printer) {
        // The replacement is looked up when the setup opens, so one set after the services were
        // built still counts.
        return printerSetupDialog ? printerSetupDialog(printer, parent)
                                  : showPrinterSetupDialog(printer, parent);
    });
}

void PrintDialogs::showPrintChoice() {
    {
        frmPrintChoice dialog(printChoiceServices(), m_mainWindow);
        dialog.exec();
    }
    m_sheets.states().ResetToBaseState();
}

} // namespace kvdesign
