// SheetRowCopy.h - copies the rows of one table of a sheet file into the same table of
// another, for importing: every column both tables have, the values open to changes
// (keys remapped) before each row is written. Private to the framework.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace kvf::detail {

class RowCopy {
public:
    // Reads table fromTable of from in key order and writes into toTable of to. key: the
    // column the target numbers afresh (read, never written), or empty; leftOut: more
    // columns not copied. filter: a condition of our own on the rows read, or empty.
    RowCopy(const dao::ConnectionPtr &from, const QString &fromTable, const dao::ConnectionPtr &to,
            const QString &toTable, const QString &key = {}, const QStringList &leftOut = {},
            const char *filter = nullptr);
    ~RowCopy();
    RowCopy(const RowCopy &) = delete;
    RowCopy &operator=(const RowCopy &) = delete;

    // Reads the next row; false at the end.
    bool next();
    // The row's key in the source (with a key column).
    qint64 oldKey() const { return m_oldKey; }
    // A copied value of the row (an invalid QVariant is NULL), or nullptr when one of the
    // tables lacks the column (an older file).
    QVariant *field(const char *column);
    // Writes the row; the key the target gave it.
    qint64 write();

private:
    QStringList m_columns;
    QList<QVariant> m_values;
    qint64 m_oldKey = 0;
    bool m_hasKey;
    std::unique_ptr<dao::Statement> m_read, m_write;
    dao::ConnectionPtr m_to;
};

} // namespace kvf::detail
