// PicturePixels.cpp - the pixels of a picture that a place on a window shows.
#include "design/model/PicturePixels.h"

#include "platform/win/ScreenTwips.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace kvdesign {

namespace {
// The proportions, width to height, up to which an item of the default size keeps its height.
constexpr double kWidestDefaultItem = 16;
// More pixels a side than any picture has: a size read from a damaged file stops there.
constexpr double kMostPixelsASide = 32767;
} // namespace

QSize PixelsShowing(const QSizeF &twips, double zoom) {
    const double ratio =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
    const auto pixels = [&](double length, double twipsPerPixel) {
        const double shown = std::ceil(length / twipsPerPixel * zoom * ratio);
        return std::isfinite(shown) && shown > 0 ? int(std::min(shown, kMostPixelsASide)) : 0;
    };
    return {pixels(twips.width(), win::TwipsPerPixelX()), pixels(twips.height(), win::TwipsPerPixelY())};
}

QSize SheetItemPixels(const QSizeF &unzoomedTwips) {
    const QSize pixels = PixelsShowing(unzoomedTwips, kLargestZoom);
    return pixels.isEmpty() ? DefaultItemPixels() : pixels;
}

QSize DefaultItemPixels() {
    const double height = kDefaultItemPixels * win::TwipsPerPixelY();
    return PixelsShowing({height * kWidestDefaultItem, height}, kLargestZoom);
}

} // namespace kvdesign
