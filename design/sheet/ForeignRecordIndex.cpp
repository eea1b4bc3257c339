// ForeignRecordIndex.cpp - foreign records by two named properties.
#include "design/sheet/ForeignRecordIndex.h"

#include "platform/framework/KFWCollection.h"
#include "platform/vb/VbError.h"

#include <QHashFunctions>
#include <algorithm>

namespace kvdesign {

namespace {
// Records made since the table was read are looked through one by one until there are
// this many, then merged into the sorted ones: a design drawn without its child-media
// records makes one for each of its media.
constexpr size_t kMadeUnmerged = 256;
} // namespace

ForeignRecordIndex::ForeignRecordIndex(kvf::KFWForeignTable *table, QString firstProperty,
                                       QString secondProperty)
    : m_table(table), m_first(std::move(firstProperty)), m_second(std::move(secondProperty)) {}

size_t ForeignRecordIndex::pairHash(QStringView first, QStringView second) {
    return qHashMulti(0, first, second);
}

void ForeignRecordIndex::build() {
    m_records.clear();
    m_made.clear();
    m_built = true;
    if (!m_table)
        return;
    const QString both = m_first + QLatin1Char(',') + m_second;
    for (kvf::ForeignObjectPtr r = m_table->GetFirst(); r; r = m_table->GetNext()) {
        r->BatchGetProperty(both);
        m_records.push_back({pairHash(r->GetProperty(m_first), r->GetProperty(m_second)), r});
    }
    // In table order within a hash: the first record of a pair wins, as a walk would find it.
    std::stable_sort(m_records.begin(), m_records.end(), hashBefore);
    m_records.shrink_to_fit();
}

bool ForeignRecordIndex::stillMatches(const kvf::ForeignObjectPtr &record, const QString &first,
                                      const QString &second) const {
    return !record->isDeleted() && record->propertyIs(m_first, first) && record->propertyIs(m_second, second);
}

kvf::ForeignObjectPtr ForeignRecordIndex::firstMatching(size_t hash, const QString &first,
                                                        const QString &second, bool &any) const {
    const auto [from, to] =
        std::equal_range(m_records.begin(), m_records.end(), Entry{hash, nullptr}, hashBefore);
    any = from != to;
    for (auto it = from; it != to; ++it)
        if (stillMatches(it->record, first, second))
            return it->record;
    for (const Entry &made : m_made)
        if (made.hash == hash) {
            any = true;
            if (stillMatches(made.record, first, second))
                return made.record;
        }
    return nullptr;
}

kvf::ForeignObjectPtr ForeignRecordIndex::find(const QString &first, const QString &second) {
    if (!m_built)
        build();
    const size_t hash = pairHash(first, second);
    bool any = false;
    if (kvf::ForeignObjectPtr found = firstMatching(hash, first, second, any))
        return found;
    if (!any)
        return nullptr;
    // The records held for the pair were deleted or rewritten since the table was read.
    build();
    return firstMatching(hash, first, second, any);
}

void ForeignRecordIndex::mergeMade() {
    std::stable_sort(m_made.begin(), m_made.end(), hashBefore);
    const auto middle = m_records.insert(m_records.end(), std::make_move_iterator(m_made.begin()),
                                         std::make_move_iterator(m_made.end()));
    std::inplace_merge(m_records.begin(), middle, m_records.end(), hashBefore);
    m_made.clear();
}

kvf::ForeignObjectPtr ForeignRecordIndex::create(const QString &first, const QString &second) {
    if (!m_table)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no table for these records."));
    if (!m_built)
        build();
    const kvf::ForeignObjectPtr record = m_table->Create();
    record->SetProperty(m_first, first);
    record->SetProperty(m_second, second);
    // After the records held for the pair: one of them that still has it stays the one found.
    m_made.push_back({pairHash(first, second), record});
    if (m_made.size() >= kMadeUnmerged)
        mergeMade();
    return record;
}

} // namespace kvdesign
