// Recordset.h - rows of a table or a query, walked and edited as the engine's recordsets
// are: a current record, moves, finds, seeks on an index, and add, edit and delete.
//
// A table recordset and a dynaset over a query of one table keep the row identifiers and
// read each row when it becomes current, so they see the current values and can be
// edited. A snapshot, and any query over several tables or with computed columns, is a
// read-only copy of its rows taken when it opens. RecordCount is exact from the start.
#pragma once

#include "platform/dao/DaoTypes.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

namespace dao {

struct RecordsetData;
class Recordset;

// One field of a recordset's current record (or of the record being added or edited).
class Field {
public:
    QString Name() const;
    int Type() const; // DataType, 0 when the type is not known
    int Size() const;
    bool isCounter() const;

    // Null is an invalid QVariant; dates are QDateTime, Yes/No fields bool.
    QVariant Value() const;
    bool isNull() const { return !Value().isValid(); }
    // Only between AddNew or Edit and Update (3020 otherwise).
    void setValue(const QVariant &value);

    // Long binary values in pieces: the first AppendChunk after AddNew or Edit replaces the
    // value, the following ones add to it.
    void AppendChunk(const QByteArray &bytes);
    QByteArray GetChunk(qint64 offset, qint64 bytes) const;
    qint64 FieldSize() const;

private:
    friend class Recordset;
    Field(std::shared_ptr<RecordsetData> data, int index) : m_data(std::move(data)), m_index(index) {}
    std::shared_ptr<RecordsetData> m_data;
    int m_index;
};

class Recordset {
public:
    Recordset() = default;

    bool isOpen() const;
    void Close();
    int Type() const; // RecordsetType
    bool Updatable() const;
    QString tableName() const; // the table rows are written to; empty for a read-only query

    // Position. Moving away from a record being added or edited drops the changes.
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int RecordCount() const;
    int AbsolutePosition() const; // 0-based, -1 without a current record

    // Bookmarks stay valid while the recordset is open.
    qint64 Bookmark() const;
    void setBookmark(qint64 bookmark);
    qint64 LastModified() const;

    int FieldCount() const;
    Field Fields(int index) const;           // 3265 out of range
    Field Fields(const QString &name) const; // without regard to case; 3265 when missing
    Field operator[](const QString &name) const { return Fields(name); }
    bool hasField(const QString &name) const;

    // Criteria are an SQL condition over the recordset's fields, with "?" for values;
    // text compares without regard to case. The position stays when nothing matches.
    void FindFirst(const QString &criteria, const QVariantList &values = {});
    void FindLast(const QString &criteria, const QVariantList &values = {});
    void FindNext(const QString &criteria, const QVariantList &values = {});
    void FindPrevious(const QString &criteria, const QVariantList &values = {});
    bool NoMatch() const;

    // Table recordsets only: "PrimaryKey" or the name of an index of the table. Setting it
    // orders the rows by the index and makes the first one current.
    QString Index() const;
    void setIndex(const QString &index);
    // comparison: "=", ">=", ">", "<=" or "<"; key: values of the index's first fields.
    void Seek(const QString &comparison, const QVariantList &key);

    void AddNew(); // a counter field's value can be read at once
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;

private:
    friend class Database;
    explicit Recordset(std::shared_ptr<RecordsetData> data) : m_data(std::move(data)) {}
    RecordsetData &data() const;
    void find(const QString &criteria, const QVariantList &values, int from, int step);
    std::shared_ptr<RecordsetData> m_data;
};

} // namespace dao
