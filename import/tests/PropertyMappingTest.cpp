// PropertyMappingTest.cpp - the property grid and its associations: the rows and their
// device columns, the row under a dragged field, drops, Delete over selections made
// either way, the reset and the X/Y rule.
#include "import/PropertyMapping.h"
#include "import/tests/ImportFixture.h"

namespace kvimport::test {
namespace {

// Works the property mapping directly, without a window: each test starts with a filled grid,
// drops fields on rows and then checks the grid's texts against the bookkeeping. Two arrays hold
// that bookkeeping from opposite sides, associatedField by grid row and fieldUsed by field number,
// with -1 for none, and drops, Delete and the reset have to keep them in step. rowTop and
// rowMiddle supply pixel positions in place of a drawn grid.
class PropertyMappingTest : public ::testing::Test {
protected:
    void SetUp() override { mapping.SetGrid1ForProperties(); }
    // Grid1_DragDrop takes no row: it uses the row that the preceding Grid1_DragOver made current,
    // so the two calls belong together in this order.
    void drop(int field, int row) {
        mapping.Grid1_DragOver(rowMiddle(row), rowTop);
        mapping.Grid1_DragDrop(field, fields[field]);
    }

    // Declared before the mapping, so it is set up first and torn down last.
    Installation installation;
    PropertyMapping mapping;
    // The position is the field number: 0 is NAME, 3 is SERIAL and 4 is TAG.
    const QStringList fields = {"NAME", "X", "Y", "SERIAL", "TAG"};
};

TEST_F(PropertyMappingTest, TheGridHoldsTheHeadingsAndThe34Captions) {
    const controls::GridModel &grid = mapping.grid();
    // One heading row and 34 property rows.
    EXPECT_EQ(grid.rows(), 35);
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedColumns(), 1);
    struct Case {
        int row;
        const char *caption;
    } cases[] = {{0, "Device Property"}, {1, "X Coordinate"},  {13, "Firmware/BIOS Rev."},
                 {24, "Disk Size (MB)"}, {25, "User Field 1"}, {34, "User Field 10"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(grid.text(c.row, 0), c.caption);
    }
    EXPECT_EQ(grid.text(0, 1), "Database Field");
}

TEST_F(PropertyMappingTest, RowsAndDeviceColumnsTranslateBothWays) {
    // The device columns have gaps, so the translation is more than one offset: row 3 goes to
    // column 6, row 24 to 35, and the ten user fields in rows 25 to 34 go to columns 49 to 58.
    struct Case {
        int row, column;
    } cases[] = {{1, 1}, {2, 2}, {3, 6}, {5, 9}, {6, 21}, {13, 17}, {22, 33}, {24, 35}, {25, 49}, {34, 58}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(GetColumnForRow(c.row), c.column);
        EXPECT_EQ(GetRowForColumn(c.column), c.row);
    }
    // The heading row, the row after the last and a negative row have no device column and give 0.
    for (int outside : {0, 35, -1})
        EXPECT_EQ(GetColumnForRow(outside), 0);
    // Columns that no property fills give 0, which is the heading row and so cannot be mistaken
    // for a property. 36 and 48 are the ends of the gap before the user fields.
    for (int unfilled : {0, 3, 8, 32, 36, 48, 59})
        EXPECT_EQ(GetRowForColumn(unfilled), 0) << unfilled;
}

TEST_F(PropertyMappingTest, TheRowUnderTheDraggedField) {
    // An edge belongs to the row above it, so row 5 still has the pixel at rowTop(6) and row 6
    // starts one pixel lower. Positions outside the property rows fall back to row 1, even those
    // below the last row.
    struct Case {
        const char *where;
        int y, row;
    } cases[] = {
        {"inside row 5", rowMiddle(5), 5},
        {"on the edge between rows 5 and 6", rowTop(6), 5},
        {"just below that edge", rowTop(6) + 1, 6},
        {"over the heading row", rowMiddle(0), 1},
        {"above the grid", -5, 1},
        {"over the last row", rowMiddle(34), 34},
        {"on the bottom edge of the last row", rowTop(35), 34},
        {"below the last row", rowTop(35) + 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        // The same position is checked twice, first in the bare calculation and then through the
        // drag, which must also make that row current.
        EXPECT_EQ(PropertyMapping::rowUnderPointer(c.y, 35, rowTop), c.row);
        mapping.Grid1_DragOver(c.y, rowTop);
        EXPECT_EQ(mapping.grid().row(), c.row);
        // The selection ends on the current row, so the highlight of the previous case is not
        // stretched to the new row.
        EXPECT_EQ(mapping.grid().selectionRow(), c.row);
    }
}

TEST_F(PropertyMappingTest, ADropOverTheHeadingSetsTheXCoordinate) {
    mapping.Grid1_DragOver(rowMiddle(0), rowTop);
    EXPECT_TRUE(mapping.Grid1_DragDrop(1, "X"));
    EXPECT_EQ(mapping.grid().text(1, 1), "X");
    EXPECT_TRUE(mapping.xCoordinateSet);
    EXPECT_FALSE(mapping.yCoordinateSet);
    // Row 1 holds field 1, and field 1 is marked as used. The two numbers are equal here by chance
    // of the example.
    EXPECT_EQ(mapping.associatedField[1], 1);
    EXPECT_EQ(mapping.fieldUsed[1], 1);
    EXPECT_TRUE(mapping.IsColumnMapped(1));
}

TEST_F(PropertyMappingTest, ADropOnTheLastRowFillsUserField10) {
    drop(4, 34);
    EXPECT_EQ(mapping.associatedField[34], 4);
    EXPECT_TRUE(mapping.IsColumnMapped(58));
    // Row 34 feeds column 58, the last one; its neighbour 57 belongs to row 33, which got nothing.
    EXPECT_FALSE(mapping.IsColumnMapped(57));
}

TEST_F(PropertyMappingTest, ADropReplacesTheRowsFieldAndTheOldOneStaysMarked) {
    drop(3, 3);
    drop(4, 3);
    EXPECT_EQ(mapping.grid().text(3, 1), "TAG");
    EXPECT_EQ(mapping.associatedField[3], 4);
    // SERIAL is in no row now, yet its mark is still 1: a replacing drop leaves the old field's
    // mark alone, so fieldUsed cannot be read as a count of rows.
    EXPECT_EQ(mapping.fieldUsed[3], 1);
}

TEST_F(PropertyMappingTest, DeletingOneOfTwoRowsOfAFieldKeepsItUsed) {
    drop(3, 3);
    drop(3, 4);
    mapping.grid().setCurrentCell(3, 1);
    // 46 is the key code of Delete, and the result tells that the key was handled.
    EXPECT_TRUE(mapping.Grid1_KeyDown(46, 0, fields));
    EXPECT_EQ(mapping.grid().text(3, 1), "");
    EXPECT_EQ(mapping.associatedField[3], -1);
    // Row 4 still holds field 3, so deleting row 3 must not free it.
    EXPECT_EQ(mapping.fieldUsed[3], 1);
    EXPECT_TRUE(mapping.anyFieldUsed());
}

TEST_F(PropertyMappingTest, DeleteClearsASelectionMadeUpwards) {
    // The remainder spreads the fields: rows 5 to 9 get fields 0 to 4, and row 10 gets field 0
    // again.
    for (int row = 5; row <= 10; ++row)
        drop(row % 5, row);
    drop(0, 11);
    // The selection starts at row 10 and ends at row 5. A loop that simply ran from start to end
    // would clear nothing, so the bounds have to be put in order first.
    mapping.grid().setSelection(10, 1, 5, 1);
    mapping.Grid1_KeyDown(46, 0, fields);
    for (int row = 5; row <= 10; ++row)
        EXPECT_EQ(mapping.associatedField[row], -1) << row;
    EXPECT_EQ(mapping.grid().text(11, 1), "NAME");
    EXPECT_EQ(mapping.fieldUsed[0], 1); // row 11 still has it
    // Field 1 was in row 6 only, so it is free again.
    EXPECT_EQ(mapping.fieldUsed[1], -1);
    EXPECT_EQ(mapping.grid().column(), 1);
}

TEST_F(PropertyMappingTest, DeletingTheOnlyAssociationFreesTheField) {
    drop(0, 7);
    // Column 0 holds the captions; Delete works by row, so it clears the association from there as
    // well.
    mapping.grid().setCurrentCell(7, 0);
    mapping.Grid1_KeyDown(46, 0, fields);
    EXPECT_EQ(mapping.fieldUsed[0], -1);
    EXPECT_FALSE(mapping.anyFieldUsed());
    EXPECT_FALSE(mapping.Grid1_KeyDown(45, 0, fields)); // other keys do nothing
}

TEST_F(PropertyMappingTest, DeleteNeverTouchesTheHeadingRow) {
    drop(1, 1);
    // The selection covers the heading and row 1. Only row 1 may be cleared, which also takes back
    // the X coordinate.
    mapping.grid().setSelection(0, 1, 1, 1);
    mapping.Grid1_KeyDown(46, 0, fields);
    EXPECT_EQ(mapping.grid().text(0, 1), "Database Field");
    EXPECT_FALSE(mapping.xCoordinateSet);
}

TEST_F(PropertyMappingTest, AResetClearsEveryAssociation) {
    drop(1, 1);
    drop(2, 2);
    drop(3, 22);
    mapping.ResetAssociations();
    // Runs over columns 0 to 58, the full width of the device grid.
    for (int column = 0; column < 59; ++column)
        EXPECT_FALSE(mapping.IsColumnMapped(column)) << column;
    for (int row = 1; row <= 34; ++row)
        EXPECT_EQ(mapping.grid().text(row, 1), "");
    // Both coordinate marks are cleared too, so neither is reported as missing.
    EXPECT_EQ(mapping.missingCoordinateText(), 0);
}

TEST_F(PropertyMappingTest, BothCoordinatesOrNeither) {
    // The result is the number of the text naming the missing coordinate, or 0 when both or
    // neither are set: X alone gives 1021, for Y, and Y alone gives 1020, for X.
    struct Case {
        bool x, y;
        int missing;
    } cases[] = {{false, false, 0}, {true, true, 0}, {true, false, 1021}, {false, true, 1020}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y);
        // Needed so that a case does not inherit the coordinates dropped in the one before.
        mapping.ResetAssociations();
        if (c.x)
            drop(1, 1);
        if (c.y)
            drop(2, 2);
        EXPECT_EQ(mapping.missingCoordinateText(), c.missing);
    }
}

} // namespace
} // namespace kvimport::test
