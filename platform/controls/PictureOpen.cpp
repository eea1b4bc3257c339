// PictureOpen.cpp - the opens of each thread, and the pixels their pictures keep.
#include "platform/controls/PictureOpen.h"

#include "platform/controls/Picture.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace controls {

namespace {

// The opens of this thread, innermost last. An open may outlive one made after it (one a
// window holds), so each leaves from wherever it stands.
thread_local std::vector<PictureOpen *> t_opens;

std::atomic<qint64> g_openPixelBytes{kOpenPixelBytes};

} // namespace

qint64 OpenPixelBytes() {
    return g_openPixelBytes;
}

void setOpenPixelBytes(qint64 bytes) {
    g_openPixelBytes = bytes;
}

PictureOpen::PictureOpen() {
    t_opens.push_back(this);
}

PictureOpen::~PictureOpen() {
    t_opens.erase(std::find(t_opens.begin(), t_opens.end(), this));
}

PictureOpen *PictureOpen::innermost() {
    return t_opens.empty() ? nullptr : t_opens.back();
}

void PictureOpen::count(qint64 milliseconds, bool refusedAtOnce) {
    m_waited += milliseconds;
    if (refusedAtOnce)
        ++m_refusedAtOnce;
}

void KeepPixels(qint64 bytes, const QString &what) {
    PictureOpen *open = PictureOpen::innermost();
    if (!open)
        return;
    if (open->m_kept + bytes > OpenPixelBytes()) {
        ++open->m_refusedForMemory;
        RaiseUnshowablePicture(what, RefusalReason::OpenHeldTooMuch,
                               QStringLiteral("the pictures shown with it keep %1 MB already, and it would "
                                              "take %2 MB more")
                                   .arg(open->m_kept >> 20)
                                   .arg((bytes + (1 << 20) - 1) >> 20));
    }
    open->m_kept += bytes;
}

int RefusedAtOnceSoFar() {
    const PictureOpen *open = PictureOpen::innermost();
    return open ? open->refusedAtOnce() + open->refusedForMemory() : 0;
}

} // namespace controls
