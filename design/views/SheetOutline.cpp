/*
 * Nesting is never stored but follows from list order and levels, so parents and children are
 * found by scanning neighbours, and inserting, removing or reordering items changes who belongs to
 * whom. Each change is made first and then told to the observer, if one is set.
 */
#include "design/views/SheetOutline.h"

#include <QDir>

namespace kvdesign {

void SheetOutline::Clear() {
    m_items.clear();
    if (m_observer)
        m_observer->outlineCleared();
}

int SheetOutline::AddItem(const QString &text, int level, int picture) {
    m_items.append({text, qMax(1, level), picture, false});
    if (m_observer)
        m_observer->itemAdded(ListCount() - 1);
    return ListCount() - 1;
}

// The observer gets the index the item had; by then the next item may already occupy it.
void SheetOutline::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        return;
    // Children left behind would nest under whatever earlier item has a smaller level.
    Q_ASSERT(!HasSubItems(index));
    m_items.removeAt(index);
    if (m_observer)
        m_observer->itemRemoved(index);
}

void SheetOutline::setPicture(int index, int picture) {
    m_items[index].picture = picture;
    if (m_observer)
        m_observer->itemChanged(index);
}

void SheetOutline::setExpanded(int index, bool expanded) {
    m_items[index].expanded = expanded;
    if (m_observer)
        m_observer->itemChanged(index);
}

bool SheetOutline::HasSubItems(int index) const {
    return index + 1 < ListCount() && m_items[index + 1].level > m_items[index].level;
}

// With levels 1, 2, 2 the parent of index 2 is 0: the sibling at 1 is skipped.
int SheetOutline::parentOf(int index) const {
    for (int i = index - 1; i >= 0; --i)
        if (m_items[i].level < m_items[index].level)
            return i;
    return -1;
}

QString SheetOutline::FullPath(int index) const {
    QString path = m_items[index].text;
    for (int i = parentOf(index); i >= 0; i = parentOf(i))
        path = m_items[i].text + QLatin1Char('/') + path;
    return path;
}

QString SheetOutline::sheetPath(int index) const {
    const int folder = parentOf(index);
    if (folder < 0)
        return QDir::cleanPath(m_items[index].text);
    return QDir::cleanPath(QDir(m_items[folder].text).filePath(m_items[index].text));
}

} // namespace kvdesign
