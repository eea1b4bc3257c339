// GridModel.cpp - the grid's cells, keys, cursor and selection, and how they change.
#include "platform/controls/GridModel.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace controls {

namespace {

// Orders two texts as sort code 1 does: numbers by value first, then texts.
bool genericLess(const QString &a, const QString &b) {
    // Both texts are classified first, since CDbl is applied only when each of them reads as a
    // number.
    const bool aNumber = vb::IsNumeric(a), bNumber = vb::IsNumeric(b);
    if (aNumber && bNumber)
        return vb::CDbl(a) < vb::CDbl(b);
    // Putting a number before a text whatever the characters keeps the order consistent for mixed
    // columns. "10", "9" and "apple" sort as 9, 10, apple, where a plain text comparison would put
    // "10" before "9".
    if (aNumber != bNumber)
        return aNumber;
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// Methods call this before they index m_rows, so a bad row raises the error before anything is
// changed. The cursor's -1 on an empty grid fails here too.
void GridModel::checkRow(int row) const {
    if (row < 0 || row >= rows())
        vb::raise(vb::Err::InvalidPropertyIndex);
}

void GridModel::checkColumn(int column) const {
    if (column < 0 || column >= m_columnCount)
        vb::raise(vb::Err::InvalidPropertyIndex);
}

// Shape changes are few and coarse (a fill, a sort), so views are simply told to read
// everything again.
void GridModel::shapeChanging() {
    // Paired with shapeChanged around each change of the row or column structure. Both look at
    // m_paused, so the pause state must not change between the two calls, or a reset would be
    // begun without being ended.
    if (!m_paused)
        beginResetModel();
}

void GridModel::shapeChanged() {
    if (m_paused)
        m_changedWhilePaused = true;
    else
        endResetModel();
    // Runs after the reset has ended, when the new counts are in place, so anyone reacting to
    // selectionMoved finds the model in its new shape.
    clampCursor();
}

// A negative count is taken as 0. The cursor is pulled in by shapeChanged: with the cursor on row
// 8, setRows(5) leaves it on row 4.
void GridModel::setRows(int count) {
    count = std::max(count, 0);
    if (count == rows())
        return;
    shapeChanging();
    m_rows.resize(static_cast<size_t>(count));
    m_fixedRows = std::min(m_fixedRows, count);
    shapeChanged();
}

void GridModel::setColumns(int count) {
    count = std::max(count, 0);
    if (count == m_columnCount)
        return;
    shapeChanging();
    m_columnCount = count;
    m_columns.resize(static_cast<size_t>(count));
    // Rows store cells and colours only up to the last one written, so just the longer lists are
    // cut. Without the cut, old contents would reappear when the grid is widened again.
    for (Row &r : m_rows) {
        if (r.cells.size() > count)
            r.cells.resize(count);
        if (r.backgrounds.size() > count)
            r.backgrounds.resize(count);
    }
    m_fixedColumns = std::min(m_fixedColumns, count);
    shapeChanged();
}

void GridModel::setFixedRows(int count) {
    if (count < 0 || count > rows())
        vb::raise(vb::Err::InvalidPropertyValue);
    if (count == m_fixedRows)
        return;
    // Going from no fixed rows to some, or back, turns row 0 into a heading or a table row and
    // shifts the index of every row after it, hence the full reset.
    shapeChanging();
    m_fixedRows = count;
    shapeChanged();
}

void GridModel::setFixedColumns(int count) {
    if (count < 0 || count > m_columnCount)
        vb::raise(vb::Err::InvalidPropertyValue);
    if (count == m_fixedColumns)
        return;
    shapeChanging();
    m_fixedColumns = count;
    shapeChanged();
}

// Brings the cursor and the other end of the selection back inside the grid after a shape change.
// It assigns the fields directly, so leavingCell and cellEntered are not sent, only
// selectionMoved, and that only if something differs.
void GridModel::clampCursor() {
    if (rows() == 0 || m_columnCount == 0) {
        const bool moved = m_row != -1 || m_column != -1;
        m_row = m_column = m_rowSel = m_colSel = -1;
        if (moved)
            emit selectionMoved();
        return;
    }
    // A negative value means there was no position yet and takes the fallback; others are capped
    // at the last index. The callers below pass counts of at least 1.
    auto clampTo = [](int value, int fallback, int count) {
        return value < 0 ? fallback : std::min(value, count - 1);
    };
    // A new cursor starts on the first cell that is not fixed, or on the last one if all are
    // fixed. With 5 rows and 1 fixed it starts on row 1; with 2 rows, both fixed, also on row 1.
    const int row = clampTo(m_row, std::min(m_fixedRows, rows() - 1), rows());
    const int column = clampTo(m_column, std::min(m_fixedColumns, m_columnCount - 1), m_columnCount);
    const int rowSel = clampTo(m_rowSel, row, rows());
    const int colSel = clampTo(m_colSel, column, m_columnCount);
    if (row == m_row && column == m_column && rowSel == m_rowSel && colSel == m_colSel)
        return;
    m_row = row;
    m_column = column;
    m_rowSel = rowSel;
    m_colSel = colSel;
    emit selectionMoved();
}

// Every deliberate cursor or selection move ends up here. All four positions are checked before
// any signal or assignment, so a bad one leaves cursor and selection as they were. Repeating the
// current state does nothing.
void GridModel::moveCursor(int row, int column, int rowSel, int colSel) {
    checkRow(row);
    checkColumn(column);
    checkRow(rowSel);
    checkColumn(colSel);
    const bool cellMoves = row != m_row || column != m_column;
    if (!cellMoves && rowSel == m_rowSel && colSel == m_colSel)
        return;
    // Sent while row() and column() still give the old cell, so a handler can read or store what
    // is being left. Skipped when there was no cursor before.
    if (cellMoves && m_row >= 0 && m_column >= 0)
        emit leavingCell(m_row, m_column);
    m_row = row;
    m_column = column;
    m_rowSel = rowSel;
    m_colSel = colSel;
    // Extending the selection alone does not count as entering a cell; this is sent only when the
    // cursor itself changes, with the fields already updated.
    if (cellMoves)
        emit cellEntered(row, column);
    if (m_paused)
        m_cursorMovedWhilePaused = true;
    emit selectionMoved();
}

void GridModel::setCurrentCell(int row, int column) {
    moveCursor(row, column, row, column);
}

void GridModel::setSelection(int row, int column, int rowSel, int colSel) {
    moveCursor(row, column, rowSel, colSel);
}

void GridModel::extendSelection(int rowSel, int colSel) {
    // The cursor's own position is passed through the same checks, so this raises the index error
    // on a grid without a cursor.
    moveCursor(m_row, m_column, rowSel, colSel);
}

bool GridModel::isSelected(int row, int column) const {
    // The test on m_row keeps an empty grid from matching, since all four bounds are -1 there and
    // a query for (-1, -1) would otherwise succeed.
    return m_row >= 0 && row >= selectionTop() && row <= selectionBottom() && column >= selectionLeft() &&
           column <= selectionRight();
}

QString GridModel::text(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    // value() gives an empty string past the end of the stored cells, which is how cells never
    // written read as empty.
    return m_rows[static_cast<size_t>(row)].cells.value(column);
}

void GridModel::setText(int row, int column, const QString &text) {
    checkRow(row);
    checkColumn(column);
    QStringList &cells = m_rows[static_cast<size_t>(row)].cells;
    if (column >= cells.size()) {
        // A cell beyond the stored ones already reads as empty, so writing an empty text there
        // needs neither storage nor a signal.
        if (text.isEmpty())
            return;
        cells.reserve(m_columnCount); // a row is mostly filled cell by cell, left to right or not
        cells.resize(column + 1);
    }
    if (cells[column] == text)
        return;
    cells[column] = text;
    cellChanged(row, column);
}

void GridModel::cellChanged(int row, int column) {
    if (m_paused) {
        m_changedWhilePaused = true;
        return;
    }
    // Converts grid positions to what views count. With one heading row and one heading column,
    // cell (0, 3) is horizontal section 2, and cell (3, 2) is table index (2, 1).
    if (row < headingRows()) {
        emit headerDataChanged(Qt::Horizontal, column - headingColumns(), column - headingColumns());
    } else if (column < headingColumns()) {
        emit headerDataChanged(Qt::Vertical, row - headingRows(), row - headingRows());
    } else {
        const QModelIndex index = toIndex(row, column);
        emit dataChanged(index, index);
    }
}

void GridModel::addRow(const QString &tabSeparated, int position) {
    if (position == -1)
        position = rows();
    if (position < 0 || position > rows())
        vb::raise(vb::Err::InvalidPropertyIndex);
    Row added;
    added.cells = tabSeparated.split(QLatin1Char('\t'));
    if (added.cells.size() > m_columnCount)
        added.cells.resize(m_columnCount);
    // A row below the heading can be announced as a single inserted row, which lets views keep the
    // rest. Inserting at 0 above a heading makes the new row the heading, so that case needs a
    // reset, as does the paused state.
    const bool asTableRow = !m_paused && position >= headingRows() && rows() >= headingRows();
    if (asTableRow)
        beginInsertRows({}, position - headingRows(), position - headingRows());
    else
        shapeChanging();
    m_rows.insert(m_rows.begin() + position, std::move(added));
    // The cursor stays on its row.
    if (m_row >= position)
        ++m_row;
    if (m_rowSel >= position)
        ++m_rowSel;
    if (asTableRow) {
        endInsertRows();
        clampCursor();
    } else {
        shapeChanged();
    }
}

void GridModel::removeRow(int row) {
    checkRow(row);
    // Removing the heading row promotes the next row to heading, which a row removal cannot
    // express, so it goes through a reset. For a table row the heading stays, and the indexes
    // given to beginRemoveRows remain right.
    const bool asTableRow = !m_paused && row >= headingRows();
    if (asTableRow)
        beginRemoveRows({}, row - headingRows(), row - headingRows());
    else
        shapeChanging();
    m_rows.erase(m_rows.begin() + row);
    m_fixedRows = std::min(m_fixedRows, rows());
    // A cursor below the removed row follows its row: on row 5 with row 2 removed, it becomes 4. A
    // cursor on the removed row keeps its number and so lands on the next row, or is clamped if
    // that was the last.
    if (m_row > row)
        --m_row;
    if (m_rowSel > row)
        --m_rowSel;
    if (asTableRow) {
        endRemoveRows();
        clampCursor();
    } else {
        shapeChanged();
    }
}

void GridModel::clear() {
    if (rows() > 0 && m_columnCount > 0)
        clearRange(0, 0, rows() - 1, m_columnCount - 1);
}

void GridModel::clearRange(int row1, int column1, int row2, int column2) {
    checkRow(row1);
    checkRow(row2);
    checkColumn(column1);
    checkColumn(column2);
    const int left = std::min(column1, column2), right = std::max(column1, column2);
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
        QStringList &cells = m_rows[static_cast<size_t>(r)].cells;
        // When the range covers all that the row has stored, the list itself is dropped. A row
        // with 3 stored cells is emptied this way by columns 0 to 2 or anything wider. Cell
        // colours are kept apart and stay.
        if (left == 0 && right >= cells.size() - 1) {
            cells.clear();
            continue;
        }
        for (int c = left; c <= right && c < cells.size(); ++c)
            cells[c] = QString();
    }
    if (m_paused) {
        m_changedWhilePaused = true;
        return;
    }
    // Headings and cells alike may have changed.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

QString GridModel::rangeText(int row1, int column1, int row2, int column2) const {
    checkRow(row1);
    checkRow(row2);
    checkColumn(column1);
    checkColumn(column2);
    QStringList lines;
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
        QStringList cells;
        // Cells never written are added as empty strings, so every line has the same number of
        // tabs: two for a range of three columns.
        for (int c = std::min(column1, column2); c <= std::max(column1, column2); ++c)
            cells.append(m_rows[static_cast<size_t>(r)].cells.value(c));
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

QString GridModel::selectedText() const {
    if (m_row < 0)
        return {};
    return rangeText(m_row, m_column, m_rowSel, m_colSel);
}

qint64 GridModel::rowKey(int row) const {
    checkRow(row);
    return m_rows[static_cast<size_t>(row)].key;
}

void GridModel::setRowKey(int row, qint64 key) {
    checkRow(row);
    m_rows[static_cast<size_t>(row)].key = key;
}

qint64 GridModel::columnKey(int column) const {
    checkColumn(column);
    return m_columns[static_cast<size_t>(column)].key;
}

void GridModel::setColumnKey(int column, qint64 key) {
    checkColumn(column);
    m_columns[static_cast<size_t>(column)].key = key;
}

int GridModel::displayCode(int column) const {
    checkColumn(column);
    return m_columns[static_cast<size_t>(column)].displayCode;
}

void GridModel::setDisplayCode(int column, int code) {
    checkColumn(column);
    m_columns[static_cast<size_t>(column)].displayCode = code;
    // Heading columns are left out because they have no table index, and rowCount() > 0 guarantees
    // that the row range is not empty.
    if (!m_paused && rowCount() > 0 && column >= headingColumns())
        emit dataChanged(toIndex(headingRows(), column), toIndex(rows() - 1, column),
                         {Qt::TextAlignmentRole});
}

int GridModel::columnWidth(int column) const {
    checkColumn(column);
    return m_columns[static_cast<size_t>(column)].width;
}

void GridModel::setColumnWidth(int column, int pixels) {
    checkColumn(column);
    int &width = m_columns[static_cast<size_t>(column)].width;
    if (width == pixels)
        return;
    width = pixels;
    emit columnWidthChanged(column, pixels);
}

void GridModel::moveColumn(int from, int to) {
    checkColumn(from);
    checkColumn(to);
    if (from == to)
        return;
    // A rotation moves one element and shifts those between by one. For columns A B C D, moving 1
    // to 3 gives A C D B, and moving 3 to 1 gives A D B C.
    auto rotate = [from, to](auto &list) {
        if (from < to)
            std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
        else
            std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    };
    shapeChanging();
    rotate(m_columns);
    for (Row &r : m_rows) {
        const int reach = std::max(from, to) + 1;
        // A row's list may end inside the moved range, so it is first padded to cover it. A list
        // ending before the range has nothing but empty cells there and can be left alone.
        if (r.cells.size() < reach && r.cells.size() > std::min(from, to))
            r.cells.resize(reach);
        if (r.cells.size() >= reach)
            rotate(r.cells);
        if (r.backgrounds.size() < reach && r.backgrounds.size() > std::min(from, to))
            r.backgrounds.resize(reach);
        if (r.backgrounds.size() >= reach)
            rotate(r.backgrounds);
    }
    shapeChanged();
    // Each position from one end of the move to the other may now hold a column of a different
    // width, so all of them are announced.
    for (int c = std::min(from, to); c <= std::max(from, to); ++c)
        emit columnWidthChanged(c, m_columns[static_cast<size_t>(c)].width);
}

void GridModel::sort(int column, int code) {
    checkColumn(column);
    if (code != SortGenericAscending && code != SortTextAscending && code != SortTextDescending)
        vb::raise(vb::Err::InvalidPropertyValue);
    // With fewer than two rows below the fixed ones there is nothing to reorder, and no reset is
    // caused.
    if (rows() - m_fixedRows < 2)
        return;
    auto textLess = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    auto less = [&](const Row &a, const Row &b) {
        const QString x = a.cells.value(column), y = b.cells.value(column);
        switch (code) {
        case SortGenericAscending:
            return genericLess(x, y);
        case SortTextAscending:
            return textLess(x, y);
        default:
            // Descending swaps the arguments rather than negating the result, so equal texts still
            // compare as equal and the stable sort keeps their order.
            return textLess(y, x);
        }
    };
    shapeChanging();
    // Whole Row objects move, taking keys and colours along. The cursor keeps its row number, and
    // so may stand on a different record afterwards.
    std::stable_sort(m_rows.begin() + m_fixedRows, m_rows.end(), less);
    shapeChanged();
}

QColor GridModel::cellBackground(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return m_rows[static_cast<size_t>(row)].backgrounds.value(column);
}

void GridModel::setCellBackground(int row, int column, const QColor &color) {
    checkRow(row);
    checkColumn(column);
    QList<QColor> &backgrounds = m_rows[static_cast<size_t>(row)].backgrounds;
    if (column >= backgrounds.size())
        backgrounds.resize(column + 1);
    backgrounds[column] = color;
    cellChanged(row, column);
}

void GridModel::setUpdatesPaused(bool paused) {
    if (paused == m_paused)
        return;
    if (paused) {
        m_paused = true;
        m_changedWhilePaused = m_cursorMovedWhilePaused = false;
        return;
    }
    // Views were told nothing meanwhile: they read everything again, cursor included.
    if (m_changedWhilePaused) {
        // The pause is lifted before endResetModel, so that changes made by whoever reacts to the
        // reset are announced in the normal way.
        beginResetModel();
        m_paused = false;
        endResetModel();
        emit selectionMoved();
    } else if (m_cursorMovedWhilePaused) {
        m_paused = false;
        emit selectionMoved();
    }
    m_paused = false;
}

int GridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : std::max(rows() - headingRows(), 0);
}

int GridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : std::max(m_columnCount - headingColumns(), 0);
}

QModelIndex GridModel::toIndex(int row, int column) const {
    return index(row - headingRows(), column - headingColumns());
}

QVariant GridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    // Index (0, 0) is grid cell (1, 1) when there is both a heading row and a heading column.
    // Further fixed rows and columns are ordinary table cells here.
    const int row = index.row() + headingRows(), column = index.column() + headingColumns();
    if (row >= rows() || column >= m_columnCount)
        return {}; // a view between a paused change and its resumption
    const Row &r = m_rows[static_cast<size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r.cells.value(column);
    case Qt::TextAlignmentRole:
        // Only DisplayCentred centres; any other code aligns left.
        return m_columns[static_cast<size_t>(column)].displayCode == DisplayCentred
                   ? QVariant(Qt::AlignCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor color = r.backgrounds.value(column);
        // An empty variant for a cell without a colour of its own lets the view use its usual
        // background.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        const int column = section + headingColumns();
        if (headingRows() == 0 || column >= m_columnCount)
            return {};
        // Headings come from grid row 0 and, below, from grid column 0. Section 2 beside a heading
        // column shows the text of grid column 3.
        return m_rows.front().cells.value(column);
    }
    const int row = section + headingRows();
    if (headingColumns() == 0 || row >= rows())
        return {};
    return m_rows[static_cast<size_t>(row)].cells.value(0);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace controls
