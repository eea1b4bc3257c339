// SingleMath.h - arithmetic on 32-bit floats as the runtime does it for Single
// values: the result is a float, and a result beyond the float range is error 6
// (Overflow) instead of an infinity that would spread through the drawing.
#pragma once

#include "platform/vb/Conversions.h"

#include <cmath>

namespace kvdxf::single {

// A double result stored into a Single.
inline float of(double value) {
    return vb::CSng(value);
}
inline float add(float a, float b) {
    return of(double(a) + double(b));
}
inline float sub(float a, float b) {
    return of(double(a) - double(b));
}
inline float mul(float a, float b) {
    return of(double(a) * double(b));
}

} // namespace kvdxf::single
