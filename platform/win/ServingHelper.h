// ServingHelper.h - a helper process that serves request after request, so that work on
// many small inputs from outside pays for one start, yet each request is bounded as a
// guarded run is (GuardedRun.h): a helper that crashes, hangs or answers past the bound
// is killed, that request fails, and the next request starts a fresh helper.
//
// The helper reads requests on its standard input and writes answers on its standard
// output, each a frame: a 32-bit little-endian length and that many bytes. It ends when
// its input closes, and may end by itself when idle; its standard error goes nowhere.
// Helpers are started from a thread that lasts as long as this object, so that a helper
// that asks for a signal at its parent's death (which Linux sends when the thread that
// started it ends) lives as long as the program, whichever thread asked first.
#pragma once

#include "platform/win/GuardedRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <sys/types.h>

struct rusage;

namespace win {

struct HelperAnswer {
    enum Ending { Answered, NotStarted, Ended, Crashed, TooLong, TooLarge };
    Ending ending = NotStarted;
    int code = 0;     // Ended: the helper's exit status; Crashed: the signal
    QByteArray frame; // Answered: the answer
    // The processor time the helper spent on the request, a start included; -1 when it
    // cannot be told. Against the time the request took, it tells a helper that worked
    // all along from one that was stopped or starved.
    qint64 processorMilliseconds = -1;
    // The processor time the helper spent in all as the request ended; -1 when it cannot
    // be told. Against a bound on the helper's processor time, it tells that bound.
    qint64 helperProcessorMilliseconds = -1;
};

// Thread-safe: requests from several threads are served one after another.
class ServingHelper {
public:
    ServingHelper(const QString &program, const QStringList &arguments);
    ~ServingHelper();
    ServingHelper(const ServingHelper &) = delete;
    ServingHelper &operator=(const ServingHelper &) = delete;

    // Hands the request to the helper, started when none runs, and waits for its answer
    // within limits (the time includes a start).
    HelperAnswer ask(const QByteArray &request, const GuardedRunLimits &limits);
    // Ends the helper; the next request starts one with these arguments.
    void restartWith(const QStringList &arguments);
    // Kills the helper from any thread, so that a request it is serving ends at once (as a
    // crash by SIGKILL), and the next starts a fresh one.
    void interrupt();

private:
    bool start();
    void stop();
    bool hasEnded();
    // The answer to one request; its processorMilliseconds tells the helper's whole
    // processor time as the request ended, which ask() turns into the request's own.
    HelperAnswer exchange(const QByteArray &request, const GuardedRunLimits &limits, qint64 deadline);
    HelperAnswer ending(qint64 deadline);
    HelperAnswer killed(HelperAnswer::Ending why);
    // The processor time the running helper has used so far, in milliseconds; -1 for none.
    qint64 processorTime() const;
    // wait4 on the helper, which forgets it for interrupt() once it is reaped: a process id
    // reaped may be taken by another process.
    pid_t reap(int *status, int options, rusage *used = nullptr);

    class StartingThread;
    const std::unique_ptr<StartingThread> m_startingThread;
    std::mutex m_mutex; // guards all below
    const QString m_program;
    QStringList m_arguments;
    pid_t m_pid = 0;      // the running helper; 0: none
    int m_socket = -1;    // its standard input and output
    std::mutex m_reaping; // guards m_unreaped, held while the helper is reaped or interrupted
    pid_t m_unreaped = 0; // the helper until it is reaped, for interrupt()
};

} // namespace win
