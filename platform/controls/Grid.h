// Grid.h - the grid control of the forms: a QTableView over a GridModel (GridModel.h),
// whose first fixed row and first fixed column are the view's headings, so that they
// stay in place while the rest scrolls. The control moves the model's cursor and
// selection as the user clicks, drags and uses the arrow keys, and tells its form about
// cells entered and left, keys, clicks, drags over it and drops onto it.
//
// Positions (mouse, drags, row tops) are pixels in the grid's own coordinates, the
// heading row included.
#pragma once

#include "platform/controls/GridModel.h"

#include <QColor>
#include <QPixmap>
#include <QTableView>

class QAbstractButton;

namespace controls {

// The colours of a grid; printing sets them all to black on white for a while.
struct GridColors {
    QColor backgroundBkg;       // the area beyond the last row and column
    QColor background;          // cells
    QColor fixedBackground;     // fixed rows and columns
    QColor selectionBackground; // selected cells
    QColor foreground;
    QColor fixedForeground;
    QColor selectionForeground;
};

// The grid lines: none, or flat lines between the cells.
enum GridLines : int { GridLinesNone = 0, GridLinesFlat = 1 };

// A drag's state over a control, as drag-over handlers receive it.
enum DragState : int { DragEnter = 0, DragLeave = 1, DragOver = 2 };

// A key on its way into the grid. A handler sets `consumed`, and the grid does nothing
// more with it.
struct GridKey {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool consumed = false;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    // A grid over a model of its own.
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Shows another model (owned elsewhere, and outliving the grid's use of it).
    void setGridModel(GridModel *model);
    GridModel &gridModel() const { return *m_model; }

    // The forms' common calls, forwarded to the model.
    int rows() const { return m_model->rows(); }
    int columns() const { return m_model->columns(); }
    int row() const { return m_model->row(); }
    int column() const { return m_model->column(); }
    QString text(int row, int column) const { return m_model->text(row, column); }
    void setText(int row, int column, const QString &text) { m_model->setText(row, column, text); }

    // The row and column under a point of the grid; -1 over neither.
    int gridRowAt(int y) const;
    int gridColumnAt(int x) const;
    // The top edge and the height of a row; rowTop(rows()) is the bottom of the last row.
    int rowTop(int row) const;
    int gridRowHeight(int row) const;

    // Widths fitted to the texts of columns first to last (all as wide as the widest with
    // equal).
    void autoSize(int first, int last, bool equal = false);

    // Stops painting while the model changes in many places; resuming paints once.
    void setRepaintPaused(bool paused);
    bool repaintPaused() const { return m_repaintPaused; }

    GridColors colors() const { return m_colors; }
    void setColors(const GridColors &colors);
    int gridLines() const { return m_gridLines; }
    void setGridLines(int lines);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // A drag of the grid itself, started by the program (a column being moved); returns
    // when it has been dropped or cancelled.
    void beginDrag(const QPixmap &icon = {});

signals:
    void enterCell(int row, int column);
    void leaveCell(int row, int column);
    void keyDown(controls::GridKey &key);  // every key, before the grid moves the cursor
    void keyPress(controls::GridKey &key); // keys that type a character
    void cellClicked();
    void cellDoubleClicked();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void dragOver(QObject *source, QPoint position, int state);
    void dropped(QObject *source, QPoint position);
    // The user resized a row (column -1) or a column (row -1).
    void userResized(int row, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectModel();
    void showModelShape();
    void showSelection();
    void showColumnWidth(int column, int pixels);
    void applyColors();
    void headingPressed(Qt::Orientation orientation, int section);
    QPoint fromViewport(QPoint point) const;
    QPoint fromChild(const QWidget *child, QPoint point) const;
    bool moveByKey(const GridKey &key);
    void paintCorner();

    GridModel *m_model;
    GridModel *m_ownModel;
    QAbstractButton *m_corner = nullptr;
    GridColors m_colors;
    int m_gridLines = GridLinesFlat;
    QString m_tag;
    bool m_repaintPaused = false;
    bool m_settingWidths = false;
    bool m_selecting = false; // the left button is down on a cell
    QList<QMetaObject::Connection> m_modelConnections;
};

} // namespace controls
