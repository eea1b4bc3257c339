// PictureBrowserBench.cpp - the picture browser going to a folder of 10,000 picture files:
// the folder is listed (both file lists) and its first page of 15 pictures decoded.
#include "design/dialogs/frmPicChoice.h"
#include "testing/RunDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

void BM_PictureBrowserFirstPageOf10000Files(benchmark::State &state) {
    kvtest::RunDir run;
    const QString folder = run.path(QStringLiteral("icons"));
    QDir().mkpath(folder);
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    for (int i = 0; i < 10000; ++i) {
        QFile file(folder + QStringLiteral("/icon%1.bmp").arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    frmPicChoice browser(QString(), run.root());
    for (auto _ : state) {
        browser.Dir1_Change(folder);
        benchmark::DoNotOptimize(browser.intNextDiskPicture);
    }
}
BENCHMARK(BM_PictureBrowserFirstPageOf10000Files)->Unit(benchmark::kMillisecond);

} // namespace
