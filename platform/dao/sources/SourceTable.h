// SourceTable.h - what each reader hands the common source database: the names of its
// tables, and for one table its fields and its records by position.
#pragma once

#include "platform/dao/sources/SourceDatabase.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

namespace dao {

class SourceTable {
public:
    virtual ~SourceTable() = default;
    virtual const QList<SourceFieldDef> &fields() const = 0;
    virtual int recordCount() const = 0;
    // The values of record `index` (0 to recordCount() - 1) into `values`, one a field,
    // Null as an invalid QVariant. May raise 3049 for a damaged record.
    virtual void readRecord(int index, QVariantList &values) const = 0;
};

class SourceCatalog {
public:
    virtual ~SourceCatalog() = default;
    // The tables in the order the source lists them; fixed once the database is open.
    virtual QStringList tableNames() const = 0;
    // Reads table `index` (0 to tableNames().size() - 1).
    virtual std::shared_ptr<const SourceTable> openTable(int index) const = 0;
};

} // namespace dao
