// NearestMedia.cpp - the nearest media segment to a point.
#include "design/model/NearestMedia.h"

#include "design/model/MediaWindow.h"
#include "design/model/cMediaSegment.h"

namespace kvdesign::Trig {

cMediaSegment *NearestMediaSegment(MediaWindow &window, vb::Single X, vb::Single Y) {
    // The limit shrinks to the best distance so far: after 120, a segment at 90 wins and another
    // at 90 does not.
    vb::Single limit = window.workAreaWidth();
    cMediaSegment *nearest = nullptr;
    for (cMediaSegment *segment : window.mediaSegments()) {
        const vb::Single d = segment->DistanceToPoint(X, Y);
        // A distance of -1 or less counts as no hit, while 0 is valid.
        if (d > -1 && d < limit) {
            nearest = segment;
            limit = d;
        }
    }
    return nearest;
}

} // namespace kvdesign::Trig
