// SafeWrite.cpp - a database copy written beside its target and renamed over it.
#include "platform/framework/SafeWrite.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/SqlStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvf::testing {

namespace {
std::function<void(int)> g_pageHook;
int g_pageLimit = 0;
} // namespace

void setCopyPageHook(std::function<void(int)> hook) {
    g_pageHook = std::move(hook);
}
void setCopyPageLimit(int pages) {
    g_pageLimit = pages;
}

} // namespace kvf::testing

namespace kvf::detail {

namespace {

constexpr int kPagesPerStep = 64;

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool syncPath(const QString &path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The new copy until it has taken the target's place: removed when anything fails. The
// writer holds a lock on it meanwhile, so that a later save can tell a copy still being
// written from one a killed program left behind.
class PendingCopy {
public:
    // lock: a descriptor of the new file, already locked, which the copy keeps open.
    PendingCopy(QString path, int lock) : m_path(std::move(path)), m_lock(lock) {}
    ~PendingCopy() {
        if (m_db)
            sqlite3_close(m_db);
        if (!m_done) {
            QFile::remove(m_path);
            QFile::remove(m_path + QStringLiteral("-journal"));
        }
        if (m_lock >= 0)
            ::close(m_lock);
    }
    const QString &path() const { return m_path; }
    sqlite3 *open() {
        const int rc =
            sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            raiseSqlite(m_db, rc, m_path);
        return m_db;
    }
    void closeDb(const QString &target) {
        const int rc = sqlite3_close(m_db);
        if (rc != SQLITE_OK)
            raiseSqlite(m_db, rc, target);
        m_db = nullptr;
    }
    void done() { m_done = true; }

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_done = false;
    int m_lock;
};

// The name pattern of the copies made for target.
QString copyPattern(const QFileInfo &target) {
    return QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX");
}

// Removes the copies of target that saves killed before their end left beside it; a
// copy whose writer still holds its lock is another save in progress and stays.
void removeAbandonedCopies(const QFileInfo &target) {
    const QDir folder = target.absoluteDir();
    QString wildcard = copyPattern(target);
    wildcard.replace(QStringLiteral("XXXXXX"), QStringLiteral("??????"));
    // Names are matched as wildcards: a target whose own name holds "*", "?" or "[" is
    // compared exactly below, so that it never reaches the copies of another file.
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".");
    for (const QString &name : folder.entryList({wildcard}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
            continue;
        const QString path = folder.absoluteFilePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
        ::close(fd);
    }
}

} // namespace

void checkWritableTarget(const QString &target) {
    if (target.trimmed().isEmpty())
        raiseFramework(errBadFileName, QStringLiteral("The design sheet has no file name."));
    const QFileInfo file(target);
    QFileInfo folder(file.absolutePath());
    if (!folder.exists()) {
        // A file standing where a folder of the path should be cannot be got past.
        QString probe = folder.absoluteFilePath();
        while (!QFileInfo::exists(probe) && QFileInfo(probe).absolutePath() != probe)
            probe = QFileInfo(probe).absolutePath();
        if (QFileInfo(probe).exists() && !QFileInfo(probe).isDir())
            raiseFramework(errCannotWrite,
                           QStringLiteral("%1 cannot be written: %2 is not a folder.").arg(target, probe));
        raiseFramework(errPathNotFound,
                       QStringLiteral("The folder %1 does not exist.").arg(folder.absoluteFilePath()));
    }
    if (!folder.isDir())
        raiseFramework(errCannotWrite, QStringLiteral("%1 cannot be written: %2 is not a folder.")
                                           .arg(target, folder.absoluteFilePath()));
    if (file.exists()) {
        if (file.isDir())
            raiseFramework(errCannotWrite,
                           QStringLiteral("%1 cannot be written: it is a folder.").arg(target));
        // A file marked read-only stays as it is even for a user who could replace it.
        const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!(file.permissions() & writeBits) || !file.isWritable())
            raiseFramework(errCannotWrite, QStringLiteral("The file %1 is read-only.").arg(target));
    }
}

void writeDatabaseCopy(sqlite3 *source, const QString &target, const std::function<void(sqlite3 *)> &finish) {
    checkWritableTarget(target);
    const QFileInfo info(target);
    removeAbandonedCopies(info);
    QString copyPath;
    int lock = -1;
    {
        QTemporaryFile file(info.absolutePath() + QLatin1Char('/') + copyPattern(info));
        file.setAutoRemove(false);
        if (!file.open())
            raiseFramework(errCannotWrite,
                           QStringLiteral("%1 cannot be written: no new file can be made in %2 (%3).")
                               .arg(target, info.absolutePath(), file.errorString()));
        copyPath = file.fileName();
        // Locked before the file is closed, so no other save ever takes it for a leftover.
        lock = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
        if (lock >= 0)
            ::flock(lock, LOCK_EX | LOCK_NB);
    }
    PendingCopy copy(copyPath, lock);
    sqlite3 *db = copy.open();
    if (testing::g_pageLimit > 0)
        exec(db, QStringLiteral("PRAGMA max_page_count = %1").arg(testing::g_pageLimit).toUtf8().constData());

    sqlite3_backup *backup = sqlite3_backup_init(db, "main", source, "main");
    if (!backup)
        raiseSqlite(db, sqlite3_errcode(db), target);
    int rc;
    while ((rc = sqlite3_backup_step(backup, kPagesPerStep)) == SQLITE_OK || rc == SQLITE_BUSY ||
           rc == SQLITE_LOCKED) {
        if (testing::g_pageHook)
            testing::g_pageHook(sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup));
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        raiseSqlite(db, rc, target);

    if (finish) {
        // What the copy drops is overwritten, not only unlinked from its pages.
        exec(db, "PRAGMA secure_delete = ON");
        exec(db, "BEGIN");
        try {
            finish(db);
            exec(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    copy.closeDb(target);
    if (!syncPath(copy.path(), O_RDONLY))
        raiseFramework(errDeviceIo,
                       QStringLiteral("%1 could not be written to the disk: %2.").arg(target, systemError()));
    if (::rename(QFile::encodeName(copy.path()).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        raiseFramework(error == EACCES || error == EPERM || error == EROFS ? errCannotWrite
                                                                           : errPathFileAccess,
                       QStringLiteral("%1 cannot be replaced: %2.")
                           .arg(target, QString::fromLocal8Bit(std::strerror(error))));
    }
    copy.done();
    syncPath(info.absolutePath(), O_RDONLY | O_DIRECTORY); // the rename itself reaches the disk
}

} // namespace kvf::detail
