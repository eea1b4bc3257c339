// ScreenMetrics.cpp - the foundation's names for the screen's twips per pixel, which
// the control layer keeps (platform/controls/ScreenTwips.h).
#include "foundation/ScreenMetrics.h"

#include "platform/controls/ScreenTwips.h"

namespace kv {

int TwipsPerPixelX() {
    return controls::TwipsPerPixelX();
}

int TwipsPerPixelY() {
    return controls::TwipsPerPixelY();
}

void setTwipsPerPixel(int x, int y) {
    controls::setTwipsPerPixel(x, y);
}

} // namespace kv
