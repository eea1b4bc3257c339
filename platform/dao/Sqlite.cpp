#include "platform/dao/Sqlite.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <sqlite3.h>

namespace dao {

static int g_busyTimeout = 2000;
static int g_statementTimeLimit = 10'000;
static qint64 g_memoryLimit = qint64(512) << 20;

void setBusyTimeout(int milliseconds) {
    g_busyTimeout = milliseconds;
}

int busyTimeout() {
    return g_busyTimeout;
}

void setStatementTimeLimit(int milliseconds) {
    g_statementTimeLimit = milliseconds;
}

int statementTimeLimit() {
    return g_statementTimeLimit;
}

void setMemoryLimit(qint64 bytes) {
    g_memoryLimit = bytes;
    sqlite3_hard_heap_limit64(bytes);
}

qint64 memoryLimit() {
    return g_memoryLimit;
}

namespace {

// The processor time of this thread: what a statement costs, whatever else the machine
// runs meanwhile and however long it waits for a lock.
qint64 threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The bound on one call into SQLite: the statement's remaining work, lifted when the
// call returns. The clock is first read when SQLite reports progress, so a call that
// ends within a few thousand instructions (a lookup, one row) reads it not at all: its
// processor clock is a system call, and statements run by the thousand.
class WorkWindow {
public:
    WorkWindow(Connection &conn, qint64 spent) : m_conn(conn) {
        const qint64 limit = qint64(g_statementTimeLimit) * 1'000'000;
        m_conn.boundWork(limit > 0 ? std::max<qint64>(limit - spent, 1) : 0);
    }
    ~WorkWindow() { m_conn.boundWork(0); }
    WorkWindow(const WorkWindow &) = delete;
    WorkWindow &operator=(const WorkWindow &) = delete;
    qint64 elapsed() const { return m_conn.workSinceFirstLook(); }

private:
    Connection &m_conn;
};

// Pragmas run through kept statements: before every commit, and as a transaction's edits grow.
const QString kPageCount = QStringLiteral("PRAGMA page_count");
const QString kPageSize = QStringLiteral("PRAGMA page_size");

} // namespace

// How many of SQLite's instructions run between two looks at the clock: often enough
// to stop within a millisecond, rarely enough to cost nothing measurable.
static constexpr int kInstructionsPerLook = 10'000;

Connection::Connection(sqlite3 *db, QString path, bool readOnly, QString original)
    : m_db(db), m_path(std::move(path)), m_readOnly(readOnly), m_original(std::move(original)) {
    if (m_db) {
        sqlite3_progress_handler(m_db, kInstructionsPerLook, stopRunaway, this);
        sqlite3_rollback_hook(m_db, forgetSchemaVersion, this);
    }
}

Connection::~Connection() {
    close();
}

std::optional<QByteArray> Connection::blobHead(const char *table, const char *column, qint64 row,
                                               qsizetype bytes) const {
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(handle(), "main", table, column, row, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        return std::nullopt;
    }
    QByteArray head(std::min<qsizetype>(bytes, sqlite3_blob_bytes(blob)), Qt::Uninitialized);
    const bool read = sqlite3_blob_read(blob, head.data(), int(head.size()), 0) == SQLITE_OK;
    sqlite3_blob_close(blob);
    if (!read)
        return std::nullopt;
    return head;
}

sqlite3 *Connection::handle() const {
    if (!m_db)
        raiseJet(jetObjectClosed);
    return m_db;
}

void Connection::clearCache() {
    for (auto &[sql, kept] : m_cache) {
        if (kept->inUse)
            kept.release()->dropped = true; // its statement finalizes it when done
        else
            sqlite3_finalize(kept->stmt);
    }
    m_cache.clear();
}

Connection::Kept *Connection::takeCached(const QString &sql) {
    const auto [first, last] = m_cache.equal_range(sql);
    for (auto it = first; it != last; ++it) {
        if (!it->second->inUse) {
            it->second->inUse = true;
            return it->second.get();
        }
    }
    return nullptr;
}

Connection::Kept *Connection::keep(const QString &sql, sqlite3_stmt *stmt) {
    if (!m_db)
        return nullptr;
    constexpr size_t kKept = 256;
    if (m_cache.size() >= kKept) {
        auto oldest = m_cache.end();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
            if (!it->second->inUse &&
                (oldest == m_cache.end() || it->second->lastUse < oldest->second->lastUse))
                oldest = it;
        if (oldest != m_cache.end()) {
            sqlite3_finalize(oldest->second->stmt);
            m_cache.erase(oldest);
        }
    }
    auto kept = std::make_unique<Kept>();
    kept->stmt = stmt;
    kept->inUse = true;
    kept->rollsBack = mayRollBack(sql);
    return m_cache.emplace(sql, std::move(kept))->second.get();
}

void Connection::giveBack(Kept *kept) {
    if (kept->dropped) {
        sqlite3_finalize(kept->stmt);
        delete kept;
        return;
    }
    sqlite3_reset(kept->stmt);
    sqlite3_clear_bindings(kept->stmt);
    kept->inUse = false;
    kept->lastUse = ++m_uses;
}

bool Connection::mayRollBack(const QString &sql) {
    return sql.contains(QLatin1String("ROLLBACK"), Qt::CaseInsensitive);
}

void Connection::execute(const QString &sql) {
    sqlite3 *db = handle();
    const WorkWindow window(*this, 0);
    // Going back to a savepoint calls no hook: the change mark moves here.
    if (mayRollBack(sql))
        ++m_rollbacks;
    // A single statement (BEGIN, COMMIT, a savepoint) is kept like any other: programs
    // run them at every step. Several go through SQLite's own loop.
    Kept *kept = takeCached(sql);
    if (!kept) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               &tail) == SQLITE_OK &&
            stmt &&
            std::all_of(tail, text.constData() + text.size(), [](char c) { return c == ' ' || c == '\n'; }))
            kept = keep(sql, stmt);
        if (!kept) {
            sqlite3_finalize(stmt);
            char *message = nullptr;
            const int rc = sqlite3_exec(db, text.constData(), nullptr, nullptr, &message);
            sqlite3_free(message); // the connection's own message says the same
            if (rc != SQLITE_OK)
                fail(rc);
            return;
        }
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(kept->stmt);
    if (rc != SQLITE_DONE) {
        // The message is taken before the statement is reset and given back.
        struct GiveBack {
            Connection &conn;
            Kept *kept;
            ~GiveBack() { conn.giveBack(kept); }
        } giveBack{*this, kept};
        fail(rc);
    }
    giveBack(kept);
}

qint64 Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(handle());
}

int Connection::changes() const {
    return sqlite3_changes(handle());
}

qint64 Connection::totalChanges() const {
    return sqlite3_total_changes64(handle());
}

void Connection::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(handle(), milliseconds);
    m_busyTime = milliseconds;
}

bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(handle()) == 0;
}

void Connection::reserveForCommit() {
    sqlite3 *db = handle();
    // A transaction that wrote nothing commits nothing: growing the file to whole chunks
    // for it would need room that its commit never uses.
    if (sqlite3_txn_state(db, "main") != SQLITE_TXN_WRITE)
        return;
    // Within the transaction, page_count counts the pages it added.
    sqlite3_int64 bytes = pragmaNumber(kPageCount).value_or(0) * pragmaNumber(kPageSize).value_or(0);
    // The size hint grows the file only in whole chunks; it allocates the space, so
    // that writing the pages later cannot find the disk full.
    int chunk = 64 * 1024;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_CHUNK_SIZE, &chunk);
    const int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_SIZE_HINT, &bytes);
    // Growing a file fails for want of space (or of quota), whatever code the system gives.
    if (rc != SQLITE_OK && rc != SQLITE_NOTFOUND)
        raiseSqlite(SQLITE_FULL, QString::fromUtf8(sqlite3_errstr(rc)), m_path);
}

qint64 Connection::bytesHeldByTransaction() {
    sqlite3_file *journal = nullptr;
    if (sqlite3_file_control(handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK ||
        !journal || !journal->pMethods)
        return 0;
    // The header: 8 bytes of magic, the record count, the checksum's seed, then the
    // file's page count at the start, each 4 bytes with the high byte first.
    unsigned char header[20];
    sqlite3_int64 journalBytes = 0;
    if (journal->pMethods->xFileSize(journal, &journalBytes) != SQLITE_OK ||
        journalBytes < sqlite3_int64(sizeof header) ||
        journal->pMethods->xRead(journal, header, int(sizeof header), 0) != SQLITE_OK)
        return 0;
    const qint64 page = pragmaNumber(kPageSize).value_or(0);
    if (page <= 0)
        return 0;
    const qint64 pagesAtStart = qint64(header[16]) << 24 | header[17] << 16 | header[18] << 8 | header[19];
    const qint64 added = std::max<qint64>(0, pragmaNumber(kPageCount).value_or(0) - pagesAtStart);
    // A record is the page's number, its original content and a checksum.
    const qint64 changed = journalBytes / (page + 8);
    return (changed + added) * page;
}

qint64 Connection::releaseCachedPages() {
    sqlite3 *db = handle();
    sqlite3_db_release_memory(db);
    int used = 0, highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

void Connection::boundWork(qint64 nanoseconds) {
    m_workBound = nanoseconds;
    m_firstLook = 0;
}

qint64 Connection::workSinceFirstLook() const {
    return m_firstLook != 0 ? threadTime() - m_firstLook : 0;
}

int Connection::stopRunaway(void *connection) {
    auto *conn = static_cast<Connection *>(connection);
    if (conn->m_workBound == 0)
        return 0;
    const qint64 now = threadTime();
    if (conn->m_firstLook == 0)
        conn->m_firstLook = now;
    return now - conn->m_firstLook > conn->m_workBound ? 1 : 0;
}

// A rollback takes the schema's version number back, and the next change would give
// that number again to another schema: what is kept is read anew, and the change
// mark moves.
void Connection::forgetSchemaVersion(void *connection) {
    auto *conn = static_cast<Connection *>(connection);
    conn->m_schemaVersion = -1;
    ++conn->m_rollbacks;
}

Connection::ChangeMark Connection::changeMark() const {
    sqlite3 *db = handle();
    ChangeMark mark;
    // Holding the lock, no other connection can commit (a WAL reader's snapshot stays
    // too); the pager's data version moves with every commit, ours or another's, as the
    // lock is taken again.
    mark.held = sqlite3_txn_state(db, "main") != SQLITE_TXN_NONE;
    if (!mark.held)
        return mark;
    mark.changes = sqlite3_total_changes64(db);
    mark.rollbacks = m_rollbacks;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &mark.dataVersion) != SQLITE_OK)
        mark.held = false;
    return mark;
}

std::optional<qint64> Connection::pragmaNumber(const QString &pragma) {
    Kept *kept = takeCached(pragma);
    sqlite3_stmt *stmt = kept ? kept->stmt : nullptr;
    if (!stmt) {
        const QByteArray text = pragma.toUtf8();
        if (sqlite3_prepare_v3(handle(), text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return std::nullopt;
        }
        kept = keep(pragma, stmt);
    }
    std::optional<qint64> value;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    if (kept)
        giveBack(kept);
    else
        sqlite3_finalize(stmt);
    return value;
}

qint64 Connection::schemaVersion() {
    // A connection that may not run pragmas, or finds the file locked, keeps nothing.
    static const QString sql = QStringLiteral("PRAGMA schema_version");
    const qint64 version = pragmaNumber(sql).value_or(-1);
    if (version < 0 || version != m_schemaVersion) {
        // A kept statement tells its columns as they were when it was made, until it next runs.
        if (version >= 0)
            clearCache();
        forgetSchema();
        m_schemaVersion = version;
    }
    return version;
}

void Connection::forgetSchema() {
    columnCache.clear();
    tableNames.clear();
    tableNamesRead = false;
    keysetShapes.clear();
    copyShapes.clear();
}

void Connection::close() {
    clearCache();
    forgetSchema();
    if (m_db) {
        // Statements still held by recordsets are finalized when they go; v2 waits for them.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::fail(int rc) const {
    const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    m_lastFailure = (code & 0xff) == (rc & 0xff) ? code : rc;
    try {
        // The limits set in this layer are reported in its words, with the limit reached.
        switch (rc & 0xff) {
        case SQLITE_INTERRUPT:
            raiseJet(jetQueryTooComplex, QString::number(g_statementTimeLimit / 1000.0, 'g', 3));
        case SQLITE_NOMEM:
            vb::raise(vb::Err::OutOfMemory,
                      QStringLiteral("Out of memory: the database engine may use at most %1 MB.")
                          .arg(g_memoryLimit >> 20),
                      QStringLiteral("DAO"));
        default:
            break;
        }
        raiseSqlite(m_lastFailure, message, m_path, m_original);
    } catch (const vb::VbError &e) {
        m_lastRaised = {m_lastRaised.serial + 1, e.number(), e.description(), e.source()};
        throw;
    }
}

namespace {

// What every connection gets before anything reads its file: a file may come from
// outside (a palette, a merge file, a sheet from someone else), so its schema may run no
// function of ours and nothing may write around the engine. Every setting that guards
// against a file's contents belongs here, so that no connection misses one.
void guardAgainstTheFile(sqlite3 *db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Opens file (an absolute path, or ":memory:") with flags under the name name (a working
// copy of original, where that is given); the connection's settings are the same for
// every file.
ConnectionPtr open(const QString &file, const QString &name, int flags, bool readOnly, int busyTimeout,
                   const QString &original = {}) {
    // The memory limit holds for the whole process, so it is set once, before the first
    // connection exists.
    static const bool memoryLimited = (sqlite3_hard_heap_limit64(g_memoryLimit), true);
    Q_UNUSED(memoryLimited);
    sqlite3 *db = nullptr;
    // Each connection is used by one thread only (the programs have one), so SQLite
    // need not lock its mutex on every call.
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    auto conn = std::make_shared<Connection>(db, name, readOnly, original);
    if (rc != SQLITE_OK) {
        if (!db)
            vb::raise(vb::Err::OutOfMemory, {}, QStringLiteral("DAO"));
        raiseSqlite(rc, QString::fromUtf8(sqlite3_errmsg(db)), name, original);
    }
    sqlite3_extended_result_codes(db, 1);
    conn->setBusyTimeout(busyTimeout);
    guardAgainstTheFile(db);
    return conn;
}

ConnectionPtr openFile(const QString &path, bool readOnly, bool create, int busyTimeout,
                       const QString &original = {}) {
    const QFileInfo info(path);
    if (!create && !info.exists())
        raiseJet(jetFileNotFound, path);
    if (info.isDir())
        raiseJet(jetCannotOpen, path);
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    // An absolute path is never taken for a URI, whatever SQLite was built to accept.
    ConnectionPtr conn = open(info.absoluteFilePath(), path, flags, readOnly, busyTimeout, original);
    // Read the schema now, so that a file that is not a database, or one locked by
    // another program, fails at the open and not at the first use.
    sqlite3 *db = conn->handle();
    sqlite3_stmt *stmt = nullptr;
    int check = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (check == SQLITE_OK)
        check = sqlite3_step(stmt) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(stmt);
    if ((check & 0xff) == SQLITE_BUSY || (check & 0xff) == SQLITE_LOCKED)
        raiseJet(jetFileInUse, path);
    if (check != SQLITE_OK)
        conn->fail(check);
    return conn;
}

} // namespace

ConnectionPtr openConnection(const QString &path, bool readOnly, bool create) {
    return openFile(path, readOnly, create, g_busyTimeout);
}

ConnectionPtr openWorkingCopy(const QString &path, const QString &original, bool readOnly) {
    return openFile(path, readOnly, false, g_busyTimeout, original);
}

ConnectionPtr openConnectionNoWait(const QString &path, bool readOnly) {
    return openFile(path, readOnly, false, 0);
}

ConnectionPtr openMemoryConnection() {
    const QString name = QStringLiteral(":memory:");
    return open(name, name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, false,
                g_busyTimeout);
}

Savepoint::Savepoint(const ConnectionPtr &conn, const char *name) : m_conn(conn), m_name(name) {
    m_conn->execute(QString::fromLatin1("SAVEPOINT " + m_name));
    ++m_conn->m_savepoints;
}

Savepoint::~Savepoint() {
    if (!m_open)
        return;
    --m_conn->m_savepoints;
    if (!m_conn->isOpen())
        return;
    // An error is already on its way; a failure to roll back must not replace it.
    const QByteArray sql = "ROLLBACK TO " + m_name + "; RELEASE " + m_name;
    sqlite3_exec(m_conn->handle(), sql.constData(), nullptr, nullptr, nullptr);
    Connection::forgetSchemaVersion(m_conn.get()); // a savepoint's rollback calls no hook
}

void Savepoint::release() {
    m_conn->execute(QString::fromLatin1("RELEASE " + m_name));
    m_open = false;
    --m_conn->m_savepoints;
}

Statement::Statement(ConnectionPtr conn, const QString &sql) : m_conn(std::move(conn)) {
    sqlite3 *db = m_conn->handle();
    m_kept = m_conn->takeCached(sql);
    if (m_kept) {
        m_stmt = m_kept->stmt;
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    // Kept for the next use (Connection::giveBack), so prepared as a lasting statement.
    const int rc =
        sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, &tail);
    if (rc != SQLITE_OK)
        m_conn->fail(rc);
    if (!m_stmt)
        raiseJet(jetSyntax, sql);
    // Exactly one statement: whatever follows may only be blanks, ";" and comments.
    while (tail && *tail) {
        sqlite3_stmt *next = nullptr;
        const char *rest = nullptr;
        const int tailRc = sqlite3_prepare_v2(db, tail, -1, &next, &rest);
        const bool more = tailRc != SQLITE_OK || next != nullptr;
        sqlite3_finalize(next);
        if (more) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            raiseJet(jetCharactersAfterEnd);
        }
        if (rest == tail)
            break;
        tail = rest;
    }
    m_kept = m_conn->keep(sql, m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_conn(std::move(other.m_conn)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_kept(std::exchange(other.m_kept, nullptr)), m_work(other.m_work) {}

Statement::~Statement() {
    if (m_kept)
        m_conn->giveBack(m_kept);
    else if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK)
        m_conn->fail(rc);
}

// Binds text (empty, never Null). Short ASCII text goes in as the UTF-8 it already is,
// which SQLite keeps as given; UTF-16 it converts at every step of the statement.
static int bindText(sqlite3_stmt *stmt, int index, const QString &text) {
    constexpr qsizetype kShort = 256;
    if (text.size() <= kShort) {
        char bytes[kShort];
        const ushort *units = text.utf16();
        qsizetype i = 0;
        for (; i < text.size() && units[i] < 0x80; ++i)
            bytes[i] = char(units[i]);
        if (i == text.size())
            return sqlite3_bind_text(stmt, index, bytes, int(i), SQLITE_TRANSIENT);
    }
    return sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

Statement &Statement::bind(int index, const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    // The types most rows are made of are read in place rather than converted: a row
    // written binds every one of its values here.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bindInteger(index, *static_cast<const bool *>(value.constData()) ? 1 : 0);
    case QMetaType::Int:
        return bindInteger(index, *static_cast<const int *>(value.constData()));
    case QMetaType::LongLong:
        return bindInteger(index, *static_cast<const qlonglong *>(value.constData()));
    case QMetaType::QString:
        check(bindText(m_stmt, index, *static_cast<const QString *>(value.constData())));
        return *this;
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return bindInteger(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray:
        return bind(index, value.toByteArray());
    case QMetaType::QDateTime:
        return bind(index, vb::ToOleDate(value.toDateTime()));
    case QMetaType::QDate:
        return bind(index, vb::ToOleDate(value.toDate()));
    default: {
        // A Variant's text binds as text even when it is empty (a null QString too).
        check(bindText(m_stmt, index, value.toString()));
        return *this;
    }
    }
}

Statement &Statement::bind(int index, const QString &text) {
    if (text.isNull())
        return bindNull(index);
    check(bindText(m_stmt, index, text));
    return *this;
}

Statement &Statement::bind(int index, const QByteArray &bytes) {
    check(sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                              SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bind(int index, double value) {
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement &Statement::bindInteger(int index, qint64 value) {
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement &Statement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

void Statement::bindAll(const QVariantList &values, int first) {
    for (int i = 0; i < values.size(); ++i)
        bind(first + i, values[i]);
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(m_stmt);
}

bool Statement::step() {
    // Going back to a savepoint calls no hook, whoever runs it: the change mark moves here.
    if (m_kept && m_kept->rollsBack)
        ++m_conn->m_rollbacks;
    int rc = SQLITE_OK;
    {
        const WorkWindow window(*m_conn, m_work);
        rc = sqlite3_step(m_stmt);
        m_work += window.elapsed();
    }
    if (rc == SQLITE_ROW)
        return true;
    m_work = 0; // the next step starts the statement over
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    m_conn->fail(rc);
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_work = 0;
}

void Statement::run(const QVariantList &values) {
    bindAll(values);
    while (step()) {
    }
    reset();
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

static QString fromUtf8(const char *text) {
    return text ? QString::fromUtf8(text) : QString();
}

QString Statement::columnName(int i) const {
    return fromUtf8(sqlite3_column_name(m_stmt, i));
}
QString Statement::columnTable(int i) const {
    return fromUtf8(sqlite3_column_table_name(m_stmt, i));
}
QString Statement::columnOrigin(int i) const {
    return fromUtf8(sqlite3_column_origin_name(m_stmt, i));
}
QString Statement::columnDeclType(int i) const {
    return fromUtf8(sqlite3_column_decltype(m_stmt, i));
}
qint64 Statement::int64(int i) const {
    return sqlite3_column_int64(m_stmt, i);
}
double Statement::real(int i) const {
    return sqlite3_column_double(m_stmt, i);
}
std::optional<QLatin1StringView> Statement::asciiText(int i) const {
    if (const auto *utf8 = sqlite3_column_text(m_stmt, i)) {
        const int bytes = sqlite3_column_bytes(m_stmt, i);
        if (std::all_of(utf8, utf8 + bytes, [](unsigned char c) { return c < 0x80; }))
            return QLatin1StringView(reinterpret_cast<const char *>(utf8), bytes);
    }
    return std::nullopt;
}
QString Statement::text(int i) const {
    // Most stored text is ASCII, which is the same in UTF-8 and is taken as it is; any
    // other goes through SQLite's own conversion, which keeps what it stored whole.
    if (const std::optional<QLatin1StringView> ascii = asciiText(i))
        return QString(*ascii);
    const void *data = sqlite3_column_text16(m_stmt, i);
    if (!data)
        return {};
    return QString(static_cast<const QChar *>(data), sqlite3_column_bytes16(m_stmt, i) / 2);
}
QString Statement::text(int i, const QString &same) const {
    const auto *utf8 = sqlite3_column_text(m_stmt, i);
    if (utf8 && !same.isNull() && same.size() == sqlite3_column_bytes(m_stmt, i)) {
        const ushort *units = same.utf16();
        qsizetype k = 0;
        while (k < same.size() && utf8[k] < 0x80 && units[k] == utf8[k])
            ++k;
        if (k == same.size())
            return same;
    }
    return text(i);
}
QByteArray Statement::blob(int i) const {
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, i));
    return QByteArray(data ? data : "", sqlite3_column_bytes(m_stmt, i));
}
bool Statement::isNull(int i) const {
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

QVariant Statement::value(int i, int daoType) const {
    QVariant stored;
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        stored = qlonglong(sqlite3_column_int64(m_stmt, i));
        break;
    case SQLITE_FLOAT:
        stored = sqlite3_column_double(m_stmt, i);
        break;
    case SQLITE_TEXT:
        stored = text(i);
        break;
    case SQLITE_BLOB:
        stored = blob(i);
        break;
    default:
        return {};
    }
    return fromStorage(stored, daoType);
}

// A name folded as SQLite compares names: ASCII letters without regard to case, any
// other character as it is.
static QString foldedName(const QString &name) {
    QString folded = name;
    for (QChar &c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

QString storedTableName(const ConnectionPtr &conn, const QString &name) {
    static const QString query =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    // Programs open recordsets by the thousand; the list of names is read once per schema.
    if (conn->schemaVersion() < 0) {
        Statement q(conn, query + QStringLiteral(" AND name = ?1 COLLATE NOCASE"));
        q.bind(1, name);
        return q.step() ? q.value(0).toString() : QString();
    }
    if (!conn->tableNamesRead) {
        Statement q(conn, query);
        while (q.step()) {
            const QString stored = q.value(0).toString();
            conn->tableNames.insert(foldedName(stored), stored);
        }
        conn->tableNamesRead = true;
    }
    return conn->tableNames.value(foldedName(name));
}

QList<ColumnInfo> tableColumns(const ConnectionPtr &conn, const QString &storedTable) {
    // Kept while the schema stays the same; another connection may change it, and the
    // schema's version number says so.
    const qint64 version = conn->schemaVersion();
    const auto known = conn->columnCache.constFind(storedTable);
    if (known != conn->columnCache.constEnd())
        return *known;
    Statement q(conn,
                QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"));
    q.bind(1, storedTable);
    QList<ColumnInfo> columns;
    int keyColumns = 0;
    while (q.step()) {
        ColumnInfo c;
        c.name = q.value(0).toString();
        c.type = typeFromDeclared(q.value(1).toString(), &c.size);
        c.required = q.int64(2) != 0;
        c.defaultSql = q.value(3).toString();
        c.primaryKey = q.int64(4) != 0;
        keyColumns += c.primaryKey ? 1 : 0;
        if (c.primaryKey && q.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            c.counter = true;
        columns.append(c);
    }
    // Only a single INTEGER PRIMARY KEY is the rowid, which SQLite numbers itself.
    if (keyColumns != 1) {
        for (ColumnInfo &c : columns)
            c.counter = false;
    }
    if (version >= 0)
        conn->columnCache.insert(storedTable, columns);
    return columns;
}

static int parseDeclared(const QString &declared, int *size);

int typeFromDeclared(const QString &declared, int *size) {
    static QHash<QString, QPair<int, int>> known;
    auto it = known.constFind(declared);
    if (it == known.constEnd()) {
        int parsedSize = 0;
        const int type = parseDeclared(declared, &parsedSize);
        it = known.insert(declared, {type, parsedSize});
    }
    if (size)
        *size = it->second;
    return it->first;
}

static int parseDeclared(const QString &declared, int *size) {
    static const QRegularExpression shape(
        QStringLiteral("^\\s*([A-Za-z0-9_ ]*?)\\s*(?:\\(\\s*(\\d+)[^)]*\\))?\\s*$"));
    const auto m = shape.match(declared);
    const QString base = m.captured(1).toUpper();
    const int n = m.captured(2).toInt();
    struct Entry {
        const char *name;
        int type;
        int size;
    };
    static const Entry table[] = {
        {"BOOLEAN", dbBoolean, 1},    {"BIT", dbBoolean, 1},
        {"YESNO", dbBoolean, 1},      {"LOGICAL", dbBoolean, 1},
        {"TINYINT", dbByte, 1},       {"BYTE", dbByte, 1},
        {"SMALLINT", dbInteger, 2},   {"SHORT", dbInteger, 2},
        {"INTEGER", dbLong, 4},       {"INT", dbLong, 4},
        {"LONG", dbLong, 4},          {"BIGINT", dbLong, 4},
        {"COUNTER", dbLong, 4},       {"CURRENCY", dbCurrency, 8},
        {"MONEY", dbCurrency, 8},     {"FLOAT", dbSingle, 4},
        {"SINGLE", dbSingle, 4},      {"DOUBLE", dbDouble, 8},
        {"REAL", dbDouble, 8},        {"NUMERIC", dbDouble, 8},
        {"DECIMAL", dbDouble, 8},     {"DATETIME", dbDate, 8},
        {"DATE", dbDate, 8},          {"TIME", dbDate, 8},
        {"TIMESTAMP", dbDate, 8},     {"BINARY", dbBinary, 255},
        {"VARBINARY", dbBinary, 255}, {"LONGTEXT", dbMemo, 0},
        {"MEMO", dbMemo, 0},          {"CLOB", dbMemo, 0},
        {"BLOB", dbLongBinary, 0},    {"LONGBINARY", dbLongBinary, 0},
        {"IMAGE", dbLongBinary, 0},
    };
    for (const Entry &e : table) {
        if (base == QLatin1String(e.name)) {
            if (size)
                *size = (e.type == dbBinary && n > 0) ? n : e.size;
            return e.type;
        }
    }
    if (base == QLatin1String("TEXT") || base == QLatin1String("VARCHAR") || base == QLatin1String("CHAR") ||
        base == QLatin1String("NVARCHAR") || base == QLatin1String("NCHAR")) {
        if (size)
            *size = n;
        return n > 0 ? dbText : dbMemo;
    }
    if (size)
        *size = 0;
    return 0;
}

QString declaredFromType(int type, int size) {
    switch (type) {
    case dbBoolean:
        return QStringLiteral("BOOLEAN");
    case dbByte:
        return QStringLiteral("TINYINT");
    case dbInteger:
        return QStringLiteral("SMALLINT");
    case dbLong:
        return QStringLiteral("INTEGER");
    case dbCurrency:
        return QStringLiteral("CURRENCY");
    case dbSingle:
        return QStringLiteral("FLOAT");
    case dbDouble:
        return QStringLiteral("DOUBLE");
    case dbDate:
        return QStringLiteral("DATETIME");
    case dbBinary:
        return QStringLiteral("VARBINARY(%1)").arg(size > 0 ? size : 255);
    case dbText:
        if (size < 0 || size > 255)
            raiseJet(jetInvalidArgument);
        return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : 255);
    case dbLongBinary:
        return QStringLiteral("BLOB");
    case dbMemo:
        return QStringLiteral("LONGTEXT");
    default:
        raiseJet(jetInvalidFieldType);
    }
}

// A number from a stored or given value; false when it is not one.
static bool numberOf(const QVariant &v, double *out) {
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? -1 : 0; // the language's True is -1
        return true;
    }
    if (vb::HoldsNumber(v)) {
        *out = v.toDouble();
        return true;
    }
    // A date is its OLE day number, as the language converts it: a date written into a
    // column that another tool declared REAL keeps the stored form of every date.
    if (v.typeId() == QMetaType::QDateTime) {
        *out = vb::ToOleDate(v.toDateTime());
        return v.toDateTime().isValid();
    }
    if (v.typeId() == QMetaType::QDate) {
        *out = vb::ToOleDate(v.toDate());
        return v.toDate().isValid();
    }
    // Text by the language's rule, so "nan" and "inf" are no numbers.
    if (v.typeId() == QMetaType::QString && vb::IsNumeric(v)) {
        *out = vb::CDbl(v);
        return true;
    }
    return false;
}

static QVariant wholeNumber(qlonglong n) {
    if (n >= INT_MIN && n <= INT_MAX)
        return int(n);
    return n;
}

// A whole number from a stored real; one beyond 64 bits (a damaged value) stays as it is.
static QVariant wholeNumber(double d) {
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0)
        return wholeNumber(qlonglong(d));
    return d;
}

QVariant fromStorage(const QVariant &stored, int type) {
    if (!stored.isValid())
        return {};
    double d = 0;
    switch (type) {
    case dbBoolean:
        return numberOf(stored, &d) ? QVariant(d != 0) : stored;
    case dbByte:
    case dbInteger:
    case dbLong:
        if (stored.typeId() == QMetaType::LongLong)
            return wholeNumber(stored.toLongLong());
        return numberOf(stored, &d) ? wholeNumber(vb::RoundHalfEven(d)) : stored;
    case dbCurrency:
    case dbDouble:
        return numberOf(stored, &d) ? QVariant(d) : stored;
    case dbSingle:
        return numberOf(stored, &d) ? QVariant(float(d)) : stored;
    case dbDate: {
        const QDateTime when = dateFromStored(stored);
        return when.isValid() ? QVariant(when) : stored;
    }
    case dbText:
    case dbMemo:
        if (stored.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(stored.toByteArray());
        return stored.toString();
    case dbBinary:
    case dbLongBinary:
        return stored.toByteArray();
    default:
        return stored;
    }
}

QDateTime dateFromStored(const QVariant &stored) {
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    if (stored.typeId() == QMetaType::QDate)
        return stored.toDate().startOfDay();
    double day = 0;
    if (stored.typeId() != QMetaType::Bool && numberOf(stored, &day))
        return vb::FromOleDate(day);
    if (stored.typeId() == QMetaType::QString)
        return QDateTime::fromString(stored.toString().trimmed(), Qt::ISODate);
    return {};
}

QVariant toColumn(const QVariant &value, const ColumnInfo &column) {
    if (!value.isValid() || value.isNull())
        return {};
    double d = 0;
    switch (column.type) {
    case dbBoolean:
        if (value.typeId() == QMetaType::Bool)
            return value;
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return false;
        }
        if (!numberOf(value, &d))
            raiseJet(jetConversion);
        return d != 0;
    case dbByte:
    case dbInteger:
    case dbLong: {
        const double low = column.type == dbByte ? 0 : column.type == dbInteger ? -32768 : -2147483648.0;
        const double high = column.type == dbByte ? 255 : column.type == dbInteger ? 32767 : 2147483647.0;
        // A whole number is taken as it is held: most values written are keys and counts.
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            const qint64 n = value.typeId() == QMetaType::Int
                                 ? *static_cast<const int *>(value.constData())
                                 : *static_cast<const qlonglong *>(value.constData());
            if (n < qint64(low) || n > qint64(high))
                vb::raise(vb::Err::Overflow, {}, QStringLiteral("DAO"));
            return int(n);
        }
        if (!numberOf(value, &d))
            raiseJet(jetConversion);
        d = vb::RoundHalfEven(d);
        if (!(d >= low && d <= high)) // NaN fails too
            vb::raise(vb::Err::Overflow, {}, QStringLiteral("DAO"));
        return int(d);
    }
    case dbCurrency:
    case dbDouble:
        if (!numberOf(value, &d))
            raiseJet(jetConversion);
        return d;
    case dbSingle:
        if (!numberOf(value, &d))
            raiseJet(jetConversion);
        return float(d);
    case dbDate:
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().startOfDay();
        if (vb::HoldsNumber(value))
            return vb::FromOleDate(value.toDouble());
        if (value.typeId() == QMetaType::QString) {
            const QDateTime when = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
            if (when.isValid())
                return when;
        }
        raiseJet(jetConversion);
    case dbText:
    case dbMemo: {
        // A text is taken as it is held: most values written to text fields are texts.
        if (value.typeId() == QMetaType::QString) {
            if (column.type == dbText && column.size > 0 &&
                static_cast<const QString *>(value.constData())->size() > column.size)
                raiseJet(jetFieldTooSmall);
            return value;
        }
        const QString text = value.typeId() == QMetaType::Bool
                                 ? (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                 : value.toString();
        if (column.type == dbText && column.size > 0 && text.size() > column.size)
            raiseJet(jetFieldTooSmall);
        return text;
    }
    case dbBinary:
    case dbLongBinary:
        if (value.typeId() != QMetaType::QByteArray && value.typeId() != QMetaType::QString)
            raiseJet(jetConversion);
        return value.toByteArray();
    default:
        return value;
    }
}

QString sqlLiteral(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (vb::HoldsNumber(value))
        return QString::number(value.toDouble(), 'g', 17);
    if (value.typeId() == QMetaType::QDateTime)
        return QString::number(vb::ToOleDate(value.toDateTime()), 'g', 17);
    if (value.typeId() == QMetaType::QDate)
        return QString::number(vb::ToOleDate(value.toDate()), 'g', 17);
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    QString text = value.toString();
    return '\'' + text.replace('\'', QLatin1String("''")) + '\'';
}

} // namespace dao
