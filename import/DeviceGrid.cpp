/*
 * Keeps the grid's selection and turns it into row numbers for DeviceTypes, which does the work on
 * the rows themselves. SetupInputGrid has to run before values are checked or rows filled, since
 * the constructor makes only ten columns without titles. Dragging moves a one-row selection along
 * with the pointer, and the drop then reads whatever is selected, so rows marked beforehand are
 * taken together. Row 0 is the heading, and the row loops start at 1 to leave it alone.
 */
#include "import/DeviceGrid.h"

#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "import/BusyPointer.h"
#include "import/DeviceColumns.h"
#include "import/DeviceTypes.h"
#include "import/ImportTexts.h"
#include "import/KeyCodes.h"
#include "import/ValueText.h"

namespace kvimport {

namespace {

// The grid as the window is designed, before SetupInputGrid gives it its columns.
constexpr int kDesignedRows = 50, kDesignedColumns = 10;

} // namespace

DeviceGrid::DeviceGrid() {
    m_grid.setColumns(kDesignedColumns);
    m_grid.setRows(kDesignedRows);
    m_grid.setFixedRows(1);
    m_grid.setFixedColumns(1);
}

void DeviceGrid::SetupInputGrid() {
    m_grid.setColumns(kDeviceColumns);
    m_grid.setRow(0);
    // Column 0 is left out because its title number is 0, which stands for an empty heading.
    for (int column = 1; column < kDeviceColumns; ++column) {
        m_grid.setColumn(column);
        if (m_grid.text(0, column).isEmpty())
            m_grid.setText(0, column, kv::GetResString(deviceColumn(column).title));
    }
}

bool DeviceGrid::CheckDeviceValue(int column, const QString &value) {
    // Empty text is accepted even in a number or date column, so a missing value is not reported
    // as a wrong one.
    if (column < 1 || column > 35 || value.isEmpty())
        return true;
    switch (deviceColumn(column).check) {
    case ValueCheck::Number:
        if (isNumberText(value))
            return true;
        break;
    case ValueCheck::Date:
        if (isDateText(value))
            return true;
        break;
    case ValueCheck::None:
        return true;
    }
    // The title is read from the heading row, so the message shows the same words as the grid,
    // including a heading that was kept.
    const QString title = m_grid.text(0, column);
    kv::MsgBox(kv::GetResString(txtInvalidValue, {value, title}), kv::vbOKOnly | kv::vbCritical);
    return false;
}

void DeviceGrid::clearRows() {
    if (m_grid.rows() > 1)
        m_grid.clearRange(1, kMarkColumn, m_grid.rows() - 1, m_grid.columns() - 1); // marks and data alike
}

// The loop finds the first row whose top is at or below y, and the pointer is then in the row
// before it. With tops 0, 240, 480 and 720 for four rows, y = 300 stops at 2 and gives row 1, y =
// 480 also gives row 1, and y = 800 passes the last top, sets 4 and gives row 3.
int DeviceGrid::targetRow(int y, int rows, const RowTops &top) {
    int target = 1;
    for (int i = 1; i <= rows - 1; ++i) {
        if (top(i - 1) < y && y <= top(i)) {
            target = i;
            break;
        }
        if (i == rows - 1 && y >= top(i)) {
            target = rows;
            break;
        }
    }
    return target > 1 ? target - 1 : target;
}

void DeviceGrid::Grid2_DragOver(int y, const RowTops &top) {
    // With several rows selected the drag must not move the selection, or the drop would reach one
    // row only.
    if (m_grid.rows() < 2 || m_grid.row() != m_grid.selectionRow())
        return;
    const int row = targetRow(y, m_grid.rows(), top);
    m_grid.setSelection(row, 0, row, m_grid.columns() - 1);
}

bool DeviceGrid::Grid2_DragDrop(qint32 chassisId, DeviceTypes &types,
                                const std::function<void()> &processEvents) {
    if (m_grid.rows() < 2 || m_grid.row() < 1)
        return false;
    LookupScope lookups(types);
    if (m_grid.row() == m_grid.selectionRow())
        return types.ReadDeviceDefinition(chassisId, m_grid.row());
    BusyPointer busy;
    // The views hear of the rows once, at the end, rather than of each cell and cursor move.
    controls::PausedUpdates paused(m_grid);
    // Lowest row first, whichever end the user started the selection from.
    const int first = std::max(m_grid.selectionTop(), 1), last = m_grid.selectionBottom();
    // The bounds were taken before the loop, so a selection changed while events are processed
    // does not alter which rows are set. A row that fails ends the loop, and the rows before it
    // keep their new type.
    for (int row = first; row <= last; ++row) {
        if (processEvents)
            processEvents();
        if (!types.ReadDeviceDefinition(chassisId, row))
            return false;
    }
    return true;
}

void DeviceGrid::Grid2_KeyDown(int keyCode, int, DeviceTypes &types) {
    if (keyCode != kVbKeyDelete || m_grid.row() < 0)
        return;
    // With only the heading selected this gives first 1 and last 0, so nothing is cleared.
    const int first = std::max(m_grid.selectionTop(), 1), last = m_grid.selectionBottom();
    controls::PausedUpdates paused(m_grid);
    for (int row = first; row <= last; ++row)
        types.ClearGrid2RowValues(row);
}

void DeviceGrid::markAllRows() {
    if (m_grid.rows() < 2 || m_grid.columns() < 2)
        return;
    m_grid.setSelection(1, m_grid.fixedColumns(), m_grid.rows() - 1, m_grid.columns() - 1);
}

void DeviceGrid::markToLastRow() {
    if (m_grid.rows() < 2 || m_grid.row() < 1)
        return;
    // With 20 rows and row 5 current, rows 5 to 19 are selected.
    m_grid.setSelection(m_grid.row(), m_grid.fixedColumns(), m_grid.rows() - 1, m_grid.columns() - 1);
}

} // namespace kvimport
