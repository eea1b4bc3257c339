// DatabaseCopy.h - copies of a whole database, read under SQLite's own locks, so that a
// copy is consistent even while another program uses the file: the file's bytes into a
// new file, SQLite's online backup into a connection (a working copy), and over a file
// as the one safe save of a database (FileReplace.h: the old file or the whole new one).
#pragma once

#include "platform/dao/Sqlite.h"

#include <QString>
#include <functional>

namespace dao {

// Copies all of from into to, replacing what to held. A source that another program is
// changing fails with 3050; a failed copy leaves to as it was.
void copyDatabase(const ConnectionPtr &from, const ConnectionPtr &to);

// Copies the file of from, a connection with no transaction open, byte for byte into
// the empty file to, under from's read lock, so that the copy is the database from
// reads: the kernel copies, and nothing passes through SQLite's cache. False, with
// nothing written, where the file alone does not hold the database (a write-ahead log,
// a database in memory); copyDatabase then does it. A full disk raises 61.
bool copyDatabaseFile(const ConnectionPtr &from, const QString &to);

// The file of a connection opened for a byte copy, where the file alone holds the
// database (else it is not open). Closing any descriptor of a file drops every lock the
// process holds on it, SQLite's among them: one opened before a read lock is taken on the
// file and closed after it is given back lets that read go on while the bytes are copied.
class DatabaseFileBytes {
public:
    DatabaseFileBytes() = default; // not open
    explicit DatabaseFileBytes(const ConnectionPtr &from);
    ~DatabaseFileBytes();
    DatabaseFileBytes(DatabaseFileBytes &&other) noexcept;
    DatabaseFileBytes &operator=(DatabaseFileBytes &&other) noexcept;
    DatabaseFileBytes(const DatabaseFileBytes &) = delete;
    DatabaseFileBytes &operator=(const DatabaseFileBytes &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Whether they are the bytes of the file that conn reads (not one put in its place since).
    bool holds(const ConnectionPtr &conn) const;
    void close();
    // copyDatabaseFile from these bytes: true when they are open and were copied.
    bool copyTo(const ConnectionPtr &from, const QString &to) const;

private:
    int m_fd = -1;
    QString m_path;
};

// Writes a copy of the database source over the file target through a new file beside
// it (win::Replacement). finish runs on the copy's connection, within a transaction of
// its own, before the copy is synced; what it drops is overwritten, not only unlinked.
// On any failure target is as it was and the new file is gone. Errors: those of
// win::Replacement (52, 61, 70, 75, 76) and the engine's for the copy (61 for a full disk).
void saveDatabaseCopy(const ConnectionPtr &source, const QString &target,
                      const std::function<void(const ConnectionPtr &copy)> &finish = {});

} // namespace dao
