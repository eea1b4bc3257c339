// ServerTestSupport.h - what the DXF server's tests add to the viewer's helpers (files,
// errors of a call, colours of a picture, the small square drawing): the square
// written to a file, one colour counted in a picture, and waiting on the event loop.
#pragma once

#include "dxf/viewer/tests/ViewerTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <functional>

namespace kvdxf::test {

// A red square of 100 units with its diagonal, on layer "0" in colour 1.
inline QString writeDrawing(const QString &path) {
    return writeFile(path, squareDrawing());
}

inline int countColor(const QImage &image, const QColor &color) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += QColor(rgb.pixel(x, y)) == color;
    return count;
}

// Runs the event loop until `done` holds or ten seconds pass; True when it holds.
inline bool waitFor(const std::function<bool()> &done) {
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace kvdxf::test
