// DeviceGrid.h - the device grid Grid2 of the last screen: one row per source record,
// one column per device value (DeviceColumns.h). It is set up once, each imported value
// is checked before it enters, the target row follows a device type dragged over it, and
// a drop or Delete sets or clears the device types of rows through DeviceTypes.
#pragma once

#include "import/PropertyMapping.h"
#include "platform/controls/GridModel.h"

#include <QString>
#include <functional>

namespace kvimport {

class DeviceTypes;

class DeviceGrid {
public:
    DeviceGrid();

    controls::GridModel &grid() { return m_grid; }
    const controls::GridModel &grid() const { return m_grid; }

    // 59 columns with their titles; a heading that already holds text keeps it.
    void SetupInputGrid();

    // True when the value may enter the column; false after message 1165, which names the
    // value and the column's title. The cursor stays where it was.
    bool CheckDeviceValue(int column, const QString &value);

    // The data rows emptied for a new read: the marks first, then every data cell.
    void clearRows();

    // While one row is selected, the row under the pointer becomes the current row and is
    // highlighted whole; nothing happens over several selected rows or without data rows.
    void Grid2_DragOver(int y, const RowTops &top);
    // Sets the device type on the selected row or rows, all looked up in one go, processing
    // pending events before each of several rows; true when every row took it (the Next
    // button is enabled).
    bool Grid2_DragDrop(qint32 chassisId, DeviceTypes &types, const std::function<void()> &processEvents);
    // Delete (key code 46) clears the device types of the selected rows.
    void Grid2_KeyDown(int keyCode, int shift, DeviceTypes &types);
    // The rows a device type is dropped on, marked by the keys of large grids: every data
    // row (Ctrl+A), or the current row down to the last (Shift+Ctrl+End).
    void markAllRows();
    void markToLastRow();

    // The row a pointer at y picks among `rows` rows: the row whose band holds it, the
    // upper one on the edge between two, row 1 over the heading, the last row below the
    // top of the last row.
    static int targetRow(int y, int rows, const RowTops &top);

private:
    controls::GridModel m_grid;
};

} // namespace kvimport
