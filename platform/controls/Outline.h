// Outline.h - the outline control of the forms: a list of items in display order, each
// with a text, a level (1 at the top; an item sits under the nearest item before it with
// a smaller level), a picture kind, a 32-bit item data value and an expanded state,
// shown as a tree. Items are addressed by their index in display order, from 0, whether
// or not their parents are open.
#pragma once

#include <QPixmap>
#include <QTreeView>

#include <functional>

class QMimeData;
class QStandardItem;
class QStandardItemModel;

namespace controls {

// The pictures an item shows.
enum OutlinePicture : int { OutlineClosedFolder = 0, OutlineOpenFolder = 1, OutlineLeaf = 2 };

// A key on its way into the outline. A handler sets `consumed`, and the outline does
// nothing more with it.
struct OutlineKey {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool consumed = false;
};

class Outline : public QTreeView {
    Q_OBJECT
public:
    // What a drag of the outline carries: the outline's object name.
    static const QString kDragFormat;
    // Runs a drag the program began; the default runs a QDrag until it is dropped.
    using DragRunner = std::function<void(Outline &outline, QMimeData *data)>;

    explicit Outline(QWidget *parent = nullptr);
    ~Outline() override;

    int listCount() const { return int(m_items.size()); }
    // The current item; -1 when there is none.
    int listIndex() const;
    void setListIndex(int index);

    QString list(int index) const;
    void setList(int index, const QString &text);
    int indent(int index) const;
    int pictureType(int index) const;
    void setPictureType(int index, int picture);
    qint32 itemData(int index) const;
    void setItemData(int index, qint32 data);
    bool expanded(int index) const;
    void setExpanded(int index, bool expanded);
    // Whether the item after this one sits deeper.
    bool hasSubItems(int index) const;
    // The texts of the item's ancestors and its own, joined with the separator.
    QString fullPath(int index) const;
    QString pathSeparator() const { return m_separator; }
    void setPathSeparator(const QString &separator) { m_separator = separator; }

    // Adds an item at the end, or before the item at `index`; returns its index.
    int addItem(const QString &text, int level = 1, int index = -1);
    void removeItem(int index);
    void clear();
    void refresh();

    // A drag of the current item, begun by the program rather than by the control.
    void beginDrag();
    void setDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }

signals:
    void itemClicked();
    void itemDoubleClicked();
    void expand(int index);
    void collapse(int index);
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void keyPressed(controls::OutlineKey &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Item {
        QString text;
        int level = 1;
        int picture = OutlineClosedFolder;
        qint32 data = 0;
        QStandardItem *shown = nullptr;
    };

    void checkIndex(int index) const;
    QModelIndex modelIndex(int index) const;
    int indexOf(const QModelIndex &index) const;
    void appendShown(int index);
    void rebuild();
    void viewExpanded(const QModelIndex &index, bool expanded);

    QStandardItemModel *m_model;
    std::vector<Item> m_items;
    // The latest item of each level on the way down to the last item, for appending.
    std::vector<int> m_lastAtDepth;
    QString m_separator = QStringLiteral("\\");
    QPixmap m_pictures[3];
    DragRunner m_dragRunner;
    bool m_rebuilding = false;
};

} // namespace controls
