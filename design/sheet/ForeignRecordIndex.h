// ForeignRecordIndex.h - the records of a design's foreign table found by two of their
// named properties: child-media records by window and media, offpage records by the two
// windows they join. The table is read once; a look-up then costs a binary search
// instead of a walk of every record for every media segment drawn.
//
// A record the index hands out is checked against the table before it is trusted (it
// may have been deleted or rewritten since), and the index is read afresh when none of
// the records it holds for the pair still has it. Records made outside the index are
// known after invalidate().
#pragma once

#include "platform/framework/SheetRecords.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace kvf {
class KFWForeignTable;
}

namespace kvdesign {

class ForeignRecordIndex {
public:
    ForeignRecordIndex(kvf::KFWForeignTable *table, QString firstProperty, QString secondProperty);

    // The first live record whose two properties equal first and second (text
    // compare); nullptr when none. A missing table gives nullptr.
    kvf::ForeignObjectPtr find(const QString &first, const QString &second);
    // A new record of the table with the two properties written; error 91 without a table.
    kvf::ForeignObjectPtr create(const QString &first, const QString &second);
    // Reads the table again at the next look-up.
    void invalidate() { m_built = false; }

private:
    // A record under a hash of its two properties: a design has a child-media record for
    // each of its tens of thousands of media, and the texts themselves are the record's.
    struct Entry {
        size_t hash;
        kvf::ForeignObjectPtr record;
    };
    static bool hashBefore(const Entry &a, const Entry &b) { return a.hash < b.hash; }
    static size_t pairHash(QStringView first, QStringView second);
    void build();
    bool stillMatches(const kvf::ForeignObjectPtr &record, const QString &first, const QString &second) const;
    // The first record under hash, in table order, that still has the pair; any tells
    // whether the index holds a record under hash at all.
    kvf::ForeignObjectPtr firstMatching(size_t hash, const QString &first, const QString &second,
                                        bool &any) const;
    void mergeMade();

    kvf::KFWForeignTable *m_table;
    QString m_first, m_second;
    std::vector<Entry> m_records; // by hash, the records of a hash in table order
    std::vector<Entry> m_made;    // made since the table was read, in the order made
    bool m_built = false;
};

} // namespace kvdesign
