// FileReplace.cpp - a new file beside the old one, synced, then renamed over it.
#include "platform/win/FileReplace.h"

#include "platform/vb/VbError.h"
#include "platform/win/FaultPoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

using faults::faultAt;
using faults::Point;

namespace {

// Closes a descriptor on every way out.
struct Fd {
    // -1 means nothing to close; 0 is a valid descriptor.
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

// Writes size bytes into the new file; written counts the bytes the file holds.
void writeAll(Replacement &out, const char *data, qint64 size, qint64 &written) {
    // done counts this call's bytes only, while written runs on across calls, so the fault point
    // sees the whole file's size.
    qint64 done = 0;
    while (done < size) {
        if (const int e = faultAt(Point::Write, out.path(), written))
            raiseFileError(e, out.path());
        // A write may take less than it was given. If 40000 of 65536 bytes are taken, the next
        // pass starts at data + 40000 and asks for 25536.
        const ssize_t put = ::write(out.fd(), data + done, size_t(size - done));
        if (put < 0) {
            // A signal came before any byte was taken, so the same piece is tried again and
            // nothing is counted.
            if (errno == EINTR)
                continue;
            raiseFileError(errno, out.path());
        }
        if (put == 0)
            raiseFileError(ENOSPC, out.path()); // a write that takes nothing is a full disk
        done += put;
        written += put;
    }
}

} // namespace

// Turns an errno value into the error number callers see. Values not listed, such as EIO or
// EISDIR, keep PathFileAccess. The code comes in as an argument, so calls made here cannot change
// it by touching errno.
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

// Looks at the folder first, then at the file, and changes nothing on disk. A target that does not
// exist yet passes if its folder does. blocker is written only on a refusal and keeps its old
// value on None.
ReplaceRefusal checkReplaceable(const QString &target, QString *blocker) {
    const auto refuse = [blocker](ReplaceRefusal why, const QString &what) {
        if (blocker)
            *blocker = what;
        return why;
    };
    if (target.trimmed().isEmpty())
        return refuse(ReplaceRefusal::NoName, {});
    const QFileInfo file(target);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists()) {
        // A file standing where a folder of the path should be cannot be got past.
        QString probe = folder.absoluteFilePath();
        // Climbs to the nearest path that exists, and stops at the root, whose parent is itself.
        // If /a/b is a file and the folder asked for is /a/b/c, the climb ends at /a/b and names
        // it as the blocker; if /a/b is a folder, /a/b/c is merely missing.
        while (!QFileInfo::exists(probe) && QFileInfo(probe).absolutePath() != probe)
            probe = QFileInfo(probe).absolutePath();
        if (QFileInfo(probe).exists() && !QFileInfo(probe).isDir())
            return refuse(ReplaceRefusal::NotAFolder, probe);
        return refuse(ReplaceRefusal::FolderMissing, folder.absoluteFilePath());
    }
    if (!folder.isDir())
        return refuse(ReplaceRefusal::NotAFolder, folder.absoluteFilePath());
    if (file.exists()) {
        if (file.isDir())
            return refuse(ReplaceRefusal::IsAFolder, target);
        // The mode bits are tested as well because isWritable() can say yes to root for a file of
        // mode 0444.
        const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!(file.permissions() & writeBits) || !file.isWritable())
            return refuse(ReplaceRefusal::ReadOnly, target);
    }
    return ReplaceRefusal::None;
}

// Creation and sweep both take the name from here, so a sweep recognises what an earlier
// replacement created. For "plan.txt" the prefix is ".plan.txt.".
LeftoverKind Replacement::kindFor(const QString &target) {
    return {QLatin1Char('.') + QFileInfo(target).fileName() + QLatin1Char('.'), {}, 6};
}

Replacement::Replacement(const QString &target) : m_target(target) {
    QString blocker;
    switch (checkReplaceable(target, &blocker)) {
    case ReplaceRefusal::None:
        break;
    case ReplaceRefusal::NoName:
        vb::raise(vb::Err::BadFileName);
    case ReplaceRefusal::FolderMissing:
    case ReplaceRefusal::NotAFolder:
        raiseFileError(ENOTDIR, blocker);
    // EISDIR has no case of its own in raiseFileError, so this surfaces as PathFileAccess.
    case ReplaceRefusal::IsAFolder:
        raiseFileError(EISDIR, blocker);
    case ReplaceRefusal::ReadOnly:
        raiseFileError(EACCES, blocker);
    }
    const QFileInfo info(target);
    if (const int e = faultAt(Point::CreateBeside, target))
        raiseFileError(e, info.absolutePath());
    // Runs before this object's own new file exists, since that file is of the same kind.
    sweepLeftovers(info.absolutePath(), kindFor(target));
    // The replacement keeps the permissions the file had, so that a save does not change them.
    struct stat st {};
    // A target that is not there yet gets 0644. Otherwise the mask drops the file type bits: a
    // mode of 0100640 becomes 0640.
    const bool known = ::stat(QFile::encodeName(target).constData(), &st) == 0;
    m_path = FileHold::createNew(info.absolutePath(), kindFor(target).prefix, {},
                                 known ? (st.st_mode & 07777) : 0644, &m_hold);
    if (m_path.isEmpty())
        raiseFileError(errno, info.absolutePath());
    // Borrowed from m_hold, which is why the destructor does not close it.
    m_fd = m_hold.descriptor();
}

// Covers every exit without a finished commit(), including an exception while writing: the new
// file goes and the target stays as it was.
Replacement::~Replacement() {
    if (!m_done && !m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

// The order matters. The contents are synced before the rename, as otherwise a crash could leave
// the target's name on a file whose data never reached the disk. A failure up to and including the
// rename leaves the old target in place.
void Replacement::commit() {
    if (const int e = faultAt(Point::Sync, m_path))
        raiseFileError(e, m_path);
    if (::fsync(m_fd) != 0)
        raiseFileError(errno, m_path);
    if (const int e = faultAt(Point::Rename, m_target))
        raiseFileError(e, m_target);
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0)
        raiseFileError(errno, m_target);
    // From here m_path names nothing of ours, so the destructor must not unlink it.
    m_done = true;
    // Released only after the rename, because until then another writer's sweep could find the
    // file under its temporary name.
    m_hold.release();
    syncFolderOf(m_target);
}

// Empty contents write nothing and still commit, which leaves an empty target.
void ReplaceFileContents(const QString &target, const QByteArray &contents) {
    Replacement out(target);
    qint64 written = 0;
    writeAll(out, contents.constData(), contents.size(), written);
    out.commit();
}

// The source is opened before the replacement is made, so an unreadable source fails without
// creating or sweeping anything.
void ReplaceFileWithCopy(const QString &source, const QString &destination) {
    Fd in{::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0)
        raiseFileError(errno, source);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        raiseFileError(errno, source);
    Replacement out(destination);
    const qint64 expected = st.st_size;
    qint64 written = 0;
    // Left uninitialised because only the got bytes that read() filled are passed on.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            raiseFileError(errno, source);
        }
        if (got == 0)
            break;
        writeAll(out, buffer.constData(), got, written);
    }
    // A source that changed size under us, or a write the system cut, is no copy.
    if (written != expected)
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("%1 (%2 of %3 bytes written)")
                                               .arg(vb::errorText(vb::Err::PathFileAccess))
                                               .arg(written)
                                               .arg(expected));
    out.commit();
}

void RemoveFile(const QString &path) {
    if (const int e = faultAt(Point::Remove, path))
        raiseFileError(e, path);
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        raiseFileError(errno, path);
}

} // namespace win
