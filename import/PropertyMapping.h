// PropertyMapping.h - the property grid Grid1 of the mapping screen and the associations
// behind it: which field of the source list each of the 34 device properties takes, which
// fields are in use, and whether the X and Y coordinates have a field. The 34 rows and the
// device-grid column each one fills are fixed; their captions are also the keys under
// which definition files keep the associations.
#pragma once

#include "platform/controls/GridModel.h"

#include <QStringList>
#include <array>
#include <functional>

namespace kvimport {

constexpr int kPropertyRows = 34;
constexpr int kListedFieldLimit = 200; // the field list shows at most this many fields

// The caption text and the device-grid column of a property row (1 to 34).
struct PropertyRow {
    int caption; // text number; rows 25 to 34 share "User Field %1"
    int deviceColumn;
};
PropertyRow propertyRow(int row);

// The device-grid column a property row fills; 0 for any other number.
int GetColumnForRow(int inputRowNumber);
// The property row that fills a device-grid column; 0 for a column no row fills.
int GetRowForColumn(int column);

// The top edge of grid row k in the grid's coordinates; top(rows) is the bottom of the last.
using RowTops = std::function<int(int row)>;

class PropertyMapping {
public:
    PropertyMapping();

    controls::GridModel &grid() { return m_grid; }
    const controls::GridModel &grid() const { return m_grid; }

    // List2 position of the field each row takes, -1 for none; index 0 and 35 unused.
    std::array<int, 36> associatedField;
    // 1 for a List2 position that has been associated, -1 for a free one.
    std::array<int, 201> fieldUsed;
    bool xCoordinateSet = false;
    bool yCoordinateSet = false;

    // Builds the grid: 35 rows and 2 columns, headings and the 34 captions.
    void SetGrid1ForProperties();

    // The property row under the pointer becomes current and selected.
    void Grid1_DragOver(int y, const RowTops &top);
    // The dragged field goes onto the current row; false when that is no property row.
    bool Grid1_DragDrop(int fieldPosition, const QString &fieldName);
    // The field at a List2 position becomes the row's; false for a row or position out of range.
    bool associate(int row, int fieldPosition, const QString &fieldName);
    // Delete (key code 46) frees the selected rows' fields; true when the key was Delete.
    bool Grid1_KeyDown(int keyCode, int shift, const QStringList &fieldNames);

    void ResetAssociations();
    bool IsColumnMapped(int columnNumber) const;
    // A List2 position is still marked used.
    bool anyFieldUsed() const;

    // The rule of the Next button: 0 when both coordinates or neither have a field, else the
    // text that names the missing one (1020 for X, 1021 for Y).
    int missingCoordinateText() const;

    // The property row under a point, as dragging over the grid finds it.
    static int rowUnderPointer(int y, int rows, const RowTops &top);

private:
    controls::GridModel m_grid;
};

} // namespace kvimport
