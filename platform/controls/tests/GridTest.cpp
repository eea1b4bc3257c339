// GridTest.cpp - the grid control driven offscreen: headings, the cursor and selection
// by mouse and keys, row tops and the rows under points, auto-sizing, user resizes,
// colours and the pause in repainting.
#include "platform/controls/Grid.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace controls {
namespace {

// Drives a shown grid of 21 rows and 4 columns and checks what it reports against its model, its
// headers and its signals. The fixture fills the model and shows the grid before each test; a test
// then acts through the model, the mouse or the keys. Grid numbers count the heading row and
// column, whereas the Qt view and its headers start after them, so grid column 2 is section 1 and
// grid row 5 is section 4.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(500, 300);
        GridModel &m = grid.gridModel();
        m.setColumns(4);
        m.addRow("\tName\tSize\tDate");
        // Both %1 take the row number, so row 5 reads 5, device 5, 50 and an empty date.
        for (int r = 1; r <= 20; ++r)
            m.addRow(QStringLiteral("%1\tdevice %1\t%2\t").arg(r).arg(r * 10));
        m.setFixedRows(1);
        m.setFixedColumns(1);
        grid.show();
        // Showing posts layout work, which has to run before a test asks for row tops or column
        // positions to aim the mouse.
        QApplication::processEvents();
    }

    // The middle of a cell, in the grid's coordinates.
    QPoint cellCentre(int row, int column) const {
        // rowTop already counts from the top of the grid, heading included, while
        // columnViewportPosition counts from the viewport and needs the viewport's x added. This
        // holds for columns from 1 on, as column 0 is the vertical header.
        const int y = grid.rowTop(row) + grid.gridRowHeight(row) / 2;
        const int x =
            grid.viewport()->x() + grid.columnViewportPosition(column - 1) + grid.columnWidth(column - 1) / 2;
        return {x, y};
    }
    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // QTest takes points relative to the widget it clicks, so the grid's point is moved back
        // by the viewport's corner.
        const QPoint at = cellCentre(row, column) - grid.viewport()->pos();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, at);
    }

    Grid grid;
};

TEST_F(GridTest, TheFirstFixedRowAndColumnAreTheHeadings) {
    EXPECT_TRUE(grid.horizontalHeader()->isVisible());
    EXPECT_TRUE(grid.verticalHeader()->isVisible());
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Size");
    EXPECT_EQ(grid.model()->headerData(4, Qt::Vertical, Qt::DisplayRole).toString(), "5");
    grid.gridModel().setFixedRows(0);
    EXPECT_FALSE(grid.horizontalHeader()->isVisible());
}

TEST_F(GridTest, AClickMovesTheCursorAndShiftClickStretchesTheSelection) {
    QSignalSpy entered(&grid, &Grid::enterCell);
    QSignalSpy clicked(&grid, &Grid::cellClicked);
    click(5, 2);
    EXPECT_EQ(grid.row(), 5);
    EXPECT_EQ(grid.column(), 2);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.first().at(0).toInt(), 5);
    EXPECT_EQ(clicked.count(), 1);
    // The cursor stays as the anchor at (5, 2) and the other corner goes to (2, 3): rows 2 to 5 by
    // columns 2 to 3 make 8 selected cells.
    click(2, 3, Qt::ShiftModifier); // upwards
    EXPECT_EQ(grid.row(), 5);
    EXPECT_EQ(grid.gridModel().selectionRow(), 2);
    EXPECT_EQ(grid.gridModel().selectionColumn(), 3);
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 4 * 2);
}

TEST_F(GridTest, AColumnHeadingSelectsTheColumnBelowTheFixedRows) {
    const int x = grid.horizontalHeader()->sectionViewportPosition(1) + 5;
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 3));
    const GridModel &m = grid.gridModel();
    EXPECT_EQ(m.column(), 2);
    EXPECT_EQ(m.selectionColumn(), 2);
    // The cursor lands in row 1, not in the heading, and the selection ends in row 20, the last.
    EXPECT_EQ(m.row(), 1);
    EXPECT_EQ(m.selectionRow(), 20);
}

TEST_F(GridTest, ArrowKeysMoveTheCursorAndShiftStretches) {
    grid.gridModel().setCurrentCell(3, 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.column(), 2);
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.gridModel().selectionRow(), 2);
    // One step takes column 2 to 1; the other four must change nothing.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&grid, Qt::Key_Left); // stops at the first column that is not fixed
    EXPECT_EQ(grid.column(), 1);
}

TEST_F(GridTest, AKeyDownHandlerMayConsumeTheKey) {
    grid.gridModel().setCurrentCell(3, 1);
    QList<int> down;
    QString typed;
    // The key comes by reference, so the grid can read the handler's consumed flag once the
    // handler returns: Down is swallowed and the cursor stays in row 3.
    QObject::connect(&grid, &Grid::keyDown, [&](GridKey &key) {
        down << key.key;
        key.consumed = key.key == Qt::Key_Down;
    });
    QObject::connect(&grid, &Grid::keyPress, [&](GridKey &key) { typed += key.text; });
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClicks(&grid, "ab");
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(down, QList<int>({Qt::Key_Down, Qt::Key_A, Qt::Key_B, Qt::Key_Delete}));
    EXPECT_EQ(typed, "ab");
}

TEST_F(GridTest, RowTopsRiseDownTheGridAndPointsFindTheirRows) {
    EXPECT_EQ(grid.rowTop(0), grid.horizontalHeader()->y());
    for (int r = 1; r < 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.rowTop(r), grid.rowTop(r - 1) + grid.gridRowHeight(r - 1));
        // A row owns its top pixel and every pixel up to the one before the next row's top.
        EXPECT_EQ(grid.gridRowAt(grid.rowTop(r)), r);
        EXPECT_EQ(grid.gridRowAt(grid.rowTop(r) + grid.gridRowHeight(r) - 1), r);
    }
    EXPECT_EQ(grid.gridRowAt(grid.rowTop(0) + 1), 0);
    // Row 21 does not exist; its top is the bottom edge of row 20.
    EXPECT_EQ(grid.rowTop(21), grid.rowTop(20) + grid.gridRowHeight(20));
    EXPECT_EQ(grid.gridColumnAt(cellCentre(1, 3).x()), 3);
    EXPECT_EQ(grid.gridColumnAt(grid.verticalHeader()->x() + 1), 0);
}

TEST_F(GridTest, AutoSizeFitsTheWidestText) {
    grid.gridModel().setText(7, 1, "a much longer device name than the rest");
    grid.autoSize(1, 3);
    const GridModel &m = grid.gridModel();
    // Only the start of the text is measured, so the check needs no knowledge of the margins the
    // grid adds.
    EXPECT_GT(m.columnWidth(1), grid.fontMetrics().horizontalAdvance("a much longer device name"));
    EXPECT_LT(m.columnWidth(2), m.columnWidth(1));
    EXPECT_EQ(grid.columnWidth(0), m.columnWidth(1)); // the view follows the model
    // With true the columns share one width, that of the widest.
    grid.autoSize(1, 3, true);
    EXPECT_EQ(m.columnWidth(3), m.columnWidth(1));
}

TEST_F(GridTest, AResizedColumnIsTold) {
    QSignalSpy resized(&grid, &Grid::userResized);
    grid.horizontalHeader()->resizeSection(1, 140);
    ASSERT_EQ(resized.count(), 1);
    // Row -1 marks a resized column; the second argument is the grid's column, 2 for section 1.
    EXPECT_EQ(resized.first().at(0).toInt(), -1);
    EXPECT_EQ(resized.first().at(1).toInt(), 2);
    EXPECT_EQ(grid.gridModel().columnWidth(2), 140);
    grid.gridModel().setColumnWidth(2, 90); // the program's own widths are no user resize
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(GridTest, PausedRepaintingShowsTheFillWhenResumed) {
    grid.setRepaintPaused(true);
    GridModel &m = grid.gridModel();
    for (int r = 0; r < 500; ++r)
        m.addRow(QStringLiteral("x\t%1").arg(r));
    m.setCurrentCell(400, 1);
    EXPECT_FALSE(grid.updatesEnabled());
    grid.setRepaintPaused(false);
    EXPECT_TRUE(grid.updatesEnabled());
    // The heading, 20 rows and 500 more make 521; the view's model leaves out the heading.
    EXPECT_EQ(grid.model()->rowCount(), 520);
    EXPECT_EQ(grid.currentIndex(), m.toIndex(400, 1));
}

TEST_F(GridTest, ColoursGridLinesAndTagAreKept) {
    GridColors white{Qt::white, Qt::white, Qt::white, Qt::white, Qt::black, Qt::black, Qt::black};
    grid.setColors(white);
    grid.setGridLines(GridLinesNone);
    grid.setTag("3");
    EXPECT_EQ(grid.colors().fixedBackground, QColor(Qt::white));
    EXPECT_EQ(grid.horizontalHeader()->palette().color(QPalette::Button), QColor(Qt::white));
    EXPECT_FALSE(grid.showGrid());
    EXPECT_EQ(grid.tag(), "3");
}

TEST_F(GridTest, DropsFromOutsideTheProgramAreRefused) {
    QSignalSpy over(&grid, &Grid::dragOver);
    QMimeData data;
    data.setText("outside");
    // No drag was begun in this program, so the event has no source widget, by which Qt tells a
    // drop that comes from elsewhere.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(over.count(), 0);
}

} // namespace
} // namespace controls
