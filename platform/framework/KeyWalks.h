// KeyWalks.h - walks over a sheet's rows in key order, which its stores read ahead of: an
// open asks each device, media and record for what it draws, one after another.
#pragma once

#include <QtGlobal>

namespace kvf::detail {

// A key this close after the one asked before continues a walk in key order; a run read
// ahead of a walk holds this many keys.
constexpr qint64 kWalkStep = 64;
constexpr qint64 kKeysAhead = 256;

constexpr bool continuesWalk(qint64 lastAsked, qint64 key) {
    return lastAsked >= 0 && key > lastAsked && key - lastAsked <= kWalkStep;
}

} // namespace kvf::detail
