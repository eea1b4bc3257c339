// Metafile.cpp - Windows metafiles, drawn by the reader process and painted here.
#include "platform/controls/Metafile.h"

#include "platform/controls/MetafileReader.h"
#include "platform/controls/Picture.h"
#include "platform/controls/ScreenTwips.h"
#include "platform/win/GuardedRun.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace controls {

// Tells metafiles by their first bytes, has the reader process turn one into SVG, and paints that
// SVG into an image. DrawMetafile starts the path by calling MetafileToSvg, which passes the
// metafile to the helper program and takes the drawing from its output. Each failed step calls
// RaiseUnshowablePicture, which throws, so a caller gets either a finished image or an exception
// carrying the reason.
bool IsWindowsMetafile(const QByteArray &head) {
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == 0x9AC6CDD7u)
        return true;
    if (head.size() < 6)
        return false;
    const quint16 type = qFromLittleEndian<quint16>(head.constData());
    const quint16 words = qFromLittleEndian<quint16>(head.constData() + 2);
    const quint16 version = qFromLittleEndian<quint16>(head.constData() + 4);
    // A head without the leading key must match in all three fields: the bytes 01 00 09 00 00 03
    // read as type 1, 9 words and version 0x300, and pass.
    return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
}

QByteArray MetafileToSvg(const QByteArray &metafile, const QString &what, qint64 milliseconds) {
    // The picture decoder reads at most one byte past kInputLimit, so a file that is too large
    // still arrives here one byte over and is refused before a process starts.
    if (size_t(metafile.size()) > metafile::kInputLimit)
        RaiseUnshowablePicture(
            what, QStringLiteral("the metafile is larger than %1 MB").arg(metafile::kInputLimit >> 20));
    const QString program = win::helperProgram(QStringLiteral("kv_metafile_reader"));
    const win::GuardedRun run = win::runGuarded(program, {QStringLiteral("svg")}, metafile,
                                                {milliseconds, qint64(metafile::kSvgLimit)});
    // The cases that raise need no break, because RaiseUnshowablePicture throws; only Finished
    // reaches the exit code below.
    switch (run.ending) {
    case win::GuardedRun::NotStarted:
        RaiseUnshowablePicture(what, QStringLiteral("the metafile reader %1 does not start").arg(program));
    case win::GuardedRun::TooLong:
        RaiseUnshowablePicture(
            what, QStringLiteral("the metafile reader did not finish within %1 ms").arg(milliseconds));
    case win::GuardedRun::TooLarge:
        RaiseUnshowablePicture(what,
                               QStringLiteral("its drawing grew past %1 MB").arg(metafile::kSvgLimit >> 20));
    case win::GuardedRun::Crashed:
        RaiseUnshowablePicture(what, QStringLiteral("the metafile reader stopped on it (signal %1, %2)")
                                         .arg(run.exitCode)
                                         .arg(QString::fromLocal8Bit(strsignal(run.exitCode))));
    case win::GuardedRun::Finished:
        break;
    }
    if (run.exitCode != 0) {
        const QString reason = win::lastLineSaid(run);
        RaiseUnshowablePicture(what,
                               reason.isEmpty() ? QStringLiteral("the metafile reader refused it") : reason);
    }
    return run.output;
}

QImage DrawMetafile(const QByteArray &metafile, const QString &what, int allocationLimitMB) {
    QSvgRenderer renderer(MetafileToSvg(metafile, what));
    const QSize drawn = renderer.defaultSize();
    if (!renderer.isValid() || drawn.isEmpty())
        RaiseUnshowablePicture(what, QStringLiteral("its drawing cannot be read"));
    // The drawing's inches at the screen's pixels.
    const auto pixels = [](int svgPixels, int twipsPerPixel) {
        const double inches = double(svgPixels) / metafile::kSvgPixelsPerInch;
        // At 15 twips per pixel, one inch becomes 1440 / 15 = 96 pixels; a side that rounds to 0
        // is raised to 1, so the image has no empty side.
        return std::max(1, int(std::lround(inches * 1440.0 / twipsPerPixel)));
    };
    const QSize size(pixels(drawn.width(), TwipsPerPixelX()), pixels(drawn.height(), TwipsPerPixelY()));
    // Four bytes a pixel, counted in 64 bits because the product of two int sides can exceed 32,
    // and checked before the image is allocated.
    if (qint64(size.width()) * size.height() * 4 > (qint64(allocationLimitMB) << 20))
        RaiseUnshowablePicture(what, QStringLiteral("it is %1 x %2 pixels, more than a picture may take")
                                         .arg(size.width())
                                         .arg(size.height()));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    return picture;
}

} // namespace controls
