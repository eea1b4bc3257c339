// DeletedItems.h - the program's one undo store: the framework objects the last delete
// command removed, restorable by Undo until the next deletion, a new connection or the
// closing of their design destroys them for good.
#pragma once

#include "design/sheet/SheetNeighbours.h"

#include <QList>
#include <QString>
#include <memory>

namespace kvf {
class FrameworkRecord;
class FrameworkPort;
} // namespace kvf

namespace kvdesign {

class frmChild;

// One record: what was deleted, as what, and from which design.
struct cDeletedItem {
    QString strType; // "Device", "Aggie", "Media", "Text" or "Picture"
    cDesignSheet *DesignSheet = nullptr;
    std::shared_ptr<kvf::FrameworkRecord> ObjectToSave;
    // For "Media": its ends when it was recorded, taken up again by Undo.
    std::shared_ptr<kvf::FrameworkPort> MediaPort1, MediaPort2;
};

class DeletedItems : public UndoStore {
public:
    DeletedItems() = default;
    DeletedItems(const DeletedItems &) = delete;
    DeletedItems &operator=(const DeletedItems &) = delete;

    // Records object, deleted (or about to be) from design, as type.
    void AddDeletedItem(const std::shared_ptr<kvf::FrameworkRecord> &object, const QString &type,
                        cDesignSheet *design);
    // Destroys every recorded object for good and empties the store.
    void PurgeDeletedItems() override;
    bool HoldsItems() const override { return !m_items.isEmpty(); }
    int Count() const { return int(m_items.size()); }
    const QList<cDeletedItem> &items() const { return m_items; }

    // Undo: restores every record into its design (devices, combined devices, texts and
    // pictures first, media after, so that their ends are on screen), gives the rebuilt
    // items form's zoom, and empties the store without destroying anything. A record
    // that cannot come back is logged and passed over.
    void Undelete(frmChild &form);

private:
    QList<cDeletedItem> m_items;
};

} // namespace kvdesign
