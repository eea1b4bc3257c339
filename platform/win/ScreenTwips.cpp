// ScreenTwips.cpp - twips per pixel, read from the screen once.
#include "platform/win/ScreenTwips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace win {

namespace {

int g_x = 0, g_y = 0; // 0 until read or fixed

int fromDpi(qreal dpi) {
    // 96 DPI gives 15 and 144 gives 10. The lower bound of 1 matters because 0 would mark the
    // value as not yet read.
    return dpi > 0 ? qMax(1, qRound(1440.0 / dpi)) : 15;
}

void readScreen() {
    // Values set through setTwipsPerPixel also stop here, so the screen does not replace them.
    if (g_x > 0 && g_y > 0)
        return;
    // The cast gives null without an application or with one that has no GUI, and the screen is
    // then not asked for.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    g_x = screen ? fromDpi(screen->logicalDotsPerInchX()) : 15;
    g_y = screen ? fromDpi(screen->logicalDotsPerInchY()) : 15;
}

} // namespace

int TwipsPerPixelX() {
    readScreen();
    return g_x;
}

int TwipsPerPixelY() {
    readScreen();
    return g_y;
}

void setTwipsPerPixel(int x, int y) {
    g_x = qMax(1, x);
    g_y = qMax(1, y);
}

} // namespace win
