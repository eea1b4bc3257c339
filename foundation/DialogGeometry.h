// DialogGeometry.h - dialogs laid out in twips, as their forms are drawn, shown in pixels
// of the screen (ScreenMetrics.h); conversions round half to even.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kv {

int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsY(int pixels);
QPoint TwipsPoint(int x, int y);
QSize TwipsSize(int width, int height);
// Places a control at a rectangle given in twips.
void PlaceInTwips(QWidget *control, int left, int top, int width, int height);

} // namespace kv
