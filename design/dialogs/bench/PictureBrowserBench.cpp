// PictureBrowserBench.cpp - the picture browser going to a folder of 10,000 picture files:
// the folder is listed (both file lists) and its first page of 15 pictures decoded; and
// a page of the device database's pictures when the database holds one picture, which
// fills the page with repeats: a metafile against a PNG.
#include "design/dialogs/frmPicChoice.h"
#include "platform/dao/Database.h"
#include "testing/DeviceMetafiles.h"
#include "testing/RunDir.h"
#include "testing/TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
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

// A device database whose pictures table holds one picture.
QString databaseOfOnePicture(const kvtest::RunDir &run, const QString &name, const QByteArray &picture) {
    const QString path = run.path(name);
    dao::Database db = dao::CreateDatabase(path);
    db.Execute(QStringLiteral(
        "CREATE TABLE pictures (pictureId INTEGER PRIMARY KEY, Description TEXT, Picture BLOB)"));
    db.Execute(QStringLiteral("INSERT INTO pictures VALUES (1, 'device', ?)"), {picture});
    return path;
}

// The browser opening on a device database of one picture, its first page of 27 repeats
// decoded: a metafile against a PNG. The metafile's first drawing may start the picture
// reader; later ones find it running, as a browser opened again soon after does.
void BM_PictureBrowserOpeningOnRepeats(benchmark::State &state) {
    kvtest::RunDir run;
    QImage png(64, 48, QImage::Format_RGB32);
    png.fill(Qt::darkCyan);
    const QString metafiles =
        databaseOfOnePicture(run, QStringLiteral("wmf.kdt"), kvtest::deviceMetafiles(1).first());
    const QString pngs = databaseOfOnePicture(run, QStringLiteral("png.kdt"), kvtest::pngOf(png));
    QElapsedTimer clock;
    qint64 wmfNanoseconds = 0, pngNanoseconds = 0;
    for (auto _ : state) {
        clock.start();
        benchmark::DoNotOptimize(frmPicChoice(metafiles, run.root()).intNextDiskPicture);
        wmfNanoseconds += clock.nsecsElapsed();
        clock.start();
        benchmark::DoNotOptimize(frmPicChoice(pngs, run.root()).intNextDiskPicture);
        pngNanoseconds += clock.nsecsElapsed();
    }
    const double opens = double(state.iterations());
    state.counters["wmf_open_ms"] = double(wmfNanoseconds) / 1e6 / opens;
    state.counters["png_open_ms"] = double(pngNanoseconds) / 1e6 / opens;
    state.counters["wmf_to_png"] = double(wmfNanoseconds) / double(pngNanoseconds);
}
BENCHMARK(BM_PictureBrowserOpeningOnRepeats)->Unit(benchmark::kMillisecond);

// "Show More Pictures" on the database tab of a browser already open: a page of 27
// repeats of the database's one picture. wmf_to_png is the metafile page's time over the
// same page of a PNG picture.
void BM_PictureBrowserPageOfRepeats(benchmark::State &state) {
    kvtest::RunDir run;
    const QByteArray metafile = kvtest::deviceMetafiles(1).first();
    QImage png(64, 48, QImage::Format_RGB32);
    png.fill(Qt::darkCyan);
    frmPicChoice metafiles(databaseOfOnePicture(run, QStringLiteral("wmf.kdt"), metafile), run.root());
    frmPicChoice pngs(databaseOfOnePicture(run, QStringLiteral("png.kdt"), kvtest::pngOf(png)), run.root());
    QElapsedTimer clock;
    qint64 wmfNanoseconds = 0, pngNanoseconds = 0;
    for (auto _ : state) {
        clock.start();
        metafiles.populate_images();
        wmfNanoseconds += clock.nsecsElapsed();
        clock.start();
        pngs.populate_images();
        pngNanoseconds += clock.nsecsElapsed();
    }
    const double pages = double(state.iterations());
    state.counters["wmf_page_ms"] = double(wmfNanoseconds) / 1e6 / pages;
    state.counters["png_page_ms"] = double(pngNanoseconds) / 1e6 / pages;
    state.counters["wmf_to_png"] = double(wmfNanoseconds) / double(pngNanoseconds);
}
BENCHMARK(BM_PictureBrowserPageOfRepeats)->Unit(benchmark::kMillisecond);

} // namespace
