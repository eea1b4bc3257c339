// Picture.h - pictures from files and stored bytes, as the Image and PictureBox controls
// show them. Such pictures come from outside (files of other programs, databases,
// drops): they are decoded by their content, never by a file name's ending, and a
// picture whose decoded size would pass kPictureAllocationLimitMB is refused. Pictures
// that need drawing, Windows metafiles (Metafile.h) and SVG drawings, are drawn by a
// process of their own (PictureReader.h), never by Qt's image readers here.
#pragma once

#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureSource.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pictures {

inline constexpr int kPictureAllocationLimitMB = 64;

// The picture in a file. Errors (PictureError.h, each with its reason): 53 when there is
// no such file, 481 (Invalid picture) when its content is no picture Qt reads, metafile
// libwmf draws or SVG drawing Qt Svg draws, is cut short, is too large for
// allocationLimitMB, or is a drawing that refers to another file.
QImage LoadPicture(const QString &path, int allocationLimitMB = kPictureAllocationLimitMB);
// The bytes of a picture file, to be decoded elsewhere: errors as LoadPicture for the file,
// and 481 (TooLarge) for a file of more than `largest` bytes.
QByteArray PictureFileBytes(const QString &path, qint64 largest);

// The picture held in bytes, which error 481 as above calls `what`.
QImage PictureFromData(const QByteArray &bytes, const QString &what = QStringLiteral("The stored picture"));

// The picture held in bytes fitted in proportion inside box, larger or smaller: a raster
// picture decoded at that size (so one too large to decode whole still shows), a drawing
// drawn and then fitted. Error 481 as above.
QImage PictureFittedIn(const QByteArray &bytes, const QSize &box,
                       const QString &what = QStringLiteral("The stored picture"));

// The picture held in bytes, reduced in proportion to fit inside box when it is larger
// (never enlarged), with its natural size: its own pixels, or a drawing's pixels as drawn
// whole. A raster picture is decoded at the reduced size. Error 481 as above.
QImage PictureNoLargerThan(const QByteArray &bytes, const QSize &box, QSize &natural,
                           const QString &what = QStringLiteral("The stored picture"));

// The same with at least `pixels` in each direction, in proportion, but never more than
// its own: the pixels to draw it onto so many of a device (a page, a sharper item).
QImage PictureCovering(const QByteArray &bytes, const QSize &pixels, QSize &natural,
                       const QString &what = QStringLiteral("The stored picture"));

// How a window keeps a picture for the box it shows it in.
enum class PictureFit {
    NoLargerThan, // fitted inside the box when it is larger, as a palette's cell shows it
    Covering,     // covering the box, never past its own size, as a sheet's item stretches it
};
// PictureNoLargerThan or PictureCovering, as fit says.
QImage PictureFittedFor(const QByteArray &bytes, const QSize &box, PictureFit fit, QSize &natural,
                        const QString &what = QStringLiteral("The stored picture"));

// The picture's own size in pixels, as a whole picture of it would have, without drawing
// it, from its source: a raster picture's from its header, read from the head of its bytes
// alone where that holds it; a drawing's as the reader would draw it, which the reader finds
// from an SVG drawing's size or view box and a metafile's placeable header (within its
// bounds), empty for a metafile whose header gives none. Error 481 as above, also for a
// raster picture that its window, keeping it for box as fit says (no box: whole), would
// refuse for its size: one whose pixels could pass the allocation limit is decoded so (the
// thread's open bounds that as any decode), any other is not decoded. The bytes read whole
// count against a window's open as its own reading does (PictureOpen.h).
QSize PictureNaturalSize(const PictureSource &source, const QSize &box = {},
                         PictureFit fit = PictureFit::NoLargerThan,
                         const QString &what = QStringLiteral("The stored picture"));

// The raster pictures decoded on the window thread so far (tests: a window's open and its
// later pictures decode none there, see WindowDecoding.h).
int RasterPicturesDecodedOnTheWindowThread();

// The picture smoothly scaled to size in its own colours: one of few colours (1-bit or
// indexed), which Qt would scale in its own format, is scaled in full colour. Every
// picture from outside is reduced through here.
QImage ScaledInOwnColours(const QImage &picture, const QSize &size);

// An SVG drawing from outside (gzip-compressed too) fitted into side x side pixels on
// white, as the picture browser shows one from the clipboard. Error 481 as above.
QImage DrawingFitted(const QByteArray &svg, int side, const QString &what);

} // namespace pictures
