// SheetOutline.h - the results of the Design Sheet Browser as an outline: items in a
// list, each with a level (1 the top; a larger level nests under the nearest item
// before it of a smaller one), a picture and an expanded state. The browser puts each
// folder at level 1 with its full path and its sheet files one level below with their
// names. A view follows the changes through its observer.
#pragma once

#include <QList>
#include <QString>

namespace kvdesign {

enum OutlinePicture { outlineClosedFolder = 0, outlineOpenFolder = 1, outlineLeaf = 2 };

struct OutlineItem {
    QString text;
    int level = 1;
    int picture = outlineClosedFolder;
    bool expanded = false;
};

class SheetOutline {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void outlineCleared() = 0;
        virtual void itemAdded(int index) = 0;
        virtual void itemRemoved(int index) = 0;
        virtual void itemChanged(int index) = 0;
    };
    void setObserver(Observer *observer) { m_observer = observer; }

    int ListCount() const { return int(m_items.size()); }
    const OutlineItem &item(int index) const { return m_items[index]; }

    void Clear();
    // Appends an item; returns its index.
    int AddItem(const QString &text, int level, int picture = outlineClosedFolder);
    // Removes an item without sub-items (the browser removes no other kind).
    void RemoveItem(int index);
    void setPicture(int index, int picture);
    void setExpanded(int index, bool expanded);

    // Whether the next item nests under this one.
    bool HasSubItems(int index) const;
    // The texts of the item's ancestors and its own, joined with "/".
    QString FullPath(int index) const;

    // Items below the top level are sheet files: the level decides, never the text (a
    // folder's path may hold "kds").
    bool isSheetFile(int index) const { return m_items[index].level > 1; }
    // The file of a sheet file item, joined to its folder's path by the path rules, so
    // that a file in the root folder is "/plan.kds" and not "//plan.kds".
    QString sheetPath(int index) const;

private:
    int parentOf(int index) const;

    QList<OutlineItem> m_items;
    Observer *m_observer = nullptr;
};

} // namespace kvdesign
