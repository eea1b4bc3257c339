// PictureOpen.h - one open of many pictures (a palette, a design, a page of the picture
// browser, the merge window, a printout), which bounds what its pictures cost together:
// what its thread waits for (DrawingWaits.h), and the pixels its pictures keep, at most
// kOpenPixelBytes.
//
// An open waits in one of two ways. An open that prints or shows pictures one at a time
// waits for its drawings one picture's time in all, past which the rest are refused at
// once. The open of a window waits for its pictures, decoded or drawn, about a second in
// all (OpenAnswerMilliseconds), so that its window is painted and answers soon whatever it
// holds: past that each further picture is refused at once as left for later, and the
// window has it drawn afterwards (PictureFill.h). The window thread itself decodes none of
// them (WindowDecoding.h). The pixels kept are counted in the open's account, which those
// later pictures share, so that the bound holds for all of them.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace pictures {

// The most the pixels that the pictures of one open keep may take together.
inline constexpr qint64 kOpenPixelBytes = qint64(256) << 20;
// The bound in force: kOpenPixelBytes, unless a test set another.
qint64 OpenPixelBytes();
void setOpenPixelBytes(qint64 bytes);

// How long the open of a window waits for its pictures in all before it leaves the rest
// for later.
inline constexpr qint64 kOpenAnswerMilliseconds = 1000;
// The time in force: kOpenAnswerMilliseconds, unless a test or benchmark set another.
qint64 OpenAnswerMilliseconds();
void setOpenAnswerMilliseconds(qint64 milliseconds);

// The pixels one open's pictures keep, those drawn later included.
class PictureAccount {
public:
    qint64 kept() const { return m_kept; }
    // Its pictures refused for the memory the others kept.
    int refusedForMemory() const { return m_refusedForMemory; }
    // Counts bytes of pixels that `what` keeps. Error 481 (PictureError.h, OpenHeldTooMuch)
    // naming `what` when they would take the account past OpenPixelBytes(): the picture is
    // then not to be kept.
    void keep(qint64 bytes, const QString &what);

private:
    qint64 m_kept = 0;
    int m_refusedForMemory = 0;
};

// While it lives, the pictures its thread reads belong to it. Opens nest; the innermost
// counts.
class PictureOpen {
public:
    enum class Waits {
        ForAll,      // one picture's time in all; the rest refused
        ForAnAnswer, // OpenAnswerMilliseconds in all, raster pictures too; the rest left for later
    };
    // An open of its own account, or of the account given (a window's, shared with the
    // pictures it has drawn later).
    explicit PictureOpen(Waits waits = Waits::ForAll, std::shared_ptr<PictureAccount> account = {});
    ~PictureOpen();
    PictureOpen(const PictureOpen &) = delete;
    PictureOpen &operator=(const PictureOpen &) = delete;

    Waits waits() const { return m_waits; }
    // Milliseconds its pictures took (an open that waits for all: its drawings alone).
    qint64 waited() const { return m_waited; }
    // Its pictures refused at once, its time spent (ForAnAnswer: left for later).
    int refusedAtOnce() const { return m_refusedAtOnce; }
    // The bytes of pixels its pictures keep, and those refused for it.
    qint64 kept() const { return m_account->kept(); }
    int refusedForMemory() const { return m_account->refusedForMemory(); }
    const std::shared_ptr<PictureAccount> &account() const { return m_account; }

    // The time its pictures may take in all, given the time one picture may take.
    qint64 bound(qint64 pictureTime) const;
    // Raises 481 (OpenTookTooLong) naming `what`, counted as refused at once, when its time
    // is spent.
    void requireTime(qint64 pictureTime, const QString &what);
    // Counts the milliseconds one of its pictures took.
    void count(qint64 milliseconds) { m_waited += milliseconds; }

    // The thread's innermost open; nullptr outside any.
    static PictureOpen *innermost();

private:
    const Waits m_waits;
    const std::shared_ptr<PictureAccount> m_account;
    qint64 m_waited = 0;
    int m_refusedAtOnce = 0;
};

// Runs step, a part of reading a picture that its window waits for (reading its bytes from
// their row), its time counted against the thread's open when that is a window's: error 481
// (OpenTookTooLong) naming `what`, and step not run, when that open has waited its time.
// Outside such an open, step just runs. Decoding is not such a step: it runs elsewhere
// (WindowDecoding.h), so that the window's wait can end before it does.
void WaitedForByItsWindow(const QString &what, const std::function<void()> &step);

// Outside any open while it lives (a window's own picture read during an open, such as a
// sheet's background): the pictures its thread reads are bounded one by one.
class OutsideOpens {
public:
    OutsideOpens();
    ~OutsideOpens();
    OutsideOpens(const OutsideOpens &) = delete;
    OutsideOpens &operator=(const OutsideOpens &) = delete;
};

// Counts bytes of pixels that `what` keeps against the thread's innermost open (nothing
// outside any open); errors as PictureAccount::keep.
void KeepPixels(qint64 bytes, const QString &what);

// The pictures that the thread's innermost open has refused so far for its time or its
// memory (0 outside any open): compared around a picture, it tells a picture its open
// refused, which the open reports once for all, from one that cannot be shown.
int RefusedAtOnceSoFar();

} // namespace pictures
