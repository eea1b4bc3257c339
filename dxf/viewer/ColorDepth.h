// ColorDepth.h - the imaging side of the viewer: a copy of the picture reduced to 256
// colours, 16 colours or black and white, and the picture or that copy written as a
// Windows bitmap file.
#pragma once

#include <QImage>
#include <QString>

namespace kvdxf {

// The items of the "Color Depth" menu.
enum ReduceChoice : int { reduce256 = 0, reduce16 = 1, reduceMono = 2, reduceDefault = 3 };

// A copy of `image` at the depth of `choice` (reduce256, reduce16 or reduceMono); the
// image itself for reduceDefault. Raises vb::VbError (7) when the copy cannot be made.
QImage ReduceColors(const QImage &image, int choice);

// Writes `image` to `path` as a Windows bitmap; the file appears whole or not at all.
// Raises vb::VbError (75) with the reason when it cannot be written.
void SaveBitmapFile(const QImage &image, const QString &path);

} // namespace kvdxf
