// HelperProcess.h - the platform tests' helper program (TestHelper.cpp) run as a second
// process that holds something until it is told to stop, or is killed.
#pragma once

#include "testing/RunDir.h"

#include <QProcess>
#include <QStringList>

// The helper program, built beside the tests of this folder.
inline QString helperProgram() {
    return kvtest::buildDir() + QStringLiteral("/platform/win/kv_win_testhelper");
}

class HelperProcess {
public:
    // Starts the helper (or `program`, a link to it) with args and reads its first answer line.
    explicit HelperProcess(const QStringList &args, const QString &program = helperProgram()) {
        m_process.start(program, args);
        m_started = m_process.waitForStarted() && m_process.waitForReadyRead(10000);
        m_answer = m_process.readLine().trimmed();
    }
    ~HelperProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    HelperProcess(const HelperProcess &) = delete;
    HelperProcess &operator=(const HelperProcess &) = delete;

    QByteArray answer() const { return m_started ? m_answer : "not started"; }
    // Ends the helper the ordinary way (its input closes).
    void stop() {
        m_process.closeWriteChannel();
        m_process.waitForFinished();
    }
    // SIGKILL: no handler, no clean-up.
    void crash() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    bool m_started = false;
    QByteArray m_answer;
};
