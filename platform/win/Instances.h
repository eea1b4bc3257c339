// Instances.h - "is program X running" and single-instance locks: each program of the
// suite holds an flock on <run folder>/<program>.lock while it runs, which the system
// releases when the program ends or crashes; other programs are found by process name.
// The lock calls throw vb::VbError (75) when the run folder cannot be used safely.
#pragma once

#include <QString>

namespace win {

class ProgramLock {
public:
    ProgramLock() = default;
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // True when this process now holds the program's lock (also when it held it already);
    // false when another process holds it. Program names match without regard to case.
    bool tryAcquire(const QString &program);
    void release();
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    QString m_program;
};

// True while some process (this one included) holds the program's lock.
bool isProgramRunning(const QString &program);

// True when a process of this user or another runs under that name (its command name or
// the file name of its program, compared without regard to case, ".exe" ignored). For
// programs outside the suite, which hold no lock.
bool isProcessRunning(const QString &processName);

} // namespace win
