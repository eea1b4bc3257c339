// SqlStatement.h - the few sqlite3 calls the sheet store makes, with values always bound
// and failures turned into the framework's errors. Private to the framework.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace kvf::detail {

class SqlStatement {
public:
    SqlStatement(sqlite3 *db, const char *sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // 1-based, as sqlite3 counts. Text keeps embedded NULs; a null QString binds NULL.
    SqlStatement &bind(int index, const QString &text);
    SqlStatement &bind(int index, qint64 value);
    SqlStatement &bind(int index, double value);
    SqlStatement &bindBlob(int index, const QByteArray &bytes);
    SqlStatement &bindNull(int index);
    // A Variant by its type: invalid or null as NULL, whole numbers and booleans as
    // integers, reals, dates as OLE day numbers, bytes as a blob, anything else as its text.
    SqlStatement &bindValue(int index, const QVariant &value);

    bool step();  // true while there is a row
    void run();   // steps to the end, then resets
    void reset(); // ready to run again with new values

    int columnCount() const;
    QString columnName(int column) const;
    QString text(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;
    // Null as an invalid QVariant, integers as qint64, reals as double, text as QString.
    QVariant value(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// One statement without values and without rows.
void exec(sqlite3 *db, const char *sql);

// Raises the framework error for a SQLite failure code rc of db; file names the file
// the failure concerns, for the description.
[[noreturn]] void raiseSqlite(sqlite3 *db, int rc, const QString &file = {});

} // namespace kvf::detail
