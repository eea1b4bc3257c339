// frmGridEditing.cpp - cell editing on the spreadsheet form: the input box above each
// grid, the write-back when a cell is left, paste and clear.
#include "design/views/frmGrid.h"

#include "design/model/States.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/views/PortRowKey.h"
#include "design/views/SpreadsheetColumns.h"
#include "design/views/SpreadsheetEdits.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "platform/controls/Grid.h"
#include "platform/controls/KeyCodes.h"
#include "platform/win/ClipboardReading.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>

namespace kvdesign {

namespace {

// Virtual-key codes for the keys that eventFilter passes to the input box. The grid's own signals
// carry Qt::Key values instead, which is why Grid1_KeyPress compares with those.
constexpr int kKeyReturn = 13, kKeyEscape = 27;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyDelete = 46;
// A pasted text longer than a cell can sensibly hold is refused.
constexpr qsizetype kLongestPaste = 65535;

// Moves the cursor by rows and columns; a move beyond the grid does nothing.
void moveCursorBy(controls::GridModel &m, int rows, int columns) {
    // With 10 rows, one of them fixed, a step down from row 9 gives 10 and a step up from row 1
    // gives 0; both are refused, so the cursor stays out of the header. No error is raised.
    const int row = m.row() + rows, column = m.column() + columns;
    if (row >= m.fixedRows() && row < m.rows() && column >= 0 && column < m.columns())
        m.setCurrentCell(row, column);
}

} // namespace

void frmGrid::connectEditing() {
    for (int g = 0; g < 3; ++g) {
        controls::Grid *grid = Grid1[size_t(g)];
        QLineEdit *box = txtInput[size_t(g)];
        // The signal names the cell being left, and those numbers are used rather than the model's
        // cursor.
        connect(grid, &controls::Grid::leaveCell, this, [this, g](int row, int column) {
            kv::RunTraced({u"FRMGRID", u"+Grid1_LeaveCell"}, [&] { Grid1_LeaveCell(g, row, column); });
        });
        connect(grid, &controls::Grid::keyPress, this, [this, g](controls::GridKey &key) {
            kv::RunTraced({u"FRMGRID", u"+Grid1_KeyPress"}, [&] { Grid1_KeyPress(g, key); });
        });
        // Enter and Esc are also taken from keyDown and share the handler of keyPress. It marks
        // Enter as consumed and does nothing with Esc.
        connect(grid, &controls::Grid::keyDown, this, [this, g](controls::GridKey &key) {
            if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter || key.key == Qt::Key_Escape)
                kv::RunTraced({u"FRMGRID", u"+Grid1_KeyPress"}, [&] { Grid1_KeyPress(g, key); });
        });
        // The grid shows the edit while it is typed.
        connect(box, &QLineEdit::textChanged, this, [this, g](const QString &text) {
            controls::GridModel &m = Grid1[size_t(g)]->gridModel();
            // The cursor must be on a cell below row 0, so that typing cannot overwrite a heading,
            // and equal text is not written again. strCellBefore is left alone here: the
            // difference from it is how Grid1_LeaveCell later recognises the edit.
            if (m.row() >= 1 && m.row() < m.rows() && m.column() >= 0 && m.column() < m.columns() &&
                m.text(m.row(), m.column()) != text)
                m.setText(m.row(), m.column(), text);
        });
    }
}

int frmGrid::kindOfColumn(int g, int column) const {
    // Whatever cannot be looked up counts as read-only: the port grid, no current grid, a column
    // out of range or a key without an entry in the list of kinds.
    if (g == PortGrid || g < 0)
        return ColumnReadOnly;
    const std::vector<int> &kinds = g == DeviceGrid ? m_fill->lngDvcColKind : m_fill->lngMedColKind;
    const controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    if (column < 0 || column >= m.columns())
        return ColumnReadOnly;
    // The kind is looked up by the column's key, not by its position, which changes when the user
    // moves columns.
    const qint64 field = m.columnKey(column);
    return field >= 0 && field < qint64(kinds.size()) ? kinds[size_t(field)] : ColumnReadOnly;
}

void frmGrid::setInputEnabled(int g, bool enabled) {
    txtInput[size_t(g)]->setEnabled(enabled);
    // One lock picture serves all three grids, so it shows the state of the cell entered last.
    imgLocked->setVisible(!enabled);
}

void frmGrid::Grid1_EnterCell(int g) {
    // Grid1_LeaveCell tests the same flag, so neither entering nor leaving a cell has an effect
    // while it is set.
    if (m_fill->booColouring)
        return;
    controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    if (m.rows() == 0) {
        setInputEnabled(g, false);
        return;
    }
    const int row = m.row(), column = m.column();
    // Row 2, column 3 reads "R2 C3"; on the header row or in the row-number column the label is
    // emptied.
    lblRowCol->setText(row >= 1 && column >= 1 ? QStringLiteral("R%1 C%2").arg(row).arg(column) : QString());
    const bool inCell = row >= 0 && row < m.rows() && column >= 0 && column < m.columns();
    {
        // Without the blocker, the box's textChanged handler would treat this text as typed and
        // could write it into the grid.
        const QSignalBlocker quiet(txtInput[size_t(g)]);
        txtInput[size_t(g)]->setText(inCell ? m.text(row, column) : QString());
    }
    if (g == PortGrid) {
        enterPortCell(row, column);
        return;
    }
    // The header row cannot be edited. On the device grid the focus also moves to the tabs; on the
    // media grid it stays where it is.
    if (row < 1) {
        setInputEnabled(g, false);
        if (g == DeviceGrid)
            TabStrip1->setFocus();
        return;
    }
    if (cSheetWindow *window = SheetWindow(); window && m_context.model.states.st_state != ST_Working) {
        // The row key is the item's position in its collection, which a sorted row keeps although
        // its row number changes. Positions count from 1, hence the range test. During ST_Working
        // the active item is left as it is.
        const qint64 position = m.rowKey(row);
        if (g == DeviceGrid) {
            if (position >= 1 && position <= window->ScreenObjects.Count())
                window->setObjActiveItem(window->ScreenObjects.Item(position).get());
        } else if (position >= 1 && position <= window->Medias.Count()) {
            window->setActiveMedia(window->Medias.Item(position));
        }
    }
    if (kindOfColumn(g, column) == ColumnReadOnly) {
        setInputEnabled(g, false);
        return;
    }
    // This must hold the text as it was before any typing: Grid1_LeaveCell compares with it and
    // restores it on a refusal, and Esc brings it back.
    m_fill->strCellBefore[size_t(g)] = m.text(row, column);
    setInputEnabled(g, true);
}

// The port grid is not typed into: a binding cell offers the double-click instead.
void frmGrid::enterPortCell(int row, int column) {
    txtInput[PortGrid]->setEnabled(false);
    controls::GridModel &m = Grid1[PortGrid]->gridModel();
    if (row < 1) {
        imgLocked->show();
        TabStrip1->setFocus();
        return;
    }
    if (cSheetWindow *window = SheetWindow(); window && m_context.model.states.st_state != ST_Working) {
        // A port row's key holds more than a position, so it is unpacked first; only the item
        // position is needed to make the device active.
        const qint64 position = PortRowKey::fromValue(m.rowKey(row)).itemPosition;
        if (position >= 1 && position <= window->ScreenObjects.Count())
            window->setObjActiveItem(window->ScreenObjects.Item(position).get());
    }
    // Columns with keys up to 6 are not for binding. From key 7 on a cell can be bound, unless it
    // shows the text for "not bindable".
    const bool bindingCell =
        m.columnKey(column) > 6 &&
        m.text(row, column).compare(m_fill->texts.strNotBindable, Qt::CaseInsensitive) != 0;
    imgLocked->setVisible(!bindingCell);
    // The double-click box is only shown here; Grid1_LeaveCell is what hides it again.
    if (bindingCell) {
        txtDblClick->setEnabled(true);
        txtDblClick->show();
        txtDblClick->raise();
    }
}

// An edit is written back once its cell is left; a refusal brings the old text back.
void frmGrid::Grid1_LeaveCell(int g, int row, int column) {
    // Hidden before the tests below, because the port grid, the one grid that shows it, returns at
    // the first of them.
    txtDblClick->hide();
    controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    cSheetWindow *window = SheetWindow();
    if (g == PortGrid || !window || m_fill->booColouring || m.updatesPaused() || row < 1 || row >= m.rows() ||
        column < 0 || column >= m.columns() || kindOfColumn(g, column) == ColumnReadOnly)
        return;
    const QString text = m.text(row, column);
    const QString before = m_fill->strCellBefore[size_t(g)];
    // Text that equals the remembered one, apart from case, counts as unedited and is not written
    // back.
    if (text.compare(before, Qt::CaseInsensitive) == 0)
        return;
    // Row and column are translated into keys, because sorting and moving columns change the
    // positions on screen but not what they stand for.
    const qint64 position = m.rowKey(row);
    const int field = int(m.columnKey(column));
    const bool accepted = g == DeviceGrid
                              ? DvcUpdateField(*window, position, field, text)
                              : MedUpdateField(*window, m, row, m_fill->texts, position, field, text);
    if (!accepted) {
        kv::LogMessage(QStringLiteral("change was rejected..."));
        if (m_context.Beep)
            m_context.Beep();
        // The grid already shows the typed text, since it follows the input box, so a refusal has
        // to put the old text back explicitly.
        m.setText(row, column, before);
    }
}

void frmGrid::Grid1_KeyPress(int g, controls::GridKey &key) {
    controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) {
        moveCursorBy(m, 1, 0);
        key.consumed = true;
        return;
    }
    if (key.key == Qt::Key_Escape || key.text.isEmpty())
        return;
    // Saved before the box gets its new text, since that changes the cell at once through
    // textChanged. Typing 7 on a cell with 120 leaves "7" in box and cell and "120" in
    // strCellBefore.
    if (m.row() >= 0 && m.row() < m.rows() && m.column() >= 0 && m.column() < m.columns())
        m_fill->strCellBefore[size_t(g)] = m.text(m.row(), m.column());
    QLineEdit *box = txtInput[size_t(g)];
    if (!box->isEnabled())
        return;
    // The focus goes first: inputFocusIn may select the old text, and setting the new text then
    // replaces it and leaves the caret ready for the next character.
    box->setFocus();
    box->setText(key.text);
    box->setCursorPosition(int(key.text.size()));
    key.consumed = true;
}

// Enter and Esc typed into the input box.
bool frmGrid::inputKeyPress(int g, int keyCode) {
    controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    if (keyCode == kKeyReturn) {
        // Moving the cursor leaves the cell, which writes the edit back. On the last row the
        // cursor stays, and the edit waits until the cell is left in some other way.
        moveCursorBy(m, 1, 0);
        Grid1[size_t(g)]->setFocus();
        return true;
    }
    if (keyCode == kKeyEscape) {
        // Setting the box also resets the cell through textChanged, so Grid1_LeaveCell then finds
        // nothing to write.
        txtInput[size_t(g)]->setText(m_fill->strCellBefore[size_t(g)]);
        Grid1[size_t(g)]->setFocus();
        return true;
    }
    return false;
}

// The arrows leave the input box for the grid at the box's edges.
bool frmGrid::inputKeyDown(int g, int keyCode) {
    QLineEdit *box = txtInput[size_t(g)];
    controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    // Reports the key as consumed even if the cursor could not move, so an arrow at the grid's
    // edge still hands the focus to the grid.
    auto toGrid = [&](int rows, int columns) {
        moveCursorBy(m, rows, columns);
        Grid1[size_t(g)]->setFocus();
        return true;
    };
    switch (keyCode) {
    case kKeyUp:
        return toGrid(-1, 0);
    case kKeyDown:
        return toGrid(1, 0);
    case kKeyRight:
        // With "abc" in the box, the caret behind the c moves on to the next cell; anywhere before
        // it, or with text selected, the key stays with the box.
        return box->cursorPosition() >= box->text().size() && !box->hasSelectedText() ? toGrid(0, 1) : false;
    case kKeyLeft:
        return box->cursorPosition() == 0 && m.column() > m.fixedColumns() + 1 ? toGrid(0, -1) : false;
    case kKeyDelete:
        if (box->hasSelectedText()) {
            box->del();
        } else {
            // Setting the text puts the caret at the end, so its place is restored: "abcd" with
            // the caret at 1 becomes "acd" with the caret still at 1. At the end of the text there
            // is nothing to remove.
            const int caret = box->cursorPosition();
            QString text = box->text();
            text.remove(caret, 1);
            box->setText(text);
            box->setCursorPosition(caret);
        }
        return true;
    default:
        return inputKeyPress(g, keyCode);
    }
}

void frmGrid::miEditPaste_Click() {
    KV_TRACE(u"FRMGRID", u"-miEditPaste_Click");
    const int g = intCurGrid();
    // Null if no grid is current; the test for pastable checks this before it uses the pointer.
    controls::GridModel *m = g >= 0 ? &Grid1[size_t(g)]->gridModel() : nullptr;
    // One bounded reading: on X every question goes to the owner again and waits Qt's
    // bound for one that does not answer, and QMimeData::text() asks twice.
    const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
    QString text = offered ? win::ClipboardReading(*offered, m_context.clipboardClock).text() : QString();
    const bool pastable = m && g != PortGrid && m->row() >= 1 && m->row() < m->rows() &&
                          kindOfColumn(g, m->column()) != ColumnReadOnly;
    // Exactly kLongestPaste characters still pass. A refused paste changes nothing and beeps if a
    // beep is set.
    if (!pastable || text.isEmpty() || text.size() > kLongestPaste) {
        if (m_context.Beep)
            m_context.Beep();
        return;
    }
    // One cell takes one line: tabs and line ends would break the copied table apart.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // The pair goes before the single characters, so that one line end gives one space: "a", CR,
    // LF, "b" becomes "a b" and not "a  b".
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    m->setText(m->row(), m->column(), text);
    // The cell already has the text, so the box is filled quietly. strCellBefore keeps the old
    // text, and the paste is written back when the cell is left, like typed input.
    const QSignalBlocker quiet(txtInput[size_t(g)]);
    txtInput[size_t(g)]->setText(text);
}

void frmGrid::miEditDelete_Click() {
    KV_TRACE(u"FRMGRID", u"-miEditDelete_Click");
    States &states = m_context.model.states;
    states.SetState(ST_Working);
    const int g = intCurGrid();
    if (g >= 0) {
        controls::Grid &grid = *Grid1[size_t(g)];
        controls::GridModel &m = grid.gridModel();
        grid.setUpdatesEnabled(false);
        if (m.row() >= m.fixedRows() && m.column() >= m.fixedColumns() && m.row() < m.rows()) {
            const int row = m.row(), column = m.column(), rowSel = m.selectionRow(),
                      colSel = m.selectionColumn();
            // The selection may have been drawn upwards or to the left, so the bounds are put in
            // order: cursor row 6 with selection row 3 clears rows 3 to 6.
            for (int r = std::min(row, rowSel); r <= std::max(row, rowSel); ++r) {
                for (int c = std::min(column, colSel); c <= std::max(column, colSel); ++c) {
                    if (g == PortGrid) {
                        // Clearing a port cell means undoing its binding; its text is not edited
                        // here.
                        m_fill->unbindCell(r, c);
                        continue;
                    }
                    if (kindOfColumn(g, c) == ColumnReadOnly)
                        continue;
                    // Each cell stores its own text before it is emptied. Grid1_LeaveCell compares
                    // with it to see the change and restores it if the update is refused; a value
                    // left from another cell would spoil both.
                    m_fill->strCellBefore[size_t(g)] = m.text(r, c);
                    m.setText(r, c, QString());
                    Grid1_LeaveCell(g, r, c);
                }
            }
            // Puts back the cursor and the selection end as they were, should the work on the
            // cells have moved them.
            m.setSelection(row, column, rowSel, colSel);
        }
        grid.setUpdatesEnabled(true);
    }
    states.ResetToBaseState();
}

// The input box: a short text takes the caret at its end, a longer one is selected to
// be typed over; a click starts an edit of the cell as it stands.
void frmGrid::inputFocusIn(int g) {
    QLineEdit *box = txtInput[size_t(g)];
    // The limit is two characters: "7" gets the caret behind it, while "12" is selected whole, so
    // the next character replaces it.
    if (box->text().size() < 2)
        box->setCursorPosition(int(box->text().size()));
    else
        box->selectAll();
}

void frmGrid::inputClicked(int g) {
    const controls::GridModel &m = Grid1[size_t(g)]->gridModel();
    if (m.row() >= 0 && m.row() < m.rows() && m.column() >= 0 && m.column() < m.columns())
        m_fill->strCellBefore[size_t(g)] = m.text(m.row(), m.column());
}

} // namespace kvdesign
