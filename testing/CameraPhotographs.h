// CameraPhotographs.h - photographs of a camera's size as the benchmarks of many large
// pictures store them: a PNG of 4000 x 3000 pixels of a smooth scene with a grain that no
// compression takes away, some 22 MB; or without the grain, some 100 KB, which decodes
// in a fraction of the time. Variant n is the same photograph with a text of its own, so
// that every variant is a picture of its own bytes while one encoding serves all.
// Header only: the programs that include it link the toolkit's pictures.
#pragma once

#include "testing/TestPictures.h"

#include <QImage>
#include <QtEndian>
#include <zlib.h>

namespace kvtest {

inline QByteArray cameraPhotographPng(int variant, QSize size = QSize(4000, 3000), bool grainy = true) {
    static QByteArray base;
    static QSize made;
    static bool madeGrainy = false;
    if (made != size || madeGrainy != grainy) {
        QImage photograph(size, QImage::Format_RGB32);
        quint32 grain = 2463534242u;
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photograph.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (grainy) {
                    grain ^= grain << 13;
                    grain ^= grain >> 17;
                    grain ^= grain << 5;
                }
                line[x] = qRgb(x * 160 / size.width() + int(grain & 31),
                               y * 160 / size.height() + int(grain >> 8 & 31), 96 + int(grain >> 16 & 31));
            }
        }
        base = pngOf(photograph);
        made = size;
        madeGrainy = grainy;
    }
    // A tEXt chunk after the header (8 bytes of signature, 25 of IHDR).
    const QByteArray body =
        QByteArray("tEXtComment") + '\0' + QByteArray("photograph ") + QByteArray::number(variant);
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(body.size() - 4), chunk.data());
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                 crc.data());
    return base.left(33) + chunk + crc + base.mid(33);
}

} // namespace kvtest
