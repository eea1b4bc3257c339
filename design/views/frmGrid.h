// frmGrid.h - the spreadsheet view of a sheet window: its devices, media and ports as
// three grids on a tab strip, with the input strip above them. One per sheet window,
// made on the first switch to the spreadsheet view and kept for the next. The filling
// lives in SpreadsheetFill; the form shows it.
#pragma once

#include "design/sheet/SpreadsheetForms.h"
#include "design/shell/MenuForms.h"
#include "design/views/SpreadsheetFill.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace controls {
class Grid;
struct GridKey;
class Timer;
} // namespace controls

namespace kvdesign {

class SheetContext;

// What the form needs of the rest of the program; each has a working default.
struct GridFormServices {
    std::function<std::unique_ptr<controls::Timer>()> newTimer; // controls::makeQtTimer
    std::function<void()> letEventsRun;                         // QCoreApplication::processEvents
    QPixmap lockPicture;                                        // the shared locked-cell mark
    // Starts the drag of a grid whose column is being moved; Grid::beginDrag.
    std::function<void(controls::Grid &, const QPixmap &)> beginColumnDrag;
    // The print dialogs and the printing of a window's tables into the preview; until the
    // program gives them, the commands do nothing but return to the base state.
    std::function<void()> showPrintChoice;
    std::function<void()> showPageSetup;
    std::function<void(cSheetWindow &, bool toPrinter)> PrintGrid;
};

class frmGrid : public QWidget, public SheetForm, public SpreadsheetView, private SpreadsheetUi {
public:
    explicit frmGrid(SheetContext &context, GridFormServices services = {}, QWidget *parent = nullptr);
    ~frmGrid() override;

    // --- SheetForm and SpreadsheetView
    QString formName() const override { return QStringLiteral("frmGrid"); }
    cSheetWindow *SheetWindow() const override { return m_fill->SheetWindow(); }
    bool hasCommand(const QString &name) const override;
    using SheetForm::CallCommand; // it has no tool-group commands
    void CallCommand(const QString &name) override;
    int SelectionCount() const override;
    QWidget *form() override { return this; }
    // Set by the sheet window before populateDetails; nullptr before the form goes,
    // which stops a port load.
    void setSheetWindow(cSheetWindow *window) override { m_fill->setSheetWindow(window); }
    void selectFirstTab() override;
    void Form_Activate() override;
    void populateDetails() override;
    // Called by the design's media deletion.
    bool RemoveMediaRow(SheetSegment &segment) override;
    // Lets go of the form and its MDI window: a port load stops first, and the form is
    // deleted once the load has returned.
    void unloadFromCode() override;
    controls::Grid *printGrid(int index) const override {
        return index >= 0 && index < int(Grid1.size()) ? Grid1[std::size_t(index)] : nullptr;
    }

    void PopulateDevices() { m_fill->PopulateDevices(); }
    void PopulateMedias() { m_fill->PopulateMedias(); }
    void PopulatePorts(bool background) { m_fill->PopulatePorts(background); }
    int intCurGrid() const override;

    // The command methods the menus call by name (CallCommand).
    void miFileSave_Click();
    void miFileSaveAs_Click();
    void miFileClose_Click();
    void miFilePrint_Click();
    void miFilePrintPreview_Click();
    void miFilePageSetup_Click();
    void miFileNewCollection_Click();
    void miFileImportSheet_Click() {}
    void miEditUndo_Click() {}
    void miViewFilterVisibleDevices_Click() {}
    void miEditSelectAll_Click();
    void miEditCopy_Click();
    void miEditCopyEntireTable_Click();
    void miEditPaste_Click();
    void miEditDelete_Click();
    void miEditClear_Click() { miEditDelete_Click(); }
    void miViewSort_Click();
    void miViewSpreadsheet_Click();

    // Cell editing: the input box takes the entered cell's text, and the text is
    // written back when the cell is left.
    void Grid1_EnterCell(int g);
    void Grid1_LeaveCell(int g, int row, int column);
    void Grid1_KeyPress(int g, controls::GridKey &key);

    // The window's events besides Qt's own; the MDI window reports its activation.
    void activationChanged(bool active);
    void Form_Deactivate();
    void Form_Unload();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);
    void Command1_Click();
    // A double-click on grid g: a whole column selected sorts by it.
    void Grid1_DblClick(int g);
    void Grid1_UserResized(int g);
    void Grid1_MouseDown(int g, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void Grid1_DragDrop(int g, QPoint position);

    // The fill and its port-load state, for the commands and the tests.
    SpreadsheetFill &fill() { return *m_fill; }
    controls::Timer &timer() const { return *Timer1; }

    // Controls, by their names.
    QTabBar *TabStrip1;
    std::array<controls::Grid *, 3> Grid1;
    QWidget *picInputArea;
    QLabel *lblRowCol;
    std::array<QLineEdit *, 3> txtInput;
    QLineEdit *txtDblClick;
    QLabel *imgLocked;
    QPushButton *Command1;
    QPushButton *cmdRefresh;
    QCheckBox *chkAutosize;
    QLineEdit *Loading;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void initfrmGridCaptions_();
    void set_intl_sizes();
    void Form_Resize();
    void TabStrip1_Click();
    void Timer1_Timer();
    void cmdRefresh_Click();
    void connectEditing();
    // The input box of grid g: its keys, on their way in; true when taken.
    bool inputKeyDown(int g, int keyCode);
    bool inputKeyPress(int g, int keyCode);
    void inputFocusIn(int g);
    void enterPortCell(int row, int column);
    void inputClicked(int g);
    void setInputEnabled(int g, bool enabled);
    // A sort put another row's text under the cursor: its cell is entered again.
    void cellChangedUnderCursor(int g);
    // The column kind of grid g's column (ColumnReadOnly for the port grid).
    int kindOfColumn(int g, int column) const;
    void Able_NotesWindow(bool enabled);
    void Form_QueryUnload(QCloseEvent &event);
    void connectCommands();
    void showStatus(int textId);
    // Grid g has rows below its heading.
    bool hasTable(int g) const;
    void copyRange(const controls::Grid &grid, int row1, int column1, int row2, int column2);

    // --- SpreadsheetUi
    void letEventsRun() override;
    void startPortTimer() override;
    void enableMainWindow() override;
    void showLoadingNotice() override;
    void hideLoadingNotice() override;
    void blinkLoadingNotice() override;
    void setPortGridBusy(bool busy) override;
    void enableInputBox(int grid) override;
    void fitColumns(int grid) override;
    void portLoadEnded() override;

    SheetContext &m_context;
    GridFormServices m_services;
    std::unique_ptr<controls::Timer> Timer1;
    std::unique_ptr<SpreadsheetFill> m_fill; // over the grids, made after them
    bool m_blink = false;
    bool m_unloadPending = false;
    bool m_active = false;
    QPointer<QWidget> m_windowToDelete; // the form's MDI window, or the form
};

} // namespace kvdesign
