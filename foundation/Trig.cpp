// Trig.cpp - angles and distances of the drawing surface.
#include "foundation/Trig.h"

#include <cmath>

namespace kv {

// Derives angles from the slope of a segment, so that a sloping line has the same angle from
// either end, and builds distances and offsets on them.
double SegmentAngle(double x1, double y1, double x2, double y2) {
    if (x2 == x1)
        return y2 - y1 > 0 ? -kRightAngle : kRightAngle;
    return std::atan((y2 - y1) / (x2 - x1));
}

double LineAngle(const LineEnds &line) {
    return SegmentAngle(line.X1, line.Y1, line.X2, line.Y2);
}

double DistanceToLineStart(const SinglePoint &pt, const LineEnds &line) {
    return std::hypot(double(pt.X) - line.X1, double(pt.Y) - line.Y1);
}

double DistanceToLine(const SinglePoint &pt, const LineEnds &line) {
    return std::fabs(std::sin(LineAngle(line) - SegmentAngle(line.X1, line.Y1, pt.X, pt.Y))) *
           DistanceToLineStart(pt, line);
}

double DistanceToLineThrough(const SinglePoint &pt, const SinglePoint &a, const SinglePoint &b) {
    return DistanceToLine(pt, LineEnds{a.X, a.Y, b.X, b.Y});
}

// A horizontal line has angle 0, so a length of 10 gives about (0, -10), up the screen.
SinglePoint PerpendicularOffset(const LineEnds &line, double length) {
    const double angle = LineAngle(line) - kRightAngle;
    return SinglePoint{float(length * std::cos(angle)), float(length * std::sin(angle))};
}

} // namespace kv
