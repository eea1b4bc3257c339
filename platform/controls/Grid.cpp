// Grid.cpp - the grid control: the model shown with its headings, the cursor and the
// selection followed both ways, and the user's mouse, keys and drags told as signals.
#include "platform/controls/Grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

namespace controls {

namespace {

// What a drag of a grid carries: the grid's name, for a drop target that wants to see it.
const QString kGridDragFormat = QStringLiteral("application/x-draftwell-control");

// Paints fixed cells below the headings (a second fixed column) in the fixed colours.
class FixedCellDelegate : public QStyledItemDelegate {
public:
    // Takes the address of the grid's model pointer rather than the model, so that the same
    // delegate reads the new model after setGridModel.
    FixedCellDelegate(const GridModel *const *model, const GridColors *colors, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model), m_colors(colors) {}

protected:
    // The index counts from the first cell below and beside the headings, so the headings are
    // added back first: with one heading row and two fixed rows, view row 0 is grid row 1, which
    // is below 2 and so painted as fixed. An ordinary cell keeps a brush the model gave it; a
    // fixed cell does not.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const GridModel &model = **m_model;
        const int row = index.row() + model.headingRows(), column = index.column() + model.headingColumns();
        if (row < model.fixedRows() || column < model.fixedColumns()) {
            option->backgroundBrush = m_colors->fixedBackground;
            option->palette.setColor(QPalette::Text, m_colors->fixedForeground);
        } else if (option->backgroundBrush.style() == Qt::NoBrush) {
            option->backgroundBrush = m_colors->background;
        }
    }

private:
    const GridModel *const *m_model;
    const GridColors *m_colors;
};

} // namespace

Grid::Grid(QWidget *parent) : QTableView(parent), m_ownModel(new GridModel(this)) {
    m_model = m_ownModel;
    const QPalette p = palette();
    // The colours start as the widget's own palette, so that applyColors() has values to work with
    // before setColors is first called.
    m_colors = {p.color(QPalette::Window),         p.color(QPalette::Base), p.color(QPalette::Button),
                p.color(QPalette::Highlight),      p.color(QPalette::Text), p.color(QPalette::ButtonText),
                p.color(QPalette::HighlightedText)};
    setSelectionMode(QAbstractItemView::NoSelection); // the model's cursor and selection rule
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setItemDelegate(new FixedCellDelegate(&m_model, &m_colors, this));
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        // The headings select as the model says, not as the table view would.
        disconnect(header, &QHeaderView::sectionPressed, this, nullptr);
        disconnect(header, &QHeaderView::sectionEntered, this, nullptr);
        // A header emits sectionPressed only while its sections are clickable, and headingPressed
        // depends on that signal.
        header->setSectionsClickable(true);
        header->setHighlightSections(false);
        header->setAcceptDrops(true);
        // Mouse and drag events over a header arrive at its viewport, so the filter has to sit
        // there and not on the header.
        header->viewport()->installEventFilter(this);
    }
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int section) { headingPressed(Qt::Horizontal, section); });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int section) { headingPressed(Qt::Vertical, section); });
    // showColumnWidth raises m_settingWidths while it resizes a section, so only a resize by the
    // user gets past the test. The flag is raised around the store too, so that a section resized
    // in answer to it is not taken for another user resize. The signal names the grid column, with
    // -1 for the row: with one heading column, section 2 is column 3.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (m_settingWidths)
            return;
        const int column = section + m_model->headingColumns();
        m_settingWidths = true;
        m_model->setColumnWidth(column, size);
        m_settingWidths = false;
        emit userResized(-1, column);
    });
    // A row's new height is announced but not stored in the model, unlike a column's width.
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (!m_settingWidths)
            emit userResized(section + m_model->headingRows(), -1);
    });
    // setGridModel would return at once here, because m_model is this model already; its steps are
    // therefore done one by one.
    QTableView::setModel(m_model);
    connectModel();
    applyColors();
    // The table view's corner button paints no text; the grid's first fixed cell has one.
    if ((m_corner = findChild<QAbstractButton *>()))
        m_corner->installEventFilter(this);
}

Grid::~Grid() = default;

// The former model is disconnected but not deleted; the grid's own model stays alive as its child.
// m_model changes before the view's model does, because the delegate and the slots read m_model.
// The new model must not be null, as showModelShape reads it straight away.
void Grid::setGridModel(GridModel *model) {
    if (model == m_model)
        return;
    for (const QMetaObject::Connection &c : m_modelConnections)
        disconnect(c);
    m_modelConnections.clear();
    m_model = model;
    QTableView::setModel(model);
    connectModel();
}

void Grid::connectModel() {
    // The connections are kept so that setGridModel can undo exactly these and leave the table
    // view's own ones alone.
    m_modelConnections = {
        connect(m_model, &GridModel::leavingCell, this, &Grid::leaveCell),
        connect(m_model, &GridModel::cellEntered, this, &Grid::enterCell),
        connect(m_model, &GridModel::selectionMoved, this, &Grid::showSelection),
        connect(m_model, &GridModel::columnWidthChanged, this, &Grid::showColumnWidth),
        connect(m_model, &QAbstractItemModel::modelReset, this, &Grid::showModelShape),
        connect(m_model, &QAbstractItemModel::headerDataChanged, this,
                [this] {
                    // The corner shows the text of cell (0, 0), so a changed heading may have to
                    // be painted there as well.
                    if (m_corner)
                        m_corner->update();
                }),
    };
    // A model that is already filled sends no reset when it is put in, so its shape is shown here.
    showModelShape();
}

void Grid::showModelShape() {
    horizontalHeader()->setVisible(m_model->headingRows() > 0);
    verticalHeader()->setVisible(m_model->headingColumns() > 0);
    for (int c = 0; c < m_model->columns(); ++c)
        showColumnWidth(c, m_model->columnWidth(c));
    showSelection();
}

// A negative width means no set width: a heading column may then take any width, and another
// column gets the default section size. The heading column has no section to resize, so the
// vertical header is held to the width by equal limits: 80 gives a minimum and a maximum of 80,
// while -1 gives 0 and QWIDGETSIZE_MAX.
void Grid::showColumnWidth(int column, int pixels) {
    m_settingWidths = true;
    if (column < m_model->headingColumns()) {
        verticalHeader()->setMinimumWidth(std::max(pixels, 0));
        verticalHeader()->setMaximumWidth(pixels >= 0 ? pixels : QWIDGETSIZE_MAX);
    } else {
        const int section = column - m_model->headingColumns();
        horizontalHeader()->resizeSection(section,
                                          pixels >= 0 ? pixels : horizontalHeader()->defaultSectionSize());
    }
    m_settingWidths = false;
}

// Copies the model's cursor and selection to the view. It does nothing while the model's updates
// are paused, so setRepaintPaused calls it again when the pause ends.
void Grid::showSelection() {
    QItemSelectionModel *selection = selectionModel();
    if (!selection || m_model->updatesPaused())
        return;
    const GridModel &m = *m_model;
    if (m.row() < 0 || m.rowCount() == 0 || m.columnCount() == 0) {
        selection->clear();
        return;
    }
    const int hr = m.headingRows(), hc = m.headingColumns();
    // Headings have no index in the view, so the range is cut to the cells: with one heading row,
    // a selection of rows 0 to 4 is shown as rows 1 to 4. A selection wholly inside the headings
    // leaves top beyond bottom, or left beyond right, and the empty selection then clears what was
    // shown.
    const int top = std::max(m.selectionTop(), hr), bottom = m.selectionBottom();
    const int left = std::max(m.selectionLeft(), hc), right = m.selectionRight();
    QItemSelection cells;
    if (top <= bottom && left <= right)
        cells.select(m.toIndex(top, left), m.toIndex(bottom, right));
    selection->select(cells, QItemSelectionModel::ClearAndSelect);
    const QModelIndex current = m.toIndex(std::max(m.row(), hr), std::max(m.column(), hc));
    // NoUpdate keeps the move of the current index from changing the selection just made.
    selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    if (m.row() >= hr && m.column() >= hc)
        scrollTo(current);
}

// Takes y in the grid's own coordinates, headers included, and returns the grid row: 0 over the
// column headings, -1 where there is no row. With the viewport starting at 20 and one heading row,
// y = 25 asks the view for the row at 5; its row 0 becomes grid row 1.
int Grid::gridRowAt(int y) const {
    const int hr = m_model->headingRows();
    if (hr && horizontalHeader()->isVisible() && y >= horizontalHeader()->y() &&
        y < horizontalHeader()->y() + horizontalHeader()->height())
        return 0;
    const int row = QTableView::rowAt(y - viewport()->y());
    return row < 0 ? -1 : row + hr;
}

// Works as gridRowAt does, across the columns: 0 over the row headings and -1 beyond the last
// column.
int Grid::gridColumnAt(int x) const {
    const int hc = m_model->headingColumns();
    if (hc && verticalHeader()->isVisible() && x >= verticalHeader()->x() &&
        x < verticalHeader()->x() + verticalHeader()->width())
        return 0;
    const int column = QTableView::columnAt(x - viewport()->x());
    return column < 0 ? -1 : column + hc;
}

// The result is in the grid's coordinates, as gridRowAt takes them. A row past the end gives the
// lower edge of the last one: with five rows, rowTop(5) is rowTop(4) plus the height of row 4.
int Grid::rowTop(int row) const {
    const int hr = m_model->headingRows();
    if (row < hr)
        return horizontalHeader()->y();
    if (row >= m_model->rows()) {
        if (m_model->rows() == hr)
            return horizontalHeader()->y() + horizontalHeader()->height();
        return rowTop(m_model->rows() - 1) + gridRowHeight(m_model->rows() - 1);
    }
    return viewport()->y() + rowViewportPosition(row - hr);
}

int Grid::gridRowHeight(int row) const {
    return row < m_model->headingRows() ? horizontalHeader()->height()
                                        : QTableView::rowHeight(row - m_model->headingRows());
}

// Measures all the columns before setting any, because equal widths need the widest first: 40, 70
// and 55 become 70 each. The two ends may come in either order, and a column without text gets the
// margin alone.
void Grid::autoSize(int first, int last, bool equal) {
    const GridModel &m = *m_model;
    if (first > last)
        std::swap(first, last);
    const QFontMetrics cellFont = fontMetrics(), headingFont = horizontalHeader()->fontMetrics();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    QList<int> widths;
    // A column repeats its texts (yes and no, protocols, networks): each is measured once.
    QHash<QString, int> cellWidths;
    for (int c = first; c <= last; ++c) {
        int width = 0;
        const bool headingColumn = c < m.headingColumns();
        cellWidths.clear();
        for (int r = 0; r < m.rows(); ++r) {
            const QString text = m.text(r, c);
            if (text.isEmpty())
                continue;
            // Headings use the header's font, so they stay out of the cache, whose widths hold for
            // the cell font only.
            if (r < m.headingRows() || headingColumn) {
                width = std::max(width, headingFont.horizontalAdvance(text));
                continue;
            }
            auto known = cellWidths.constFind(text);
            if (known == cellWidths.constEnd())
                known = cellWidths.insert(text, cellFont.horizontalAdvance(text));
            width = std::max(width, *known);
        }
        widths.append(width + margin);
    }
    const int widest = widths.isEmpty() ? 0 : *std::max_element(widths.begin(), widths.end());
    for (int c = first; c <= last; ++c)
        m_model->setColumnWidth(c, equal ? widest : widths[c - first]);
}

// Pauses are not counted: a second pause changes nothing, and one call with false ends it. The
// model's pause has to end before showSelection is called, which would otherwise return without
// showing the changes made meanwhile.
void Grid::setRepaintPaused(bool paused) {
    if (paused == m_repaintPaused)
        return;
    m_repaintPaused = paused;
    m_model->setUpdatesPaused(paused);
    setUpdatesEnabled(!paused);
    if (!paused)
        showSelection();
}

void Grid::setColors(const GridColors &colors) {
    m_colors = colors;
    applyColors();
}

void Grid::applyColors() {
    QPalette p = palette();
    // Base fills the area around the cells; the cells themselves get their background from the
    // delegate.
    p.setColor(QPalette::Base, m_colors.backgroundBkg);
    p.setColor(QPalette::Text, m_colors.foreground);
    p.setColor(QPalette::Highlight, m_colors.selectionBackground);
    p.setColor(QPalette::HighlightedText, m_colors.selectionForeground);
    p.setColor(QPalette::Button, m_colors.fixedBackground);
    p.setColor(QPalette::ButtonText, m_colors.fixedForeground);
    setPalette(p);
    horizontalHeader()->setPalette(p);
    verticalHeader()->setPalette(p);
    // The delegate reads m_colors directly, so a change of the cell background alone alters no
    // palette entry and needs this repaint.
    viewport()->update();
}

// The view can only show lines or not, so every value but GridLinesNone turns them on; the value
// itself is kept in m_gridLines.
void Grid::setGridLines(int lines) {
    m_gridLines = lines;
    setShowGrid(lines != GridLinesNone);
}

// Makes this grid the source of the drag, which the drag handlers below require of a drag they
// accept. The QDrag takes over the MIME data, and exec returns only when the drag has ended.
void Grid::beginDrag(const QPixmap &icon) {
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(kGridDragFormat, objectName().toUtf8());
    drag->setMimeData(mime);
    if (!icon.isNull())
        drag->setPixmap(icon);
    drag->exec(Qt::MoveAction);
}

// Sections count from the first one after the headings, so the headings are added to get the
// grid's number. Fixed cells are left out of the selection, and a grid with nothing but fixed
// rows, or fixed columns, keeps the selection it has.
void Grid::headingPressed(Qt::Orientation orientation, int section) {
    GridModel &m = *m_model;
    if (orientation == Qt::Horizontal) {
        // A column heading selects the column's cells below the fixed rows.
        const int column = section + m.headingColumns();
        if (m.rows() > m.fixedRows())
            m.setSelection(m.fixedRows(), column, m.rows() - 1, column);
    } else {
        const int row = section + m.headingRows();
        if (m.columns() > m.fixedColumns())
            m.setSelection(row, m.fixedColumns(), row, m.columns() - 1);
    }
}

// The viewport begins below and beside the headers, while the signals and gridRowAt count from the
// grid's own corner.
QPoint Grid::fromViewport(QPoint point) const {
    return point + viewport()->pos();
}

QPoint Grid::fromChild(const QWidget *child, QPoint point) const {
    return child->mapTo(this, point);
}

// The press is announced for every button and before the cursor moves, so a receiver still finds
// the old cell current. The cell is looked up after the signal, and so fits whatever the receiver
// changed. Only a left press on a cell or heading starts a selection.
void Grid::mousePressEvent(QMouseEvent *event) {
    const QPoint at = fromViewport(event->position().toPoint());
    emit mousePressed(event->button(), event->modifiers(), at);
    setFocus(Qt::MouseFocusReason);
    const int row = gridRowAt(at.y()), column = gridColumnAt(at.x());
    if (event->button() != Qt::LeftButton || row < 0 || column < 0)
        return;
    if (event->modifiers() & Qt::ShiftModifier)
        m_model->extendSelection(row, column);
    else
        m_model->setCurrentCell(row, column);
    m_selecting = true;
}

void Grid::mouseMoveEvent(QMouseEvent *event) {
    if (!m_selecting)
        return;
    const QPoint at = fromViewport(event->position().toPoint());
    const int row = gridRowAt(at.y()), column = gridColumnAt(at.x());
    // Outside the rows and columns the selection stays as it last was.
    if (row >= 0 && column >= 0)
        m_model->extendSelection(row, column);
}

// A click counts only when its press started a selection. The second press of a double click goes
// to mouseDoubleClickEvent, which leaves m_selecting unset, so its release emits no second
// cellClicked.
void Grid::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasSelecting = m_selecting;
    m_selecting = false;
    if (event->button() == Qt::LeftButton && wasSelecting)
        emit cellClicked();
}

void Grid::mouseDoubleClickEvent(QMouseEvent *) {
    emit cellDoubleClicked();
}

// Returns true for a key it handles, even when the cursor is already at the edge. With Shift the
// moving end of the selection is the starting point, not the cursor, so that repeated presses go
// on extending it.
bool Grid::moveByKey(const GridKey &key) {
    GridModel &m = *m_model;
    if (m.row() < 0)
        return false;
    const bool extend = key.modifiers & Qt::ShiftModifier;
    int row = extend ? m.selectionRow() : m.row(), column = extend ? m.selectionColumn() : m.column();
    // A page is the number of default-height rows that fit: 300 pixels at 20 each give 15. The
    // inner limit avoids a division by zero, and the outer one lets a very low grid still move by
    // one row.
    const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
    switch (key.key) {
    case Qt::Key_Up:
        // Upward and leftward moves stop at the first cell that is not fixed: with one fixed row,
        // Up in row 1 stays in row 1.
        row = std::max(row - 1, m.fixedRows());
        break;
    case Qt::Key_Down:
        row = std::min(row + 1, m.rows() - 1);
        break;
    case Qt::Key_Left:
        column = std::max(column - 1, m.fixedColumns());
        break;
    case Qt::Key_Right:
        column = std::min(column + 1, m.columns() - 1);
        break;
    case Qt::Key_PageUp:
        row = std::max(row - page, m.fixedRows());
        break;
    case Qt::Key_PageDown:
        row = std::min(row + page, m.rows() - 1);
        break;
    case Qt::Key_Home:
        column = m.fixedColumns();
        break;
    case Qt::Key_End:
        column = m.columns() - 1;
        break;
    default:
        return false;
    }
    // Without rows or columns the limits above give -1; the key then counts as handled, but
    // nothing moves.
    if (row < 0 || column < 0)
        return true;
    if (extend)
        m.extendSelection(row, column);
    else
        m.setCurrentCell(row, column);
    return true;
}

// keyDown comes first, and a receiver that sets consumed stops both the cursor move and keyPress.
// keyPress follows only for keys whose text starts with a printable character, so Enter and Escape
// are told through keyDown alone.
void Grid::keyPressEvent(QKeyEvent *event) {
    GridKey key{event->key(), event->modifiers(), event->text()};
    emit keyDown(key);
    if (key.consumed || moveByKey(key))
        return;
    if (!key.text.isEmpty() && key.text.front().isPrint())
        emit keyPress(key);
}

// source() is null when a drag comes from another application.
void Grid::dragEnterEvent(QDragEnterEvent *event) {
    if (!event->source()) {
        event->ignore(); // only the program's own drags
        return;
    }
    event->acceptProposedAction();
    emit dragOver(event->source(), fromViewport(event->position().toPoint()), DragEnter);
}

void Grid::dragMoveEvent(QDragMoveEvent *event) {
    if (!event->source()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dragOver(event->source(), fromViewport(event->position().toPoint()), DragOver);
}

// A leave event carries neither source nor position, so receivers get nullptr and an empty point
// with DragLeave.
void Grid::dragLeaveEvent(QDragLeaveEvent *) {
    emit dragOver(nullptr, {}, DragLeave);
}

// Changes no cell itself: what the drop does is left to the receivers of the signal.
void Grid::dropEvent(QDropEvent *event) {
    if (!event->source()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(event->source(), fromViewport(event->position().toPoint()));
}

void Grid::paintCorner() {
    QPainter painter(m_corner);
    QStyleOptionHeader option;
    option.initFrom(m_corner);
    option.rect = m_corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    // Cell (0, 0) lies in the corner only when there are both heading rows and heading columns;
    // otherwise the corner stays blank.
    option.text = m_model->headingRows() && m_model->headingColumns() ? m_model->text(0, 0) : QString();
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    style()->drawControl(QStyle::CE_Header, &option, &painter, m_corner);
}

bool Grid::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner();
        // Returning true keeps the button from painting itself over the text.
        return true;
    }
    // Drags over the headings count as drags over the grid.
    auto *child = qobject_cast<QWidget *>(watched);
    // The viewport's events reach the handlers above, so only the headers and the corner button go
    // on from here; a press on the corner is therefore reported too.
    if (!child || child == viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // An enter event is a kind of move event in Qt, so one cast serves both.
        auto *move = static_cast<QDragMoveEvent *>(event);
        if (!move->source())
            return false;
        move->acceptProposedAction();
        emit dragOver(move->source(), fromChild(child, move->position().toPoint()),
                      event->type() == QEvent::DragEnter ? DragEnter : DragOver);
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->source())
            return false;
        drop->acceptProposedAction();
        emit dropped(drop->source(), fromChild(child, drop->position().toPoint()));
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        emit mousePressed(press->button(), press->modifiers(), fromChild(child, press->position().toPoint()));
        // The header must still get the press, since its sectionPressed leads to headingPressed;
        // mousePressed therefore comes before the heading's selection.
        return false;
    }
    case QEvent::MouseButtonDblClick:
        emit cellDoubleClicked();
        return false;
    default:
        return QTableView::eventFilter(watched, event);
    }
}

} // namespace controls
