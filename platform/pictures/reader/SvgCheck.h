// SvgCheck.h - whether an SVG drawing from outside may be drawn. Qt Svg reads any file
// that a drawing names (a local picture, whose pixels would become the picture; a FIFO,
// which would hold the drawing for ever), so a drawing may name nothing but parts of
// itself (#id) and inline data (data:), an <image> inline data alone, as Qt Svg spells it;
// inline drawings are held to the same rule. A hyperlink, which Qt Svg never follows, may
// name anything.
#pragma once

#include "platform/pictures/DrawingProtocol.h"

#include <QByteArray>
#include <optional>

namespace pictures::reader {

// Why the SVG document in svg (outside input, unpacked) may not be drawn; nothing when it
// may be drawn.
std::optional<drawing::Refusal> SvgRefusal(const QByteArray &svg);

} // namespace pictures::reader
