// ImportChecks.h - the checks Finish Import makes on every marked row of the device grid
// before it creates the first device: the X and Y coordinates when they are mapped, and
// the dates and prices. A refusal names the row and carries the message that says why.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace controls {
class GridModel;
}

namespace kvimport {

// The data rows that have a device type (the mark in column 0), in grid order.
QList<int> markedRows(const controls::GridModel &grid);

struct Refusal {
    int row = 0;
    QString message;
};

// The largest X and Y among the checked rows; each starts at 0.
struct LargestCoordinates {
    float x = 0;
    float y = 0;
};

// Every row's X and Y cell must hold a number that a single-precision value can carry;
// the first that does not is refused with texts 1120 or 1121, then 1122 (X) or 1124 (Y),
// then 1123, each composed around the message before it.
std::optional<Refusal> checkCoordinates(const controls::GridModel &grid, const QList<int> &rows,
                                        LargestCoordinates &largest);

// The X or Y cell of a row that passed checkCoordinates, as a single-precision number.
float coordinateOf(const controls::GridModel &grid, int row, int column);

// Every row's dates and price must be empty or valid; the first that is not, in row order
// and then in the order the properties are written, is refused with its text (1126 to
// 1129) naming the cell.
std::optional<Refusal> checkDeviceValues(const controls::GridModel &grid, const QList<int> &rows);

} // namespace kvimport
