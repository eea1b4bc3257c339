// frmPrintChoice.h - the modal Print Selection dialog: which sheet windows to print (the
// active one, those of its design, those of every open design, or those picked in the
// list) and what of each (drawing, spreadsheet, notes, the design's work order and bill of
// materials), straight to the current printer.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kvdesign {

class cDesignSheet;
class cSheetWindow;

struct PrintChoiceServices {
    // The sheet window of the main window's active child form.
    std::function<cSheetWindow *()> activeSheetWindow;
    // The open designs in collection order.
    std::function<std::vector<cDesignSheet *>()> openDesigns;
    // Whether the sheet notes window is loaded.
    std::function<bool()> sheetNotesOpen;
    // The current printer's device name and port; nothing without a printer.
    std::function<std::optional<std::pair<QString, QString>>()> currentPrinter;
    // The printer setup dialog; the printer it chose becomes the current one.
    std::function<void(QWidget *parent)> printerSetup;
    // The print engines, straight to the printer.
    std::function<void(cSheetWindow &)> PrintDesignSheet;
    std::function<void(cSheetWindow &)> PrintGrid;
    std::function<void(cSheetWindow &)> PrintNotes;
    // Around the printing of one OK: what goes to a PDF file in between is written to it
    // together when the run ends.
    std::function<void()> beginPrintRun;
    std::function<void()> endPrintRun;
};

class frmPrintChoice : public QDialog {
public:
    enum Range { ActiveSheet = 0, CurrentDesign = 1, AllDesigns = 2, SelectedSheets = 3 };
    enum Content { Graphics = 0, Spreadsheet = 1, Notes = 2, Workorder = 3, BillOfMaterials = 4 };

    explicit frmPrintChoice(PrintChoiceServices services, QWidget *parent = nullptr);
    ~frmPrintChoice() override;

    // --- event procedures
    void Option1_Click(int Index);
    void Check1_Click(int Index);
    void lstOpenSheets_Click();
    void lblPrinterName_DblClick();
    void Command1_Click(int Index); // 0 OK, 1 Cancel, 2 Setup..., 3 Help

    // --- controls (objectName = the member's name)
    QLabel *lblPrinterName;
    QGroupBox *Frame1; // the range
    std::array<QRadioButton *, 4> Option1{};
    QListWidget *lstOpenSheets;
    QGroupBox *Frame2; // the contents
    std::array<QCheckBox *, 5> Check1{};
    std::array<QPushButton *, 4> Command1{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void initfrmPrintChoiceCaptions_();
    void DisplayPrinter();
    void EnableOptionButtons();
    void EnableCheckBoxes();
    void PopulateSheetList();
    void UnselectSheetList();
    void TestOKButton();
    void PrintWhatever(cSheetWindow &SheetWindow);
    void printRange();
    std::vector<cSheetWindow *> windowsInListOrder() const;

    PrintChoiceServices m_services;
};

} // namespace kvdesign
