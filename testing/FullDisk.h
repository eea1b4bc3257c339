// FullDisk.h - a disk that fills up under SQLite: a VFS over the system's one, made the
// default for the lifetime of the object, under which the files of one folder cannot
// grow while the disk is full, as on a full file system: a write past a file's end, or
// a size hint that would grow it (rounded up to whole chunks, which the system's VFS
// allocates), fails with SQLITE_FULL; writes within a file still go through. Only files
// opened while the object lives are watched.
//
// The disk may also be given the room it has left: every growth of a watched file takes
// from it, as the file system allocates what a file grows by (holes too), and a growth
// past what is left fails as on a full disk; a truncation gives its bytes back. So the engine's writes meet a
// full disk wherever they come: a size hint before a commit, or pages spilled into the file in the middle of
// a transaction.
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
    // Bytes the watched files may still grow by; a negative number: no bound but setFull.
    void setRoom(qint64 bytes);
    // How many writes were refused so far.
    int refused() const;
};

} // namespace kvtest
