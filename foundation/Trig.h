// Trig.h - plane geometry of points and lines on the drawing surface (twips, y axis
// pointing down the screen), used by media segments and the drawing form.
#pragma once

namespace kv {

struct SinglePoint {
    float X = 0;
    float Y = 0;
};

// The two ends of a line as its control holds them.
struct LineEnds {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The constant that stands for a right angle in every angle computed here.
inline constexpr double kRightAngle = 1.570796;

// Atn((Y2 - Y1) / (X2 - X1)); a vertical segment gives -kRightAngle when it runs down
// (Y2 > Y1), +kRightAngle otherwise.
double SegmentAngle(double x1, double y1, double x2, double y2);
double LineAngle(const LineEnds &line);
double DistanceToLineStart(const SinglePoint &pt, const LineEnds &line);
// Distance from the point to the infinite line through the line's ends.
double DistanceToLine(const SinglePoint &pt, const LineEnds &line);
double DistanceToLineThrough(const SinglePoint &pt, const SinglePoint &a, const SinglePoint &b);
// The offset of length at right angles to the line.
SinglePoint PerpendicularOffset(const LineEnds &line, double length);

} // namespace kv
