// ScreenTwips.h - twips per pixel of the screen: the one conversion between the twips
// in which forms and controls keep every position and the pixels they are drawn in
// (1440 twips to the inch, so 15 at 96 DPI).
#pragma once

namespace win {

// From the primary screen's logical DPI, read once; 15 without a screen.
// setTwipsPerPixel fixes both values (tests fix 15); values below 1 count as 1.
int TwipsPerPixelX();
int TwipsPerPixelY();
void setTwipsPerPixel(int x, int y);

} // namespace win
