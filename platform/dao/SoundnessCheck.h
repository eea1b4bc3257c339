// SoundnessCheck.h - SQLite's quick check of a whole database file, run on a connection
// of its own on another thread while the caller goes on reading the file.
#pragma once

#include "platform/dao/Sqlite.h"

#include <exception>
#include <thread>

namespace dao {

// Checks the file of a connection the way PRAGMA quick_check(1) on it would: every
// page and tree of the file, and every row against its table's constraints. The check
// takes its read lock before the constructor returns and holds it to its end, so it
// sees the file as it stands then; a write of the connection that needs the file waits
// for the check (through the connection's busy handler), and the connection waits for
// others' locks as before once the check has ended.
class SoundnessCheck {
public:
    // beside false runs the check at once on the connection itself: a file that only its
    // own connection may read (a working copy in write-ahead-log form, whose log only that
    // connection holds).
    explicit SoundnessCheck(const ConnectionPtr &file, bool beside = true);
    ~SoundnessCheck(); // waits for the check
    SoundnessCheck(const SoundnessCheck &) = delete;
    SoundnessCheck &operator=(const SoundnessCheck &) = delete;

    // Waits for the check: true when the file is sound, false when SQLite finds it
    // damaged; raises the engine's error where SQLite cannot read the file through, as
    // the check run on the connection itself would.
    bool sound();

private:
    void run();
    void join();
    void wait(); // on the connection's thread, outside any call of SQLite's
    static int waitForCheck(void *check, int count);

    ConnectionPtr m_file;
    ConnectionPtr m_own;
    std::thread m_thread;
    bool m_sound = false;
    std::exception_ptr m_error;
    bool m_joined = false; // the thread has ended
    bool m_waited = false; // and the connection has its own busy handler back
};

} // namespace dao
