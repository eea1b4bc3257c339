// NamedFiles.h - the files a hostile drawing names, a red local picture and a FIFO, and
// the watches that tell whether anything opened them. Header only: the test programs that
// include it link the toolkit's pictures.
#pragma once

#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"

#include <QFile>
#include <QImage>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kvtest {

// Tells whether files were opened, by this process or any other.
class OpenWatch {
public:
    OpenWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { close(m_fd); }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    void watch(const QString &path) { inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN); }
    // Whether a watched file was opened since the last call.
    bool opened() {
        char events[4096];
        bool any = false;
        while (read(m_fd, events, sizeof events) > 0)
            any = true;
        return any;
    }

private:
    int m_fd;
};

// Frees whatever waits to read a FIFO: at each bound it opens the FIFO's write end, which
// opens without blocking only while a reader waits on the other end. A regression that
// opens the FIFO then fails the test instead of blocking the run for good; a slow reader
// that opened nothing is never taken for one.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QByteArray fifo, std::chrono::milliseconds bound = std::chrono::seconds(2))
        : m_fifo(std::move(fifo)), m_bound(bound), m_thread([this] { guard(); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    // Whether something waited to read the FIFO since the last call.
    bool fired() { return m_fired.exchange(false); }

private:
    void guard() {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, m_bound, [this] { return m_stop; })) {
            const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_fired = true;
                ::close(fd);
            }
        }
    }

    const QByteArray m_fifo;
    const std::chrono::milliseconds m_bound;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread; // last: it starts once the rest is made
};

// A red local picture and a FIFO in the run's folder, with a watch on the picture and a
// watchdog on the FIFO.
struct NamedFiles {
    explicit NamedFiles(const RunDir &run)
        : local(QFile::encodeName(run.path(QStringLiteral("local.png")))),
          fifo(QFile::encodeName(run.path(QStringLiteral("pipe.png")))), fifoWatch(fifo) {
        QImage red(96, 96, QImage::Format_RGB32);
        red.fill(Qt::red);
        writeFile(QString::fromLocal8Bit(local), pngOf(red));
        EXPECT_EQ(mkfifo(fifo.constData(), 0600), 0);
        watch.watch(QString::fromLocal8Bit(local));
    }
    // Whether the picture was opened, or something waited to read the FIFO, since the
    // last call.
    bool opened() {
        const bool picture = watch.opened();
        return fifoWatch.fired() || picture;
    }

    const QByteArray local, fifo;
    OpenWatch watch;
    FifoWatchdog fifoWatch;
};

} // namespace kvtest
