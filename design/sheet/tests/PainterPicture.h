// PainterPicture.h - what a media's painter draws, for tests that hold a drawing made one
// way to the drawing made another.
#pragma once

#include "design/model/cMediaSegment.h"
#include "platform/controls/LineDrawing.h"

#include <QImage>
#include <QPainter>
#include <ostream>

namespace kvsheettest {

// The painter's drawing on a picture of the top of the sheet, and the bounds it gives the
// scene.
struct PainterDrawing {
    QImage picture;
    QRectF bounds;
    bool operator==(const PainterDrawing &) const = default;
};

inline PainterDrawing painterDrawing(kvdesign::cMediaSegment &segment) {
    PainterDrawing drawing{QImage(600, 400, QImage::Format_ARGB32_Premultiplied),
                           segment.linePainter()->boundingRect()};
    drawing.picture.fill(Qt::transparent);
    QPainter painter(&drawing.picture);
    painter.scale(1.0 / 15, 1.0 / 15);
    segment.linePainter()->paint(&painter, nullptr, nullptr);
    return drawing;
}

// Told by its bounds: the picture's bytes say nothing to a reader.
inline void PrintTo(const PainterDrawing &drawing, std::ostream *out) {
    const QRectF &b = drawing.bounds;
    *out << "drawing within (" << b.left() << ", " << b.top() << ", " << b.width() << " x " << b.height()
         << ")";
}

} // namespace kvsheettest
