// FrameworkRecord.cpp - named properties, back reference and deletion of sheet objects.
#include "platform/framework/FrameworkRecord.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetStore.h"

namespace kvf {

// Gives one stored row cached access to its named properties and back reference, and moves it
// through its deletion states. Reads and writes pass through store(), which raises error 91 for a
// closed sheet or destroyed record, and only then touch the caches. Reads fill the caches on
// demand; writes go to the sheet first and then update them.
FrameworkRecord::FrameworkRecord(detail::SheetStore *store, detail::ObjectTable *table, qint64 key,
                                 DeletionState state)
    : m_store(store), m_table(table), m_key(key), m_kind(table->kind), m_state(state) {}

FrameworkRecord::~FrameworkRecord() = default;

// Reports a closed sheet as {0, 0} instead of raising. Two closed sheets therefore compare equal,
// so equality proves nothing when sheet is 0.
SheetEdition FrameworkRecord::sheetEdition() const {
    if (!m_store)
        return {};
    m_store->dropValuesOfARollback(); // a rollback is a change too
    if (!m_store)
        return {}; // the rollback took this record's row, and let go of it
    return {m_store->serial(), m_store->changeCount()};
}

QString FrameworkRecord::tableName() const {
    return m_table->name;
}

// The order matters: a null store must be caught before it is dereferenced, and tested again after
// the rollback step, which can detach this record.
detail::SheetStore &FrameworkRecord::store() const {
    if (!m_store)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet of this object is closed."));
    if (m_state == DeletionState::Destroyed)
        raiseFramework(errObjectGone, QStringLiteral("The object has been removed from the design sheet."));
    m_store->dropValuesOfARollback();
    // That may have let go of this very record: its row went with the rollback.
    if (!m_store)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet of this object is closed."));
    return *m_store;
}

QString FrameworkRecord::GetProperty(const QString &name) const {
    detail::SheetStore &s = store();
    if (std::optional<QString> known = m_cache.find(name))
        return *std::move(known);
    // With every property loaded, a name missing from the cache is known to be empty, so no query
    // is needed.
    if (m_complete || name.isEmpty())
        return {};
    const QString value = s.readProperty(*m_table, m_key, name);
    // An empty result is cached too, so an absent property is not queried again.
    m_cache.insert(name, value);
    return value;
}

bool FrameworkRecord::propertyIs(const QString &name, QStringView value) const {
    store();
    if (const std::optional<bool> held = m_cache.holds(name, value))
        return *held;
    return GetProperty(name) == value;
}

QString FrameworkRecord::GetProperty(QStringView name) const {
    store();
    if (std::optional<QString> known = m_cache.find(name))
        return *std::move(known);
    // Only a cache miss pays for building a QString from the name.
    return GetProperty(name.toString());
}

bool FrameworkRecord::propertyIs(QStringView name, QStringView value) const {
    store();
    if (const std::optional<bool> held = m_cache.holds(name, value))
        return *held;
    return GetProperty(name.toString()) == value;
}

void FrameworkRecord::SetProperty(const QString &name, const QString &value) {
    detail::SheetStore &s = store();
    if (name.isEmpty())
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("A named property needs a name."));
    // Written before the cache changes: if the write raises, the cache still holds the old value.
    s.writeProperty(*m_table, m_key, name, value);
    m_cache.insert(name, value.isNull() ? QStringLiteral("") : value);
}

// The list is ignored because everything is loaded. Later misses are then answered without a query
// until forgetValues() resets m_complete.
void FrameworkRecord::BatchGetProperty(const QString &) {
    detail::SheetStore &s = store();
    if (m_complete)
        return;
    m_cache = s.readAllProperties(*m_table, m_key);
    m_complete = true;
}

QString FrameworkRecord::ExtraData() const {
    detail::SheetStore &s = store();
    // A flag, not an emptiness test, marks the value as read, since an empty back reference is a
    // valid result.
    if (!m_extraDataKnown) {
        m_extraData = s.readExtraData(*m_table, m_key);
        m_extraDataKnown = true;
    }
    return m_extraData;
}

void FrameworkRecord::setExtraData(const QString &value) {
    store().writeExtraData(*m_table, m_key, value);
    m_extraData = value.isNull() ? QStringLiteral("") : value;
    m_extraDataKnown = true;
}

// Each state is left only after the store call succeeds. Three calls on a live record mark it
// deleted, destroy it, then do nothing.
void FrameworkRecord::Delete() {
    switch (m_state) {
    case DeletionState::Live:
        store().markDeleted(*m_table, m_key, true);
        m_state = DeletionState::Deleted;
        break;
    case DeletionState::Deleted:
        store().destroy(*m_table, m_key);
        destroyed();
        break;
    case DeletionState::Destroyed:
        break; // deleting twice is harmless
    }
}

void FrameworkRecord::Undelete() {
    if (m_state == DeletionState::Live)
        return;
    detail::SheetStore &s = store(); // error 91 for a destroyed record
    s.markDeleted(*m_table, m_key, false);
    m_state = DeletionState::Live;
}

} // namespace kvf
