// GridModelTest.cpp - the grid's model without a screen: shape and fixed rows, the
// cursor and its signals, rows from tab-separated text, ranges as text, keys that move
// with rows and columns, sorting by code, moving columns and paused updates.
#include "platform/controls/GridModel.h"
#include "platform/vb/VbError.h"
#include "testing/VbErrors.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace controls {
namespace {

using kvtest::errorOf;

// A grid of rows x columns with one fixed row and column; cell (r, c) reads "r.c".
void fill(GridModel &grid, int rows, int columns) {
    // The order matters. The grid needs its size first, because more fixed rows than rows, or text
    // for a cell outside the grid, raises an error.
    grid.setColumns(columns);
    grid.setRows(rows);
    grid.setFixedRows(1);
    grid.setFixedColumns(1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid.setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
}

// Reads the column from top to bottom with the fixed rows included, so a heading appears as the
// first text.
QStringList column(const GridModel &grid, int c) {
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r)
        texts.append(grid.text(r, c));
    return texts;
}

// A cursor needs at least one row and one column. Three columns without rows still give -1; the
// first rows then put the cursor on cell (0, 0) without a call to set it.
TEST(GridModel, AnEmptyGridHasNoCursor) {
    GridModel grid;
    EXPECT_EQ(grid.row(), -1);
    EXPECT_EQ(grid.column(), -1);
    EXPECT_EQ(grid.selectedText(), "");
    grid.setColumns(3);
    EXPECT_EQ(grid.row(), -1);
    grid.setRows(2);
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.column(), 0);
}

// Shrinking the grid keeps its other values valid: no rows means no fixed rows and no cursor, and
// with two columns left a cursor in column 3 moves to column 1, the last one. The cells that
// remain keep their text.
TEST(GridModel, FewerRowsLowerTheFixedRowsAndPullTheCursorIn) {
    GridModel grid;
    fill(grid, 5, 4);
    grid.setCurrentCell(4, 3);
    grid.setRows(0);
    EXPECT_EQ(grid.fixedRows(), 0);
    EXPECT_EQ(grid.row(), -1);
    // The fixed rows were lowered to 0 and do not come back with the rows, so the grid is set up
    // again in full.
    fill(grid, 5, 4);
    grid.setCurrentCell(4, 3);
    grid.setColumns(2);
    EXPECT_EQ(grid.column(), 1);
    EXPECT_EQ(grid.text(4, 1), "4.1");
}

// Valid indexes in a grid of 3 x 3 run from 0 to 2; the cases step just outside each of the four
// sides. Reading, writing and moving the cursor all refuse them with the same error.
TEST(GridModel, CellsOutsideTheGridRaise381) {
    GridModel grid;
    fill(grid, 3, 3);
    struct Case {
        int row, column;
    } cases[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(errorOf([&] { grid.text(c.row, c.column); }), vb::Err::InvalidPropertyIndex);
        EXPECT_EQ(errorOf([&] { grid.setText(c.row, c.column, "x"); }), vb::Err::InvalidPropertyIndex);
        EXPECT_EQ(errorOf([&] { grid.setCurrentCell(c.row, c.column); }), vb::Err::InvalidPropertyIndex);
    }
    // Too many fixed rows is a wrong value rather than a wrong index, so the error differs. The
    // grid has 3 rows and 4 are asked for.
    EXPECT_EQ(errorOf([&] { grid.setFixedRows(4); }), vb::Err::InvalidPropertyValue);
}

TEST(GridModel, TheCursorTellsWhatItLeavesAndEnters) {
    GridModel grid;
    fill(grid, 4, 4);
    // The cursor is placed before the signals are connected, so this move is not among the
    // recorded events.
    grid.setCurrentCell(1, 1);
    QStringList events;
    QObject::connect(&grid, &GridModel::leavingCell, [&](int r, int c) {
        // While it is told, the cursor still stands on the cell it leaves.
        EXPECT_EQ(grid.row(), r);
        EXPECT_EQ(grid.column(), c);
        events << QStringLiteral("leave %1,%2").arg(r).arg(c);
    });
    // This signal follows the move, so the pair comes in the order leave, enter.
    QObject::connect(&grid, &GridModel::cellEntered,
                     [&](int r, int c) { events << QStringLiteral("enter %1,%2").arg(r).arg(c); });
    grid.setCurrentCell(2, 3);
    // Extending the selection moves its far corner only, and the next call sets the cursor to the
    // cell it is already on. Neither changes the cursor cell, so neither may send a signal.
    grid.extendSelection(3, 3); // the cursor cell stays
    grid.setCurrentCell(2, 3);  // only the selection collapses
    EXPECT_EQ(events, QStringList({"leave 1,1", "enter 2,3"}));
}

// The selection is given by two opposite corners, here (5, 3) and (2, 1). The four edges are put
// in order from them, so callers can rely on top not being below bottom, nor left beyond right.
TEST(GridModel, TheSelectionSpansTheRectangleWhicheverWayItWasMade) {
    GridModel grid;
    fill(grid, 6, 4);
    grid.setSelection(5, 3, 2, 1); // made upwards and leftwards
    EXPECT_EQ(grid.selectionTop(), 2);
    EXPECT_EQ(grid.selectionBottom(), 5);
    EXPECT_EQ(grid.selectionLeft(), 1);
    EXPECT_EQ(grid.selectionRight(), 3);
    EXPECT_TRUE(grid.isSelected(3, 2));
    EXPECT_FALSE(grid.isSelected(1, 2));
    // Tabs separate the columns and line breaks the rows, with none after the last row.
    EXPECT_EQ(grid.selectedText(), "2.1\t2.2\t2.3\n3.1\t3.2\t3.3\n4.1\t4.2\t4.3\n5.1\t5.2\t5.3");
    grid.setCurrentCell(4, 2);
    EXPECT_EQ(grid.selectedText(), "4.2");
}

// A row always gets as many cells as the grid has columns: fields beyond the third are dropped,
// and missing ones are left empty. The columns must therefore be set before rows are added.
TEST(GridModel, RowsComeFromTabSeparatedText) {
    GridModel grid;
    grid.setColumns(3);
    grid.addRow("a\tb\tc");
    grid.addRow("1\t2\t3\t4 dropped");
    // The second argument is the position the new row takes, and the rows from there on move down:
    // "a", "1" becomes "a", "x", "1". Without it the row goes to the end.
    grid.addRow("x", 1);
    grid.addRow("\t\tlast");
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(column(grid, 0), QStringList({"a", "x", "1", ""}));
    EXPECT_EQ(column(grid, 2), QStringList({"c", "", "3", "last"}));
    EXPECT_EQ(grid.rangeText(0, 0, 3, 2), "a\tb\tc\nx\t\t\n1\t2\t3\n\t\tlast");
    // With 4 rows there is no position 9; the call is refused and does not add at the end instead.
    EXPECT_EQ(errorOf([&] { grid.addRow("y", 9); }), vb::Err::InvalidPropertyIndex);
}

// Keys and cursor belong to a row and not to its number. A row inserted at 1 pushes the cursor's
// row from 2 to 3, and removing it brings the cursor back to 2, each time on the same key.
TEST(GridModel, RowKeysAndTheCursorStayWithTheirRows) {
    GridModel grid;
    fill(grid, 4, 2);
    for (int r = 0; r < 4; ++r)
        grid.setRowKey(r, 1000000000000LL + r); // 64 bits
    grid.setCurrentCell(2, 1);
    grid.addRow("new", 1);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.rowKey(3), 1000000000002LL);
    // A new row starts with key 0 and does not take over the key of the row it pushed down.
    EXPECT_EQ(grid.rowKey(1), 0);
    grid.removeRow(1);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.rowKey(2), 1000000000002LL);
    EXPECT_EQ(grid.text(2, 0), "2.0");
}

// Clearing touches texts only. The number of rows, the row keys and the cursor stay as they were.
TEST(GridModel, ClearEmptiesTheCellsAndKeepsEverythingElse) {
    GridModel grid;
    fill(grid, 3, 3);
    grid.setRowKey(2, 7);
    grid.setCurrentCell(2, 2);
    grid.clearRange(2, 2, 1, 1); // corners in any order
    EXPECT_EQ(grid.rangeText(0, 0, 2, 2), "0.0\t0.1\t0.2\n1.0\t\t\n2.0\t\t");
    // Unlike the range above, this empties the fixed row and column too, so headings have to be
    // written again afterwards.
    grid.clear();
    EXPECT_EQ(grid.rangeText(0, 0, 2, 2), "\t\t\n\t\t\n\t\t");
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.rowKey(2), 7);
    EXPECT_EQ(grid.row(), 2);
}

// The generic order compares numbers by value and puts them before words: 2, 10, 100. The text
// order compares character by character, so "100" comes before "2". Both ignore case, which puts
// "Banana" between "apple" and "cherry". The fixed first row takes no part.
TEST(GridModel, SortCodesOrderTheRowsBelowTheFixedOnes) {
    struct Case {
        int code;
        QStringList order;
    } cases[] = {
        {SortGenericAscending, {"head", "2", "10", "100", "apple", "Banana", "cherry"}},
        {SortTextAscending, {"head", "10", "100", "2", "apple", "Banana", "cherry"}},
        {SortTextDescending, {"head", "cherry", "Banana", "apple", "2", "100", "10"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        GridModel grid;
        grid.setColumns(2);
        const QStringList rows = {"head", "Banana", "10", "apple", "2", "cherry", "100"};
        for (const QString &text : rows)
            grid.addRow("key\t" + text);
        grid.setFixedRows(1);
        // Each row's key is its place before the sort. Looking up the original text by that key
        // afterwards shows whether key and text moved together.
        for (int r = 0; r < grid.rows(); ++r)
            grid.setRowKey(r, r);
        grid.sort(1, c.code);
        EXPECT_EQ(column(grid, 1), c.order);
        for (int r = 0; r < grid.rows(); ++r)
            EXPECT_EQ(rows[grid.rowKey(r)], grid.text(r, 1)); // keys went with their rows
    }
    GridModel grid;
    fill(grid, 3, 2);
    // Code 2 is not accepted as a sort order, and is refused with an error rather than ignored.
    EXPECT_EQ(errorOf([&] { grid.sort(1, 2); }), vb::Err::InvalidPropertyValue);
}

// Rows that compare equal keep the order they were added in. "b" and "B" are equal when case is
// ignored, so their rows stay 1 before 3, just as the two "a" rows stay 2 before 4.
TEST(GridModel, SortingKeepsEqualRowsInTheirOrder) {
    GridModel grid;
    grid.setColumns(2);
    for (const char *text : {"b\t1", "a\t2", "B\t3", "a\t4"})
        grid.addRow(QString::fromLatin1(text));
    grid.sort(0, SortTextAscending);
    EXPECT_EQ(column(grid, 1), QStringList({"2", "4", "1", "3"}));
}

// The target is the place the column has after the move. Moving 1 to 3 shifts columns 2 and 3 one
// place to the left; moving 3 to 1 shifts 1 and 2 to the right.
TEST(GridModel, AMovedColumnTakesItsKeyCodeWidthAndColoursAlong) {
    struct Case {
        int from, to;
        QStringList order;
    } cases[] = {{1, 3, {"0.0", "0.2", "0.3", "0.1", "0.4"}}, {3, 1, {"0.0", "0.3", "0.1", "0.2", "0.4"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        GridModel grid;
        fill(grid, 3, 5);
        for (int col = 0; col < 5; ++col) {
            grid.setColumnKey(col, col);
            grid.setColumnWidth(col, 100 + col);
        }
        grid.setDisplayCode(c.from, DisplayCentred);
        grid.setCellBackground(2, c.from, Qt::gray);
        grid.moveColumn(c.from, c.to);
        QStringList heading;
        for (int col = 0; col < 5; ++col)
            heading << grid.text(0, col);
        EXPECT_EQ(heading, c.order);
        for (int col = 0; col < 5; ++col) {
            // The heading tells where a column came from: "0.3" without its first two characters
            // is 3. Key, width, display code and colour are then checked against that original
            // column.
            const int was = grid.text(0, col).mid(2).toInt();
            EXPECT_EQ(grid.columnKey(col), was);
            EXPECT_EQ(grid.columnWidth(col), 100 + was);
            EXPECT_EQ(grid.displayCode(col), was == c.from ? DisplayCentred : DisplayLeft);
            // A cell that was given no background returns an invalid colour, so only the moved
            // column may return a valid one.
            EXPECT_EQ(grid.cellBackground(2, col).isValid(), was == c.from);
        }
    }
}

// The first fixed row and column are given to Qt as headers and are not counted as table cells, so
// 4 x 3 becomes 3 x 2. Header section 0 therefore stands for grid column 1, and vertical section 2
// for grid row 3.
TEST(GridModel, HeadingsAreTheFirstFixedRowAndColumn) {
    GridModel grid;
    fill(grid, 4, 3);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "0.1");
    EXPECT_EQ(grid.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "3.0");
    // toIndex takes grid coordinates and allows for the headers, so callers need not subtract the
    // fixed row and column themselves.
    EXPECT_EQ(grid.data(grid.toIndex(2, 2), Qt::DisplayRole).toString(), "2.2");
    grid.setFixedRows(2); // a second fixed row is a table row shown in fixed colours
    EXPECT_EQ(grid.rowCount(), 3);
    // Without fixed rows and columns the whole grid is table cells, and a header has no text to
    // give.
    grid.setFixedRows(0);
    grid.setFixedColumns(0);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_FALSE(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
}

// While paused, changes are made but not told. Resuming sends a single reset for all of them,
// which spares the views a signal for each of the 999 texts.
TEST(GridModel, PausedChangesAreToldOnceWhenResumed) {
    GridModel grid;
    fill(grid, 3, 3);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    grid.setUpdatesPaused(true);
    grid.setRows(1000);
    for (int r = 1; r < 1000; ++r)
        grid.setText(r, 2, "x");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    grid.setUpdatesPaused(false);
    EXPECT_EQ(reset.count(), 1);
    // The new size was in force all along: 1000 rows less the one used as header.
    EXPECT_EQ(grid.rowCount(), 999);
    grid.setUpdatesPaused(true);
    grid.setUpdatesPaused(false); // nothing changed, nothing told
    EXPECT_EQ(reset.count(), 1);
}

// A cursor move is told at once even while paused, but the views pass over it then. It is
// therefore told once more on resuming, and without a reset, since no cell changed.
TEST(GridModel, ACursorMovedWhilePausedIsToldWhenResumed) {
    GridModel grid;
    fill(grid, 5, 3);
    QSignalSpy moved(&grid, &GridModel::selectionMoved);
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    {
        PausedUpdates paused(grid);
        grid.setCurrentCell(3, 1);
        grid.setCurrentCell(4, 1);
        {
            // An inner pause that finds updates already paused leaves them so when it ends; only
            // the outermost one resumes. Functions that pause for themselves can thus call each
            // other.
            PausedUpdates nested(grid); // ends without resuming
        }
        EXPECT_TRUE(grid.updatesPaused());
    }
    EXPECT_FALSE(grid.updatesPaused());
    EXPECT_EQ(moved.count(), 3); // each move, then once more for the views that skipped them
    EXPECT_EQ(reset.count(), 0);
    // The repeated signal was used up by the first resume, so a pause in which the cursor did not
    // move adds none.
    grid.setUpdatesPaused(true);
    grid.setUpdatesPaused(false);
    EXPECT_EQ(moved.count(), 3);
}

} // namespace
} // namespace controls
