// SoundnessCheck.cpp - the quick check on its own thread.
#include "platform/dao/SoundnessCheck.h"

#include "platform/win/FaultPoints.h"

#include <sqlite3.h>

namespace dao {

namespace {

// The check reads each page about twice, once for the trees and once for the rows: a
// small cache serves it (a larger one only costs the time to fill it). The connection
// it runs beside keeps its own cache. The file is not ours: another program may cut it
// short or rewrite it in place while the check reads (its read lock keeps out SQLite's
// writers only). So pages are read, never mapped: a mapped page past the file's new end
// kills the program, where a read comes back short and the check finds the damage.
const QString kCheckReads = QStringLiteral("PRAGMA cache_size = -256");

} // namespace

SoundnessCheck::SoundnessCheck(const ConnectionPtr &file, bool beside) : m_file(file) {
    if (!beside) {
        m_own = m_file;
        run();
        m_joined = m_waited = true;
        return;
    }
    m_own = openConnection(m_file->path(), true);
    m_own->execute(kCheckReads);
    // The read lock is taken here, on the caller's thread: a write the caller makes
    // next then waits for the check, which never waits for it.
    m_own->execute(QStringLiteral("BEGIN"));
    try {
        Statement lock(m_own, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        lock.step();
    } catch (...) {
        m_own->close();
        throw;
    }
    m_thread = std::thread([this] { run(); });
    sqlite3_busy_handler(m_file->handle(), waitForCheck, this);
}

SoundnessCheck::~SoundnessCheck() {
    wait();
}

void SoundnessCheck::run() {
    win::faults::faultAt(win::faults::Point::CheckPages, m_own->path());
    try {
        Statement check(m_own, QStringLiteral("PRAGMA quick_check(1)"));
        m_sound = check.step() && check.text(0) == QLatin1String("ok");
    } catch (...) {
        m_error = std::current_exception();
    }
    if (m_own != m_file)
        m_own->close(); // ends its read transaction and lock
}

void SoundnessCheck::join() {
    if (m_joined)
        return;
    m_joined = true;
    m_thread.join();
}

void SoundnessCheck::wait() {
    if (m_waited)
        return;
    m_waited = true;
    join();
    if (m_file->isOpen())
        m_file->setBusyTimeout(m_file->busyTime());
}

int SoundnessCheck::waitForCheck(void *check, int count) {
    // A busy handler must leave its connection alone: it only waits for the check's thread,
    // and the connection gets its own busy handler back from wait(), outside SQLite's call.
    auto &self = *static_cast<SoundnessCheck *>(check);
    if (!self.m_joined) {
        self.join();
        return 1; // the check's lock is gone: try again
    }
    // The check has ended: a lock now is another's, waited for as the connection's own
    // busy time says.
    constexpr int kStepMs = 1;
    if (count * kStepMs >= self.m_file->busyTime())
        return 0;
    sqlite3_sleep(kStepMs);
    return 1;
}

bool SoundnessCheck::sound() {
    wait();
    if (m_error)
        std::rethrow_exception(m_error);
    return m_sound;
}

} // namespace dao
