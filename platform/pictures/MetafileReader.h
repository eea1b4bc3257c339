// MetafileReader.h - what the metafile reader process (reader/) and the program that runs
// it agree on. Plain C++, as the reader's libwmf part (reader/WmfToSvg.cpp) is.
#pragma once

#include <cstddef>

namespace pictures::metafile {

// A metafile or drawing larger than this, packed or unpacked, is refused before it is read.
inline constexpr std::size_t kInputLimit = std::size_t(32) << 20;
// A drawing whose SVG would be larger than this is refused.
inline constexpr std::size_t kSvgLimit = std::size_t(64) << 20;
// Exit status of a reader that refused the metafile; the reason is the last line of its
// standard error. A crash shows as a signal.
inline constexpr int kExitRefused = 3;
// Pixels an inch of the drawing the reader writes, and the most pixels of a side.
inline constexpr int kSvgPixelsPerInch = 96;
inline constexpr unsigned int kMaxSide = 32767;

} // namespace pictures::metafile
