// PreviewSteps.h - the steps of the print preview's zoom and paging controls: which zoom a
// typed text, Zoom In and Zoom Out ask for, which zooms are taken, and where Previous and
// Next go. Plain arithmetic, so the rules are checked without a window.
#pragma once

#include <QString>

namespace kvdesign::PreviewSteps {

inline constexpr int kMinZoom = 20;
inline constexpr int kMaxZoom = 200;

// A zoom outside 20 to 200 per cent changes nothing.
bool ZoomTaken(double percent);
// The zoom a combo text asks for: the number at its start ("45%" gives 45, "abc" 0).
double TypedZoom(const QString &text);
// The zoom as the combo and the status text show it: a whole number.
int WholeZoom(double percent);
// The next multiple of ten above the whole zoom, and the one below it.
int ZoomInStep(double percent);
int ZoomOutStep(double percent);
// The page before, never below 1; the page after, never past the count.
int PreviousPageOf(int page);
int NextPageOf(int page, int count);

} // namespace kvdesign::PreviewSteps
