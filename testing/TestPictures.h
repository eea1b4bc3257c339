// TestPictures.h - pictures as the files and databases of other programs hold them, for the
// tests of the readers that decode them. Header only: the test programs that include it
// link the toolkit's pictures.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QtEndian>

namespace kvtest {

// The picture as the bytes of a PNG file.
inline QByteArray pngOf(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture whose stored bytes are `size`: a small PNG of its own colour and bytes after its
// end, which no reader reads and no compression makes small.
inline QByteArray largePicture(int number, qsizetype size) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(number * 37 % 360, 200, 200));
    QByteArray bytes = pngOf(image);
    quint32 x = 2463534242u + quint32(number);
    bytes.reserve(size);
    while (bytes.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.append(char(x));
    }
    return bytes;
}

// A drawing of 96 x 96 pixels whose picture is the file at path: one that the picture
// reader refuses, and that Qt Svg would draw from that file.
inline QByteArray drawingNaming(const QString &path) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='96' "
           "height='96'><image width='96' height='96' xlink:href='" +
           path.toUtf8() + "'/></svg>";
}

// The head of an enhanced metafile, a kind of picture this program does not read: its first
// record, EMR_HEADER, with " EMF" at byte 40.
inline QByteArray enhancedMetafileHead() {
    QByteArray bytes(88, '\0');
    qToLittleEndian<quint32>(1, bytes.data());
    qToLittleEndian<quint32>(88, bytes.data() + 4);
    bytes.replace(40, 4, " EMF");
    return bytes;
}

} // namespace kvtest
