// frmGridCommands.cpp - what the spreadsheet form does for the menus, its buttons, mouse
// gestures and keys: file commands, copying, sorting, moving columns, and its window
// events.
#include "design/views/frmGrid.h"

#include "design/canvas/CollectionCommands.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/sheet/FormWindows.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/ToolWindows.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Control.h"
#include "platform/controls/Grid.h"
#include "platform/controls/KeyCodes.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

namespace kvdesign {

namespace {

// A virtual-key code as controls::vbKeyCode delivers it, not a Qt::Key value; Form_KeyDown
// compares with it after eventFilter has converted the key.
constexpr int kKeyF6 = 117;
// These are ids for kv::GetResString. This one is also compared with the start of the design's
// file name in miFileSave_Click, so it decides what Save does.
constexpr int kUntitledText = 2530;
constexpr int kSavingText = 2095;
constexpr int kSavingAsText = 2531;
constexpr int kNewCollectionText = 2528;
constexpr int kSelectedText = 3692, kNoSelectText = 3693;
constexpr int kCopiedText = 3694;
constexpr int kTableCopiedText = 3695, kNoCopyText = 3696;
constexpr int kSortedText = 2866, kDescendingText = 2867, kAscendingText = 2868;
constexpr int kRepositionedText = 2869, kCannotRepositionText = 2870, kDragColumnText = 2873;

// Pairs a menu's name for a command with the method to run. A command without an entry in the
// table below is unknown to hasCommand, and CallCommand raises an error for it.
struct GridCommand {
    const char *name;
    void (frmGrid::*run)();
};

// The command methods of this form that the menus call by name.
constexpr GridCommand kGridCommands[] = {
    {"miFileSave_Click", &frmGrid::miFileSave_Click},
    {"miFileSaveAs_Click", &frmGrid::miFileSaveAs_Click},
    {"miFileClose_Click", &frmGrid::miFileClose_Click},
    {"miFilePrint_Click", &frmGrid::miFilePrint_Click},
    {"miFilePrintPreview_Click", &frmGrid::miFilePrintPreview_Click},
    {"miFilePageSetup_Click", &frmGrid::miFilePageSetup_Click},
    {"miFileNewCollection_Click", &frmGrid::miFileNewCollection_Click},
    {"miFileImportSheet_Click", &frmGrid::miFileImportSheet_Click},
    {"miEditUndo_Click", &frmGrid::miEditUndo_Click},
    {"miViewFilterVisibleDevices_Click", &frmGrid::miViewFilterVisibleDevices_Click},
    {"miEditSelectAll_Click", &frmGrid::miEditSelectAll_Click},
    {"miEditCopy_Click", &frmGrid::miEditCopy_Click},
    {"miEditCopyEntireTable_Click", &frmGrid::miEditCopyEntireTable_Click},
    {"miEditPaste_Click", &frmGrid::miEditPaste_Click},
    {"miEditDelete_Click", &frmGrid::miEditDelete_Click},
    {"miEditClear_Click", &frmGrid::miEditClear_Click},
    {"miViewSort_Click", &frmGrid::miViewSort_Click},
    {"miViewSpreadsheet_Click", &frmGrid::miViewSpreadsheet_Click},
};

// Searches the table in order, ignoring case, so "MIEDITCOPY_CLICK" finds miEditCopy_Click. The
// result points into the constant table and stays valid; an unknown name gives null.
const GridCommand *findGridCommand(const QString &name) {
    for (const GridCommand &command : kGridCommands)
        if (name.compare(QLatin1String(command.name), Qt::CaseInsensitive) == 0)
            return &command;
    return nullptr;
}

// The drag picture of a column being moved: a column between two arrows.
QPixmap columnDragIcon() {
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 225));
    // The half-pixel coordinates centre the one-pixel pen on whole pixels, which keeps the upright
    // and level lines sharp under antialiasing.
    p.drawRect(QRectF(11.5, 3.5, 9, 25));
    p.drawLine(QPointF(11.5, 9.5), QPointF(20.5, 9.5));
    p.setBrush(Qt::black);
    const QPointF left[] = {{1, 16}, {8, 11}, {8, 21}};
    const QPointF right[] = {{31, 16}, {24, 11}, {24, 21}};
    p.drawPolygon(left, 3);
    p.drawPolygon(right, 3);
    return icon;
}

} // namespace

void frmGrid::connectCommands() {
    // A drag function supplied beforehand is kept; otherwise the grid's own drag is used.
    // Grid1_MouseDown calls it without testing it, so this must have run before the first mouse
    // press is handled.
    if (!m_services.beginColumnDrag)
        m_services.beginColumnDrag = [](controls::Grid &grid, const QPixmap &icon) { grid.beginDrag(icon); };
    connect(Command1, &QPushButton::clicked, this,
            [this] { kv::RunTraced({u"FRMGRID", u"+Command1_Click"}, [this] { Command1_Click(); }); });
    // Each handler captures g by value, because the connections outlive the loop. The same index
    // picks the grid, its input box and its entries in m_fill.
    for (int g = 0; g < 3; ++g) {
        controls::Grid *grid = Grid1[size_t(g)];
        connect(grid, &controls::Grid::cellDoubleClicked, this,
                [this, g] { kv::RunTraced({u"FRMGRID", u"+Grid1_DblClick"}, [&] { Grid1_DblClick(g); }); });
        connect(grid, &controls::Grid::userResized, this,
                [this, g] { kv::RunTraced({u"FRMGRID", u"+Grid1_UserResized"}, [&] { Grid1_UserResized(g); }); });
        connect(grid, &controls::Grid::mousePressed, this,
                [this, g](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position) {
                    kv::RunTraced({u"FRMGRID", u"+Grid1_MouseDown"},
                                  [&] { Grid1_MouseDown(g, button, modifiers, position); });
                });
        connect(grid, &controls::Grid::dropped, this, [this, g](QObject *, QPoint position) {
            kv::RunTraced({u"FRMGRID", u"+Grid1_DragDrop"}, [&] { Grid1_DragDrop(g, position); });
        });
    }
    // The form sees the keys before its controls.
    installEventFilter(this);
    // Only the children that exist at this moment get the filter, so the controls must be built
    // before this runs. A widget added later would get its keys without the form seeing them
    // first.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Uses the same lookup as CallCommand, so a caller can ask first and avoid the error for an
// unknown name.
bool frmGrid::hasCommand(const QString &name) const {
    return findGridCommand(name) != nullptr;
}

void frmGrid::CallCommand(const QString &name) {
    const GridCommand *command = findGridCommand(name);
    // The pointer is dereferenced right after this test, so the code relies on vb::raise not
    // returning.
    if (!command)
        vb::raise(vb::Err::NoSuchMember, QStringLiteral("Object doesn't support this property or method: %1").arg(name));
    (this->*command->run)();
}

// Counts text selected in the current grid's input box, not selected cells: 1 if there is some,
// otherwise 0, also when no grid is current.
int frmGrid::SelectionCount() const {
    const int g = intCurGrid();
    if (g < 0)
        return 0;
    return txtInput[size_t(g)]->hasSelectedText() ? 1 : 0;
}

void frmGrid::showStatus(int textId) {
    m_context.model.shell.ShowStatusMessage(kv::GetResString(textId));
}

// True only if there is at least one row below the fixed ones and one column: with one fixed row,
// rows() == 1 is a bare header and gives false. A negative g is accepted, so the result of
// intCurGrid can be passed straight in.
bool frmGrid::hasTable(int g) const {
    if (g < 0)
        return false;
    const controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    return m.rows() > m.fixedRows() && m.columns() > 0;
}

// Both corners belong to the range, so callers pass rows() - 1 and columns() - 1 for the last
// cell.
void frmGrid::copyRange(const controls::Grid &grid, int row1, int column1, int row2, int column2) {
    QGuiApplication::clipboard()->setText(grid.gridModel().rangeText(row1, column1, row2, column2));
}

// --- file

void frmGrid::miFileSave_Click() {
    KV_TRACE(u"FRMGRID", u"-miFileSave_Click");
    cSheetWindow *window = SheetWindow();
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    if (!design)
        return;
    const QString untitled = kv::GetResString(kUntitledText);
    // Only the first ten characters count, ignoring case, so whatever follows them in the file
    // name makes no difference. A match means that the design has no name of its own yet, and the
    // user is asked for one through Save As. This happens before the state is set, because
    // miFileSaveAs_Click sets and resets it itself.
    if (design->strFileName().left(10).compare(untitled.left(10), Qt::CaseInsensitive) == 0) {
        miFileSaveAs_Click();
        return;
    }
    States &states = m_context.model.states;
    // The saving state is set before the message and the work, and ResetToBaseState ends it
    // afterwards.
    states.SetState(ST_SavingFile);
    showStatus(kSavingText);
    design->Save();
    states.ResetToBaseState();
}

void frmGrid::miFileSaveAs_Click() {
    KV_TRACE(u"FRMGRID", u"-miFileSaveAs_Click");
    cSheetWindow *window = SheetWindow();
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    if (!design)
        return;
    States &states = m_context.model.states;
    states.SetState(ST_SavingFile);
    showStatus(kSavingAsText);
    design->SaveAs();
    states.ResetToBaseState();
}

// The design stays open: only the spreadsheet goes, back to the drawing.
void frmGrid::miFileClose_Click() {
    KV_TRACE(u"FRMGRID", u"-miFileClose_Click");
    // This comes before hiding: it writes the pending edits of the grids back and switches the
    // window to its drawing. Hiding alone would do neither.
    miViewSpreadsheet_Click();
    windowOfForm(this)->hide();
}

void frmGrid::miFilePrint_Click() {
    KV_TRACE(u"FRMGRID", u"-miFilePrint_Click");
    // The print choice is an optional service. Without one the command shows nothing, but the
    // state is still reset.
    if (m_services.showPrintChoice)
        m_services.showPrintChoice();
    m_context.model.states.ResetToBaseState();
}

void frmGrid::miFilePrintPreview_Click() {
    KV_TRACE(u"FRMGRID", u"-miFilePrintPreview_Click");
    if (cSheetWindow *window = SheetWindow(); window && m_services.PrintGrid)
        m_services.PrintGrid(*window, false);
    m_context.model.states.ResetToBaseState();
}

void frmGrid::miFilePageSetup_Click() {
    KV_TRACE(u"FRMGRID", u"-miFilePageSetup_Click");
    if (m_services.showPageSetup)
        m_services.showPageSetup();
}

void frmGrid::miFileNewCollection_Click() {
    KV_TRACE(u"FRMGRID", u"-miFileNewCollection_Click");
    if (cSheetWindow *window = SheetWindow())
        NewCollectionFromDialog(*window, kv::GetResString(kNewCollectionText));
}

// --- clipboard and selection

void frmGrid::miEditSelectAll_Click() {
    KV_TRACE(u"FRMGRID", u"-miEditSelectAll_Click");
    const int g = intCurGrid();
    if (!hasTable(g)) {
        showStatus(kNoSelectText);
        return;
    }
    controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    // The first pair is the cursor cell and the second the opposite corner, both included. With 5
    // rows and 8 columns the selection runs from (0, 0) to (4, 7), header row and row numbers
    // included.
    m.setSelection(0, 0, m.rows() - 1, m.columns() - 1);
    showStatus(kSelectedText);
}

void frmGrid::miEditCopy_Click() {
    KV_TRACE(u"FRMGRID", u"-miEditCopy_Click");
    const int g = intCurGrid();
    // A weaker test than hasTable: a grid that has only its header row can still be copied. With
    // no current grid or no rows the clipboard keeps its content and no message appears.
    if (g < 0 || Grid1[size_t(g)]->rows() == 0)
        return;
    QGuiApplication::clipboard()->setText(Grid1[size_t(g)]->gridModel().selectedText());
    showStatus(kCopiedText);
}

void frmGrid::miEditCopyEntireTable_Click() {
    KV_TRACE(u"FRMGRID", u"-miEditCopyEntireTable_Click");
    States &states = m_context.model.states;
    // While the state is ST_Working, Grid1_EnterCell leaves the window's active object and medium
    // alone, so moving the cursor for the copy does not change them.
    states.SetState(ST_Working);
    const int g = intCurGrid();
    if (hasTable(g)) {
        controls::GridModel &m = Grid1[size_t(g)]->gridModel();
        // The cursor's cell is remembered because selecting the whole table moves the cursor to
        // (0, 0). Afterwards the selection is that one cell again.
        const int row = m.row(), column = m.column();
        m.setSelection(0, 0, m.rows() - 1, m.columns() - 1);
        copyRange(*Grid1[size_t(g)], 0, 0, m.rows() - 1, m.columns() - 1);
        m.setSelection(row, column, row, column);
        showStatus(kTableCopiedText);
    } else {
        showStatus(kNoCopyText);
    }
    states.ResetToBaseState();
}

// --- sorting

void frmGrid::Grid1_DblClick(int g) {
    controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    // A selected column shows as a cursor and a selection end in the same column but in different
    // rows: (1, 3) to (9, 3) counts, the single cell (1, 3) to (1, 3) does not.
    const bool wholeColumn = m.column() == m.selectionColumn() && m.row() != m.selectionRow();
    // enterPortCell shows txtDblClick only for a cell that can be bound, and Grid1_LeaveCell hides
    // it, so its visibility tells whether this double-click may bind.
    if (g == PortGrid && !wholeColumn && txtDblClick->isVisible()) {
        // An error while binding reaches the severe-error report; the row stays as it was.
        m_fill->bindCell(m.row(), m.column());
        return;
    }
    if (!wholeColumn || !hasTable(g))
        return;
    QVariant &order = m_fill->varSortOrder[size_t(g)];
    // The first sort is descending, and after that the order alternates. It is kept per grid, not
    // per column: after sorting column 3 descending, a double-click on column 5 sorts ascending.
    const int code = !order.isValid() || order.toInt() != controls::SortTextDescending
                         ? controls::SortTextDescending
                         : controls::SortTextAscending;
    order = code;
    const int row = m.row(), column = m.column();
    // An edit typed into the cursor's cell belongs to the row it was typed on: it is
    // written back before the rows move.
    Grid1_LeaveCell(g, row, column);
    m.sort(column, code);
    // The cursor keeps its position, not its record: if it stood on row 4, row 4 may now show
    // another device or medium, which is why the cell is entered again next.
    m.setCurrentCell(row, column);
    cellChangedUnderCursor(g);
    m_context.model.shell.ShowStatusMessage(
        kv::GetResString(kSortedText, {m.text(0, column)}) +
        kv::GetResString(code == controls::SortTextDescending ? kDescendingText : kAscendingText));
}

// Column 0 holds the row numbers: sorting by it gives back the order of filling.
void frmGrid::Command1_Click() {
    const int g = intCurGrid();
    if (!hasTable(g))
        return;
    controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    const int row = m.row(), column = m.column();
    // Moving the cursor to column 0 leaves the cell being edited, so the grid's leaveCell signal
    // writes a pending edit back before the rows move. Moving back after the sort enters the cell
    // again with its new text.
    m.setSelection(row, 0, row, 0);
    // Row numbers need the generic order and not the text order of Grid1_DblClick: as text, 10
    // would come before 2.
    m.sort(0, controls::SortGenericAscending);
    m.setSelection(row, column, row, column);
    if (column == 0) // the cursor never left its cell, whose text is another row's now
        cellChangedUnderCursor(g);
}

// After a sort the cursor's cell holds another row's text: the cell is entered again, so
// that the input box shows that text and an edit typed there goes to that row.
void frmGrid::cellChangedUnderCursor(int g) {
    // A grid that is not the current one is skipped, because Grid1_EnterCell also changes the
    // position label and the lock picture, which all three grids share.
    if (g == intCurGrid())
        Grid1_EnterCell(g);
}

void frmGrid::miViewSort_Click() {
    KV_TRACE(u"FRMGRID", u"-miViewSort_Click");
    Command1_Click();
}

void frmGrid::Grid1_UserResized(int g) {
    controls::Grid &grid = *Grid1[size_t(g)];
    // With autosizing on, a width the user has just dragged does not last: all columns are fitted
    // again at once.
    if (chkAutosize->isChecked() && grid.columns() > 0)
        grid.autoSize(0, grid.columns() - 1);
}

// --- moving a column (device and media grids)

void frmGrid::Grid1_MouseDown(int g, Qt::MouseButton, Qt::KeyboardModifiers modifiers, QPoint position) {
    // Alt with a press on the header row starts a move; any other press is left to the grid. The
    // port grid's columns cannot be moved.
    if (g == PortGrid || !(modifiers & Qt::AltModifier))
        return;
    controls::Grid &grid = *Grid1[size_t(g)];
    if (grid.gridRowAt(position.y()) != 0)
        return;
    const int column = grid.gridColumnAt(position.x());
    if (column < 0)
        return;
    // The tag carries the column number from here to Grid1_DragDrop, where an empty tag means that
    // no column is on its way. Column 0 can be picked up here, but the drop refuses it.
    grid.setTag(QString::number(column));
    showStatus(kDragColumnText);
    m_services.beginColumnDrag(grid, columnDragIcon());
}

void frmGrid::Grid1_DragDrop(int g, QPoint position) {
    controls::Grid &grid = *Grid1[size_t(g)];
    // Something other than a column was dropped: the status line is cleared and the grid stays as
    // it is.
    if (grid.tag().isEmpty()) {
        m_context.model.shell.ShowStatusMessage(QString());
        return;
    }
    const int from = grid.tag().toInt();
    // A drop that goes nowhere ends the move too, so that a later drop of something
    // else cannot move a column.
    grid.setTag(QString());
    const int to = grid.gridColumnAt(position.x());
    // Column 0 must stay first because it holds the row numbers, so it can be neither source nor
    // target. A negative target lies outside the columns, and the upper bound covers a grid that
    // has fewer columns now than when the drag began. Tag "3" dropped on column 5 passes; on
    // column 0 it is refused.
    if (to <= 0 || from <= 0 || from >= grid.columns()) {
        showStatus(kCannotRepositionText);
        return;
    }
    controls::GridModel &m = grid.gridModel();
    m.moveColumn(from, to);
    // Row 1 exists only when there is something below the header; a grid with a header alone gets
    // its column moved but its cursor left.
    if (m.rows() > 1)
        m.setCurrentCell(1, to);
    showStatus(kRepositionedText);
}

// --- keys

bool frmGrid::eventFilter(QObject *watched, QEvent *event) {
    const auto box = std::find(txtInput.begin(), txtInput.end(), watched);
    // The index of the input box that the event is for, or -1 for the form and its other controls.
    const int boxGrid = box == txtInput.end() ? -1 : int(box - txtInput.begin());
    // These handlers run before the box deals with the event itself. The event is not consumed, so
    // the box still takes the focus or places its caret.
    if (boxGrid >= 0 && event->type() == QEvent::FocusIn)
        kv::RunTraced({u"FRMGRID", u"+txtInput_GotFocus"}, [&] { inputFocusIn(boxGrid); });
    else if (boxGrid >= 0 && event->type() == QEvent::MouseButtonPress)
        kv::RunTraced({u"FRMGRID", u"+txtInput_Click"}, [&] { inputClicked(boxGrid); });
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    int code = controls::vbKeyCode(key);
    // A key without a virtual-key code means nothing to the handlers below and goes on to the
    // control untouched.
    if (code == 0)
        return false;
    const int shift = controls::vbShiftOf(key);
    bool consumed = false;
    if (event->type() == QEvent::KeyPress) {
        // Form_KeyDown takes the code by reference and sets it to 0 to say that the key ends here.
        // Only a key that survives this reaches inputKeyDown, which may consume it in turn. Key
        // releases are passed to the form but not consumed.
        kv::RunTraced({u"FRMGRID", u"+Form_KeyDown"}, [&] { Form_KeyDown(code, shift); });
        consumed = code == 0;
        if (!consumed && boxGrid >= 0)
            kv::RunTraced({u"FRMGRID", u"+txtInput_KeyDown"}, [&] { consumed = inputKeyDown(boxGrid, code); });
    } else {
        kv::RunTraced({u"FRMGRID", u"+Form_KeyUp"}, [&] { Form_KeyUp(code, shift); });
    }
    return consumed;
}

void frmGrid::Form_KeyDown(int &KeyCode, int Shift) {
    ShellServices &shell = m_context.model.shell;
    if (KeyCode == kKeyF6) {
        shell.focusOnNext(this);
        KeyCode = 0; // the focus has gone on; the control is not to see it as well
        return;
    }
    shell.MenuBarKeyDown(KeyCode, Shift);
    // The menu bar has had its chance at the key; after that, a key pressed with Ctrl is kept from
    // the control. Ctrl+C therefore does not also trigger the input box's built-in copy.
    if (Shift & controls::vbCtrlMask)
        KeyCode = 0;
}

void frmGrid::Form_KeyUp(int KeyCode, int Shift) {
    m_context.model.shell.MenuBarKeyUp(KeyCode, Shift);
}

// --- window events

// Back to the drawing of the same window, with the pending edits written first.
void frmGrid::miViewSpreadsheet_Click() {
    KV_TRACE(u"FRMGRID", u"-miViewSpreadsheet_Click");
    // All three grids are visited, not just the current one, since each has its own cursor and may
    // hold an unwritten edit. Grid1_LeaveCell returns early for unchanged or read-only cells, so
    // the extra calls write nothing.
    for (int g = 0; g < 3; ++g) {
        const controls::GridModel &m = Grid1[size_t(g)]->gridModel();
        if (m.row() >= 1 && m.column() >= 0)
            Grid1_LeaveCell(g, m.row(), m.column());
    }
    // SwitchState is given no target, so the state is tested first: a window that already shows
    // its drawing must not be switched away from it.
    if (cSheetWindow *window = SheetWindow(); window && window->ActiveState() == asSpreadSheet)
        window->SwitchState();
}

void frmGrid::activationChanged(bool active) {
    // Repeated reports of the same state are dropped, so activation and deactivation each run once
    // per change. The flag is set before the handler, so a nested report of the same state is
    // dropped as well.
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        kv::RunTraced({u"FRMGRID", u"+Form_Activate"}, [this] { Form_Activate(); });
    else
        kv::RunTraced({u"FRMGRID", u"+Form_Deactivate"}, [this] { Form_Deactivate(); });
}

void frmGrid::Form_Deactivate() {
    m_context.model.shell.SetMenusForNoSheet();
    Able_NotesWindow(false);
}

void frmGrid::Form_Unload() {
    KV_TRACE(u"FRMGRID", u"-Form_Unload");
    // The menus and the notes window are touched only while the form still belongs to a sheet
    // window.
    if (!SheetWindow())
        return;
    m_context.model.shell.SetMenusForNoSheet();
    Able_NotesWindow(false);
}

} // namespace kvdesign
