// FrameworkRecord.h - what every object of a design sheet offers: its key, named text
// properties that persist in the sheet file, the back reference ExtraData, and the
// deletion states. Devices, media, combined devices, collection records and the rows of
// foreign tables are all records (SheetRecords.h).
//
// Records belong to their sheet: the sheet hands out one object per stored row, so two
// look-ups of one row give the same object (callers compare objects by identity). After
// the sheet closes, every member raises error 91.
#pragma once

#include "platform/framework/PropertyValues.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace kvf {

namespace detail {
class SheetStore;
struct ObjectTable;
} // namespace detail

// Which open sheet a record belongs to and how many edits that sheet has taken: what is
// worked out from a sheet stays true while its edition is unchanged.
struct SheetEdition {
    quint64 sheet = 0; // 0: a closed sheet
    quint64 changes = 0;
    bool operator==(const SheetEdition &) const = default;
};

enum class RecordKind : quint8 { Device, Media, Aggregate, Collection, Foreign };

// Deleted: removed from its set and from saved files, restorable by Undelete.
// Destroyed: removed for good; only Delete (harmless) and the key remain usable.
enum class DeletionState : quint8 { Live, Deleted, Destroyed };

class FrameworkRecord {
public:
    virtual ~FrameworkRecord();
    FrameworkRecord(const FrameworkRecord &) = delete;
    FrameworkRecord &operator=(const FrameworkRecord &) = delete;

    RecordKind kind() const { return m_kind; }
    // The record's key within its set: unique in the sheet, never reused. The ID of a
    // device or media, and the window ID (as text) of a collection record.
    qint64 RecordKey() const { return m_key; }
    qint64 ID() const { return m_key; }
    QString tableName() const;
    // Whether other belongs to the same open sheet as this record.
    bool sameSheetAs(const FrameworkRecord &other) const { return m_store && m_store == other.m_store; }
    const detail::SheetStore *sheetStore() const { return m_store; }
    SheetEdition sheetEdition() const;

    // Named text properties. Names compare without regard to case; an unknown name reads
    // as an empty text; a value reads back exactly as written (any length, any
    // characters), also after the sheet is saved and opened again. Writing an empty
    // text removes the property.
    QString GetProperty(const QString &name) const;
    // Whether GetProperty(name) would read value, without making a text of what is held:
    // an open compares tens of thousands of values before it writes one.
    bool propertyIs(const QString &name, QStringView value) const;
    // The same for a name the caller holds as characters of its own: a text is made of the
    // name only when the property must be read, where the screen layer's writes compare
    // some hundred thousand values at an open.
    QString GetProperty(QStringView name) const;
    bool propertyIs(QStringView name, QStringView value) const;
    void SetProperty(const QString &name, const QString &value);
    // Loads the record's properties in one read ahead of the GetProperty calls that
    // follow. The list (names separated by ",") says which the caller will read; every
    // property of the record is loaded, which costs the same single read.
    void BatchGetProperty(const QString &commaList);

    // The back reference that the screen layer keeps here (the ID of the item showing
    // this object); kept in the file.
    QString ExtraData() const;
    void setExtraData(const QString &value);

    // The first Delete is a restorable deletion: the record leaves its set, look-ups by
    // key and saved files, and Undelete brings it back whole. Delete of a deleted record
    // destroys it for good; Delete of a destroyed record does nothing.
    void Delete();
    // Restores a deleted record; does nothing for a live one; error 91 for a destroyed one.
    void Undelete();
    DeletionState deletionState() const { return m_state; }
    bool isDeleted() const { return m_state != DeletionState::Live; }

protected:
    FrameworkRecord(detail::SheetStore *store, detail::ObjectTable *table, qint64 key, DeletionState state);
    // The store, after checking that the sheet is open and the record not destroyed.
    detail::SheetStore &store() const;
    const detail::ObjectTable &table() const { return *m_table; }

private:
    friend class detail::SheetStore;
    void detach() { m_store = nullptr; } // the sheet closed
    // Its row was removed for good behind its back (an action taken back).
    void destroyed() {
        m_state = DeletionState::Destroyed;
        m_cache.clear();
        forgetExtraData();
    }
    // The stored values changed behind the record's back: read them again when asked.
    void forgetValues() {
        m_cache.clear();
        m_complete = false;
        forgetExtraData();
    }
    void forgetExtraData() const {
        m_extraData = QString();
        m_extraDataKnown = false;
    }
    void loadAllProperties() const;

    // A sheet holds a record for each of its tens of thousands of rows: the members are
    // laid out without holes.
    detail::SheetStore *m_store;
    detail::ObjectTable *m_table;
    qint64 m_key;
    // Values read or written so far, by name folded to lower case. m_complete: every
    // stored property is in the cache, so a name missing from it is an empty text.
    mutable detail::PropertyValues m_cache;
    // The back reference as stored, once read or written (m_extraDataKnown): a design
    // looks it up for every end of every media it draws.
    mutable QString m_extraData;
    RecordKind m_kind;
    DeletionState m_state;
    mutable bool m_complete = false;
    mutable bool m_extraDataKnown = false;
};

using RecordPtr = std::shared_ptr<FrameworkRecord>;

} // namespace kvf
