// SvgDocuments.h - SVG drawings written by the tests of pictures: sound ones, ones that
// name other files in each way a drawing can, and one that keeps the reader busy for
// minutes.
#pragma once

#include "testing/TestPictures.h"

#include <QByteArray>
#include <QImage>
#include <zlib.h>

namespace kvtest {

// An SVG document of width x height pixels around body.
inline QByteArray svgDocument(const QByteArray &body, int width = 70, int height = 20) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='" +
           QByteArray::number(width) + "' height='" + QByteArray::number(height) + "'>" + body + "</svg>";
}

// A picture of one colour as an inline PNG that a drawing holds.
inline QByteArray inlinePng(Qt::GlobalColor colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return "data:image/png;base64," + pngOf(image).toBase64();
}

// A sound drawing of 70 x 20 pixels that refers only to parts of itself and to inline
// data: a blue square from a gradient, a green one from <use>, a red picture, and a
// transparent strip at the right. Its shapes may stand inside a hyperlink to link, which
// names anything.
inline QByteArray soundDrawing(const QByteArray &link = {}) {
    const QByteArray shapes = "<rect width='20' height='20' fill='url(#blue)'/>"
                              "<use xlink:href='#green' x='20'/>"
                              "<image x='40' width='20' height='20' preserveAspectRatio='none' xlink:href='" +
                              inlinePng(Qt::red) + "'/>";
    return svgDocument("<defs><linearGradient id='blue'><stop offset='0' stop-color='#0000ff'/>"
                       "<stop offset='1' stop-color='#0000ff'/></linearGradient>"
                       "<rect id='green' width='20' height='20' style='fill:#00ff00'/></defs>" +
                       (link.isEmpty() ? shapes : "<a xlink:href='" + link + "'>" + shapes + "</a>"));
}

// Ten levels of groups, each using the one below ten times, over a path of 200 segments:
// 10^10 paths, where three levels take Qt Svg seconds. Variants differ in their bytes
// (a description), not in their drawing.
inline QByteArray fanningDrawing(int variant = 0) {
    QByteArray path = "M0 0";
    for (int i = 0; i < 200; ++i)
        path += " L" + QByteArray::number(i * 37 % 70) + ' ' + QByteArray::number(i * 13 % 20);
    QByteArray levels = "<path id='level0' stroke='#000000' d='" + path + "'/>";
    for (int level = 1; level <= 10; ++level) {
        levels += "<g id='level" + QByteArray::number(level) + "'>";
        for (int use = 0; use < 10; ++use)
            levels += "<use xlink:href='#level" + QByteArray::number(level - 1) + "'/>";
        levels += "</g>";
    }
    const QByteArray description = variant ? "<desc>variant " + QByteArray::number(variant) + "</desc>" : "";
    return svgDocument(description + levels);
}

// The bytes compressed as gzip, as an .svgz file holds a drawing.
inline QByteArray gzipped(const QByteArray &bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace kvtest
