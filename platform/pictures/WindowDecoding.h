// WindowDecoding.h - the raster pictures a window's open waits for (PictureOpen.h), decoded on
// threads of the windows' own, never on the window thread: the open waits for each no longer
// than the time it has left, so that its window answers within that time whatever one picture
// costs. A picture it stops waiting for is left for later (PictureFill.h), and its decoding
// runs to its end unheeded: one a window at most, since the open has no time left after it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace pictures {

struct Decoded {
    QImage image;
    QSize natural;
};

// Whether the thread's innermost open is a window's, whose raster pictures are decoded so.
bool DecodedForAWindow();

// Runs decode, which must own what it reads (it may outlive the call), on a thread of the
// windows' own, and waits for it no longer than the time the thread's open has left; the
// wait counts against that time. Error 481 (PictureError.h, OpenTookTooLong) naming `what`
// when none is left, or none was left before decode ended; decode's own errors as it raised
// them. Only while DecodedForAWindow().
Decoded DecodedForItsWindow(const QString &what, std::function<Decoded()> decode);

} // namespace pictures
