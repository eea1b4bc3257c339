// DrawingProtocol.h - what the program and the reader process (reader/) say about one
// picture. Each request and each answer is one frame of the serving helper
// (platform/win/ServingHelper.h); numbers are 32 bits, little-endian.
//
//   request  kind, twips per pixel across and down, allocation limit in MB, side to fit
//            into (0: the drawing's own size), ground (ARGB), what is asked (pixels or
//            size); then the picture's bytes
//   answer   'P', width, height, then the pixels row by row (premultiplied ARGB); or
//            'S', width, height: the size the pixels would have (0 x 0: none without
//            drawing them); or 'R', why the picture is refused (RefusalReason.h), then the
//            reader's own account for the log, in UTF-8
#pragma once

#include "platform/pictures/RefusalReason.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace pictures::drawing {

enum class Kind : quint32 { Metafile = 1, Svg = 2 };
// The picture's pixels, or only the size they would have, found without drawing them.
enum class Asked : quint32 { Pixels = 0, Size = 1 };

struct Request {
    Kind kind = Kind::Svg;
    int twipsPerPixelX = 15, twipsPerPixelY = 15; // a metafile's inches on the screen
    int allocationLimitMB = 64;                   // the most the pixels may take
    int fittedSide = 0;                           // pixels; 0: the drawing's own size
    QRgb ground = 0;                              // transparent
    Asked asked = Asked::Pixels;
};

QByteArray encodeRequest(const Request &request, const QByteArray &bytes);
// False when the frame holds no request this reader knows.
bool decodeRequest(const QByteArray &frame, Request &request, QByteArray &bytes);

// Why the reader refuses a picture: the reason, and for the log its own account (the
// line where a drawing's XML broke, a size); a reason the program does not know stays
// as its number.
struct Refusal {
    RefusalReason reason = RefusalReason::Unknown;
    QString detail;
};

QByteArray encodePicture(const QImage &picture);
QByteArray encodeSize(const QSize &size);
QByteArray encodeRefusal(const Refusal &refusal);

// The picture, its size, or why it is refused; none when the answer cannot be read.
struct Answer {
    QImage picture;
    std::optional<QSize> size; // empty: none without drawing it
    std::optional<Refusal> refusal;
};
Answer decodeAnswer(const QByteArray &frame);

} // namespace pictures::drawing
