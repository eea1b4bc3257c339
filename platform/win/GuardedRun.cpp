// GuardedRun.cpp - running a helper process within bounds of time and answer.
#include "platform/win/GuardedRun.h"

#include "platform/win/FaultPoints.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <csignal>

namespace win {

GuardedRun runGuarded(const QString &program, const QStringList &arguments, const QByteArray &input,
                      const GuardedRunLimits &limits) {
    GuardedRun run;
    QProcess process;
    process.start(program, arguments);
    // run still holds its initial NotStarted here.
    if (!process.waitForStarted())
        return run;
    // A test stops the helper here as a crash or a hang would.
    if (const int signal = faults::faultAt(faults::Point::HelperStarted, program, process.processId()))
        ::kill(pid_t(process.processId()), signal);
    process.write(input);
    // The helper sees the end of its input only once this channel closes; one that reads to the
    // end would otherwise wait until the time limit.
    process.closeWriteChannel();
    QElapsedTimer clock;
    clock.start();
    // waitForFinished() also returns false for a process that has already ended, so the state is
    // checked too. The limits are looked at about every 200 ms, not continuously.
    while (!process.waitForFinished(200) && process.state() != QProcess::NotRunning) {
        run.said = (run.said + process.readAllStandardError()).right(4096);
        // Standard output stays unread in QProcess during the run, so bytesAvailable() is the size
        // of the answer so far.
        const bool tooLong = clock.hasExpired(limits.milliseconds),
                   tooLarge = process.bytesAvailable() > limits.answerBytes;
        if (tooLong || tooLarge) {
            process.kill();
            // Waits for the killed process to be gone before QProcess is destroyed.
            process.waitForFinished();
            run.ending = tooLong ? GuardedRun::TooLong : GuardedRun::TooLarge;
            return run;
        }
    }
    // Picks up what arrived after the last pass.
    run.said = (run.said + process.readAllStandardError()).right(4096);
    run.output = process.readAllStandardOutput();
    run.ending = process.exitStatus() == QProcess::CrashExit ? GuardedRun::Crashed : GuardedRun::Finished;
    run.exitCode = process.exitCode();
    return run;
}

// Splitting an empty text still gives one empty part, so last() is valid for a silent helper.
QString lastLineSaid(const GuardedRun &run) {
    const QList<QByteArray> lines = run.said.trimmed().split('\n');
    return QString::fromUtf8(lines.last().trimmed()).left(200);
}

QString helperProgram(const QString &name) {
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    if (qEnvironmentVariableIsSet("KV_BUILD_DIR"))
        return qEnvironmentVariable("KV_BUILD_DIR") + QStringLiteral("/bin/") + name;
    // A bare name leaves the search to the system's PATH.
    return name;
}

} // namespace win
