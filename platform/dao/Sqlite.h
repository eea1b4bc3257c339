// Sqlite.h - the thin layer over the sqlite3 C API that the DAO classes share: one
// connection, prepared statements whose values are always bound, the columns of a
// table, and the conversion of values between SQLite and the engine's field types.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

// A column of a table as the engine sees it.
struct ColumnInfo {
    QString name;
    int type = 0; // DataType; 0 for a column whose declared type we do not know
    int size = 0; // characters of a text field, bytes of a number
    bool counter = false;
    bool required = false;
    bool primaryKey = false;
    QString defaultSql; // the default as SQL text, empty for none
};

// One open SQLite connection. Recordsets share it; Database::Close ends it for all of
// them, after which every use raises engine error 3420.
class Connection {
public:
    Connection(sqlite3 *db, QString path, bool readOnly);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const;
    bool isOpen() const { return m_db != nullptr; }
    void close();
    const QString &path() const { return m_path; }
    bool readOnly() const { return m_readOnly; }
    // Raises the engine error for SQLite result code rc on this connection.
    [[noreturn]] void fail(int rc) const;

    // Prepared statements kept for their next use: preparing costs more than running
    // the lookups that the programs make by the thousand.
    sqlite3_stmt *takeCached(const QString &sql);
    void giveBack(const QString &sql, sqlite3_stmt *stmt);
    // The columns of each table read so far, and the schema version they belong to.
    QHash<QString, QList<ColumnInfo>> columnCache;
    qint64 columnCacheVersion = -1;

private:
    void clearCache();
    QHash<QString, sqlite3_stmt *> m_cache;
    sqlite3 *m_db;
    QString m_path;
    bool m_readOnly;
};
using ConnectionPtr = std::shared_ptr<Connection>;

// Changes that happen whole: a savepoint taken at construction and released by
// release(); leaving the scope without release() (an error on its way) rolls the
// changes back. Savepoints nest inside a transaction of the caller.
class Savepoint {
public:
    Savepoint(const ConnectionPtr &conn, const char *name);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    void release();

private:
    ConnectionPtr m_conn;
    QByteArray m_name;
    bool m_open = true;
};

// Opens a SQLite file; the error numbers are the engine's (3024 missing file, 3343 not a
// database, 3045 in use). The file is read once so that a damaged file fails here.
ConnectionPtr openConnection(const QString &path, bool readOnly, bool create = false);

// How long a connection waits for another's lock before error 3050 (default 2000 ms).
void setBusyTimeout(int milliseconds);

// A prepared statement: exactly one statement (text after it raises error 3142).
class Statement {
public:
    Statement(ConnectionPtr conn, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const QVariant &value); // 1-based
    void bindAll(const QVariantList &values, int first = 1);
    int parameterCount() const;
    bool step(); // true while there is a row
    void reset();
    void run(const QVariantList &values = {}); // bind, step to the end, reset

    int columnCount() const;
    QString columnName(int i) const;
    QString columnTable(int i) const;  // the table a result column comes from, or empty
    QString columnOrigin(int i) const; // that table's column, or empty
    QString columnDeclType(int i) const;
    QVariant value(int i, int daoType = 0) const;
    qint64 int64(int i) const;
    bool isNull(int i) const;
    sqlite3_stmt *handle() const { return m_stmt; }
    const ConnectionPtr &connection() const { return m_conn; }

private:
    ConnectionPtr m_conn;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};

// The table's name as stored, found without regard to case; empty when there is none.
QString storedTableName(const ConnectionPtr &conn, const QString &name);
QList<ColumnInfo> tableColumns(const ConnectionPtr &conn, const QString &storedTable);

// Field type from a declared SQLite type, and back.
int typeFromDeclared(const QString &declared, int *size);
QString declaredFromType(int type, int size); // raises 3259 for an unknown type

// A value as read from SQLite, in the form of the field type (Null: an invalid QVariant).
QVariant fromStorage(const QVariant &stored, int type);
// A value made fit for a column before it is written: converted to the column's type
// (3421 when it cannot be), text sizes checked (3163).
QVariant toColumn(const QVariant &value, const ColumnInfo &column);
// A constant as SQL text, for the one place SQL cannot take a bound value: a column's
// default in a table definition.
QString sqlLiteral(const QVariant &value);

} // namespace dao
