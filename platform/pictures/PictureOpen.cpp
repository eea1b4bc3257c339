// PictureOpen.cpp - the opens of each thread, and the pixels their pictures keep.
#include "platform/pictures/PictureOpen.h"

#include "platform/pictures/PictureError.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <vector>

namespace pictures {

namespace {

// The opens of this thread, innermost last; nullptr stands for a stretch outside any. An
// open may outlive one made after it (one a window holds), so each leaves from wherever it
// stands.
thread_local std::vector<PictureOpen *> t_opens;

// The lists of opens belong to their threads, but these bounds hold for all threads, hence atomic.
std::atomic<qint64> g_openPixelBytes{kOpenPixelBytes};
std::atomic<qint64> g_openAnswerMilliseconds{kOpenAnswerMilliseconds};

} // namespace

qint64 OpenPixelBytes() {
    return g_openPixelBytes;
}

void setOpenPixelBytes(qint64 bytes) {
    g_openPixelBytes = bytes;
}

qint64 OpenAnswerMilliseconds() {
    return g_openAnswerMilliseconds;
}

void setOpenAnswerMilliseconds(qint64 milliseconds) {
    g_openAnswerMilliseconds = milliseconds;
}

// The sum is checked before it is stored, so a refused picture adds nothing and a smaller one may
// still fit. A picture that reaches the bound exactly is kept.
void PictureAccount::keep(qint64 bytes, const QString &what) {
    if (m_kept + bytes > OpenPixelBytes()) {
        ++m_refusedForMemory;
        // In the message the kept bytes are rounded down to whole MB and the new ones up, so that
        // a picture of a few bytes reads as 1 MB and not 0.
        RaiseUnshowablePicture(what, RefusalReason::OpenHeldTooMuch,
                               QStringLiteral("the pictures shown with it keep %1 MB already, and it would "
                                              "take %2 MB more")
                                   .arg(m_kept >> 20)
                                   .arg((bytes + (1 << 20) - 1) >> 20));
    }
    m_kept += bytes;
}

// An account passed in goes on counting from what it already holds; without one the open starts
// its own at nothing.
PictureOpen::PictureOpen(Waits waits, std::shared_ptr<PictureAccount> account)
    : m_waits(waits), m_account(account ? std::move(account) : std::make_shared<PictureAccount>()) {
    t_opens.push_back(this);
}

// The list is the thread's own, so an open has to be destroyed on the thread that made it:
// elsewhere the search would not find it.
PictureOpen::~PictureOpen() {
    t_opens.erase(std::find(t_opens.begin(), t_opens.end(), this));
}

PictureOpen *PictureOpen::innermost() {
    return t_opens.empty() ? nullptr : t_opens.back();
}

// pictureTime counts only for an open that waits for all; the other kind has the one bound shared
// by its pictures, whatever the caller passes.
qint64 PictureOpen::bound(qint64 pictureTime) const {
    return m_waits == Waits::ForAll ? pictureTime : OpenAnswerMilliseconds();
}

void PictureOpen::requireTime(qint64 pictureTime, const QString &what) {
    // Time is checked before a picture starts, not during it: one begun with 1 ms left passes
    // here, and what it takes is felt by the next.
    if (m_waited < bound(pictureTime))
        return;
    ++m_refusedAtOnce;
    RaiseUnshowablePicture(what, RefusalReason::OpenTookTooLong,
                           m_waits == Waits::ForAll
                               ? QStringLiteral("the drawings shown with it had taken %1 ms already, as long "
                                                "as one picture may take")
                                     .arg(m_waited)
                               : QStringLiteral("the pictures shown with it had taken %1 ms already, as long "
                                                "as its window waits for them; it is drawn later")
                                     .arg(m_waited));
}

void WaitedForByItsWindow(const QString &what, const std::function<void()> &step) {
    PictureOpen *open = PictureOpen::innermost();
    if (!open || open->waits() != PictureOpen::Waits::ForAnAnswer) {
        step();
        return;
    }
    // The 0 is ignored because the test above let only ForAnAnswer through; for an open that waits
    // for all it would refuse every picture.
    open->requireTime(0, what); // a window's bound is its own
    QElapsedTimer clock;
    clock.start();
    // The guard counts the time when step throws as well, so pictures that fail use up the
    // window's wait like those that succeed.
    const auto counted = qScopeGuard([&] { open->count(clock.elapsed()); });
    step();
}

OutsideOpens::OutsideOpens() {
    // The nullptr hides the opens below it: innermost() then gives none, so KeepPixels counts
    // nothing and WaitedForByItsWindow runs its step unbounded.
    t_opens.push_back(nullptr);
}

OutsideOpens::~OutsideOpens() {
    t_opens.erase(std::find(t_opens.begin(), t_opens.end(), nullptr));
}

void KeepPixels(qint64 bytes, const QString &what) {
    if (PictureOpen *open = PictureOpen::innermost())
        open->account()->keep(bytes, what);
}

// Refusals for time and for memory are added together; outside any open the answer is 0.
int RefusedAtOnceSoFar() {
    const PictureOpen *open = PictureOpen::innermost();
    return open ? open->refusedAtOnce() + open->refusedForMemory() : 0;
}

} // namespace pictures
