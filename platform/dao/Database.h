// Database.h - a database file opened as the engine opened one: shared or exclusive,
// read-only or for writing; its table definitions, recordsets and statements.
#pragma once

#include "platform/dao/DaoTypes.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace dao {

class Connection;

class Database {
public:
    Database() = default; // closed

    bool isOpen() const;
    QString Name() const; // the file's path
    bool isReadOnly() const;
    bool isExclusive() const { return m_exclusive; }
    // The format version the file declares, as the engine gave it ("2.0"): its header's
    // user version as a major number; "0.0" for a file that declares none.
    QString Version() const;
    // Ends the database and every recordset opened on it; a closed one may be closed again.
    void Close();

    // One SQL statement with its values bound to its "?" marks.
    void Execute(const QString &sql, const QVariantList &values = {});
    int RecordsAffected() const { return m_affected; }

    // source: a table's name (a table recordset unless another type is asked for) or a
    // query in SQLite's dialect with "?" for values. options: RecordsetOption values;
    // dbAppendOnly only with a table's name (3001 otherwise).
    Recordset OpenRecordset(const QString &source, int type = dbOpenDefault, const QVariantList &values = {},
                            int options = 0);

    // A query that a user wrote in the Jet dialect (a stored filter, DBFILTER.INI): it is
    // translated, and run read-only on a connection of its own that allows one reading
    // statement only. The result is a read-only snapshot.
    Recordset OpenFilter(const QString &jetQuery) const;

    dao::TableDefs TableDefs() const;
    TableDef CreateTableDef(const QString &name) const; // name checked (3125)

    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // The connection under the database, for statements of the layer's own.
    std::shared_ptr<Connection> connection() const { return conn(); }

private:
    friend Database OpenDatabase(const QString &, bool, bool);
    friend Database OpenWorkingCopy(const QString &, const QString &, bool);
    friend Database CreateDatabase(const QString &);
    std::shared_ptr<Connection> conn() const;
    std::shared_ptr<Connection> m_conn;
    bool m_exclusive = false;
    int m_affected = 0;
};

// Opens a database file. Exclusive holds the file's lock until Close, so no other
// connection can read or write it meanwhile. Errors: 3024 no such file, 3343 not a
// database, 3045 in use by an exclusive holder, 3051 cannot be opened.
Database OpenDatabase(const QString &path, bool exclusive = false, bool readOnly = false);
// Opens path, a working copy of the file original, shared: its errors about the
// database's contents name original (openWorkingCopy).
Database OpenWorkingCopy(const QString &path, const QString &original, bool readOnly = false);

// A new, empty database file (3204 when the file exists).
Database CreateDatabase(const QString &path);

} // namespace dao
