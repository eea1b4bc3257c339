// PicturePixels.h - how many pixels of a picture a window keeps for where it shows it
// (ShownPicture.h): enough for the largest size it is shown at, so that it looks as the
// whole picture would, and no more.
#pragma once

#include <QSize>
#include <QSizeF>

namespace kvdesign {

// The largest zoom of a sheet window.
inline constexpr double kLargestZoom = 2.0;
// The height of an item at its default size, in pixels at a zoom of 1.
inline constexpr float kDefaultItemPixels = 32;

// The screen's pixels that twips take at the zoom.
QSize PixelsShowing(const QSizeF &twips, double zoom = 1);
// An item of a sheet whose unzoomed size is twips, at the largest zoom; an item without a
// size yet, at the default size.
QSize SheetItemPixels(const QSizeF &unzoomedTwips);
// An item of the default size (kDefaultItemPixels high, in whatever proportions) at the
// largest zoom.
QSize DefaultItemPixels();

} // namespace kvdesign
