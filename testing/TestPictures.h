// TestPictures.h - pictures as the files and databases of other programs hold them, for the
// tests of the readers that decode them. Header only: the test programs that include it
// link the toolkit's pictures.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace kvtest {

// The picture as the bytes of a PNG file.
inline QByteArray pngOf(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace kvtest
