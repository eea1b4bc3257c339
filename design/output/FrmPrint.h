// FrmPrint.h - the Print Preview window. It holds the print surface that every print job
// of the design application draws on (vsPrinter1) and shows the pages of a preview: it
// pages, zooms, prints the page shown or the whole document, and opens the page setup and
// the printer setup, after which the preview is built again. A second, hidden surface
// (vsPrinter2) is there for whoever needs one off the screen.
//
// The window is loaded once and kept (PrintPreviewWindow): the print engine loads it for
// its surface, shows it modally after building a preview, and unloads it after a direct
// print.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPrinter;
class QPushButton;

namespace print {
class PreviewView;
class PrintSurface;
} // namespace print

namespace kvdesign {

class cSheetWindow;
class FrmPrint;

// What the window needs of the print engine and of the rest of the program. Unset ones do
// nothing (the engine's) or have a working default (the dialogs and pictures).
struct PrintPreviewServices {
    // The sheet window of the main window's active child form; nullptr when there is none.
    std::function<cSheetWindow *()> activeSheetWindow;
    // The engine, drawing on the window's surface: a new document of the sheet window
    // (false when the user declined to shrink it), the orientation the window prefers,
    // and the spreadsheet's grids.
    std::function<bool(FrmPrint &, cSheetWindow &, bool booPrintNow, bool booAsk)> PrintSheet;
    std::function<void(FrmPrint &, cSheetWindow &)> ForceOrientation;
    std::function<void(FrmPrint &, cSheetWindow &)> RenderGrid;
    // The page setup dialog, modal; it sets changeflag when a page setting changed.
    std::function<void(FrmPrint &)> showPageSetup;
    // The main window's logo picture (imgLogo): the "Logo Filename" picture, or the main
    // icon when that cannot be read.
    std::function<void(const QImage &)> setLogo;
    // The printer setup dialog over the printer; false when the user cancelled. Default:
    // showPrinterSetupDialog over the main window.
    std::function<bool(QPrinter &)> printerSetup;
    // The interaction state back to its base, when the window unloads.
    std::function<void()> ResetToBaseState;
};

// The printer setup dialog: Qt's print dialog offering the printer, its properties and
// printing to a file, not pages or a selection. False when the user cancelled.
bool showPrinterSetupDialog(QPrinter &printer, QWidget *parent);

class FrmPrint : public QDialog {
    Q_OBJECT
public:
    // Loads the window (Form_Load) without showing it.
    explicit FrmPrint(PrintPreviewServices services, QWidget *parent = nullptr);
    ~FrmPrint() override;

    // vsPrinter1's surface: the engine's print control.
    print::PrintSurface &surface();
    print::PrintSurface &hiddenSurface(); // vsPrinter2's

    // True when the page setup dialog committed a change of a page setting.
    bool changeflag = false;
    // The caption: "Print Preview -- <printer> on <port>".
    void update_printername();
    // Zooms to Percent when it is from 20 to 200; the status text shows the zoom either way.
    void myZoom(double Percent);

    // Told when the printer setup chose a printer (PrintPreviewWindow keeps the choice for
    // the next load).
    std::function<void()> printerChosen;
    // The printer setup of every caller: `dialog` over vsPrinter1's printer, false when the
    // user cancelled, which changes nothing. Without a printer (or with only the PDF page
    // of a report's preview, which names no file) the dialog works on a new one writing a
    // PDF file, which becomes the surface's only when the user accepts it.
    // True when the user chose a printer.
    bool setupPrinter(const std::function<bool(QPrinter &)> &dialog);
    // Before a print: the printer setup when there is nowhere to print to; false when the
    // user cancelled it.
    bool printerToPrintOn();

    // Shows the window modally; returns when the user closes it or it is unloaded.
    void showModal();
    // Closes the window (Form_Unload) and deletes it once its handlers have returned.
    void Unload();
    bool unloading() const { return m_unloaded; }

    // --- event procedures, as the controls and the engine call them
    void Form_Activate();
    void Form_Resize(); // also called by the engine after each sheet image
    void Form_KeyDown(int KeyCode, int Shift);
    void Combo1_Click();
    void Combo1_Change();
    void ZoomIn_Click();
    void ZoomOut_Click();
    void PreviousPage_Click();
    void NextPage_Click();
    void PrintPage_Click();
    void PrintSheetButton_Click();
    void Layout_Click();
    void PrinterSetup_Click();
    void vsPrinter1_MouseDown();
    void vsPrinter1_MouseUp();

    // --- controls (objectName = the member's name)
    QFrame *SSPanel2;
    QPushButton *PreviousPage, *NextPage, *ZoomIn;
    QComboBox *Combo1;
    QPushButton *ZoomOut, *Layout, *PrinterSetup, *PrintSheetButton, *PrintPage;
    print::PreviewView *vsPrinter1;
    QLabel *SSPanel1; // the status text
    print::PreviewView *vsPrinter2;
    QLabel *imgHandCursor;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectControls();
    void Form_Load();
    void Form_Unload();
    void initFrmPrintCaptions_();
    void loadLogo();
    void showPagingText();
    void printerSetupSteps(cSheetWindow &window);

    PrintPreviewServices m_services;
    bool m_unloaded = false;
    bool m_settingZoomText = false;
};

// The program's one preview window: loaded on first use and kept until unloaded.
class PrintPreviewWindow {
public:
    explicit PrintPreviewWindow(PrintPreviewServices services, QWidget *parent = nullptr);
    ~PrintPreviewWindow();

    // The window, loaded first when it is not.
    FrmPrint &Load();
    // nullptr while not loaded.
    FrmPrint *loaded() const;
    void Unload();

private:
    PrintPreviewServices m_services;
    QWidget *m_parent;
    QPointer<FrmPrint> m_form;
    // The printer chosen in a printer setup, for the windows loaded after it: a PDF file
    // or a printer's name.
    QString m_pdfFile, m_printerName;
};

} // namespace kvdesign
