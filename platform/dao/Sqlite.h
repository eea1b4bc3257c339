// Sqlite.h - the thin layer over the sqlite3 C API that the DAO classes share: one
// connection, prepared statements whose values are always bound, the columns of a
// table, and the conversion of values between SQLite and the engine's field types.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>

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

// What a query's recordset is made of.
struct QueryShape {
    QString keySql; // the query of its rows' identifiers; empty for a copy of its rows
    QString table;  // the table a keyset's rows are read from and written to
    QList<ColumnInfo> columns;
    QStringList origins; // the table's column behind each field
};

// One open SQLite connection. Recordsets share it; Database::Close ends it for all of
// them, after which every use raises engine error 3420. Every failure is raised through
// one mapping of SQLite's result codes to the engine's errors (DaoError.h).
class Connection {
public:
    // original: for a working copy, the file it was copied from (see openWorkingCopy).
    Connection(sqlite3 *db, QString path, bool readOnly, QString original = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The SQLite handle, for the database layer's own files only.
    sqlite3 *handle() const;
    bool isOpen() const { return m_db != nullptr; }
    void close();
    const QString &path() const { return m_path; }
    bool readOnly() const { return m_readOnly; }
    // Raises the engine error for SQLite result code rc on this connection.
    [[noreturn]] void fail(int rc) const;
    // SQLite's extended result code of the last failure that fail() raised (0 before any):
    // what a caller that acts on one kind of failure alone asks once it caught the error.
    int lastFailure() const { return m_lastFailure; }
    // The engine's error that fail() raised last: why SQLite ended a transaction on its
    // own, for a caller that finds it ended later.
    struct RaisedError {
        quint64 serial = 0; // the errors fail() raised up to this one; 0 before any
        int number = 0;
        QString description, source;
    };
    const RaisedError &lastRaised() const { return m_lastRaised; }

    // Our own SQL without values and without rows: one statement or several (a schema,
    // a savepoint). Never text from outside: values go through Statement, bound.
    void execute(const QString &sql);
    // The first bytes of the blob (or text) in column of table's row, at most `bytes`, read
    // without the rest: SQLite reads only the pages that hold them. None when there is no
    // such row, or the value is null or a number.
    std::optional<QByteArray> blobHead(const char *table, const char *column, qint64 row,
                                       qsizetype bytes) const;
    // The row id of the last row inserted, and the rows the last change touched.
    qint64 lastInsertId() const;
    int changes() const;
    // The rows changed since the connection opened, triggers' changes included.
    qint64 totalChanges() const;
    // How long this connection waits for another's lock before error 3050 (0: not at all).
    void setBusyTimeout(int milliseconds);
    int busyTime() const { return m_busyTime; } // as last set
    // Whether a transaction is open, as SQLite itself says: it ends one on its own when a
    // write fails for want of disk, of memory or of time.
    bool inTransaction() const;
    // Makes room in the file for every page of the open transaction, so that committing
    // it needs no more disk: a full disk fails here (error 61) with the transaction still
    // open and whole, where a COMMIT that found the disk full would roll it back.
    void reserveForCommit();
    // The bytes of the pages that the open transaction changed or added, which SQLite
    // holds in its cache until the commit where the cache may not spill: the records of
    // a journal kept in memory, one per changed page, and the pages beyond the file's
    // size at the transaction's start, which its header gives. 0 with no such journal.
    qint64 bytesHeldByTransaction();
    // Lets go of the cached pages that no statement is reading and no transaction has
    // changed: they come back from the file, or from the system's copy of it, when read
    // again. The bytes the cache holds afterwards.
    qint64 releaseCachedPages();
    // Whether a Savepoint of this connection is open.
    bool inSavepoint() const { return m_savepoints > 0; }
    // Where the file's contents stand: a value read from the main file is still the stored
    // one while a later mark is unchangedSince the one taken when it was read. It moves with
    // every row this connection changes (triggers included), every rollback, a savepoint's
    // too, and every commit of another connection; while no transaction holds the file's
    // lock, another connection may write at any moment, so no two marks are alike.
    struct ChangeMark {
        qint64 changes = 0;
        quint64 rollbacks = 0;
        unsigned dataVersion = 0;
        bool held = false; // taken while a transaction held the file's lock
        bool unchangedSince(const ChangeMark &earlier) const {
            return held && earlier.held && changes == earlier.changes && rollbacks == earlier.rollbacks &&
                   dataVersion == earlier.dataVersion;
        }
    };
    ChangeMark changeMark() const;

    // The work a statement may still do from now: SQLite stops it (error 3360) once the
    // thread has spent that much processor time in it, counted from the first time SQLite
    // reports progress (after a few thousand instructions). 0 lifts the bound.
    void boundWork(qint64 nanoseconds);
    // The processor time spent since that first report; 0 when there was none.
    qint64 workSinceFirstLook() const;

    // Prepared statements kept for their next use: preparing costs more than running
    // the lookups that the programs make by the thousand. The one unused longest goes first.
    // A kept statement stays where it is while in use, so taking and giving it back costs
    // one look-up of its text.
    struct Kept {
        sqlite3_stmt *stmt = nullptr;
        quint64 lastUse = 0;
        bool inUse = false;
        bool dropped = false; // let go of by the connection while in use: finalized when given back
        // Its text may go back to a savepoint, which calls no hook: the change mark moves.
        bool rollsBack = false;
    };
    // A kept statement of sql not in use, now in use; nullptr when there is none. A text
    // run by several statements at once (a recordset holds one) has one kept for each.
    Kept *takeCached(const QString &sql);
    // Keeps stmt, just prepared for sql, as in use; nullptr when the connection is closed.
    Kept *keep(const QString &sql, sqlite3_stmt *stmt);
    void giveBack(Kept *kept);
    // The file's schema version as SQLite counts it (any change of a table, index or view
    // raises it), or -1 when the connection may not read it. What is kept of the schema
    // below, and the kept statements, are emptied whenever the version moves or a rollback
    // may have taken it back, so that they are never stale.
    qint64 schemaVersion();
    // The columns of each table read so far.
    QHash<QString, QList<ColumnInfo>> columnCache;
    // The tables and views by their name folded as SQLite folds case; read when first needed.
    QHash<QString, QString> tableNames;
    bool tableNamesRead = false;
    // The shapes of the recordsets of query texts, as keysets where they can be and as
    // copies of their rows.
    QHash<QString, QueryShape> keysetShapes;
    QHash<QString, QueryShape> copyShapes;

private:
    friend class Savepoint;
    friend class Statement;
    void clearCache();
    // Whether sql may roll anything back: the change mark moves whenever it runs.
    static bool mayRollBack(const QString &sql);
    // The number a pragma of our own gives, through a kept statement; none when it fails.
    std::optional<qint64> pragmaNumber(const QString &pragma);
    void forgetSchema(); // what is kept above of the schema
    static int stopRunaway(void *connection);
    static void forgetSchemaVersion(void *connection);
    std::unordered_multimap<QString, std::unique_ptr<Kept>> m_cache;
    quint64 m_uses = 0;
    qint64 m_schemaVersion = -1;
    int m_savepoints = 0;
    quint64 m_rollbacks = 0;
    qint64 m_workBound = 0; // processor time in ns SQLite may still spend; 0: no bound
    qint64 m_firstLook = 0; // the thread's processor time at the first progress report
    int m_busyTime = 0;
    mutable int m_lastFailure = 0;
    mutable RaisedError m_lastRaised;
    sqlite3 *m_db;
    QString m_path;
    bool m_readOnly;
    QString m_original; // the file a working copy was copied from; empty for any other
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
// Every connection to a file is made here, with the same guards against what a file
// from outside may hold. The file is opened by its absolute path, so a name is always
// a file's name and never read as an SQLite URI ("file:x?mode=memory").
ConnectionPtr openConnection(const QString &path, bool readOnly, bool create = false);
// openConnection of path, a working copy of the file original: an error about the
// database's contents (3049 damaged, 3343 not a database) names original, the file the
// user opened, whose bytes they are; one about the copy itself names the copy, as do all
// where original is empty.
ConnectionPtr openWorkingCopy(const QString &path, const QString &original, bool readOnly = false);
// The same for a look that must answer at once: the connection never waits for another's
// lock (busy time 0), from its first read on, so a file locked elsewhere fails the open
// with 3045 straight away. The busy time of other connections stays as it is.
ConnectionPtr openConnectionNoWait(const QString &path, bool readOnly);
// A private database in memory.
ConnectionPtr openMemoryConnection();

// How long a connection opened from now on waits for another's lock before error 3050
// (default 2000 ms).
void setBusyTimeout(int milliseconds);
int busyTimeout();

// Limits on what a file's contents can make a statement do, so that a query that never
// ends (a recursive view in a file, a user's filter) ends in an error instead of a hang:
// the processor time one statement may take in SQLite from its first step to its reset
// (default 10 s; error 3360 beyond it), and the memory SQLite may hold in the whole
// process (default 512 MB; error 7 beyond it).
void setStatementTimeLimit(int milliseconds);
int statementTimeLimit();
void setMemoryLimit(qint64 bytes);
qint64 memoryLimit();

// A prepared statement: exactly one statement (text after it raises error 3142).
class Statement {
public:
    Statement(ConnectionPtr conn, const QString &sql);
    Statement(Statement &&other) noexcept;
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement &operator=(Statement &&) = delete;

    // Values by their type, 1-based: invalid or null as NULL, booleans and whole numbers
    // as integers, reals, dates as OLE day numbers, bytes as a blob, else the text.
    Statement &bind(int index, const QVariant &value);
    // Text keeps embedded NULs; a null QString binds NULL.
    Statement &bind(int index, const QString &text);
    Statement &bind(int index, const QByteArray &bytes);
    Statement &bind(int index, double value);
    template <typename Number>
    requires std::is_integral_v<Number> || std::is_enum_v<Number> Statement &bind(int index, Number value) {
        return bindInteger(index, qint64(value));
    }
    Statement &bindNull(int index);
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
    // The stored value (Null: an invalid QVariant) in the form of the field type daoType
    // (0: as stored: integers as qint64, reals as double, text, bytes).
    QVariant value(int i, int daoType = 0) const;
    qint64 int64(int i) const;
    double real(int i) const;
    QString text(int i) const; // a null QString for Null
    // The same, as same itself when that holds the same text: rows that repeat a text (the
    // protocols of a device's ports) share one copy of it rather than each making its own.
    QString text(int i, const QString &same) const;
    // The text as SQLite holds it when each of its bytes is ASCII, and so a character: a
    // caller that packs what it reads takes it without a text made of it. Nothing for
    // Null or a text with other characters.
    std::optional<QLatin1StringView> asciiText(int i) const;
    QByteArray blob(int i) const;
    bool isNull(int i) const;
    sqlite3_stmt *handle() const { return m_stmt; }
    const ConnectionPtr &connection() const { return m_conn; }

private:
    Statement &bindInteger(int index, qint64 value);
    void check(int rc) const;

    ConnectionPtr m_conn;
    sqlite3_stmt *m_stmt = nullptr;
    Connection::Kept *m_kept = nullptr; // nullptr for a statement the connection does not keep
    qint64 m_work = 0;                  // processor time spent in SQLite since the last reset, in ns
};

// The table's name as stored, found without regard to case; empty when there is none.
QString storedTableName(const ConnectionPtr &conn, const QString &name);
QList<ColumnInfo> tableColumns(const ConnectionPtr &conn, const QString &storedTable);

// Field type from a declared SQLite type, and back.
int typeFromDeclared(const QString &declared, int *size);
QString declaredFromType(int type, int size); // raises 3259 for an unknown type

// A value as read from SQLite, in the form of the field type (Null: an invalid QVariant).
QVariant fromStorage(const QVariant &stored, int type);
// Reads outside input: a stored date as the files that other tools write hold one. A
// number (REAL or INTEGER) or a text that is a number is an OLE day number, whatever the
// column's declared type; a date, or a text in ISO form, is taken as it is. Anything
// else, Null included, gives an invalid QDateTime.
QDateTime dateFromStored(const QVariant &stored);
// A value made fit for a column before it is written: converted to the column's type
// (3421 when it cannot be), text sizes checked (3163).
QVariant toColumn(const QVariant &value, const ColumnInfo &column);
// A constant as SQL text, for the one place SQL cannot take a bound value: a column's
// default in a table definition.
QString sqlLiteral(const QVariant &value);

} // namespace dao
