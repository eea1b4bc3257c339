// FullDisk.cpp - a shim VFS: every call goes to the system's VFS, and the watched files
// refuse to grow while the disk is full.
#include "testing/FullDisk.h"

#include <QDir>
#include <cstring>
#include <sqlite3.h>

namespace kvtest {

namespace {

struct State {
    sqlite3_vfs *real = nullptr;
    QByteArray folder; // with a trailing "/"
    bool full = false;
    qint64 room = -1; // bytes the watched files may grow by; -1: no bound
    int refused = 0;
};
State g_state;

struct File {
    sqlite3_file base;
    bool watched;
    int chunk; // the chunk size SQLite gave the file; 0 for none
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

File *fileOf(sqlite3_file *f) {
    return reinterpret_cast<File *>(f);
}

sqlite3_int64 sizeOf(File *f) {
    sqlite3_int64 size = 0;
    return f->real()->pMethods->xFileSize(f->real(), &size) == SQLITE_OK ? size : -1;
}

// Whether the file may not grow to end; a growth allowed takes its bytes from the room.
bool refusesGrowth(File *f, sqlite3_int64 end) {
    if (!f->watched)
        return false;
    const sqlite3_int64 size = sizeOf(f);
    const sqlite3_int64 growth = size < 0 ? end : end - size;
    if (growth <= 0)
        return false;
    if (g_state.full || (g_state.room >= 0 && growth > g_state.room)) {
        ++g_state.refused;
        return true;
    }
    if (g_state.room >= 0)
        g_state.room -= growth;
    return false;
}

int xClose(sqlite3_file *f) {
    return fileOf(f)->real()->pMethods->xClose(fileOf(f)->real());
}
int xRead(sqlite3_file *f, void *buf, int amount, sqlite3_int64 offset) {
    return fileOf(f)->real()->pMethods->xRead(fileOf(f)->real(), buf, amount, offset);
}
int xWrite(sqlite3_file *f, const void *buf, int amount, sqlite3_int64 offset) {
    if (refusesGrowth(fileOf(f), offset + amount))
        return SQLITE_FULL;
    return fileOf(f)->real()->pMethods->xWrite(fileOf(f)->real(), buf, amount, offset);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size) {
    File *file = fileOf(f);
    const sqlite3_int64 before = sizeOf(file);
    const int rc = file->real()->pMethods->xTruncate(file->real(), size);
    if (rc == SQLITE_OK && file->watched && g_state.room >= 0 && before > size)
        g_state.room += before - size;
    return rc;
}
int xSync(sqlite3_file *f, int flags) {
    return fileOf(f)->real()->pMethods->xSync(fileOf(f)->real(), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) {
    return fileOf(f)->real()->pMethods->xFileSize(fileOf(f)->real(), size);
}
int xLock(sqlite3_file *f, int level) {
    return fileOf(f)->real()->pMethods->xLock(fileOf(f)->real(), level);
}
int xUnlock(sqlite3_file *f, int level) {
    return fileOf(f)->real()->pMethods->xUnlock(fileOf(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out) {
    return fileOf(f)->real()->pMethods->xCheckReservedLock(fileOf(f)->real(), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg) {
    File *file = fileOf(f);
    if (op == SQLITE_FCNTL_CHUNK_SIZE)
        file->chunk = *static_cast<int *>(arg);
    // A size hint allocates the space it names, in whole chunks as the system's VFS does.
    if (op == SQLITE_FCNTL_SIZE_HINT) {
        sqlite3_int64 end = *static_cast<sqlite3_int64 *>(arg);
        if (file->chunk > 0)
            end = (end + file->chunk - 1) / file->chunk * file->chunk;
        if (refusesGrowth(file, end))
            return SQLITE_FULL;
    }
    return fileOf(f)->real()->pMethods->xFileControl(fileOf(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file *f) {
    return fileOf(f)->real()->pMethods->xSectorSize(fileOf(f)->real());
}
int xDeviceCharacteristics(sqlite3_file *f) {
    return fileOf(f)->real()->pMethods->xDeviceCharacteristics(fileOf(f)->real());
}

// Version 1 only: SQLite then maps no memory and uses no shared memory on these files,
// which a rollback journal does not need.
const sqlite3_io_methods kMethods = {
    1,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
    File *f = fileOf(file);
    f->base.pMethods = nullptr;
    f->chunk = 0;
    f->watched = name && std::strncmp(name, g_state.folder.constData(), size_t(g_state.folder.size())) == 0;
    const int rc = g_state.real->xOpen(g_state.real, name, f->real(), flags, outFlags);
    if (f->real()->pMethods)
        f->base.pMethods = &kMethods;
    return rc;
}

sqlite3_vfs g_vfs;

} // namespace

FullDisk::FullDisk(const QString &folder) {
    g_state = State();
    g_state.real = sqlite3_vfs_find(nullptr);
    // SQLite names files by their real paths.
    g_state.folder = (QDir(folder).canonicalPath() + u'/').toUtf8();
    g_vfs = *g_state.real;
    g_vfs.zName = "kvtest-fulldisk";
    g_vfs.szOsFile = int(sizeof(File)) + g_state.real->szOsFile;
    g_vfs.xOpen = xOpen;
    sqlite3_vfs_register(&g_vfs, 1);
}

FullDisk::~FullDisk() {
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_state.real, 1);
}

void FullDisk::setFull(bool full) {
    g_state.full = full;
}

void FullDisk::setRoom(qint64 bytes) {
    g_state.room = bytes;
}

int FullDisk::refused() const {
    return g_state.refused;
}

} // namespace kvtest
