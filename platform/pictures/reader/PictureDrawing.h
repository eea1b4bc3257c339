// PictureDrawing.h - a picture that needs drawing turned into pixels in the reader process:
// a Windows metafile through libwmf's SVG, an SVG drawing (gzip-compressed too), each
// checked to name no other file before Qt Svg draws it.
#pragma once

#include "platform/pictures/DrawingProtocol.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pictures::reader {

// The picture that the request asks of bytes (outside input); a null image and why in
// refusal when it is refused.
QImage DrawPicture(const drawing::Request &request, QByteArray bytes, drawing::Refusal &refusal);

} // namespace pictures::reader
