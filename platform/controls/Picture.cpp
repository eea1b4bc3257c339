// Picture.cpp - decoding of pictures from outside, by content and within a size limit.
#include "platform/controls/Picture.h"

#include "platform/controls/Metafile.h"
#include "platform/controls/MetafileReader.h"
#include "platform/controls/PictureReader.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace controls {

namespace {

// The bytes that tell a metafile (its placeable header) or a drawing.
constexpr qint64 kHeadBytes = 256;

// Whether the bytes begin as an SVG drawing: gzip-compressed (.svgz), or XML after any
// byte-order mark and spaces.
bool looksLikeDrawing(const QByteArray &head) {
    if (head.startsWith("\x1f\x8b"))
        return true;
    const QByteArray text = head.startsWith("\xEF\xBB\xBF") ? head.mid(3) : head;
    return text.trimmed().startsWith('<');
}

QImage drawSvg(const QByteArray &svg, const QString &what, int allocationLimitMB) {
    drawing::Request request;
    request.allocationLimitMB = allocationLimitMB;
    return PictureReader::instance().draw(request, svg, what);
}

QImage fitted(const QImage &picture, const QSize &box) {
    return box.isValid() ? picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation) : picture;
}

// The picture at its own size, or fitted in proportion inside box when that is valid.
QImage decode(QIODevice &device, const QString &what, int allocationLimitMB, const QSize &box = {}) {
    // A drawing is read no further than one byte past the most that is drawn.
    const qint64 drawingLimit = qint64(metafile::kInputLimit) + 1;
    const QByteArray head = device.peek(kHeadBytes);
    if (IsWindowsMetafile(head))
        return fitted(DrawMetafile(device.read(drawingLimit), what, allocationLimitMB), box);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocationLimitMB);
    // Qt's own SVG reader would draw here every file a drawing names: drawings, also those
    // it alone would take, go to the reader process.
    if (looksLikeDrawing(head) || reader.format().startsWith("svg"))
        return fitted(drawSvg(device.read(drawingLimit), what, allocationLimitMB), box);
    // The allocation limit holds at the size decoded.
    if (const QSize size = reader.size(); box.isValid() && size.isValid())
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    const QImage picture = reader.read();
    if (picture.isNull())
        RaiseUnshowablePicture(what, reader.errorString());
    return picture;
}

} // namespace

void RaiseUnshowablePicture(const QString &what, const QString &reason) {
    throw UnshowablePicture(what, reason);
}

UnshowablePicture::UnshowablePicture(const QString &what, const QString &reason)
    : VbError(vb::Err::InvalidPicture,
              QStringLiteral("%1 is not a picture that can be shown: %2.").arg(what, reason)),
      m_reason(reason) {}

QImage LoadPicture(const QString &path, int allocationLimitMB) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        vb::raise(vb::Err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseUnshowablePicture(path, file.errorString());
    return decode(file, path, allocationLimitMB);
}

QImage DrawingFitted(const QByteArray &svg, int side, const QString &what) {
    drawing::Request request;
    request.fittedSide = side;
    request.ground = qRgb(255, 255, 255);
    return PictureReader::instance().draw(request, svg, what);
}

QImage PictureFromData(const QByteArray &bytes, const QString &what) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, what, kPictureAllocationLimitMB);
}

QImage PictureFittedIn(const QByteArray &bytes, const QSize &box, const QString &what) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, what, kPictureAllocationLimitMB, box);
}

} // namespace controls
