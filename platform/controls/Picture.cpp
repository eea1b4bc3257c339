// Picture.cpp - decoding of pictures from outside, by content and within a size limit.
#include "platform/controls/Picture.h"

#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace controls {

namespace {

QImage decode(QImageReader &reader, const QString &what) {
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kPictureAllocationLimitMB);
    const QImage picture = reader.read();
    if (picture.isNull())
        vb::raise(
            vb::Err::InvalidPicture,
            QStringLiteral("%1 is not a picture that can be shown: %2.").arg(what, reader.errorString()));
    return picture;
}

} // namespace

QImage LoadPicture(const QString &path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        vb::raise(vb::Err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    QImageReader reader(path);
    return decode(reader, path);
}

QImage PictureFromData(const QByteArray &bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decode(reader, QStringLiteral("The stored picture"));
}

} // namespace controls
