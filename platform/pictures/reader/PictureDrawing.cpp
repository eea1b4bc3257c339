// PictureDrawing.cpp - drawings from outside drawn into pixels, within the sizes the
// request allows.
#include "platform/pictures/reader/PictureDrawing.h"

#include "platform/pictures/MetafileReader.h"
#include "platform/pictures/reader/Gzip.h"
#include "platform/pictures/reader/SvgCheck.h"
#include "platform/pictures/reader/TextFonts.h"
#include "platform/pictures/reader/WmfToSvg.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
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

} // namespace

QImage DrawPicture(const Request &request, QByteArray bytes, Refusal &refusal) {
    QByteArray svg;
    if (!svgOf(request, bytes, svg, refusal))
        return {};
    if (std::optional<Refusal> refused = SvgRefusal(svg)) {
        refusal = std::move(*refused);
        return {};
    }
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
    if (!renderer.isValid()) {
        refusal = {RefusalReason::Damaged, QStringLiteral("its drawing cannot be read")};
        return {};
    }
    if (renderer.defaultSize().isEmpty()) {
        refusal = {RefusalReason::NoSize, QStringLiteral("its drawing has no size")};
        return {};
    }
    const QSize size = pictureSize(request, renderer.defaultSize());
    if (qint64(size.width()) * size.height() * 4 > (qint64(request.allocationLimitMB) << 20)) {
        refusal = {RefusalReason::TooLarge,
                   QStringLiteral("it is %1 x %2 pixels, more than a picture may take")
                       .arg(size.width())
                       .arg(size.height())};
        return {};
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        refusal = {
            RefusalReason::TooLarge,
            QStringLiteral("there is no room for its %1 x %2 pixels").arg(size.width()).arg(size.height())};
        return {};
    }
    picture.fill(QColor::fromRgba(request.ground));
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    return picture;
}

} // namespace pictures::reader
