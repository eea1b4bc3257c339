// RecordsetData.h - what a recordset holds, shared by its handles and fields; used only
// inside the database layer.
#pragma once

#include "platform/dao/Sqlite.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>
#include <memory>

namespace dao {

struct RecordsetData {
    ConnectionPtr conn;
    bool open = true;
    int type = 0;
    bool keyset = false;       // rows are identifiers read on demand; else copied values
    bool updatable = false;    // keyset over one table
    bool appendOnly = false;   // a keyset of no rows: those added are not kept
    QString table;             // stored name of that table
    QList<ColumnInfo> columns; // one per field; name is the field's name
    QStringList origins;       // the table's column behind each field
    QVector<qint64> keys;
    QVector<QVector<QVariant>> rows;

    int pos = -1;
    bool currentDeleted = false;
    qint64 cachedKey = 0;
    bool cacheValid = false;
    QVector<QVariant> cache; // the current row of a keyset, as stored
    std::unique_ptr<Statement> fetch;

    int editMode = 0;
    qint64 editKey = 0;
    QVector<QVariant> buffer;
    QVector<bool> dirty;
    QVector<bool> chunked;
    // The ASCII of the texts of the row added last, by parameter of its INSERT, which
    // SQLite reads in place: made before the INSERTs, so that it outlives them.
    QList<QByteArray> texts;
    // The INSERT of each set of columns written so far (by the bytes of written-or-not),
    // prepared and kept, since a table filled row by row writes the same few sets again
    // and again; the set of the last row added and its INSERT, which the next row most
    // often writes again.
    QHash<QByteArray, std::shared_ptr<Statement>> inserts;
    QByteArray written;
    Statement *lastInsert = nullptr;

    bool noMatch = false;
    qint64 lastModified = -1;
    QString index;
    QStringList indexColumns;
    // The SELECT of a Seek by comparison and number of key values, made once per index:
    // a converter seeks thousands of times.
    QHash<QPair<QString, int>, QString> seekSql;

    QHash<qint64, int> positions; // key to place, made when first needed
    bool positionsValid = false;
    int positionOf(qint64 key);

    int count() const { return keyset ? int(keys.size()) : int(rows.size()); }
    bool hasCurrent() const { return !currentDeleted && pos >= 0 && pos < count(); }
    void checkOpen() const;
    const QVector<QVariant> &current();
    QVariant fieldValue(int i);
    void cancelEdit();
    void loadKeys();
};

// appendOnly: none of the table's rows are read (RecordsetData::appendOnly).
std::shared_ptr<RecordsetData> openTableData(const ConnectionPtr &conn, const QString &storedTable,
                                             bool appendOnly = false);
std::shared_ptr<RecordsetData> openQueryData(const ConnectionPtr &conn, const QString &sql, int type,
                                             const QVariantList &values);

} // namespace dao
