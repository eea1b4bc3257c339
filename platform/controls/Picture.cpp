// Picture.cpp - decoding of pictures from outside, by content and within a size limit.
#include "platform/controls/Picture.h"

#include "platform/controls/Metafile.h"
#include "platform/controls/MetafileReader.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace controls {

namespace {

// The longest header that tells a metafile: the placeable one.
constexpr qint64 kMetafileHeadBytes = 22;

QImage decode(QIODevice &device, const QString &what, int allocationLimitMB) {
    // A metafile is read no further than one byte past the most that is drawn.
    if (IsWindowsMetafile(device.peek(kMetafileHeadBytes)))
        return DrawMetafile(device.read(qint64(metafile::kInputLimit) + 1), what, allocationLimitMB);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocationLimitMB);
    const QImage picture = reader.read();
    if (picture.isNull())
        RaiseUnshowablePicture(what, reader.errorString());
    return picture;
}

} // namespace

void RaiseUnshowablePicture(const QString &what, const QString &reason) {
    vb::raise(vb::Err::InvalidPicture,
              QStringLiteral("%1 is not a picture that can be shown: %2.").arg(what, reason));
}

QImage LoadPicture(const QString &path, int allocationLimitMB) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        vb::raise(vb::Err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseUnshowablePicture(path, file.errorString());
    return decode(file, path, allocationLimitMB);
}

QImage PictureFromData(const QByteArray &bytes, const QString &what) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, what, kPictureAllocationLimitMB);
}

} // namespace controls
