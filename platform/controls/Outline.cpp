// Outline.cpp - the outline control: the items in display order are the truth; the
// tree model only shows them. Appending, the common case, adds one row; inserting or
// removing in the middle rebuilds the tree, keeping what was open.
#include "platform/controls/Outline.h"

#include "platform/vb/VbError.h"

#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>

namespace controls {

// Keeps a flat vector of items beside a QStandardItemModel and ties the two both ways: each Item
// points to its row through `shown`, and each row holds its item's index under kIndexRole. Program
// calls that name an item check the index, change the vector and then update the row or rebuild
// the tree. Expansion in the view comes back through indexOf and leaves as a signal. A change that
// shifts indexes has to renumber the rows, which rebuild does by creating them again.
const QString Outline::kDragFormat = QStringLiteral("application/x-kv-outline");

namespace {

// Each item keeps its index in display order here, so the view's indexes map back.
constexpr int kIndexRole = Qt::UserRole + 1;

QPixmap drawPicture(int picture) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 70, 20));
    if (picture == OutlineLeaf) {
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 13);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 8, 11, 8);
        p.drawLine(5, 11, 9, 11);
        return pixmap;
    }
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(1, 3, 6, 3);
    p.drawRect(1, 5, 14, 9);
    if (picture == OutlineOpenFolder) {
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
    }
    return pixmap;
}

// QDrag takes ownership of the data, and exec returns only once the drag has ended.
void defaultDrag(Outline &outline, QMimeData *data) {
    auto *drag = new QDrag(&outline);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

} // namespace

Outline::Outline(QWidget *parent) : QTreeView(parent), m_model(new QStandardItemModel(this)) {
    for (int picture = 0; picture < 3; ++picture)
        m_pictures[picture] = drawPicture(picture);
    setModel(m_model);
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setUniformRowHeights(true);
    // The form decides what a double-click does: the view opens nothing by itself.
    setExpandsOnDoubleClick(false);
    // Items show their whole text: a long one scrolls sideways rather than being cut short.
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_dragRunner = defaultDrag;
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &i) { viewExpanded(i, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &i) { viewExpanded(i, false); });
}

Outline::~Outline() = default;

int Outline::listIndex() const {
    return indexOf(currentIndex());
}

void Outline::setListIndex(int index) {
    if (index < 0) {
        setCurrentIndex({});
        return;
    }
    checkIndex(index);
    setCurrentIndex(modelIndex(index));
}

QString Outline::list(int index) const {
    checkIndex(index);
    return m_items[index].text;
}

void Outline::setList(int index, const QString &text) {
    checkIndex(index);
    m_items[index].text = text;
    m_items[index].shown->setText(text);
}

int Outline::indent(int index) const {
    checkIndex(index);
    return m_items[index].level;
}

int Outline::pictureType(int index) const {
    checkIndex(index);
    return m_items[index].picture;
}

void Outline::setPictureType(int index, int picture) {
    checkIndex(index);
    // Also keeps the index into m_pictures, which has one pixmap for each kind, within bounds.
    if (picture < OutlineClosedFolder || picture > OutlineLeaf)
        vb::raise(vb::Err::InvalidPropertyValue);
    m_items[index].picture = picture;
    m_items[index].shown->setIcon(m_pictures[picture]);
}

qint32 Outline::itemData(int index) const {
    checkIndex(index);
    return m_items[index].data;
}

void Outline::setItemData(int index, qint32 data) {
    checkIndex(index);
    m_items[index].data = data;
}

bool Outline::expanded(int index) const {
    checkIndex(index);
    return isExpanded(modelIndex(index));
}

void Outline::setExpanded(int index, bool expanded) {
    checkIndex(index);
    // The view's own expanded and collapsed signals follow, so a change made by the program emits
    // expand or collapse as one made by the user does.
    QTreeView::setExpanded(modelIndex(index), expanded);
}

bool Outline::hasSubItems(int index) const {
    checkIndex(index);
    // Display order puts an item's first descendant right after it, so one look ahead is enough.
    return index + 1 < listCount() && m_items[index + 1].level > m_items[index].level;
}

QString Outline::fullPath(int index) const {
    checkIndex(index);
    QStringList texts;
    // Climbs to the top level, where parent() is null: C under B under A gives A\B\C with the
    // default separator.
    for (const QStandardItem *item = m_items[index].shown; item; item = item->parent())
        texts.prepend(item->text());
    return texts.join(m_separator);
}

int Outline::addItem(const QString &text, int level, int index) {
    Item item;
    item.text = text;
    item.level = std::max(level, 1);
    // An index equal to the count also appends: with 3 items, 3 adds at the end, while 2 inserts
    // before the last.
    if (index < 0 || index >= listCount()) {
        m_items.push_back(item);
        appendShown(listCount() - 1);
        return listCount() - 1;
    }
    m_items.insert(m_items.begin() + index, item);
    rebuild();
    return index;
}

void Outline::removeItem(int index) {
    checkIndex(index);
    // The items below keep their levels and may get another parent: with levels 1, 2, 3, removing
    // the second puts the third under the first.
    m_items.erase(m_items.begin() + index);
    rebuild();
}

void Outline::clear() {
    m_items.clear();
    // These are indexes into m_items; left in place, they would make the next appendShown read
    // past the end of the emptied vector.
    m_lastAtDepth.clear();
    m_model->clear();
}

void Outline::refresh() {
    viewport()->update();
}

void Outline::beginDrag() {
    auto *data = new QMimeData;
    data->setData(kDragFormat, objectName().toUtf8());
    m_dragRunner(*this, data);
}

void Outline::keyPressEvent(QKeyEvent *event) {
    OutlineKey key{event->key(), event->modifiers(), event->text()};
    // The key goes out by reference, so a handler must run during the emit, through a direct
    // connection, for its `consumed` to count below.
    emit keyPressed(key);
    if (!key.consumed)
        QTreeView::keyPressEvent(event);
}

void Outline::mousePressEvent(QMouseEvent *event) {
    // The view makes the pressed item current first, so the handler reads that item.
    QTreeView::mousePressEvent(event);
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void Outline::mouseReleaseEvent(QMouseEvent *event) {
    QTreeView::mouseReleaseEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit itemClicked();
}

void Outline::mouseDoubleClickEvent(QMouseEvent *event) {
    QTreeView::mouseDoubleClickEvent(event);
    emit itemDoubleClicked();
}

void Outline::checkIndex(int index) const {
    if (index < 0 || index >= listCount())
        vb::raise(vb::Err::InvalidPropertyIndex);
}

QModelIndex Outline::modelIndex(int index) const {
    return m_items[index].shown->index();
}

int Outline::indexOf(const QModelIndex &index) const {
    return index.isValid() ? index.data(kIndexRole).toInt() : -1;
}

// Finds the parent with m_lastAtDepth, a stack of indexes whose levels rise strictly, so items
// must be appended in display order. Items at the same level or deeper are popped, and what
// remains on top is the parent, or the invisible root if nothing is left. With levels 1, 2, 3, 2
// the stack before the last item is 0, 1, 2; it pops 2 and 1, goes under 0 and leaves 0, 3.
void Outline::appendShown(int index) {
    Item &item = m_items[index];
    while (!m_lastAtDepth.empty() && m_items[m_lastAtDepth.back()].level >= item.level)
        m_lastAtDepth.pop_back();
    QStandardItem *parent =
        m_lastAtDepth.empty() ? m_model->invisibleRootItem() : m_items[m_lastAtDepth.back()].shown;
    item.shown = new QStandardItem(m_pictures[item.picture], item.text);
    item.shown->setData(index, kIndexRole);
    parent->appendRow(item.shown);
    m_lastAtDepth.push_back(index);
}

void Outline::rebuild() {
    // What was open stays open; the items whose index moved are found by their new index.
    std::vector<char> open(m_items.size(), 0);
    // Read before the model is cleared, since clearing deletes the rows that `shown` points to. An
    // item just inserted has no row yet and counts as closed.
    for (size_t i = 0; i < m_items.size(); ++i)
        open[i] = m_items[i].shown && isExpanded(m_items[i].shown->index());
    // Silences viewExpanded, so handlers do not take the reopening below for new expansions.
    m_rebuilding = true;
    m_model->clear();
    m_lastAtDepth.clear();
    for (int i = 0; i < listCount(); ++i)
        appendShown(i);
    for (int i = 0; i < listCount(); ++i)
        if (open[i])
            QTreeView::setExpanded(modelIndex(i), true);
    m_rebuilding = false;
}

void Outline::viewExpanded(const QModelIndex &index, bool expanded) {
    if (m_rebuilding)
        return;
    const int i = indexOf(index);
    if (expanded)
        emit expand(i);
    else
        emit collapse(i);
}

} // namespace controls
