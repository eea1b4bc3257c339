// Leftovers.cpp - flock holds on files in use, and the sweep of the files nobody holds.
#include "platform/win/Leftovers.h"

#include "platform/win/Paths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// The name still leads to the very file that fd has open (not removed, not replaced).
bool namesFile(const QString &path, int fd) {
    struct stat byName {};
    struct stat open {};
    return ::lstat(QFile::encodeName(path).constData(), &byName) == 0 && ::fstat(fd, &open) == 0 &&
           byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

// Opens path for a lock: a regular file only, no link followed, no waiting on a pipe.
int openRegular(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

QString uniquePart() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part(6, Qt::Uninitialized);
    for (QChar &c : part)
        c = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return part;
}

} // namespace

FileHold::~FileHold() {
    release();
}

FileHold::FileHold(FileHold &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileHold &FileHold::operator=(FileHold &&other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool FileHold::hold(const QString &path) {
    release();
    const int fd = openRegular(path);
    if (fd < 0)
        return false;
    // A shared lock: other users may hold the file too, only a sweep's lock is refused.
    // The name is looked at again once the lock is taken: a sweep that got there first
    // has removed the file, and a removed file is not held.
    if (::flock(fd, LOCK_SH) != 0 || !namesFile(path, fd)) {
        ::close(fd);
        errno = ENOENT;
        return false;
    }
    m_fd = fd;
    return true;
}

void FileHold::release() {
    if (m_fd >= 0) {
        ::close(m_fd); // the lock goes with the descriptor
        m_fd = -1;
    }
}

bool FileHold::stillNamed() const {
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && st.st_nlink > 0;
}

QString FileHold::createNew(const QString &folder, const QString &prefix, const QString &suffix, int mode,
                            FileHold *hold) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QLatin1Char('/') + prefix + uniquePart() + suffix;
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        ::fchmod(fd, mode); // the mode exactly, whatever the umask
        // Between the creation and the lock a sweep may have taken the empty file for a
        // leftover; the name is checked once the lock is held, and a lost file made anew.
        if (::flock(fd, LOCK_SH) == 0 && namesFile(path, fd)) {
            *hold = FileHold(fd);
            return path;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return {};
}

bool LeftoverKind::matches(const QString &name) const {
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const auto suffixOk = [&](const QString &suffix) {
        return name.endsWith(suffix, Qt::CaseInsensitive) && name.size() >= prefix.size() + suffix.size() &&
               (uniqueLength < 0 || name.size() == prefix.size() + uniqueLength + suffix.size());
    };
    if (suffixes.isEmpty())
        return suffixOk(QString());
    for (const QString &suffix : suffixes)
        if (suffixOk(suffix))
            return true;
    return false;
}

QStringList sweepLeftovers(const QString &folder, const LeftoverKind &kind) {
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!kind.matches(name))
            continue;
        const QString path = dir.absoluteFilePath(name);
        const int fd = openRegular(path);
        if (fd < 0)
            continue;
        // Held by anyone (this process included: flock counts each open file on its
        // own) means in use. Removed under the lock, and only the very file examined.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesFile(path, fd) &&
            ::unlink(QFile::encodeName(path).constData()) == 0)
            removed.append(name);
        ::close(fd);
    }
    return removed;
}

QStringList sweepTempFiles() {
    return sweepLeftovers(tempDir(), {QStringLiteral("~KV"), {QStringLiteral(".tmp")}});
}

} // namespace win
