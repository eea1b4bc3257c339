// PictureDrawing.cpp - drawings from outside drawn into pixels, within the sizes the
// request allows, and the sizes they are drawn at found without drawing them.
#include "platform/pictures/reader/PictureDrawing.h"

#include "platform/pictures/MetafileReader.h"
#include "platform/pictures/reader/Gzip.h"
#include "platform/pictures/reader/SvgCheck.h"
#include "platform/pictures/reader/TextFonts.h"
#include "platform/pictures/reader/WmfToSvg.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <optional>
#include <string>

namespace pictures::reader {

namespace {

using drawing::Kind;
using drawing::Refusal;
using drawing::Request;
using namespace pictures::metafile;

// The drawing as SVG: libwmf's for a metafile, an SVG drawing unpacked. False, and why in
// refusal, when there is none.
bool svgOf(const Request &request, QByteArray &bytes, QByteArray &svg, Refusal &refusal) {
    if (request.kind == Kind::Metafile) {
        std::string metafile(bytes.constData(), size_t(bytes.size())), drawn;
        bytes.clear();
        if (const std::optional<WmfRefusal> refused = WmfToSvg(metafile, drawn)) {
            refusal = {refused->reason, QString::fromUtf8(refused->detail)};
            return false;
        }
        svg = QByteArray(drawn.data(), qsizetype(drawn.size()));
        return true;
    }
    if (!IsGzip(bytes)) {
        svg = std::move(bytes);
        return true;
    }
    if (Gunzip(bytes, svg, qsizetype(kInputLimit)))
        return true;
    refusal = {
        RefusalReason::Damaged,
        QStringLiteral("its compressed drawing is damaged or larger than %1 MB").arg(kInputLimit >> 20)};
    return false;
}

// The size the picture is drawn at. A metafile's drawing is in pixels at 96 an inch, and
// its inches are shown at the screen's pixels.
QSize pictureSize(const Request &request, const QSize &drawing) {
    if (request.kind == Kind::Metafile) {
        const auto pixels = [](int svgPixels, int twipsPerPixel) {
            const double inches = double(svgPixels) / kSvgPixelsPerInch;
            return std::max(1, int(std::lround(inches * 1440.0 / twipsPerPixel)));
        };
        return {pixels(drawing.width(), request.twipsPerPixelX),
                pixels(drawing.height(), request.twipsPerPixelY)};
    }
    if (request.fittedSide > 0)
        return drawing.scaled(request.fittedSide, request.fittedSide, Qt::KeepAspectRatio)
            .expandedTo(QSize(1, 1));
    return drawing;
}

// The size the picture of a drawing of that size is drawn at, within the pixels the request
// allows: nothing, and why in refusal, past them.
std::optional<QSize> drawnSize(const Request &request, const QSize &drawing, Refusal &refusal) {
    const QSize size = pictureSize(request, drawing);
    if (qint64(size.width()) * size.height() * 4 > (qint64(request.allocationLimitMB) << 20)) {
        refusal = {RefusalReason::TooLarge,
                   QStringLiteral("it is %1 x %2 pixels, more than a picture may take")
                       .arg(size.width())
                       .arg(size.height())};
        return std::nullopt;
    }
    return size;
}

// The size the drawing that renderer read is drawn at: nothing, and why in refusal, when
// it is refused at that.
std::optional<QSize> sizeOfRead(const Request &request, const QSvgRenderer &renderer, Refusal &refusal) {
    if (!renderer.isValid()) {
        refusal = {RefusalReason::Damaged, QStringLiteral("its drawing cannot be read")};
        return std::nullopt;
    }
    if (renderer.defaultSize().isEmpty()) {
        refusal = {RefusalReason::NoSize, QStringLiteral("its drawing has no size")};
        return std::nullopt;
    }
    return drawnSize(request, renderer.defaultSize(), refusal);
}

// The drawing as SVG, checked to name no other file: false, and why in refusal, when it is
// refused.
bool checkedSvgOf(const Request &request, QByteArray &bytes, QByteArray &svg, Refusal &refusal) {
    if (!svgOf(request, bytes, svg, refusal))
        return false;
    if (std::optional<Refusal> refused = SvgRefusal(svg)) {
        refusal = std::move(*refused);
        return false;
    }
    return true;
}

} // namespace

std::optional<QSize> DrawingSize(const Request &request, QByteArray bytes, Refusal &refusal) {
    if (request.kind == Kind::Metafile) {
        std::string metafile(bytes.constData(), size_t(bytes.size()));
        bytes.clear();
        unsigned int width = 0, height = 0;
        if (const std::optional<WmfRefusal> refused = WmfHeaderSize(metafile, width, height)) {
            refusal = {refused->reason, QString::fromUtf8(refused->detail)};
            return std::nullopt;
        }
        if (width == 0)
            return QSize();
        return drawnSize(request, QSize(int(width), int(height)), refusal);
    }
    QByteArray svg;
    if (!checkedSvgOf(request, bytes, svg, refusal))
        return std::nullopt;
    return sizeOfRead(request, QSvgRenderer(svg), refusal);
}

QImage DrawPicture(const Request &request, QByteArray bytes, Refusal &refusal) {
    QByteArray svg;
    if (!checkedSvgOf(request, bytes, svg, refusal))
        return {};
    // A metafile's labels come in the scripts of its fonts' character sets; one whose
    // letters no installed font has would leave the picture blank.
    if (request.kind == Kind::Metafile) {
        if (const char32_t letter = LetterWithoutFont(svg)) {
            refusal = {RefusalReason::NoFontForText,
                       QStringLiteral("no installed font has its letter U+%1")
                           .arg(QString::number(uint(letter), 16).toUpper().rightJustified(4, u'0'))};
            return {};
        }
    }
    QSvgRenderer renderer(svg);
    const std::optional<QSize> size = sizeOfRead(request, renderer, refusal);
    if (!size)
        return {};
    QImage picture(*size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        refusal = {
            RefusalReason::TooLarge,
            QStringLiteral("there is no room for its %1 x %2 pixels").arg(size->width()).arg(size->height())};
        return {};
    }
    picture.fill(QColor::fromRgba(request.ground));
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    return picture;
}

} // namespace pictures::reader
