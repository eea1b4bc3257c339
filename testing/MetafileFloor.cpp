// MetafileFloor.cpp - metafiles drawn by libwmf and Qt Svg in the benchmark's own process.
#include "testing/MetafileFloor.h"

#include "platform/pictures/reader/WmfToSvg.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <string>

namespace kvtest {

// The metafile becomes SVG text, and that text becomes pixels. A true result from WmfToSvg means
// failure, and an SVG that Qt Svg finds invalid or without a size also gives a null image.
QImage drawMetafileInProcess(const QByteArray &metafile) {
    std::string bytes(metafile.constData(), size_t(metafile.size()));
    std::string svg;
    if (WmfToSvg(bytes, svg))
        return {};
    QSvgRenderer renderer(QByteArray(svg.data(), qsizetype(svg.size())));
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return {};
    QImage picture(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

double metafileFloorSeconds(const QList<QByteArray> &metafiles) {
    // The zero is only a placeholder: run 0 replaces it outright, since std::min would otherwise
    // keep 0 for good. Runs of 0.5, 0.4 and 0.6 s give 0.4. The pictures are dropped, so a
    // metafile that fails to draw goes unreported.
    double fastest = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        for (const QByteArray &metafile : metafiles)
            drawMetafileInProcess(metafile);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        fastest = run == 0 ? seconds : std::min(fastest, seconds);
    }
    return fastest;
}

} // namespace kvtest
