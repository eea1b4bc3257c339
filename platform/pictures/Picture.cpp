// Picture.cpp - decoding of pictures from outside, by content and within a size limit.
#include "platform/pictures/Picture.h"

#include "platform/pictures/Metafile.h"
#include "platform/pictures/MetafileReader.h"
#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureFile.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/pictures/PictureReader.h"
#include "platform/pictures/PictureSource.h"
#include "platform/pictures/WindowDecoding.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

namespace pictures {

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

drawing::Request svgRequest(int allocationLimitMB) {
    drawing::Request request;
    request.allocationLimitMB = allocationLimitMB;
    return request;
}

QImage drawSvg(const QByteArray &svg, const QString &what, int allocationLimitMB) {
    return PictureReader::instance().draw(svgRequest(allocationLimitMB), svg, what);
}

// Why Qt's image reader read no picture of its own size or of the size asked of it (some
// readers decode the whole picture before they scale it), in format (as its header says,
// before the read). A picture larger than the allocation limit reads as bad data to Qt,
// and is told by the bytes its pixels would take.
RefusalReason rasterRefusal(const QImageReader &reader, const QSize &natural, const QSize &asked,
                            QImage::Format format, int allocationLimitMB) {
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
        return RefusalReason::NotAPicture;
    case QImageReader::FileNotFoundError:
    case QImageReader::DeviceError:
        return RefusalReason::CannotRead;
    default:
        break;
    }
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const auto bytes = [bits](const QSize &size) {
        return size.isValid() ? (qint64(size.width()) * bits + 31) / 32 * 4 * size.height() : 0;
    };
    return std::max(bytes(natural), bytes(asked)) > (qint64(allocationLimitMB) << 20)
               ? RefusalReason::TooLarge
               : RefusalReason::Damaged;
}

// How a picture is sized as it is decoded.
enum class Fit {
    Own,      // its own size
    Box,      // fitted in proportion inside the box, larger or smaller
    NoLarger, // fitted inside the box only when it is larger
    Covering  // in proportion just covering the box, never larger than its own size
};

// The size a picture of size takes as fit says of box.
QSize fittedSize(const QSize &size, const QSize &box, Fit fit) {
    if (fit == Fit::Own || !box.isValid() || size.isEmpty())
        return size;
    if (fit == Fit::Covering)
        return size.scaled(box, Qt::KeepAspectRatioByExpanding).boundedTo(size).expandedTo(QSize(1, 1));
    if (fit == Fit::NoLarger && size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage fitted(const QImage &picture, const QSize &box, Fit fit) {
    return ScaledInOwnColours(picture, fittedSize(picture.size(), box, fit));
}

// Whether a picture of format keeps its colours when Qt scales it smoothly: Qt scales a
// 1-bit picture as 1-bit (to black and white, dithered) and an indexed one back into a
// table of colours. An unknown format may be either.
bool scalesInOwnColours(QImage::Format format) {
    switch (format) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return false;
    default:
        return true;
    }
}

} // namespace

QImage ScaledInOwnColours(const QImage &picture, const QSize &size) {
    if (picture.isNull() || size == picture.size())
        return picture;
    // Qt's image readers bound a picture's pixels at four bytes each whatever its format,
    // so a full-colour copy takes no more than its read was allowed.
    const QImage source =
        scalesInOwnColours(picture.format())
            ? picture
            : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                : QImage::Format_RGB32);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// Where a picture's bytes are read from: a picture file opened, or bytes held. Each reading
// opens a device of its own, so that a picture decoded on another thread reads from its own.
struct PictureInput {
    std::shared_ptr<const OpenedPictureFile> file; // else the bytes
    QByteArray bytes;

    std::unique_ptr<QIODevice> open() const {
        if (file)
            return std::make_unique<PictureFileReading>(file);
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
};

std::atomic<int> g_decodedOnTheWindowThread{0};

bool onTheWindowThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void readByContent(QImageReader &reader, int allocationLimitMB) {
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocationLimitMB);
}

// The raster picture that reader reads, at its own size or sized to box as fit says, and
// its own size.
Decoded readRaster(QImageReader &reader, const QString &what, int allocationLimitMB, const QSize &box,
                   Fit fit) {
    if (onTheWindowThread())
        ++g_decodedOnTheWindowThread;
    // The allocation limit holds at the size decoded.
    const QSize own = reader.size();
    const QSize size = own.isValid() ? fittedSize(own, box, fit) : own;
    const QImage::Format format = reader.imageFormat(); // a failed read forgets the header
    // A reader scales in the picture's own format: one of few colours is read at its own
    // size and then reduced in full colour.
    const bool readerScales = size != own && scalesInOwnColours(format);
    if (readerScales)
        reader.setScaledSize(size);
    const QImage picture = reader.read();
    if (picture.isNull())
        RaiseUnshowablePicture(
            what, rasterRefusal(reader, own, readerScales ? size : own, format, allocationLimitMB),
            reader.errorString());
    // A reader that tells no size before it reads: its own size is the picture's.
    const QSize natural = own.isValid() ? own : picture.size();
    return {readerScales ? picture : fitted(picture, box, fit), natural};
}

// The picture at its own size, or fitted inside box as fit says; natural, when given, is
// set to its own size. The raster pictures a window's open waits for are decoded on threads
// of the windows' own.
QImage decode(const PictureInput &input, const QString &what, int allocationLimitMB, const QSize &box = {},
              Fit fit = Fit::Own, QSize *natural = nullptr) {
    const std::unique_ptr<QIODevice> device = input.open();
    // A drawing is read no further than one byte past the most that is drawn.
    const qint64 drawingLimit = qint64(metafile::kInputLimit) + 1;
    const QByteArray head = device->peek(kHeadBytes);
    const auto drawn = [&](const QImage &whole) {
        if (natural)
            *natural = whole.size();
        return fitted(whole, box, fit);
    };
    if (IsWindowsMetafile(head))
        return drawn(DrawMetafile(device->read(drawingLimit), what, allocationLimitMB));
    QImageReader reader(device.get());
    readByContent(reader, allocationLimitMB);
    // Qt's own SVG reader would draw here every file a drawing names: drawings, also those
    // it alone would take, go to the reader process.
    if (looksLikeDrawing(head) || reader.format().startsWith("svg"))
        return drawn(drawSvg(device->read(drawingLimit), what, allocationLimitMB));
    Decoded decoded;
    if (DecodedForAWindow()) {
        // The same bytes, read by the reader the check found for them and no other.
        decoded =
            DecodedForItsWindow(what, [input, format = reader.format(), what, allocationLimitMB, box, fit] {
                const std::unique_ptr<QIODevice> own = input.open();
                QImageReader ownReader(own.get(), format);
                ownReader.setAutoDetectImageFormat(false);
                ownReader.setAllocationLimit(allocationLimitMB);
                return readRaster(ownReader, what, allocationLimitMB, box, fit);
            });
    } else {
        decoded = readRaster(reader, what, allocationLimitMB, box, fit);
    }
    if (natural)
        *natural = decoded.natural;
    return decoded.image;
}

} // namespace

QImage LoadPicture(const QString &path, int allocationLimitMB) {
    return decode({std::make_shared<const OpenedPictureFile>(path), {}}, path, allocationLimitMB);
}

QByteArray PictureFileBytes(const QString &path, qint64 largest) {
    PictureFileReading file(std::make_shared<const OpenedPictureFile>(path));
    if (file.size() > largest)
        RaiseUnshowablePicture(path, RefusalReason::TooLarge,
                               QStringLiteral("it is larger than %1 MB").arg(largest >> 20));
    return file.read(largest);
}

QImage DrawingFitted(const QByteArray &svg, int side, const QString &what) {
    drawing::Request request;
    request.fittedSide = side;
    request.ground = qRgb(255, 255, 255);
    return PictureReader::instance().draw(request, svg, what);
}

QImage PictureFromData(const QByteArray &bytes, const QString &what) {
    return decode({{}, bytes}, what, kPictureAllocationLimitMB);
}

QImage PictureFittedIn(const QByteArray &bytes, const QSize &box, const QString &what) {
    return decode({{}, bytes}, what, kPictureAllocationLimitMB, box, Fit::Box);
}

QImage PictureNoLargerThan(const QByteArray &bytes, const QSize &box, QSize &natural, const QString &what) {
    return decode({{}, bytes}, what, kPictureAllocationLimitMB, box, Fit::NoLarger, &natural);
}

QImage PictureCovering(const QByteArray &bytes, const QSize &pixels, QSize &natural, const QString &what) {
    return decode({{}, bytes}, what, kPictureAllocationLimitMB, pixels, Fit::Covering, &natural);
}

QImage PictureFittedFor(const QByteArray &bytes, const QSize &box, PictureFit fit, QSize &natural,
                        const QString &what) {
    return fit == PictureFit::Covering ? PictureCovering(bytes, box, natural, what)
                                       : PictureNoLargerThan(bytes, box, natural, what);
}

namespace {

// The most of a stored raster picture read for its header: what headers take, short of a
// JPEG's that follows long marker segments (a large preview), which is read whole.
constexpr qsizetype kRasterHeadBytes = qsizetype(256) << 10;

// What Qt's readers tell of the raster picture in bytes before decoding it; of a drawing,
// only that it is one: Qt's own SVG reader would read the files a drawing names.
struct RasterHeader {
    bool drawing = false;
    QSize size; // invalid when not told
    QImage::Format pixels = QImage::Format_Invalid;
};

RasterHeader rasterHeader(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    readByContent(reader, kPictureAllocationLimitMB);
    RasterHeader header;
    header.drawing = looksLikeDrawing(bytes.left(kHeadBytes)) || reader.format().startsWith("svg");
    if (!header.drawing) {
        header.size = reader.size();
        header.pixels = reader.imageFormat();
    }
    return header;
}

} // namespace

QSize PictureNaturalSize(const PictureSource &source, const QSize &box, PictureFit fit, const QString &what) {
    // A raster's header is in its head: no more of a large stored picture is read for it.
    const QByteArray head = source.head(kRasterHeadBytes);
    // The whole picture, when it is more than its head: its reading counted as a window's
    // open counts it.
    const auto whole = [&] {
        QByteArray bytes = head;
        if (head.size() == kRasterHeadBytes)
            WaitedForByItsWindow(what, [&] { bytes = source.bytes(); });
        return bytes;
    };
    if (IsWindowsMetafile(head))
        return MetafileSize(whole(), what, kPictureAllocationLimitMB);
    RasterHeader header = rasterHeader(head);
    // A drawing is not given to Qt's readers (decode says why): the reader reads its size.
    if (header.drawing)
        return PictureReader::instance().size(svgRequest(kPictureAllocationLimitMB), whole(), what);
    QByteArray bytes;
    if (!header.size.isValid()) {
        bytes = whole();
        header = rasterHeader(bytes);
    }
    if (header.size.isValid()) {
        // Qt's readers may decode a picture in four bytes a pixel whatever its own, and whole
        // whatever size is asked: one that could so pass the allocation limit is decoded as
        // its window would, which refuses it or not.
        const int bytesAPixel = std::max(4, header.pixels == QImage::Format_Invalid
                                                ? 0
                                                : QImage::toPixelFormat(header.pixels).bitsPerPixel() / 8);
        // Sides read from outside: their product alone fits in 64 bits, not times the bytes.
        if (qint64(header.size.width()) * header.size.height() >
            (qint64(kPictureAllocationLimitMB) << 20) / bytesAPixel) {
            QSize decoded;
            PictureFittedFor(bytes.isEmpty() ? whole() : bytes, box, fit, decoded, what);
        }
        return header.size;
    }
    // A reader that tells no size before it reads.
    QSize natural;
    decode({{}, bytes}, what, kPictureAllocationLimitMB, QSize(1, 1), Fit::NoLarger, &natural);
    return natural;
}

int RasterPicturesDecodedOnTheWindowThread() {
    return g_decodedOnTheWindowThread;
}

} // namespace pictures
