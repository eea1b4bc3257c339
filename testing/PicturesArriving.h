// PicturesArriving.h - the benchmarks' wait for the pictures drawn later: every picture of
// every fill handed back, and the longest the window thread went meanwhile between two
// turns of its event loop, which pictures arriving must keep short. Header only: the
// benchmarks that include it link the picture library.
#pragma once

#include "platform/pictures/PictureFill.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace kvtest {

// Runs the window thread's events until every picture drawn later has arrived; the longest
// stretch between two turns of its event loop meanwhile, in milliseconds.
inline double waitForEveryPictureDrawnLater() {
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    double longest = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout,
                     [&] { longest = std::max(longest, double(sinceTurn.restart())); });
    turn.start(10);
    pictures::PictureFill::waitForAll();
    return longest;
}

} // namespace kvtest
