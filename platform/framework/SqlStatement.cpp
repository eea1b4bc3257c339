// SqlStatement.cpp - prepared statements over the sheet's working copy.
#include "platform/framework/SqlStatement.h"

#include "platform/framework/FrameworkError.h"
#include "platform/vb/OleDate.h"

#include <QDateTime>

#include <sqlite3.h>

namespace kvf::detail {

// Wraps one prepared SQLite statement: callers bind values, step through rows or run to the end,
// read columns, then reset for the next set of values. The statement handle belongs to the object,
// while the connection is only borrowed and must outlive it. Failures that are checked go through
// raiseSqlite, which turns the low byte of the result code into a framework error and does not
// return. Column readers are meant for the time between a step that returned true and the next
// step or reset.
void raiseSqlite(sqlite3 *db, int rc, const QString &file) {
    // With a connection the text is that of its latest error, so no other call on db may come
    // between the failure and this one.
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString where = file.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(file);
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR. The cases have no break because raiseFramework does not come
    // back.
    switch (rc & 0xff) {
    case SQLITE_FULL:
        raiseFramework(errDiskFull, QStringLiteral("The disk is full%1.").arg(where));
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        raiseFramework(errCannotWrite,
                       QStringLiteral("The file cannot be written%1: %2.").arg(where, message));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        raiseFramework(errNotASheet,
                       QStringLiteral("The file is damaged or not a design sheet%1.").arg(where));
    case SQLITE_IOERR:
        raiseFramework(errDeviceIo, QStringLiteral("The disk failed%1: %2.").arg(where, message));
    case SQLITE_NOMEM:
        raiseFramework(vb::Err::OutOfMemory, QStringLiteral("Out of memory%1.").arg(where));
    default:
        raiseFramework(errPathFileAccess,
                       QStringLiteral("Design sheet storage failed%1: %2.").arg(where, message));
    }
}

void exec(sqlite3 *db, const char *sql) {
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message copy can go unread, since raiseSqlite takes the text from the connection.
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc);
}

SqlStatement::SqlStatement(sqlite3 *db, const char *sql) : m_db(db) {
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc);
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(m_stmt);
}

SqlStatement &SqlStatement::bind(int index, const QString &text) {
    if (text.isNull())
        return bindNull(index);
    // utf8 dies with this call, so SQLITE_TRANSIENT makes SQLite take its own copy. An empty but
    // non-null string is stored as empty text, not NULL.
    const QByteArray utf8 = text.toUtf8();
    const int rc =
        sqlite3_bind_text64(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        raiseSqlite(m_db, rc);
    return *this;
}

SqlStatement &SqlStatement::bind(int index, qint64 value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

SqlStatement &SqlStatement::bind(int index, double value) {
    sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

SqlStatement &SqlStatement::bindBlob(int index, const QByteArray &bytes) {
    const int rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        raiseSqlite(m_db, rc);
    return *this;
}

SqlStatement &SqlStatement::bindNull(int index) {
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

SqlStatement &SqlStatement::bindValue(int index, const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    // A null QString held in the variant reaches the default branch and still becomes NULL through
    // the text overload.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QDateTime:
        return bind(index, vb::ToOleDate(value.toDateTime()));
    case QMetaType::QDate:
        return bind(index, vb::ToOleDate(value.toDate()));
    case QMetaType::QByteArray:
        return bindBlob(index, value.toByteArray());
    default:
        return bind(index, value.toString());
    }
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting ends the failed execution while keeping the bound values; the connection still
    // holds the error for raiseSqlite.
    sqlite3_reset(m_stmt);
    raiseSqlite(m_db, rc);
}

// Any rows are discarded. If a step fails, the reset below is skipped and the bindings stay.
void SqlStatement::run() {
    while (step()) {
    }
    reset();
}

void SqlStatement::reset() {
    sqlite3_reset(m_stmt);
    // sqlite3_reset alone keeps old values; clearing them makes a parameter that is not bound
    // again NULL.
    sqlite3_clear_bindings(m_stmt);
}

int SqlStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString SqlStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqlStatement::text(int column) const {
    // Fetch the text before its length, because this call may convert the value to UTF-8 and so
    // change the byte count.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 SqlStatement::int64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double SqlStatement::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QByteArray SqlStatement::blob(int column) const {
    const void *data = sqlite3_column_blob(m_stmt, column);
    return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column));
}

bool SqlStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant SqlStatement::value(int column) const {
    // The stored type is read before any accessor, as a conversion could make it unreliable. Dates
    // bound as day numbers come back as doubles, and booleans as qint64.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(int64(column));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    case SQLITE_NULL:
        return {};
    default:
        return QVariant(text(column));
    }
}

} // namespace kvf::detail
