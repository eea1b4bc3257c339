// DatabaseCopy.cpp - a database file's bytes copied by the kernel, and SQLite's online
// backup, in steps, into a connection or a new file.
#include "platform/dao/DatabaseCopy.h"

#include "platform/dao/DaoError.h"
#include "platform/win/FaultPoints.h"
#include "platform/win/FileReplace.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// Bytes a step of a file copy: fault points between them, as between the pages of a copy.
constexpr qint64 kBytesPerStep = qint64(1) << 20;

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies up to size bytes from in to out at their current offsets; copied counts the
// bytes out holds. The kernel copies where it can, else through a buffer.
void copyBytes(int in, int out, qint64 size, const QString &outPath, qint64 &copied) {
    bool inKernel = true;
    QByteArray buffer;
    while (copied < size) {
        if (const int e = faultAt(Point::Write, outPath, copied))
            win::raiseFileError(e, outPath);
        const size_t step = size_t(std::min(kBytesPerStep, size - copied));
        ssize_t put = -1;
        if (inKernel) {
            put = ::copy_file_range(in, nullptr, out, nullptr, step, 0);
            if (put < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false;
                continue;
            }
        } else {
            buffer.resize(qsizetype(step));
            put = ::read(in, buffer.data(), step);
            for (ssize_t done = 0; put > 0 && done < put;) {
                const ssize_t written = ::write(out, buffer.constData() + done, size_t(put - done));
                if (written < 0 && errno != EINTR)
                    win::raiseFileError(errno, outPath);
                if (written == 0)
                    win::raiseFileError(ENOSPC, outPath); // a write that takes nothing is a full disk
                done += std::max<ssize_t>(written, 0);
            }
        }
        if (put < 0) {
            if (errno == EINTR)
                continue;
            win::raiseFileError(errno, outPath);
        }
        if (put == 0 && inKernel) {
            // Some file systems answer a kernel copy with nothing before the end: read.
            inKernel = false;
            continue;
        }
        if (put == 0)
            break; // the file ended sooner than it said: the copy's check finds what is missing
        copied += put;
    }
}

} // namespace

bool copyDatabaseFile(const ConnectionPtr &from, const QString &to) {
    // Opened before the read lock is taken and closed after it is given back.
    return DatabaseFileBytes(from).copyTo(from, to);
}

DatabaseFileBytes::DatabaseFileBytes(const ConnectionPtr &from) : m_path(fileOf(from)) {
    if (m_path.isEmpty())
        return;
    {
        Statement mode(from, QStringLiteral("PRAGMA journal_mode"));
        if (!mode.step() || mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            return;
    }
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
}

DatabaseFileBytes::~DatabaseFileBytes() {
    close();
}

DatabaseFileBytes::DatabaseFileBytes(DatabaseFileBytes &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

DatabaseFileBytes &DatabaseFileBytes::operator=(DatabaseFileBytes &&other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool DatabaseFileBytes::holds(const ConnectionPtr &conn) const {
    struct stat mine {
    }, theirs{};
    return m_fd >= 0 && ::fstat(m_fd, &mine) == 0 &&
           ::stat(QFile::encodeName(fileOf(conn)).constData(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

void DatabaseFileBytes::close() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

bool DatabaseFileBytes::copyTo(const ConnectionPtr &from, const QString &to) const {
    if (m_fd < 0)
        return false;
    Fd out{::open(QFile::encodeName(to).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    if (out.fd < 0)
        win::raiseFileError(errno, to);
    // Another program's change waits for the end of the read, so that the copy is whole.
    from->execute(QStringLiteral("BEGIN"));
    try {
        Statement lock(from, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        lock.step();
        lock.reset();
        struct stat info {};
        if (::fstat(m_fd, &info) != 0)
            win::raiseFileError(errno, m_path);
        // From the start of the file, whoever read the descriptor before.
        if (::lseek(m_fd, 0, SEEK_SET) != 0)
            win::raiseFileError(errno, m_path);
        qint64 copied = 0;
        copyBytes(m_fd, out.fd, qint64(info.st_size), to, copied);
        from->execute(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(from->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}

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
