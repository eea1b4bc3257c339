// ColorDepth.cpp - colour reduction with QImage and bitmap files with QSaveFile.
#include "dxf/viewer/ColorDepth.h"

#include "platform/vb/VbError.h"

#include <QImageWriter>
#include <QSaveFile>

namespace kvdxf {

namespace {

// The sixteen colours of the standard Windows palette, which a 16-colour picture keeps.
QList<QRgb> windowsSixteenColors() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

} // namespace

QImage ReduceColors(const QImage &image, int choice) {
    QImage reduced;
    switch (choice) {
    case reduce256:
        // Qt keeps the exact colours of a drawing that has no more than 256 and
        // dithers to a fixed palette otherwise.
        reduced = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
        break;
    case reduce16:
        reduced = image.convertToFormat(QImage::Format_Indexed8, windowsSixteenColors(), Qt::DiffuseDither);
        break;
    case reduceMono:
        reduced = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        break;
    default:
        return image;
    }
    if (reduced.isNull() && !image.isNull())
        vb::raise(vb::Err::OutOfMemory, QStringLiteral("The picture could not be reduced in colour."));
    return reduced;
}

void SaveBitmapFile(const QImage &image, const QString &path) {
    if (image.isNull())
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("There is no picture to save."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("%1: %2").arg(path, file.errorString()));
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image)) {
        file.cancelWriting();
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("%1: %2").arg(path, writer.errorString()));
    }
    if (!file.commit())
        vb::raise(vb::Err::PathFileAccess, QStringLiteral("%1: %2").arg(path, file.errorString()));
}

} // namespace kvdxf
