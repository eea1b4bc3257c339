// GuardedRun.h - one run of a helper process on input from outside. The programs leave
// the outside libraries that read such input (Access, Excel, metafiles) to a process of
// their own, so that a crash, a hang or a runaway answer on a damaged file ends that
// process and never the program that asked. The helper bounds its own processor time and
// memory; here the time the run may take at all and the size of its answer are bounded.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace win {

struct GuardedRunLimits {
    qint64 milliseconds = 0; // the run's whole time
    qint64 answerBytes = 0;  // what it may write to standard output
};

struct GuardedRun {
    enum Ending { Finished, NotStarted, Crashed, TooLong, TooLarge };
    Ending ending = NotStarted;
    int exitCode = 0;  // Finished: the helper's exit status; Crashed: the signal
    QByteArray output; // what it wrote to standard output (Finished, Crashed)
    QByteArray said;   // the last 4 KB it wrote to standard error
};

// Runs program with arguments, hands it input on its standard input and waits for it
// within limits; a run past them is killed.
GuardedRun runGuarded(const QString &program, const QStringList &arguments, const QByteArray &input,
                      const GuardedRunLimits &limits);

// The last line a helper wrote to standard error, at most 200 characters.
QString lastLineSaid(const GuardedRun &run);

// A helper program of the suite: beside the running program (the programs share one
// folder), else in the programs' folder of the build named by KV_BUILD_DIR, as tests run.
QString helperProgram(const QString &name);

} // namespace win
