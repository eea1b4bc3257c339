// PictureDrawing.h - a picture that needs drawing turned into pixels in the reader process:
// a Windows metafile through libwmf's SVG, an SVG drawing (gzip-compressed too), each
// checked to name no other file before Qt Svg draws it; or the size it is drawn at.
#pragma once

#include "platform/pictures/DrawingProtocol.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace pictures::reader {

// The picture that the request asks of bytes (outside input); a null image and why in
// refusal when it is refused.
QImage DrawPicture(const drawing::Request &request, QByteArray bytes, drawing::Refusal &refusal);

// The size DrawPicture would draw that picture at, found without drawing it: from an SVG
// drawing's size or view box (the drawing read, not drawn), from a metafile's placeable
// header; an empty size for a metafile whose header gives none (its records measure it).
// Nothing, and why in refusal, when the picture is refused before it is drawn.
std::optional<QSize> DrawingSize(const drawing::Request &request, QByteArray bytes,
                                 drawing::Refusal &refusal);

} // namespace pictures::reader
