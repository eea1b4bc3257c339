// KFWCollection.h - the sets of a design sheet: its devices, media, combined devices,
// collection records, and each foreign table. A set is walked with GetFirst and GetNext,
// which give every live element once in key order and Nothing (nullptr) at the end;
// elements deleted during the walk are passed over, elements created during it are not
// visited. Deleted elements are not counted and not found.
#pragma once

#include "platform/framework/SheetRecords.h"

#include <QList>

namespace kvf {

namespace detail {
class SheetStore;
struct ObjectTable;
} // namespace detail

class KFWCollection {
public:
    KFWCollection(const KFWCollection &) = delete;
    KFWCollection &operator=(const KFWCollection &) = delete;
    virtual ~KFWCollection();

    QString tableName() const;
    QString keyField() const;

    // A new, empty element.
    RecordPtr CreateRecord();
    RecordPtr GetFirstRecord();
    RecordPtr GetNextRecord();
    int Count() const;
    int GetCount() const { return Count(); }
    // The live element with that key, or nullptr.
    RecordPtr FindRecordByID(qint64 id) const;

protected:
    KFWCollection(detail::SheetStore *store, detail::ObjectTable *table) : m_store(store), m_table(table) {}
    detail::SheetStore &store() const;

private:
    friend class FrameworkDesignSheet;
    void detach() { m_store = nullptr; }

    detail::SheetStore *m_store;
    detail::ObjectTable *m_table;
    QList<qint64> m_walk; // the keys of the current walk, taken by GetFirst
    qsizetype m_next = 0;
};

// A set whose elements are of one kind, handed out typed.
template <class Record> class KFWSet : public KFWCollection {
public:
    std::shared_ptr<Record> Create() { return std::static_pointer_cast<Record>(CreateRecord()); }
    std::shared_ptr<Record> GetFirst() { return std::static_pointer_cast<Record>(GetFirstRecord()); }
    std::shared_ptr<Record> GetNext() { return std::static_pointer_cast<Record>(GetNextRecord()); }
    std::shared_ptr<Record> FindByID(qint64 id) const {
        return std::static_pointer_cast<Record>(FindRecordByID(id));
    }

protected:
    using KFWCollection::KFWCollection;
};

class KFWDevices : public KFWSet<FrameworkDevice> {
    friend class FrameworkDesignSheet;
    using KFWSet::KFWSet;
};
class KFWMedias : public KFWSet<FrameworkMedia> {
    friend class FrameworkDesignSheet;
    using KFWSet::KFWSet;
};
class KFWAggies : public KFWSet<FrameworkAggregate> {
    friend class FrameworkDesignSheet;
    using KFWSet::KFWSet;
};
class KFWCollies : public KFWSet<CollectionRecord> {
    friend class FrameworkDesignSheet;
    using KFWSet::KFWSet;
};
class KFWForeignTable : public KFWSet<FrameworkForeignObject> {
    friend class FrameworkDesignSheet;
    using KFWSet::KFWSet;
};

} // namespace kvf
