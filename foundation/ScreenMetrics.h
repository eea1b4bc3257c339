// ScreenMetrics.h - twips per pixel of the screen, the unit conversion behind every
// position the forms compute in twips (1440 twips to the inch). The control layer owns
// the value (platform/win/ScreenTwips.h); these names forward to it.
#pragma once

namespace kv {

// From the primary screen's logical DPI (15 at 96 DPI), read once; 15 without a
// screen. setTwipsPerPixel fixes both values (tests fix 15).
int TwipsPerPixelX();
int TwipsPerPixelY();
void setTwipsPerPixel(int x, int y);

} // namespace kv
