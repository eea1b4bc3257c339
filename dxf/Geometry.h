// Geometry.h - the rotations used when blocks are replayed, degrees as radians and
// the angle reduction of arcs; shared by the reader and the renderer.
#pragma once

namespace kvdxf {

// Turns both points of a rectangle (x1, y1, x2, y2) about the world origin by
// `angle` degrees counter-clockwise, in place. Returns 1. Pi is taken as 3.14159.
int RotateRectNormal(float rect[4], float angle);
// Turns one point about the world origin by `angle` degrees, in place. Returns 1.
int RotatePointNormal(float &x, float &y, float angle);

// Degrees as radians the way the runtime computes them in Single: angle * 2 * 3.14159
// / 360, stored in a Single.
float Radians(float degrees);

// Brings an angle of 360 or more below 360; negative angles stay as they are.
float UnWindAngle(float &angle);

} // namespace kvdxf
