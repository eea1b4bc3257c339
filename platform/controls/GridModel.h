// GridModel.h - what a grid control holds, without a screen: its cells as text, the fixed
// heading rows and columns, the cursor and the selection, a 64-bit key per row and a key
// per column that travel with them, a display code and a width per column, cell colours,
// sorting and moving columns. Rows and columns count from 0 with the fixed ones first, as
// the forms address them; Grid (Grid.h) shows the model and turns the user's clicks, keys
// and drags into changes of it.
//
// A row or column outside the grid raises vb::VbError 381, as the forms expect of a grid
// ("an error at the last row is ignored" relies on it).
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace controls {

// Sort orders by their codes: 1 numbers by value before texts, texts without regard to
// case; 5 and 6 texts without regard to case, ascending and descending.
enum GridSortCode : int { SortGenericAscending = 1, SortTextAscending = 5, SortTextDescending = 6 };

// Display codes of a column: how its cells are aligned.
enum GridDisplayCode : int { DisplayLeft = 1, DisplayCentred = 4 };

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // Shape. New rows and columns are empty; rows removed from the end take their keys
    // with them. Fewer rows or columns than fixed ones lower the fixed count.
    int rows() const { return static_cast<int>(m_rows.size()); }
    void setRows(int count);
    int columns() const { return m_columnCount; }
    void setColumns(int count);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);
    int fixedColumns() const { return m_fixedColumns; }
    void setFixedColumns(int count);

    // The cursor (current cell) and the other end of the selection, which always spans
    // the rectangle between them. -1 while the grid has no rows or no columns.
    int row() const { return m_row; }
    int column() const { return m_column; }
    int selectionRow() const { return m_rowSel; }
    int selectionColumn() const { return m_colSel; }
    // Moves the cursor; the selection collapses onto it.
    void setCurrentCell(int row, int column);
    void setRow(int row) { setCurrentCell(row, m_column); }
    void setColumn(int column) { setCurrentCell(m_row, column); }
    // The cursor at (row, column), the other end at (rowSel, colSel).
    void setSelection(int row, int column, int rowSel, int colSel);
    // Moves only the other end, as Shift with the arrow keys or a drag does.
    void extendSelection(int rowSel, int colSel);
    int selectionTop() const { return std::min(m_row, m_rowSel); }
    int selectionBottom() const { return std::max(m_row, m_rowSel); }
    int selectionLeft() const { return std::min(m_column, m_colSel); }
    int selectionRight() const { return std::max(m_column, m_colSel); }
    bool isSelected(int row, int column) const;

    // Cell text.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);

    // Adds a row whose cells are the tab-separated parts of text, at position (the end
    // when -1); parts beyond the last column are dropped.
    void addRow(const QString &tabSeparated, int position = -1);
    void removeRow(int row);
    // Empties every cell; the shape, keys and cursor stay.
    void clear();
    // Empties the cells of a range, corners in any order.
    void clearRange(int row1, int column1, int row2, int column2);
    // The cells of a range, one line per row ("\n" between lines), cells separated by tabs;
    // the corners may be given in any order.
    QString rangeText(int row1, int column1, int row2, int column2) const;
    QString selectedText() const;

    // Keys that move with their row or column.
    qint64 rowKey(int row) const;
    void setRowKey(int row, qint64 key);
    qint64 columnKey(int column) const;
    void setColumnKey(int column, qint64 key);

    int displayCode(int column) const;
    void setDisplayCode(int column, int code);
    // Width in pixels; -1 leaves it to the view's default.
    int columnWidth(int column) const;
    void setColumnWidth(int column, int pixels);

    // The column moves to position `to`, the columns between shift by one; keys, codes,
    // widths and colours go with it.
    void moveColumn(int from, int to);
    // Sorts the rows below the fixed ones by a column's text, stably; codes as above,
    // others raise 380. The model's sort by a view's order stays reachable beside it.
    void sort(int column, int code);
    using QAbstractTableModel::sort;

    // A cell's own background; an invalid colour leaves the grid's.
    QColor cellBackground(int row, int column) const;
    void setCellBackground(int row, int column, const QColor &color);

    // While paused, changes tell views nothing; resuming tells them once that everything
    // may have changed, and where the cursor went. Fills of many cells run paused.
    void setUpdatesPaused(bool paused);
    bool updatesPaused() const { return m_paused; }

    // QAbstractTableModel: the first fixed row and the first fixed column are the views'
    // headings; everything else is a table index (see toIndex).
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The rows and columns shown as headings (0 or 1 each).
    int headingRows() const { return m_fixedRows > 0 ? 1 : 0; }
    int headingColumns() const { return m_fixedColumns > 0 ? 1 : 0; }
    QModelIndex toIndex(int row, int column) const;

signals:
    // Before the cursor leaves a cell and after it has entered another.
    void leavingCell(int row, int column);
    void cellEntered(int row, int column);
    // The cursor or the other end of the selection moved.
    void selectionMoved();
    void columnWidthChanged(int column, int pixels);

private:
    struct Row {
        QStringList cells; // only up to the last cell written
        qint64 key = 0;
        QList<QColor> backgrounds; // only up to the last colour set
    };
    struct Column {
        qint64 key = 0;
        int displayCode = DisplayLeft;
        int width = -1;
    };

    void checkRow(int row) const;
    void checkColumn(int column) const;
    void cellChanged(int row, int column);
    void moveCursor(int row, int column, int rowSel, int colSel);
    void clampCursor();
    void shapeChanging();
    void shapeChanged();

    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    int m_columnCount = 0;
    int m_fixedRows = 0, m_fixedColumns = 0;
    int m_row = -1, m_column = -1, m_rowSel = -1, m_colSel = -1;
    bool m_paused = false;
    bool m_changedWhilePaused = false;
    bool m_cursorMovedWhilePaused = false;
};

// Pauses a grid's updates for a scope and puts back the state it found.
class PausedUpdates {
public:
    explicit PausedUpdates(GridModel &grid) : m_grid(grid), m_wasPaused(grid.updatesPaused()) {
        m_grid.setUpdatesPaused(true);
    }
    ~PausedUpdates() { m_grid.setUpdatesPaused(m_wasPaused); }
    PausedUpdates(const PausedUpdates &) = delete;
    PausedUpdates &operator=(const PausedUpdates &) = delete;

private:
    GridModel &m_grid;
    bool m_wasPaused;
};

} // namespace controls
