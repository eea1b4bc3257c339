// SheetPictures.h - a sheet window's drawing handed to other programs: as a bitmap on the
// clipboard or in a temporary file, and as an SVG page on the clipboard. Each runs in the
// working state and leaves the base state of the current tool and an empty status line.
#pragma once

#include <QByteArray>
#include <QString>

namespace kvdesign {

class cSheetWindow;

namespace SheetPictures {

// The MIME type of the vector copy.
inline constexpr const char *SvgMimeType = "image/svg+xml";

// The drawing area as shown, as an image on the clipboard.
void BmpToClipboard(cSheetWindow &window, bool ShowMediaHandles = false);
// The same written as a BMP file under a new temporary file name; the file's path. Error
// 75 when no temporary file can be made or written.
QString BmpToFile(cSheetWindow &window, bool ShowMediaHandles = false);
// The sheet on one page, landscape when it is wider than high, scaled to fit, as SVG on
// the clipboard.
void WmfToClipboard(cSheetWindow &window);

// The SVG document that WmfToClipboard puts on the clipboard.
QByteArray SheetSvg(const cSheetWindow &window);

} // namespace SheetPictures

} // namespace kvdesign
