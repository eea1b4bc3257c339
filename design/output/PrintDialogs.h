// PrintDialogs.h - the page setup and print selection dialogs as the program assembles
// them: over the active form's sheet window, the open designs and the Print Preview
// window's change flag, and the drawing form's File > Page Setup command.
#pragma once

#include "design/output/frmPrintChoice.h"
#include "design/output/frmPrintLayout.h"

#include <functional>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace kvdesign {

class SheetContext;
class SheetPrinting;

// Every sheet window of every open design, designs and windows in collection order.
std::vector<cSheetWindow *> allSheetWindows(SheetContext &sheets);

class PrintDialogs {
public:
    PrintDialogs(SheetContext &sheets, SheetPrinting &printing,
                 std::function<cSheetWindow *()> activeSheetWindow, QWidget *mainWindow = nullptr);

    // Gives every drawing form made from now on its miFilePageSetup_Click and
    // miFilePrint_Click commands, and the Print Preview window its Layout button's dialog.
    void attach();

    // Page Setup, modal over the main window, for the active sheet window.
    void showPageSetup();
    // Print Selection, modal over the main window, then the interaction state back to its
    // base.
    void showPrintChoice();
    PrintChoiceServices printChoiceServices();

    // The Make Default question (the shell's apply-to dialog); unset: the current sheet.
    std::function<std::optional<int>(QWidget *parent)> askApplyTo;
    // Tests replace the font dialog and the writing of the settings file.
    std::function<std::optional<QFont>(const QFont &, QWidget *)> chooseFont;
    std::function<void()> savePrintLayout;
    // The printer setup of Print Selection; unset: showPrinterSetupDialog. False: cancelled.
    std::function<bool(QPrinter &, QWidget *parent)> printerSetupDialog;

private:
    PageSetupServices pageSetupServices();
    void printerSetup(QWidget *parent);

    SheetContext &m_sheets;
    SheetPrinting &m_printing;
    std::function<cSheetWindow *()> m_activeSheetWindow;
    QWidget *m_mainWindow;
    // The change flag while the preview window is not loaded.
    bool m_changeflag = false;
};

} // namespace kvdesign
