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
#include <functional>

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

// Two device databases of one picture each: a metafile, and a PNG.
struct OnePictureDatabases {
    explicit OnePictureDatabases(const kvtest::RunDir &run) {
        QImage png(64, 48, QImage::Format_RGB32);
        png.fill(Qt::darkCyan);
        metafile = databaseOfOnePicture(run, QStringLiteral("wmf.kdt"), kvtest::deviceMetafiles(1).first());
        picture = databaseOfOnePicture(run, QStringLiteral("png.kdt"), kvtest::pngOf(png));
    }
    QString metafile, picture;
};

// Times the work on the metafile's database against the same on the PNG's, each run of
// the benchmark: counters <what>_ms for each and wmf_to_png, the first over the second.
template <typename OnMetafile, typename OnPng>
void timeAgainstPng(benchmark::State &state, const char *what, OnMetafile onMetafile, OnPng onPng) {
    QElapsedTimer clock;
    qint64 wmfNanoseconds = 0, pngNanoseconds = 0;
    for (auto _ : state) {
        clock.start();
        onMetafile();
        wmfNanoseconds += clock.nsecsElapsed();
        clock.start();
        onPng();
        pngNanoseconds += clock.nsecsElapsed();
    }
    const double runs = double(state.iterations());
    state.counters[QStringLiteral("wmf_%1_ms").arg(QLatin1String(what)).toStdString()] =
        double(wmfNanoseconds) / 1e6 / runs;
    state.counters[QStringLiteral("png_%1_ms").arg(QLatin1String(what)).toStdString()] =
        double(pngNanoseconds) / 1e6 / runs;
    state.counters["wmf_to_png"] = double(wmfNanoseconds) / double(pngNanoseconds);
}

// The browser opening on a device database of one picture, its first page of 27 repeats
// decoded. The metafile's first drawing may start the picture reader; later ones find it
// running, as a browser opened again soon after does.
void BM_PictureBrowserOpeningOnRepeats(benchmark::State &state) {
    kvtest::RunDir run;
    const OnePictureDatabases databases(run);
    const auto opening = [&](const QString &database) {
        return [&run, database] {
            benchmark::DoNotOptimize(frmPicChoice(database, run.root()).intNextDiskPicture);
        };
    };
    timeAgainstPng(state, "open", opening(databases.metafile), opening(databases.picture));
}
BENCHMARK(BM_PictureBrowserOpeningOnRepeats)->Unit(benchmark::kMillisecond);

// "Show More Pictures" on the database tab of a browser already open: a page of 27
// repeats of the database's one picture.
void BM_PictureBrowserPageOfRepeats(benchmark::State &state) {
    kvtest::RunDir run;
    const OnePictureDatabases databases(run);
    frmPicChoice metafiles(databases.metafile, run.root()), pngs(databases.picture, run.root());
    timeAgainstPng(
        state, "page", [&] { metafiles.populate_images(); }, [&] { pngs.populate_images(); });
}
BENCHMARK(BM_PictureBrowserPageOfRepeats)->Unit(benchmark::kMillisecond);

} // namespace
