/*
 * Ties source fields to a fixed list of device properties through a grid. One constant table gives
 * each property row its caption and device column. A drag selects a row, a drop records the field
 * there and Delete takes it away; both keep the grid text, the row's association, the field's used
 * mark and the two coordinate flags in step, so changing one of these alone breaks the mapping.
 */
#include "import/PropertyMapping.h"

#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "import/ImportTexts.h"
#include "import/KeyCodes.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace kvimport {

namespace {

// The index is the grid row, with entry 0 filling the place of the heading. The user fields have
// to start at row 25, because their caption number is computed as the row minus 24: row 25 shows 1
// and row 34 shows 10.
constexpr PropertyRow kRows[kPropertyRows + 1] = {
    {0, 0},
    {1045, 1},
    {1046, 2},
    {1047, 6},
    {1048, 7},
    {1049, 9},
    {1050, 21},
    {1051, 23},
    {1052, 24},
    {1053, 16},
    {1054, 18},
    {1055, 19},
    {1056, 20},
    {1057, 17},
    {1058, 27},
    {1059, 22},
    {1060, 25},
    {1061, 26},
    {1062, 28},
    {1063, 29},
    {1064, 30},
    {1065, 31},
    {1066, 33},
    {1067, 34},
    {1068, 35},
    {txtUserField, 49},
    {txtUserField, 50},
    {txtUserField, 51},
    {txtUserField, 52},
    {txtUserField, 53},
    {txtUserField, 54},
    {txtUserField, 55},
    {txtUserField, 56},
    {txtUserField, 57},
    {txtUserField, 58},
};

} // namespace

PropertyRow propertyRow(int row) {
    return row >= 1 && row <= kPropertyRows ? kRows[row] : PropertyRow{0, 0};
}

int GetColumnForRow(int inputRowNumber) {
    return propertyRow(inputRowNumber).deviceColumn;
}

int GetRowForColumn(int column) {
    // Starting at 1 keeps the heading entry, whose column is 0, from ever matching.
    for (int row = 1; row <= kPropertyRows; ++row)
        if (kRows[row].deviceColumn == column)
            return row;
    return 0;
}

PropertyMapping::PropertyMapping() {
    associatedField.fill(-1);
    fieldUsed.fill(-1);
}

void PropertyMapping::SetGrid1ForProperties() {
    try {
        m_grid.setColumns(2);
        m_grid.setRows(kPropertyRows + 1);
        m_grid.setFixedRows(1);
        m_grid.setFixedColumns(1);
        m_grid.setText(0, 0, kv::GetResString(txtDeviceProperty));
        m_grid.setText(0, 1, kv::GetResString(txtDatabaseField));
        for (int row = 1; row <= kPropertyRows; ++row) {
            const int caption = kRows[row].caption;
            m_grid.setText(row, 0,
                           caption == txtUserField ? kv::GetResString(caption, {row - 24})
                                                   : kv::GetResString(caption));
        }
    } catch (const vb::VbError &e) {
        // A failure is only logged, so the caller goes on with the grid as far as it was built.
        kv::LogMessage(QStringLiteral("IMPORT:SetGrid1ForProperties error #%1 >%2")
                           .arg(e.number())
                           .arg(e.description()));
    }
}

int PropertyMapping::rowUnderPointer(int y, int rows, const RowTops &top) {
    for (int k = 0; k < rows; ++k) {
        // A row owns the points below its top edge down to and including the next row's top. With
        // tops at 0, 20 and 40, y = 40 gives row 1 and y = 41 gives row 2.
        if (top(k) < y && y <= top(k + 1))
            return k == 0 ? 1 : k; // the heading row stands for the first property
    }
    // Points outside the rows also fall back to the first property.
    return 1;
}

void PropertyMapping::Grid1_DragOver(int y, const RowTops &top) {
    const int row = rowUnderPointer(y, m_grid.rows(), top);
    // The fallback row 1 does not exist while the grid has no property rows.
    if (row < m_grid.rows())
        m_grid.setSelection(row, m_grid.column(), row, m_grid.column());
}

bool PropertyMapping::Grid1_DragDrop(int fieldPosition, const QString &fieldName) {
    // A drop always follows a drag over a property row; anything else is not a property.
    return associate(m_grid.row(), fieldPosition, fieldName);
}

bool PropertyMapping::associate(int row, int fieldPosition, const QString &fieldName) {
    // Both numbers index the arrays below, so they are checked before anything changes.
    if (row < 1 || row > kPropertyRows || fieldPosition < 0 || fieldPosition >= kListedFieldLimit)
        return false;
    m_grid.setText(row, 1, fieldName);
    fieldUsed[fieldPosition] = 1;
    associatedField[row] = fieldPosition;
    if (row == 1)
        xCoordinateSet = true;
    if (row == 2)
        yCoordinateSet = true;
    return true;
}

bool PropertyMapping::Grid1_KeyDown(int keyCode, int, const QStringList &fieldNames) {
    if (keyCode != kVbKeyDelete || m_grid.row() < 0)
        return false;
    // The heading row holds no association, whatever the selection covers.
    const int first = std::max(m_grid.selectionTop(), 1),
              last = std::min(m_grid.selectionBottom(), kPropertyRows);
    m_grid.setColumn(1);
    for (int row = first; row <= last; ++row) {
        m_grid.setCurrentCell(row, 1);
        if (row == 1)
            xCoordinateSet = false;
        if (row == 2)
            yCoordinateSet = false;
        // Cleared before the scan below, so that this row does not count as a user of its own
        // field. If rows 3 and 7 both take position 5, deleting row 3 leaves 5 marked used and
        // deleting row 7 then frees it.
        associatedField[row] = -1;
        const QString name = m_grid.text(row, 1);
        const int position = name.isEmpty() ? -1 : int(fieldNames.indexOf(name));
        if (position >= 0 && position < kListedFieldLimit) {
            bool stillUsed = false;
            for (int other = 1; other <= kPropertyRows; ++other)
                stillUsed = stillUsed || associatedField[other] == position;
            if (!stillUsed)
                fieldUsed[position] = -1;
        }
        // Emptied last, because the field's position was looked up from this text.
        m_grid.setText(row, 1, QString());
    }
    return true;
}

void PropertyMapping::ResetAssociations() {
    fieldUsed.fill(-1);
    associatedField.fill(-1);
    xCoordinateSet = yCoordinateSet = false;
    // Bounding by the grid's own rows lets the reset run before the grid is built.
    for (int row = 1; row <= kPropertyRows && row < m_grid.rows(); ++row)
        m_grid.setText(row, 1, QString());
}

bool PropertyMapping::IsColumnMapped(int columnNumber) const {
    // A column that no row fills leads to entry 0, which associate never sets, so the answer is
    // false.
    return associatedField[GetRowForColumn(columnNumber)] != -1;
}

bool PropertyMapping::anyFieldUsed() const {
    return std::find(fieldUsed.begin(), fieldUsed.end(), 1) != fieldUsed.end();
}

int PropertyMapping::missingCoordinateText() const {
    if (xCoordinateSet == yCoordinateSet)
        return 0;
    return xCoordinateSet ? txtSetY : txtSetX;
}

} // namespace kvimport
