// WindowDecoding.cpp - decoding for a window's open on threads of the windows' own.
#include "platform/pictures/WindowDecoding.h"

#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureOpen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace pictures {

namespace {

// Two threads, so that a picture left decoding by one window's open never holds up the
// next window's.
class WindowDecodingThreads {
public:
    static QThreadPool &pool() {
        static WindowDecodingThreads threads;
        return threads.m_pool;
    }

private:
    WindowDecodingThreads() {
        m_pool.setMaxThreadCount(2);
        // A decoding left running ends before the program's image readers go.
        qAddPostRoutine([] {
            QThreadPool &threads = pool();
            threads.clear();
            threads.waitForDone();
        });
    }
    QThreadPool m_pool;
};

// One decoding, shared by the thread that waits for it and the one that runs it.
struct Decoding {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    Decoded decoded;
    std::exception_ptr error;
};

} // namespace

bool DecodedForAWindow() {
    const PictureOpen *open = PictureOpen::innermost();
    return open && open->waits() == PictureOpen::Waits::ForAnAnswer;
}

Decoded DecodedForItsWindow(const QString &what, std::function<Decoded()> decode) {
    PictureOpen &open = *PictureOpen::innermost();
    open.requireTime(0, what); // a window's bound is its own
    const qint64 left = open.bound(0) - open.waited();
    const auto decoding = std::make_shared<Decoding>();
    QElapsedTimer clock;
    clock.start();
    WindowDecodingThreads::pool().start([decoding, decode = std::move(decode)] {
        Decoded decoded;
        std::exception_ptr error;
        try {
            decoded = decode();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(decoding->mutex);
        decoding->decoded = std::move(decoded);
        decoding->error = error;
        decoding->done = true;
        decoding->ended.notify_all();
    });
    std::unique_lock lock(decoding->mutex);
    const bool done =
        decoding->ended.wait_for(lock, std::chrono::milliseconds(left), [&] { return decoding->done; });
    open.count(clock.elapsed());
    if (!done)
        RaiseUnshowablePicture(what, RefusalReason::OpenTookTooLong,
                               QStringLiteral("it was not decoded in the %1 ms its window waited for it; it "
                                              "is drawn later")
                                   .arg(left));
    if (decoding->error)
        std::rethrow_exception(decoding->error);
    return std::move(decoding->decoded);
}

} // namespace pictures
