// KilledWriter.cpp - a child process killed in the middle of its commit.
#include "testing/KilledWriter.h"

#include <QFile>

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {

bool killWhileCommitting(const QString &path, const char *sql) {
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_db_cacheflush(db) != SQLITE_OK)
            ::_exit(1);
        ::raise(SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL &&
           QFile::exists(path + QStringLiteral("-journal"));
}

} // namespace kvtest
