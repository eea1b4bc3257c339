// DrawingProtocol.h - what the program and the reader process (reader/) say about one
// picture. Each request and each answer is one frame of the serving helper
// (platform/win/ServingHelper.h); numbers are 32 bits, little-endian.
//
//   request  kind, twips per pixel across and down, allocation limit in MB, side to fit
//            into (0: the drawing's own size), ground (ARGB); then the picture's bytes
//   answer   'P', width, height, then the pixels row by row (premultiplied ARGB); or
//            'R' and why the picture is refused, in UTF-8
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace controls::drawing {

enum class Kind : quint32 { Metafile = 1, Svg = 2 };

struct Request {
    Kind kind = Kind::Svg;
    int twipsPerPixelX = 15, twipsPerPixelY = 15; // a metafile's inches on the screen
    int allocationLimitMB = 64;                   // the most the pixels may take
    int fittedSide = 0;                           // pixels; 0: the drawing's own size
    QRgb ground = 0;                              // transparent
};

QByteArray encodeRequest(const Request &request, const QByteArray &bytes);
// False when the frame holds no request this reader knows.
bool decodeRequest(const QByteArray &frame, Request &request, QByteArray &bytes);

QByteArray encodePicture(const QImage &picture);
QByteArray encodeRefusal(const QString &reason);

// The picture or why it is refused; neither when the answer cannot be read.
struct Answer {
    QImage picture;
    QString refusal;
};
Answer decodeAnswer(const QByteArray &frame);

} // namespace controls::drawing
