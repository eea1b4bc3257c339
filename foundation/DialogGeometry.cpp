// DialogGeometry.cpp - twips to pixels with the screen's resolution.
#include "foundation/DialogGeometry.h"

#include "foundation/ScreenMetrics.h"

#include <QWidget>
#include <cmath>

namespace kv {

int TwipsToPixelsX(int twips) {
    // The division is done in double so that the fraction survives for rounding. At 12 twips per
    // pixel, 30 twips are 2.5 and give 2, while 42 are 3.5 and give 4.
    return int(std::lrint(double(twips) / TwipsPerPixelX()));
}

int TwipsToPixelsY(int twips) {
    return int(std::lrint(double(twips) / TwipsPerPixelY()));
}

int PixelsToTwipsY(int pixels) {
    return pixels * TwipsPerPixelY();
}

QPoint TwipsPoint(int x, int y) {
    return {TwipsToPixelsX(x), TwipsToPixelsY(y)};
}

QSize TwipsSize(int width, int height) {
    // Width and height are rounded apart from the position, so controls of equal twips size get
    // equal pixel sizes wherever they stand.
    return {TwipsToPixelsX(width), TwipsToPixelsY(height)};
}

void PlaceInTwips(QWidget *control, int left, int top, int width, int height) {
    control->setGeometry(QRect(TwipsPoint(left, top), TwipsSize(width, height)));
}

} // namespace kv
