// FrameworkFixture.h - what the framework's tests share: a fresh run-time folder and
// design manager per test, error checks, and small SQLite files made on the spot.
#pragma once

#include "platform/framework/KVFramework.h"
#include "platform/vb/VbError.h"
#include "testing/RunDir.h"

#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kvftest {

// Runs fn and returns the error it raised; a failure when it raised none.
template <class Fn> vb::VbError errorOf(Fn &&fn) {
    try {
        fn();
    } catch (const vb::VbError &e) {
        return e;
    }
    ADD_FAILURE() << "no error was raised";
    return vb::VbError(0, QStringLiteral("none"));
}

// A SQLite file at path holding what sql makes.
inline void makeDatabase(const QString &path, const char *sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

// One SQL value of a file, read with plain SQL as other programs read sheet files.
inline QString queryText(const QString &path, const char *sql) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    QString value = QStringLiteral("<error>");
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        value = sqlite3_step(stmt) == SQLITE_ROW
                    ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)))
                    : QStringLiteral("<no row>");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

class FrameworkTest : public ::testing::Test {
protected:
    QString file(const QString &name) const { return run.path(name); }

    kvtest::RunDir run;
    kvf::KVFramework framework;
};

} // namespace kvftest
