// DatabaseCopy.cpp - SQLite's online backup, in steps, into a connection or a new file.
#include "platform/dao/DatabaseCopy.h"

#include "platform/dao/DaoError.h"
#include "platform/win/FaultPoints.h"
#include "platform/win/FileReplace.h"

#include <cerrno>
#include <sqlite3.h>

namespace dao {

using win::faults::faultAt;
using win::faults::Point;

namespace {

// Pages per step: a copy of any size takes several, so that other connections get
// their turn between them.
constexpr int kPagesPerStep = 64;

// The connection's file, for the fault points.
QString fileOf(const ConnectionPtr &conn) {
    return QString::fromUtf8(sqlite3_db_filename(conn->handle(), "main"));
}

} // namespace

void copyDatabase(const ConnectionPtr &from, const ConnectionPtr &to) {
    qint64 pageSize = 0;
    {
        Statement size(from, QStringLiteral("PRAGMA page_size"));
        pageSize = size.step() ? size.int64(0) : 0;
    }
    sqlite3 *out = to->handle();
    sqlite3_backup *backup = sqlite3_backup_init(out, "main", from->handle(), "main");
    if (!backup)
        to->fail(sqlite3_errcode(out));
    const QString outPath = fileOf(to);
    const auto copied = [backup] {
        return sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup);
    };
    int rc = SQLITE_OK;
    try {
        do {
            if (const int e = faultAt(Point::Write, outPath, copied() * pageSize))
                win::raiseFileError(e, outPath);
            rc = sqlite3_backup_step(backup, kPagesPerStep);
            if (rc == SQLITE_OK)
                faultAt(Point::CopyStep, outPath, copied());
        } while (rc == SQLITE_OK);
    } catch (...) {
        sqlite3_backup_finish(backup); // rolls the unfinished copy back
        throw;
    }
    const int finished = sqlite3_backup_finish(backup);
    switch (rc & 0xff) {
    case SQLITE_DONE:
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raiseJet(jetCouldNotLock); // another program is in the middle of a change: not waited for
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        from->fail(rc); // the source is what is wrong
    default:
        to->fail(rc);
    }
    if (finished != SQLITE_OK)
        to->fail(finished);
}

void saveDatabaseCopy(const ConnectionPtr &source, const QString &target,
                      const std::function<void(const ConnectionPtr &copy)> &finish) {
    win::Replacement replacement(target);
    {
        const ConnectionPtr copy = openConnection(replacement.path(), false);
        // The new file is synced as a whole before it takes the target's place, and is
        // thrown away if anything fails before: it needs neither a journal nor syncs of its own.
        copy->execute(QStringLiteral("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF"));
        if (const int pages = faultAt(Point::CopyPageLimit, replacement.path()))
            copy->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        copyDatabase(source, copy);
        if (finish) {
            copy->execute(QStringLiteral("PRAGMA secure_delete = ON; BEGIN"));
            try {
                finish(copy);
                copy->execute(QStringLiteral("COMMIT"));
            } catch (...) {
                if (copy->isOpen())
                    sqlite3_exec(copy->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
        // Closed before the replacement lets go of the file: closing another descriptor
        // of it would drop SQLite's own locks on it.
        copy->close();
    }
    replacement.commit();
}

} // namespace dao
