// TempFiles.cpp - exclusive, owner-only temporary files, held while in use.
#include "platform/win/TempFiles.h"

#include "platform/vb/VbError.h"
#include "platform/win/Leftovers.h"
#include "platform/win/Paths.h"

#include <QFile>
#include <QMutex>

#include <cstring>
#include <map>

namespace win {

namespace {

// The temporary files this process made and has not let go of, by path.
struct Held {
    QMutex lock;
    std::map<QString, FileHold> files;

    // Files that a caller removed without telling: their holds go, so that neither the
    // descriptors nor the disk space of removed files pile up.
    void forgetRemoved() {
        for (auto it = files.begin(); it != files.end();)
            it = it->second.stillNamed() ? std::next(it) : files.erase(it);
    }
};

Held &held() {
    static Held h;
    return h;
}

} // namespace

QString NewTempFile(const QString &prefix, const QString &suffix) {
    const QString folder = tempDir();
    // A missing temporary folder reads as "", which would put the file in the current folder.
    if (folder.isEmpty())
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("There is no folder for temporary files."));
    FileHold hold;
    const QString path = FileHold::createNew(folder, prefix, suffix, 0600, &hold);
    if (path.isEmpty())
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("Cannot create a temporary file in %1: %2.")
                                               .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    Held &h = held();
    QMutexLocker locker(&h.lock);
    h.forgetRemoved();
    h.files[path] = std::move(hold);
    return path;
}

void RemoveTempFile(const QString &path) {
    QFile::remove(path);
    ReleaseTempFile(path);
}

void ReleaseTempFile(const QString &path) {
    Held &h = held();
    QMutexLocker locker(&h.lock);
    h.files.erase(path);
}

} // namespace win
