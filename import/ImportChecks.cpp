/*
 * Picks the rows of the device grid that become devices and tests whether their cells can be used.
 * Both checks walk the list of marked rows and stop at the first bad cell, returning its row and a
 * finished message; an empty optional means that nothing was refused. The coordinate check also
 * gathers the largest X and Y, which cover all the rows once it returns without a refusal.
 */
#include "import/ImportChecks.h"

#include "import/DeviceColumns.h"
#include "import/DeviceProperties.h"
#include "import/ImportTexts.h"
#include "import/ValueText.h"
#include "platform/controls/GridModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace kvimport {

namespace {

// The cell's number when a single-precision value can carry it.
std::optional<float> singleOf(const QString &text) {
    const std::optional<double> number = numberFromText(text);
    // The negated <= also refuses a NaN, for which the comparison is false, along with numbers
    // beyond the float range of about 3.4e38, such as 1e39.
    if (!number || !(std::abs(*number) <= double(std::numeric_limits<float>::max())))
        return std::nullopt;
    return float(*number);
}

// "A coordinate value is empty and cannot be used as a X coordinate. Please  correct
// before completing import.": each text takes the message so far as its %1.
QString coordinateMessage(const QString &cell, int axisText) {
    QString message = cell.isEmpty() ? importText(txtEmptyCoordinate) : importText(txtNotNumeric, {cell});
    message = importText(axisText, {message});
    return importText(txtCorrectCoordinate, {message});
}

} // namespace

QList<int> markedRows(const controls::GridModel &grid) {
    QList<int> rows;
    const QString mark = importText(txtTypeMark);
    for (int row = grid.fixedRows(); row < grid.rows(); ++row)
        if (grid.text(row, kMarkColumn) == mark)
            rows.append(row);
    return rows;
}

float coordinateOf(const controls::GridModel &grid, int row, int column) {
    return singleOf(grid.text(row, column)).value_or(0.0f);
}

std::optional<Refusal> checkCoordinates(const controls::GridModel &grid, const QList<int> &rows,
                                        LargestCoordinates &largest) {
    for (int row : rows) {
        // X is tested before Y, so a row with both cells bad is refused for X. With a maximum that
        // starts at 0, cells of -5 and -2 leave it at 0.
        for (const auto &[column, axisText, largestValue] :
             {std::tuple{kXColumn, txtAsXCoordinate, &largest.x},
              std::tuple{kYColumn, txtAsYCoordinate, &largest.y}}) {
            const QString cell = grid.text(row, column);
            const std::optional<float> value = singleOf(cell);
            if (!value)
                return Refusal{row, coordinateMessage(cell, axisText)};
            *largestValue = std::max(*largestValue, *value);
        }
    }
    return std::nullopt;
}

std::optional<Refusal> checkDeviceValues(const controls::GridModel &grid, const QList<int> &rows) {
    for (int row : rows) {
        for (const DeviceProperty &property : writtenProperties()) {
            // A text number of 0 means there is no message to refuse with, so the cell is not
            // tested here.
            if (property.refusalText == 0)
                continue;
            const QString cell = grid.text(row, property.column);
            if (propertyValue(property, cell).outcome == CellValue::Refuse)
                return Refusal{row, importText(property.refusalText, {cell})};
        }
    }
    return std::nullopt;
}

} // namespace kvimport
