// DeviceGridTest.cpp - the device grid: its 59 titles, the value check and its message,
// the row that follows a dragged device type, drops onto one row or a selection made
// either way, and Delete.
#include "import/DeviceGrid.h"
#include "foundation/MessageBox.h"
#include "import/DeviceColumns.h"
#include "import/DeviceTypes.h"
#include "import/tests/ImportFixture.h"

#include <QApplication>

namespace kvimport::test {
namespace {

// Records the device types set and cleared; types listed in `unknown` are not found.
class RecordingTypes : public DeviceTypes {
public:
    void RefreshImportOutline() override {}
    // The request is logged before the answer is worked out, so a refused row still shows up in
    // `read`. The answer depends on the row alone; chassisId is recorded but has no say in it.
    bool ReadDeviceDefinition(qint32 chassisId, int row) override {
        read.append({chassisId, row});
        return !unknownRows.contains(row);
    }
    void ClearGrid2RowValues(int row) override { cleared.append(row); }

    QList<QPair<qint32, int>> read;
    QList<int> cleared;
    QList<int> unknownRows;
};

class DeviceGridTest : public ::testing::Test {
protected:
    // The row count includes the heading in row 0, so 11 rows give data rows 1 to 10, and 10 is
    // the highest row a drag or a drop can reach in these tests.
    void SetUp() override {
        grid.SetupInputGrid();
        grid.grid().setRows(11); // ten data rows
    }

    // Being declared first, it is built before the grid and destroyed after it. It collects the
    // prompts that the value checks raise.
    Installation installation;
    DeviceGrid grid;
    RecordingTypes types;
};

// 59 columns means indexes 0 to 58. Column 0 has an empty title because it holds the row's mark,
// and the user fields run from column 49 to 58.
TEST_F(DeviceGridTest, TheColumnsTakeTheirTitles) {
    const controls::GridModel &g = grid.grid();
    EXPECT_EQ(g.columns(), 59);
    struct Case {
        int column;
        const char *title;
    } cases[] = {{0, ""},
                 {1, "X"},
                 {2, "Y"},
                 {5, "Part Number"},
                 {8, "Map Location"},
                 {33, "RAM Installed"},
                 {43, "Redundant Power (Y/N)"},
                 {49, "User Field 1"},
                 {58, "User Field 10"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(g.text(0, c.column), c.title);
    }
}

// Column 7 is altered between two setups. The altered text survives the second one, so a repeated
// setup must not write over titles that are already there.
TEST_F(DeviceGridTest, ASecondSetupKeepsEveryTitle) {
    grid.grid().setText(0, 7, "Renamed");
    grid.SetupInputGrid();
    EXPECT_EQ(grid.grid().text(0, 7), "Renamed");
    EXPECT_EQ(grid.grid().text(0, 1), "X");
}

// The column decides the check: a number, a date or nothing. An empty value passes in the number
// column X, and 15/2/1999 is refused because the month is read first. Column 24 takes "12a" since
// it has no check, and so does 60, which lies past the last column.
TEST_F(DeviceGridTest, ValuesAreCheckedByTheirColumns) {
    struct Case {
        int column;
        const char *value;
        bool passes;
    } cases[] = {
        {1, "12", true},          {1, "12a", false},        {1, "", true},
        {2, "-3.25", true},       {23, "12.50", true},      {23, "$12", false},
        {29, "24 months", false}, {33, "12a", false},       {35, "1024", true},
        {21, "2/15/1999", true},  {22, "15/2/1999", false}, {28, "tomorrow", false},
        {24, "12a", true},        {7, "anything", true},    {36, "12a", true},
        {58, "12a", true},        {0, "12a", true},         {60, "12a", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.value);
        EXPECT_EQ(grid.CheckDeviceValue(c.column, c.value), c.passes);
    }
}

// The message is put together from the refused value and the column's title, and a refusal must
// not move the current cell: it is still row 4, column 9 after two of them.
TEST_F(DeviceGridTest, ARefusalNamesTheValueAndTheColumnAndLeavesTheCursor) {
    grid.grid().setCurrentCell(4, 9);
    EXPECT_FALSE(grid.CheckDeviceValue(1, "12a"));
    EXPECT_FALSE(grid.CheckDeviceValue(33, "lots"));
    EXPECT_EQ(
        installation.prompts(),
        QStringList(
            {"12a is not a valid value for X, cannot continue import. Please correct field mapping and "
             "retry.",
             "lots is not a valid value for RAM Installed, cannot continue import. Please correct field "
             "mapping and retry."}));
    // This is the later of the two questions, the one about RAM Installed.
    const kv::Question &asked = installation.answers.last();
    EXPECT_EQ(asked.title, "Import");
    EXPECT_EQ(asked.style, kv::vbOKOnly | kv::vbCritical);
    EXPECT_EQ(grid.grid().row(), 4);
    EXPECT_EQ(grid.grid().column(), 9);
}

// A row owns its bottom edge but not its top one: the pixel at rowTop(5) still counts as row 4,
// and one pixel further down is row 5. Whatever the pointer's height, the result is held between
// the first data row and the last, so the heading is never a target.
TEST_F(DeviceGridTest, TheRowUnderADraggedType) {
    // Rows 0 (heading) to 10, each 20 pixels high.
    struct Case {
        const char *where;
        int y, row;
    } cases[] = {
        {"inside row 4", rowMiddle(4), 4},
        {"on the edge between rows 4 and 5", rowTop(5), 4},
        {"just below that edge", rowTop(5) + 1, 5},
        {"over the heading row", rowMiddle(0), 1},
        {"on the heading's bottom edge", rowTop(1), 1},
        {"above the grid", -20, 1},
        {"on the top edge of the last row", rowTop(10), 9},
        {"inside the last row", rowMiddle(10), 10},
        {"far below the last row", rowTop(40), 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(DeviceGrid::targetRow(c.y, 11, rowTop), c.row);
        // Each case starts again from a single cell in row 1. That wipes out the result of the
        // case before, and it keeps the selection to one row, without which the drag would not be
        // followed.
        grid.grid().setCurrentCell(1, 1);
        grid.Grid2_DragOver(c.y, rowTop);
        const controls::GridModel &g = grid.grid();
        EXPECT_EQ(g.row(), c.row);
        EXPECT_EQ(g.selectionRow(), c.row);
        EXPECT_EQ(g.selectionLeft(), 0); // the whole row
        EXPECT_EQ(g.selectionRight(), 58);
    }
    // With a heading and one data row, both limits fall on row 1, so even a point far below the
    // grid gives 1.
    EXPECT_EQ(DeviceGrid::targetRow(rowTop(30), 2, rowTop), 1); // one data row: always that one
}

// A selection of several rows is itself the target of the drop, so dragging over row 9 must leave
// rows 3 to 6 selected. With only the heading left there is no row to set: the drop returns false
// and the device types are not asked at all.
TEST_F(DeviceGridTest, NoTrackingOverSeveralRowsOrWithoutData) {
    controls::GridModel &g = grid.grid();
    g.setSelection(3, 1, 6, 1);
    grid.Grid2_DragOver(rowMiddle(9), rowTop);
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.selectionRow(), 6);
    g.setRows(1);
    grid.Grid2_DragOver(rowMiddle(0), rowTop);
    EXPECT_FALSE(grid.Grid2_DragDrop(7, types, {}));
    EXPECT_TRUE(types.read.isEmpty());
}

// The drop is given no position of its own. It uses the row that the last drag-over made current,
// which is why 4711 goes to row 8 and not to row 2, where the cell was before.
TEST_F(DeviceGridTest, ADropSetsTheRowUnderThePointerAtTheMomentOfTheDrop) {
    grid.grid().setCurrentCell(2, 1);
    grid.Grid2_DragOver(rowMiddle(8), rowTop);
    EXPECT_TRUE(grid.Grid2_DragDrop(4711, types, {}));
    EXPECT_EQ(types.read, (QList<QPair<qint32, int>>{{4711, 8}}));
    // The refusal for row 5 comes back as the result of the drop itself.
    types.unknownRows = {5};
    grid.Grid2_DragOver(rowMiddle(5), rowTop);
    EXPECT_FALSE(grid.Grid2_DragDrop(4711, types, {}));
}

// The selection starts at row 7 and reaches up to row 3, so its two ends have to be put in order
// before the rows are walked.
TEST_F(DeviceGridTest, ADropOnAnUpwardSelectionSetsTheRowsTopDown) {
    grid.grid().setSelection(7, 1, 3, 1);
    QList<int> eventsBefore;
    // The callback notes how many rows have been read each time it runs. A 0 in first place shows
    // that it runs ahead of the first row too.
    EXPECT_TRUE(grid.Grid2_DragDrop(9, types, [&] { eventsBefore.append(types.read.size()); }));
    QList<int> rows;
    for (const auto &[id, row] : types.read)
        rows.append(row);
    EXPECT_EQ(rows, QList<int>({3, 4, 5, 6, 7}));
    EXPECT_EQ(eventsBefore, QList<int>({0, 1, 2, 3, 4})); // events run before each row
}

// Rows 2, 3 and 4 are asked for. Row 4 is refused, so rows 5 and 6 are never tried and three
// requests remain on record. The early way out must also restore the pointer.
TEST_F(DeviceGridTest, ADropOnSeveralRowsStopsAtATypeNotFound) {
    grid.grid().setSelection(2, 1, 6, 1);
    types.unknownRows = {4};
    EXPECT_FALSE(grid.Grid2_DragDrop(9, types, {}));
    EXPECT_EQ(types.read.size(), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the pointer is back
}

// The selection runs upward from row 6 to row 2, yet the rows are cleared top down. Key code 46 is
// Delete; another code, here 8, leaves the count at five.
TEST_F(DeviceGridTest, DeleteClearsEachSelectedRow) {
    grid.grid().setSelection(6, 3, 2, 3);
    grid.Grid2_KeyDown(46, 1, types);
    EXPECT_EQ(types.cleared, QList<int>({2, 3, 4, 5, 6}));
    grid.Grid2_KeyDown(8, 0, types);
    EXPECT_EQ(types.cleared.size(), 5);
}

// Clearing works on the texts of the data rows, including the mark in column 0. It leaves row 0
// and the row keys alone, so a key by itself does not show that a row has a device type.
TEST_F(DeviceGridTest, ClearingForANewReadEmptiesMarksAndDataButNotTitles) {
    controls::GridModel &g = grid.grid();
    g.setText(3, 0, "*");
    g.setText(3, 12, "old");
    g.setRowKey(3, 99);
    grid.clearRows();
    EXPECT_EQ(g.text(3, 0), "");
    EXPECT_EQ(g.text(3, 12), "");
    EXPECT_EQ(g.text(0, 12), "Description");
    EXPECT_EQ(g.rowKey(3), 99); // the row's device type number stays until it is set again
}

TEST(DeviceColumns, TheTableKnowsKindsFillsAndChecks) {
    EXPECT_EQ(deviceColumn(0).kind, ColumnKind::Mark);
    EXPECT_EQ(deviceColumn(1).check, ValueCheck::Number);
    EXPECT_EQ(deviceColumn(8).kind, ColumnKind::Blank);
    EXPECT_EQ(deviceColumn(21).check, ValueCheck::Date);
    EXPECT_STREQ(deviceColumn(9).catalogueField, "WallJack");
    EXPECT_EQ(deviceColumn(9).fill, CatalogueFill::Unmapped);
    EXPECT_EQ(deviceColumn(43).value, CatalogueValue::YesNoWords);
    EXPECT_EQ(deviceColumn(36).value, CatalogueValue::YesNoAsIs);
    EXPECT_STREQ(deviceColumn(58).catalogueField, "UserField10");
    // Every property column is filled by the property row that names it.
    for (int column = 0; column < kDeviceColumns; ++column) {
        const bool property = deviceColumn(column).kind == ColumnKind::Property ||
                              deviceColumn(column).kind == ColumnKind::Position;
        // GetRowForColumn gives 0 for a column that no property row names, so the result must be
        // non-zero for exactly the Property and Position columns. A column added to one table but
        // not to the other fails here with its number.
        EXPECT_EQ(GetRowForColumn(column) != 0, property) << column;
    }
}

} // namespace
} // namespace kvimport::test
