// NearestMedia.h - the media segment of a sheet window nearest to a point, as the canvas
// asks on every mouse event over the drawing area.
#pragma once

#include "platform/vb/Conversions.h"

namespace kvdesign {

class MediaWindow;
class cMediaSegment;

namespace Trig {

// The segment within 5 pixels of (X, Y) (twips of the drawing area) that lies nearest,
// the earlier of two at the same distance; nullptr for none. The segment found keeps the
// line segment hit as its ActiveSegment.
cMediaSegment *NearestMediaSegment(MediaWindow &window, vb::Single X, vb::Single Y);

} // namespace Trig
} // namespace kvdesign
