// ForeignRecordIndex.h - the records of a design's foreign table found by two of their
// named properties: child-media records by window and media, offpage records by the two
// windows they join. The table is read once; a look-up then costs one hash probe
// instead of a walk of every record for every media segment drawn.
//
// A record the index hands out is checked against the table before it is trusted (it
// may have been deleted or rewritten since), and the index is read afresh when it is
// not. Records made outside the index are known after invalidate().
#pragma once

#include "platform/framework/SheetRecords.h"

#include <QHash>
#include <QPair>
#include <QString>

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
    using Key = QPair<QString, QString>;
    void build();
    bool stillMatches(const kvf::ForeignObjectPtr &record, const Key &key) const;

    kvf::KFWForeignTable *m_table;
    QString m_first, m_second;
    QHash<Key, kvf::ForeignObjectPtr> m_records;
    bool m_built = false;
};

} // namespace kvdesign
