// PictureOpen.h - one open of many pictures (a palette, a design, a page of the picture
// browser, the merge window), which bounds what its pictures cost together: the drawings
// its thread asks for wait at most one picture's time together (DrawingWaits.h), and the
// pixels its pictures keep take at most kOpenPixelBytes. Past either bound the rest of its
// pictures are refused, and their stored bytes stay as they are for a later open.
#pragma once

#include <QString>
#include <QtGlobal>

namespace controls {

// The most the pixels that the pictures of one open keep may take together.
inline constexpr qint64 kOpenPixelBytes = qint64(256) << 20;
// The bound in force: kOpenPixelBytes, unless a test set another.
qint64 OpenPixelBytes();
void setOpenPixelBytes(qint64 bytes);

// While it lives, the pictures its thread reads belong to it. Opens nest; the innermost
// counts.
class PictureOpen {
public:
    PictureOpen();
    ~PictureOpen();
    PictureOpen(const PictureOpen &) = delete;
    PictureOpen &operator=(const PictureOpen &) = delete;

    // Milliseconds its drawings took.
    qint64 waited() const { return m_waited; }
    // Its drawings refused at once, its time spent.
    int refusedAtOnce() const { return m_refusedAtOnce; }
    // The bytes of pixels its pictures keep.
    qint64 kept() const { return m_kept; }
    // Its pictures refused for the memory the others kept.
    int refusedForMemory() const { return m_refusedForMemory; }

    // The thread's innermost open; nullptr outside any.
    static PictureOpen *innermost();

private:
    friend class DrawingWaits;
    friend void KeepPixels(qint64 bytes, const QString &what);
    void count(qint64 milliseconds, bool refusedAtOnce);

    qint64 m_waited = 0;
    int m_refusedAtOnce = 0;
    qint64 m_kept = 0;
    int m_refusedForMemory = 0;
};

// Counts bytes of pixels that `what` keeps against the thread's innermost open (nothing
// outside any open). Error 481 (PictureError.h, OpenHeldTooMuch) naming `what` when they
// would take the open past OpenPixelBytes(): the picture is then not to be kept.
void KeepPixels(qint64 bytes, const QString &what);

// The pictures that the thread's innermost open has refused so far for its time or its
// memory (0 outside any open): compared around a picture, it tells a picture its open
// refused, which the open reports once for all, from one that cannot be shown.
int RefusedAtOnceSoFar();

} // namespace controls
