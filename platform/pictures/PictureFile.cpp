// PictureFile.cpp - opening a picture file without waiting, and reading it by position.
#include "platform/pictures/PictureFile.h"

#include "platform/pictures/PictureError.h"
#include "platform/vb/VbError.h"
#include "platform/win/FaultPoints.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictures {

namespace {

// ENOTDIR means that a part of the path before the last is no folder, so nothing of that name can
// exist: error 53 as for ENOENT. Other failures, such as EACCES, become 481 with the system's
// text.
[[noreturn]] void refuseUnopenedPictureFile(const QString &path, int error) {
    if (error == ENOENT || error == ENOTDIR)
        throw PictureError(vb::Err::FileNotFound, QStringLiteral("File not found: %1").arg(path),
                           RefusalReason::NoSuchFile, path, QString());
    RaiseUnshowablePicture(path, RefusalReason::CannotRead, QString::fromLocal8Bit(std::strerror(error)));
}

// Something else of that name (a folder, a FIFO) is no picture either.
[[noreturn]] void refuseAsNoPictureFile(const QString &path) {
    throw PictureError(vb::Err::FileNotFound, QStringLiteral("File not found: %1").arg(path),
                       RefusalReason::NotAPicture, path, QStringLiteral("it is no file"));
}

} // namespace

OpenedPictureFile::OpenedPictureFile(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    if (path.isEmpty() || ::stat(name.constData(), &named) != 0)
        refuseUnopenedPictureFile(path, ENOENT);
    if (!S_ISREG(named.st_mode))
        refuseAsNoPictureFile(path);
    win::faults::faultAt(win::faults::Point::PictureFileOpening, path);
    // O_NONBLOCK matters when a FIFO has taken the name since the stat above: opening it would
    // otherwise wait for a writer. O_NOCTTY keeps a terminal from becoming the program's own, and
    // O_CLOEXEC keeps the descriptor out of programs it starts.
    m_descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_descriptor < 0)
        refuseUnopenedPictureFile(path, errno);
    struct stat opened {};
    // A constructor that throws gets no destructor call, so the descriptor is closed by hand
    // before the refusal.
    if (::fstat(m_descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(m_descriptor);
        refuseAsNoPictureFile(path);
    }
    m_size = opened.st_size;
    win::faults::faultAt(win::faults::Point::PictureFileOpened, path);
}

OpenedPictureFile::~OpenedPictureFile() {
    ::close(m_descriptor);
}

PictureFileReading::PictureFileReading(std::shared_ptr<const OpenedPictureFile> file)
    : m_file(std::move(file)) {
    // Without a buffer of QIODevice's own, pos() is the place where the next readData has to
    // begin.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PictureFileReading::readData(char *data, qint64 most) {
    qint64 done = 0;
    while (done < most) {
        // pread takes its place as an argument and leaves the shared offset alone. A short read is
        // carried on: with pos() 100 and most 50, a first read of 20 bytes is followed by one for
        // 30 bytes at 120.
        const ssize_t read =
            ::pread(m_file->descriptor(), data + done, size_t(most - done), off_t(pos() + done));
        if (read < 0 && errno == EINTR)
            continue;
        // Bytes already read are handed over before an error is told; -1 is returned only when
        // there are none.
        if (read < 0)
            return done > 0 ? done : -1;
        if (read == 0)
            break; // its end
        done += read;
    }
    return done;
}

} // namespace pictures
