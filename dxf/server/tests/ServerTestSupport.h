// ServerTestSupport.h - what the DXF server's tests share: a small DXF drawing (a red
// square with its diagonal), files, colours of a picture, errors of a call, waiting.
#pragma once

#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace kvdxf::test {

inline QString writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(content);
    return path;
}

// Group code and value lines of a layer "0" in red (colour 1) and five lines on it.
inline QByteArray squareDrawing() {
    QByteArray text;
    auto pair = [&](int code, const QByteArray &value) {
        text += QByteArray::number(code).rightJustified(3, ' ') + '\n' + value + '\n';
    };
    pair(0, "SECTION"), pair(2, "TABLES"), pair(0, "TABLE"), pair(2, "LAYER"), pair(70, "1");
    pair(0, "LAYER"), pair(2, "0"), pair(70, "0"), pair(62, "1"), pair(6, "CONTINUOUS");
    pair(0, "ENDTAB"), pair(0, "ENDSEC"), pair(0, "SECTION"), pair(2, "ENTITIES");
    const int lines[5][4] = {
        {0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100}, {0, 100, 0, 0}, {0, 0, 100, 100}};
    for (const auto &l : lines) {
        pair(0, "LINE"), pair(8, "0");
        pair(10, QByteArray::number(l[0])), pair(20, QByteArray::number(l[1]));
        pair(11, QByteArray::number(l[2])), pair(21, QByteArray::number(l[3]));
    }
    pair(0, "ENDSEC"), pair(0, "EOF");
    return text;
}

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

inline int distinctColors(const QImage &image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colors;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colors.insert(rgb.pixel(x, y));
    return int(colors.size());
}

// The number of the error a call raised; 0 when it raised none.
inline int errorOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const vb::VbError &e) {
        return e.number();
    }
    return 0;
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
