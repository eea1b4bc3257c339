// FullDisk.h - a disk that fills up under SQLite: a VFS over the system's one, made the
// default for the lifetime of the object, under which the files of one folder cannot
// grow while the disk is full, as on a full file system: a write past a file's end, or
// a size hint that would grow it (rounded up to whole chunks, which the system's VFS
// allocates), fails with SQLITE_FULL; writes within a file still go through. Only files
// opened while the object lives are watched.
#pragma once

#include <QString>

namespace kvtest {

class FullDisk {
public:
    explicit FullDisk(const QString &folder);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    void setFull(bool full);
    // How many writes were refused so far.
    int refused() const;
};

} // namespace kvtest
