// ScreenMetrics.cpp - the foundation's names for the screen's twips per pixel, which
// the control layer keeps (platform/win/ScreenTwips.h).
#include "foundation/ScreenMetrics.h"

#include "platform/win/ScreenTwips.h"

namespace kv {

int TwipsPerPixelX() {
    return win::TwipsPerPixelX();
}

int TwipsPerPixelY() {
    return win::TwipsPerPixelY();
}

void setTwipsPerPixel(int x, int y) {
    win::setTwipsPerPixel(x, y);
}

} // namespace kv
