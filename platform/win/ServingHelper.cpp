// ServingHelper.cpp - a helper process over a socket pair, bounded request by request.
// Plain POSIX rather than QProcess: the helper outlives any one request and may be asked
// from any thread, which a QProcess, bound to the thread that made it, cannot be.
#include "platform/win/ServingHelper.h"

#include "platform/win/FaultPoints.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace win {

namespace {

qint64 timevalMilliseconds(const timeval &time) {
    return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000;
}

qint64 now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits until the socket is ready for events; false when the deadline passes first.
bool waitFor(int socket, short events, qint64 deadline) {
    for (;;) {
        const qint64 left = deadline - now();
        if (left <= 0)
            return false;
        pollfd ready{socket, events, 0};
        const int n = poll(&ready, 1, int(std::min<qint64>(left, INT_MAX)));
        if (n > 0 || (n < 0 && errno != EINTR))
            return true; // the next call on the socket tells what happened
    }
}

enum class Flow { Done, Closed, Late };

// Sends (POLLOUT) or receives (POLLIN) size bytes at data, waiting for the helper within
// the deadline.
Flow transfer(int socket, short direction, char *data, qsizetype size, qint64 deadline) {
    while (size > 0) {
        const ssize_t n = direction == POLLOUT ? send(socket, data, size_t(size), MSG_NOSIGNAL)
                                               : recv(socket, data, size_t(size), 0);
        if (n > 0) {
            data += n;
            size -= n;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(socket, direction, deadline))
                return Flow::Late;
        } else if (!(n < 0 && errno == EINTR)) {
            return Flow::Closed;
        }
    }
    return Flow::Done;
}

// A descriptor above the standard three: duplicating one onto itself in the child would
// keep its close-on-exec mark.
int aboveStandard(int fd) {
    if (fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

} // namespace

// Runs one call at a time on a thread of its own, for as long as it lives.
class ServingHelper::StartingThread {
public:
    StartingThread() : m_thread([this] { serve(); }) {}
    ~StartingThread() {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void run(std::function<void()> call) {
        std::unique_lock lock(m_mutex);
        m_call = std::move(call);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_call; });
    }

private:
    void serve() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_call || m_ending; });
            if (m_ending)
                return;
            m_call();
            m_call = nullptr;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_call; // the call to run; empty when run
    bool m_ending = false;
    std::thread m_thread;
};

ServingHelper::ServingHelper(const QString &program, const QStringList &arguments)
    : m_startingThread(std::make_unique<StartingThread>()), m_program(program), m_arguments(arguments) {}

ServingHelper::~ServingHelper() {
    std::lock_guard lock(m_mutex);
    stop();
}

void ServingHelper::restartWith(const QStringList &arguments) {
    std::lock_guard lock(m_mutex);
    stop();
    m_arguments = arguments;
}

HelperAnswer ServingHelper::ask(const QByteArray &request, const GuardedRunLimits &limits) {
    std::lock_guard lock(m_mutex);
    const qint64 deadline = now() + limits.milliseconds;
    hasEnded(); // one that ended while idle is replaced
    bool fresh = false;
    for (;;) {
        if (m_pid == 0) {
            if (!start())
                return {};
            fresh = true;
        }
        // A test stops the helper here, as a crash or a hang on this request would.
        if (const int signal = faults::faultAt(faults::Point::HelperStarted, m_program, m_pid))
            ::kill(m_pid, signal);
        const qint64 before = fresh ? 0 : processorTime();
        HelperAnswer answer = exchange(request, limits, deadline);
        // A helper that served before may have ended, idle, just as the request came.
        if (answer.ending == HelperAnswer::Ended && answer.code == 0 && !fresh)
            continue;
        // The exchange told the helper's whole processor time: the request's is what it grew by.
        const qint64 atEnd = answer.processorMilliseconds;
        answer.helperProcessorMilliseconds = atEnd;
        answer.processorMilliseconds = before >= 0 && atEnd >= before ? atEnd - before : -1;
        return answer;
    }
}

bool ServingHelper::start() {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    const int helperEnd = aboveStandard(pair[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, helperEnd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, helperEnd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1); // none of the program's files
    // The helper's own bounds end it by signals that the program may block or ignore.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXCPU);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<QByteArray> words{QFile::encodeName(m_program)};
    for (const QString &argument : m_arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    bool started = false;
    if (helperEnd >= 0)
        m_startingThread->run(
            [&] { started = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0; });
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (helperEnd >= 0)
        close(helperEnd);
    if (!started) {
        close(pair[0]);
        return false;
    }
    fcntl(pair[0], F_SETFL, fcntl(pair[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_socket = pair[0];
    std::lock_guard reaping(m_reaping);
    m_unreaped = pid;
    return true;
}

void ServingHelper::interrupt() {
    std::lock_guard reaping(m_reaping);
    if (m_unreaped != 0)
        ::kill(m_unreaped, SIGKILL);
}

pid_t ServingHelper::reap(int *status, int options, rusage *used) {
    std::lock_guard reaping(m_reaping);
    const pid_t reaped = wait4(m_pid, status, options, used);
    if (reaped == m_pid || reaped < 0)
        m_unreaped = 0;
    return reaped;
}

void ServingHelper::stop() {
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
    if (m_pid != 0) {
        ::kill(m_pid, SIGKILL);
        reap(nullptr, 0);
    }
    m_pid = 0;
}

bool ServingHelper::hasEnded() {
    if (m_pid == 0)
        return true;
    if (reap(nullptr, WNOHANG) == 0)
        return false;
    m_pid = 0;
    stop();
    return true;
}

HelperAnswer ServingHelper::exchange(const QByteArray &request, const GuardedRunLimits &limits,
                                     qint64 deadline) {
    char length[4];
    qToLittleEndian(quint32(request.size()), length);
    Flow flow = transfer(m_socket, POLLOUT, length, 4, deadline);
    if (flow == Flow::Done) // send() only reads the request
        flow = transfer(m_socket, POLLOUT, const_cast<char *>(request.constData()), request.size(), deadline);
    if (flow == Flow::Done)
        flow = transfer(m_socket, POLLIN, length, 4, deadline);
    HelperAnswer answer;
    if (flow == Flow::Done) {
        const quint32 size = qFromLittleEndian<quint32>(length);
        if (size > quint64(limits.answerBytes))
            return killed(HelperAnswer::TooLarge);
        answer.frame.resize(qsizetype(size));
        flow = transfer(m_socket, POLLIN, answer.frame.data(), answer.frame.size(), deadline);
    }
    switch (flow) {
    case Flow::Done:
        answer.ending = HelperAnswer::Answered;
        answer.processorMilliseconds = processorTime();
        return answer;
    case Flow::Late:
        return killed(HelperAnswer::TooLong);
    case Flow::Closed:
        break;
    }
    return ending(deadline);
}

// The helper closed its end: how it ended, once it has, within the request's time.
HelperAnswer ServingHelper::ending(qint64 deadline) {
    int status = 0;
    rusage used{};
    qint64 processor = -1;
    for (;;) {
        const pid_t ended = reap(&status, WNOHANG, &used);
        if (ended == m_pid) {
            processor = timevalMilliseconds(used.ru_utime) + timevalMilliseconds(used.ru_stime);
            break;
        }
        if (ended < 0)
            break;
        if (now() >= deadline)
            return killed(HelperAnswer::TooLong);
        poll(nullptr, 0, 1); // it is on its way out
    }
    m_pid = 0;
    stop();
    if (WIFSIGNALED(status))
        return {HelperAnswer::Crashed, WTERMSIG(status), {}, processor};
    return {HelperAnswer::Ended, WEXITSTATUS(status), {}, processor};
}

HelperAnswer ServingHelper::killed(HelperAnswer::Ending why) {
    const qint64 processor = processorTime();
    stop();
    return {why, 0, {}, processor};
}

qint64 ServingHelper::processorTime() const {
    clockid_t clock{};
    timespec used{};
    if (m_pid == 0 || clock_getcpuclockid(m_pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

} // namespace win
