// ForeignRecordIndex.cpp - foreign records by two named properties.
#include "design/sheet/ForeignRecordIndex.h"

#include "platform/framework/KFWCollection.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

ForeignRecordIndex::ForeignRecordIndex(kvf::KFWForeignTable *table, QString firstProperty,
                                       QString secondProperty)
    : m_table(table), m_first(std::move(firstProperty)), m_second(std::move(secondProperty)) {}

void ForeignRecordIndex::build() {
    m_records.clear();
    m_built = true;
    if (!m_table)
        return;
    const QString both = m_first + QLatin1Char(',') + m_second;
    // In table order: the first record of a pair wins, as a walk would find it.
    for (kvf::ForeignObjectPtr r = m_table->GetFirst(); r; r = m_table->GetNext()) {
        r->BatchGetProperty(both);
        const Key key(r->GetProperty(m_first), r->GetProperty(m_second));
        if (!m_records.contains(key))
            m_records.insert(key, r);
    }
}

bool ForeignRecordIndex::stillMatches(const kvf::ForeignObjectPtr &record, const Key &key) const {
    return !record->isDeleted() && record->GetProperty(m_first) == key.first &&
           record->GetProperty(m_second) == key.second;
}

kvf::ForeignObjectPtr ForeignRecordIndex::find(const QString &first, const QString &second) {
    if (!m_built)
        build();
    const Key key(first, second);
    kvf::ForeignObjectPtr found = m_records.value(key);
    if (found && !stillMatches(found, key)) {
        build();
        found = m_records.value(key);
    }
    return found;
}

kvf::ForeignObjectPtr ForeignRecordIndex::create(const QString &first, const QString &second) {
    if (!m_table)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no table for these records."));
    if (!m_built)
        build();
    const kvf::ForeignObjectPtr record = m_table->Create();
    record->SetProperty(m_first, first);
    record->SetProperty(m_second, second);
    const Key key(first, second);
    if (!m_records.contains(key) || !stillMatches(m_records.value(key), key))
        m_records.insert(key, record);
    return record;
}

} // namespace kvdesign
