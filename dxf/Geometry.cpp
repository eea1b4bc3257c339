// Geometry.cpp - rotations in Single precision and angle reduction.
#include "dxf/Geometry.h"

#include "dxf/SingleMath.h"

#include <cmath>

namespace kvdxf {

namespace {
void rotate(float &x, float &y, float a) {
    const double c = std::cos(double(a)), s = std::sin(double(a));
    const float nx = single::of(double(x) * c - double(y) * s);
    const float ny = single::of(double(x) * s + double(y) * c);
    x = nx;
    y = ny;
}
} // namespace

float Radians(float degrees) {
    return single::of(double(single::mul(degrees, 2.0f)) * 3.14159 / 360.0);
}

int RotateRectNormal(float rect[4], float angle) {
    const float a = Radians(angle);
    rotate(rect[0], rect[1], a);
    rotate(rect[2], rect[3], a);
    return 1;
}

int RotatePointNormal(float &x, float &y, float angle) {
    rotate(x, y, Radians(angle));
    return 1;
}

float UnWindAngle(float &angle) {
    // Subtracting 360 until below 360 is exact for every float where it ends, and
    // equals the remainder; the remainder also ends for huge angles, where the
    // repeated subtraction would never change the value.
    if (angle >= 360.0f)
        angle = std::fmod(angle, 360.0f);
    return angle;
}

} // namespace kvdxf
