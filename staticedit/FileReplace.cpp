// FileReplace.cpp - checked copies through a file beside the destination, then rename.
#include "staticedit/FileReplace.h"

#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvstatic {

namespace {

FileFaultHook &faultHook() {
    static FileFaultHook h;
    return h;
}

int injected(FileStep step, const QString &path, qint64 bytesSoFar = 0) {
    return faultHook() ? faultHook()(step, path, bytesSoFar) : 0;
}

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

void syncFolderOf(const QString &path) {
    Fd dir{::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY)};
    if (dir.fd >= 0)
        ::fsync(dir.fd); // the rename itself must survive a crash; a refusal here changes nothing
}

// Writes all of source into the open file out; raises on a short write or a read error.
void copyContents(const QString &source, int out, const QString &outPath) {
    Fd in{::open(QFile::encodeName(source).constData(), O_RDONLY)};
    if (in.fd < 0)
        raiseFileError(errno, source);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        raiseFileError(errno, source);
    const qint64 expected = st.st_size;
    qint64 written = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            raiseFileError(errno, source);
        }
        if (got == 0)
            break;
        qint64 done = 0;
        while (done < got) {
            if (const int e = injected(FileStep::Write, outPath, written))
                raiseFileError(e, outPath);
            const ssize_t put = ::write(out, buffer.constData() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                raiseFileError(errno, outPath);
            }
            if (put == 0)
                raiseFileError(ENOSPC, outPath); // a write that takes nothing is a full disk
            done += put;
            written += put;
        }
    }
    // A source that changed size under us, or a write the system cut, is no copy.
    if (written != expected)
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("%1 (%2 of %3 bytes written)")
                                               .arg(vb::errorText(vb::Err::PathFileAccess))
                                               .arg(written)
                                               .arg(expected));
    if (const int e = injected(FileStep::Sync, outPath))
        raiseFileError(e, outPath);
    if (::fsync(out) != 0)
        raiseFileError(errno, outPath);
}

} // namespace

int injectedFault(FileStep step, const QString &path, qint64 bytesSoFar) {
    return injected(step, path, bytesSoFar);
}

void setFileFaultHook(FileFaultHook hook) {
    faultHook() = std::move(hook);
}

[[noreturn]] void raiseFileError(int e, const QString &path) {
    int number = vb::Err::PathFileAccess;
    switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        number = vb::Err::DiskFull;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        number = vb::Err::PermissionDenied;
        break;
    case ENOENT:
        number = vb::Err::FileNotFound;
        break;
    case EEXIST:
        number = vb::Err::FileExists;
        break;
    case ENOTDIR:
        number = vb::Err::PathNotFound;
        break;
    default:
        break;
    }
    vb::raise(number, QStringLiteral("%1 (%2: %3)")
                          .arg(vb::errorText(number), QDir::toNativeSeparators(path),
                               QString::fromLocal8Bit(std::strerror(e))));
}

QString CreateFileBeside(const QString &destination) {
    const QFileInfo target(destination);
    if (const int e = injected(FileStep::CreateBeside, destination))
        raiseFileError(e, target.absolutePath());
    // A name of our own, created exclusively, so that nothing of anyone else's is ever
    // written through; a leading dot keeps it out of the file lists.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path =
            target.absolutePath() + QStringLiteral("/.%1.%2.new")
                                        .arg(target.fileName())
                                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // Keep the permissions the destination had, so that a save does not change them.
            struct stat st {};
            const bool known = ::stat(QFile::encodeName(destination).constData(), &st) == 0;
            ::fchmod(fd, known ? (st.st_mode & 07777) : 0644);
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            raiseFileError(errno, target.absolutePath());
    }
    raiseFileError(EEXIST, destination);
}

void RenameOver(const QString &from, const QString &to) {
    if (const int e = injected(FileStep::Rename, to))
        raiseFileError(e, to);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        raiseFileError(errno, to);
    syncFolderOf(to);
}

void ReplaceFileWithCopy(const QString &source, const QString &destination) {
    const QString beside = CreateFileBeside(destination);
    try {
        Fd out{::open(QFile::encodeName(beside).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
        if (out.fd < 0)
            raiseFileError(errno, beside);
        copyContents(source, out.fd, beside);
        const int fd = out.fd;
        out.fd = -1;
        if (::close(fd) != 0)
            raiseFileError(errno, beside);
        RenameOver(beside, destination);
    } catch (...) {
        ::unlink(QFile::encodeName(beside).constData());
        throw;
    }
}

void RemoveFile(const QString &path) {
    if (const int e = injected(FileStep::Remove, path))
        raiseFileError(e, path);
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        raiseFileError(errno, path);
}

} // namespace kvstatic
