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
    quint64 m_walkRemovals = 0; // the store's removals() when they were taken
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
public:
    // A device made from a row of the device database (DeviceCatalogue.h) with every
    // catalogue field, its embedded ports, its slots and the cards the row installs.
    // Errors: 5 for a row id the database lacks and for description texts it cannot
    // use (naming the text); the database's errors for a missing or foreign file.
    // Nothing is made when an error is raised.
    DevicePtr CreateFromRowId(qint64 rowId);
    DevicePtr CreateFromPartNumber(const QString &manufacturerTag, const QString &partNumber);
    // A copy of a device of this or another sheet: fields, named properties, ports,
    // slots and cards, without its media. A copy from another sheet shows no picture
    // (DisplayIcon 0) until it is given one of this sheet.
    DevicePtr CopyDevice(const DevicePtr &source);

private:
    friend class FrameworkDesignSheet;
    friend class KFWAggies;
    using KFWSet::KFWSet;
    // A copy of source in target. From another sheet, given pictureRows (the source's
    // index -> target's, shared by the members of one combined device), its picture's row
    // comes along; else it names none, and is the caller's to give one.
    static DevicePtr copyInto(detail::SheetStore &target, const DevicePtr &source,
                              QHash<int, int> *pictureRows = nullptr);
};
class KFWMedias : public KFWSet<FrameworkMedia> {
public:
    // A media of type and subtype joining two ports, as the design window makes it:
    // both ends set, both ends asserted (unless both ports are grey), both ports take
    // it. Error 5 when a port is joined to itself, a port has no free end, the ports
    // lie on two sheets, or the rules refuse the join; nothing is made then.
    MediaPtr Connect(const PortPtr &port1, const PortPtr &port2, int mediaType, int mediaSubtype);

private:
    friend class FrameworkDesignSheet;
    using KFWSet::KFWSet;
};
class KFWAggies : public KFWSet<FrameworkAggregate> {
public:
    // A new combined device holding copies of source's members (devices copied with
    // CopyDevice, the media between them joined again) and its named properties; on an
    // error, nothing of it.
    AggregatePtr CopyAggregate(const AggregatePtr &source);

private:
    friend class FrameworkDesignSheet;
    using KFWSet::KFWSet;
    AggregatePtr copyAggregate(const AggregatePtr &source);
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
