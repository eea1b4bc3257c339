// KFWCollection.cpp - walking, counting and creating the elements of a set.
#include "platform/framework/KFWCollection.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetStore.h"

namespace kvf {

KFWCollection::~KFWCollection() = default;

// Each use of the sheet goes through here, so a set that was detached raises errObjectGone instead
// of following a null pointer. tableName and keyField read only m_table and do not make this
// check.
detail::SheetStore &KFWCollection::store() const {
    if (!m_store)
        raiseFramework(errObjectGone, QStringLiteral("The design sheet of this set is closed."));
    return *m_store;
}

QString KFWCollection::tableName() const {
    return m_table->name;
}
QString KFWCollection::keyField() const {
    return m_table->key;
}

RecordPtr KFWCollection::CreateRecord() {
    return store().createRecord(*m_table);
}

RecordPtr KFWCollection::GetFirstRecord() {
    detail::SheetStore &s = store();
    // The set holds one walk, so calling GetFirstRecord again inside a loop over the same set
    // restarts that loop.
    m_walk = s.liveKeys(*m_table);
    m_walkRemovals = s.removals();
    m_next = 0;
    return GetNextRecord();
}

RecordPtr KFWCollection::GetNextRecord() {
    detail::SheetStore &s = store();
    while (m_next < m_walk.size()) {
        // The index moves on before the result is tested, so a key without a record is skipped.
        if (RecordPtr r = s.walkedRecord(*m_table, m_walk[m_next++], m_walkRemovals))
            return r;
    }
    return nullptr;
}

int KFWCollection::Count() const {
    return store().liveCount(*m_table);
}

RecordPtr KFWCollection::FindRecordByID(qint64 id) const {
    return store().liveRecord(*m_table, id);
}

} // namespace kvf
