// PaletteBench.cpp - opening a palette of 500 devices that show 100 distinct pictures,
// and adding one more device to it from a device database row; opening a palette of 300
// devices with a metafile each, drawn or light, against the metafile floor
// (testing/MetafileFloor.h), and one of 300 devices with an SVG picture each; the memory a
// palette of 30 photographs of a camera's size takes; the start with a palette of 30
// camera photographs stored as 22 MB PNGs and with one of 300, and with a palette of 120
// distinct drawings of under a second each against the first sample palette. Openings
// that draw pictures say when the window answers, when every picture is shown, and the
// longest the window waits meanwhile.
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cItemPicture.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/palettes/PaletteSurface.h"
#include "design/palettes/cDevicePalette.h"
#include "foundation/Settings.h"
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "platform/win/ScreenTwips.h"
#include "testing/CameraPhotographs.h"
#include "testing/DeviceMetafiles.h"
#include "testing/MetafileFloor.h"
#include "testing/PicturesArriving.h"
#include "testing/ProcessMemory.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/TestPictures.h"
#include "testing/VariedSamplePictures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

constexpr int kDevices = 500;
constexpr int kPictures = 100;

// The palette: devices of the sample rows in turn, device d showing picture d % pictures
// (PNG, or the given drawings' bytes, metafiles or SVG, in the sheet's picture table).
struct PaletteBench {
    explicit PaletteBench(int devices = kDevices, const QList<QByteArray> &drawings = {})
        : pictures(framework), model(shell, dialogs, pictures, states), context{model, framework, {}} {
        win::setTwipsPerPixel(15, 15);
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        catalogue.install(model);
        file = run.path(QStringLiteral("large.kdp"));
        kvf::SheetPtr sheet = framework.NewSheet();
        QList<int> stored;
        const int pictureCount = drawings.isEmpty() ? kPictures : int(drawings.size());
        for (int p = 0; p < pictureCount; ++p) {
            QImage picture(32, 32, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(p * 3 % 360, 200, 200));
            stored.append(sheet->StorePicture(picture));
        }
        QList<qint64> rows;
        {
            dao::Database db = dao::OpenDatabase(kvtest::sampleDeviceDatabase(), false, true);
            for (dao::Recordset r = db.OpenRecordset(QStringLiteral("SELECT ChassisID FROM chassisObjects"),
                                                     dao::dbOpenSnapshot);
                 !r.Eof(); r.MoveNext())
                rows.append(r.Fields(0).Value().toLongLong());
        }
        for (int d = 0; d < devices; ++d) {
            kvf::DevicePtr device = sheet->DeviceSet().CreateFromRowId(rows[d % rows.size()]);
            device->SetMember(QStringLiteral("DisplayIcon"), stored[d % pictureCount]);
        }
        sheet->SaveSheetAs(file);
        sheet->CloseSheet(false);
        const dao::ConnectionPtr db = dao::openConnection(file, false);
        for (int p = 0; p < drawings.size(); ++p) {
            dao::Statement update(db,
                                  QStringLiteral("UPDATE pictures SET Picture = ?1 WHERE PictureID = ?2"));
            update.bind(1, drawings[p]).bind(2, stored[p]);
            update.run();
        }
    }
    ~PaletteBench() { kvf::setDeviceDatabasePath(QString()); }

    kvtest::RunDir run;
    kvf::KVFramework framework;
    fakes::RecordingShell shell;
    fakes::RecordingStates states;
    fakes::FakeDialogs dialogs;
    DevicePictureSource pictures;
    ModelContext model;
    cPropertyName catalogue;
    PaletteContext context;
    QString file;
};

int storedPictures(const QString &file) {
    dao::Statement q(dao::openConnection(file, true), QStringLiteral("SELECT count(*) FROM pictures"));
    return q.step() ? int(q.int64(0)) : 0;
}

void BM_OpenPaletteOf500Devices(benchmark::State &state) {
    PaletteBench bench;
    int items = 0, records = 0;
    for (auto _ : state) {
        HiddenPaletteSurface surface;
        cDevicePalette palette(bench.context);
        palette.setPaletteForm(&surface);
        if (!palette.LoadPalette(bench.file))
            state.SkipWithError("the palette did not load");
        items = palette.ScreenObjects.Count();
        records = palette.pictureCount();
        state.PauseTiming();
        palette.clear_DesignSheet();
        bench.shell.calls.clear();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    state.counters["picture records"] = records;
    state.counters["stored pictures"] = storedPictures(bench.file);
}
BENCHMARK(BM_OpenPaletteOf500Devices)->Unit(benchmark::kMillisecond);

// A palette file opened as the design application opens a palette, and how long that took;
// the caller clears it.
struct OpenedPalette {
    OpenedPalette(PaletteContext &context, const QString &file, benchmark::State &state) : palette(context) {
        QElapsedTimer clock;
        clock.start();
        palette.setPaletteForm(&surface);
        if (!palette.LoadPalette(file))
            state.SkipWithError("the palette did not load");
        seconds = double(clock.nsecsElapsed()) / 1e9;
    }
    HiddenPaletteSurface surface;
    cDevicePalette palette;
    double seconds = 0;
};

// What a palette's start cost its window: how long until the window answered (the open
// returned), until every picture was shown, and the longest its event loop waited between
// two turns meanwhile, which pictures drawn later must keep short.
struct Start {
    double answerMs = 0, shownMs = 0, longestWaitMs = 0;
};
Start waitForEveryPicture(OpenedPalette &opened) {
    Start start{opened.seconds * 1000, opened.seconds * 1000, opened.seconds * 1000};
    QElapsedTimer clock;
    clock.start();
    const double longest = kvtest::waitForEveryPictureDrawnLater();
    start.shownMs += double(clock.nsecsElapsed()) / 1e6;
    start.longestWaitMs = std::max(start.answerMs, longest);
    return start;
}
void reportStart(benchmark::State &state, const Start &start, int shown, int of) {
    state.counters["answer_ms"] = start.answerMs;
    state.counters["all_shown_ms"] = start.shownMs;
    state.counters["longest_wait_ms"] = start.longestWaitMs;
    state.counters["shown"] = shown;
    state.counters["of"] = of;
}

// Opens the bench's palette once an iteration and waits until every picture is shown: the
// mean of the starts, without the clearing after each, reported with the pictures drawn
// (not standing in) of the last.
Start meanStart(benchmark::State &state, PaletteBench &bench, int of) {
    Start mean;
    int shown = 0;
    for (auto _ : state) {
        OpenedPalette opened(bench.context, bench.file, state);
        const Start start = waitForEveryPicture(opened);
        state.PauseTiming();
        mean.answerMs += start.answerMs;
        mean.shownMs += start.shownMs;
        mean.longestWaitMs = std::max(mean.longestWaitMs, start.longestWaitMs);
        shown = 0;
        for (const auto &item : opened.palette.ScreenObjects)
            shown += !item->ItemPicture()->Picture().isStandIn();
        opened.palette.clear_DesignSheet();
        bench.shell.calls.clear();
        state.ResumeTiming();
    }
    if (state.iterations()) {
        mean.answerMs /= double(state.iterations());
        mean.shownMs /= double(state.iterations());
    }
    reportStart(state, mean, shown, of);
    return mean;
}

// Whether every drawing was read and no two are alike: a cache of drawn pictures must not
// make the palette look faster than one of real device pictures.
bool allDistinct(const QList<QByteArray> &drawings) {
    return !drawings.contains(QByteArray()) &&
           QSet<QByteArray>(drawings.begin(), drawings.end()).size() == drawings.size();
}

// A palette of a device for each drawing, showing it: the mean start.
Start startPaletteOf(benchmark::State &state, const QList<QByteArray> &drawings) {
    if (!allDistinct(drawings)) {
        state.SkipWithError("the pictures are missing or not all distinct");
        return {};
    }
    PaletteBench bench(int(drawings.size()), drawings);
    return meanStart(state, bench, int(drawings.size()));
}

// ratio_to_floor: the time until every picture of an opening is shown over the time of
// drawing the same metafiles in one process.
void openAgainstFloor(benchmark::State &state, const QList<QByteArray> &metafiles) {
    const double floor = kvtest::metafileFloorSeconds(metafiles);
    const Start start = startPaletteOf(state, metafiles);
    state.counters["floor_ms"] = floor * 1000;
    state.counters["ratio_to_floor"] = start.shownMs / 1000 / floor;
}

// 300 metafiles drawn shape by shape, each with a label.
void BM_OpenPaletteOf300Metafiles(benchmark::State &state) {
    openAgainstFloor(state, kvtest::deviceMetafiles(300));
}
BENCHMARK(BM_OpenPaletteOf300Metafiles)->Unit(benchmark::kMillisecond)->Iterations(2);

// 300 metafiles as light as those of a device database: the sample pictures, each copy in
// colours of its own.
void BM_OpenPaletteOf300LightMetafiles(benchmark::State &state) {
    openAgainstFloor(state, kvtest::variedSampleMetafiles(300));
}
BENCHMARK(BM_OpenPaletteOf300LightMetafiles)->Unit(benchmark::kMillisecond)->Iterations(2);

// 300 SVG device pictures, the sample drawings each in colours of its own.
void BM_OpenPaletteOf300Svgs(benchmark::State &state) {
    startPaletteOf(state, kvtest::variedSampleSvgs(300));
}
BENCHMARK(BM_OpenPaletteOf300Svgs)->Unit(benchmark::kMillisecond)->Iterations(2);

// 30 photographs of a camera's size, 4000 x 4000 pixels of one colour each as PNG (some
// 80 KB each): the most the resident set grew to while the palette opened, and the pixels
// its cells keep, against the 64 MB each would take whole.
void BM_OpenPaletteOf30CameraPhotographs(benchmark::State &state) {
    QList<QByteArray> photographs;
    for (int p = 0; p < 30; ++p) {
        QImage photograph(4000, 4000, QImage::Format_RGB32);
        photograph.fill(QColor::fromHsv(p * 12, 200, 200));
        photographs.append(kvtest::pngOf(photograph));
    }
    PaletteBench bench(int(photographs.size()), photographs);
    double peak = 0, kept = 0, before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = kvtest::residentMegabytesAfterRelease();
        kvtest::resetPeakResident();
        state.ResumeTiming();
        OpenedPalette opened(bench.context, bench.file, state);
        state.PauseTiming();
        peak = kvtest::peakResidentMegabytes();
        kept = 0;
        for (const auto &item : opened.palette.ScreenObjects)
            kept += double(item->ItemPicture()->Picture().image().sizeInBytes()) / (1 << 20);
        opened.palette.clear_DesignSheet();
        bench.shell.calls.clear();
        state.ResumeTiming();
    }
    state.counters["resident_before_MB"] = before;
    state.counters["peak_resident_MB"] = peak;
    state.counters["kept_pixels_MB"] = kept;
    state.counters["whole_pixels_MB"] = 30 * 4000.0 * 4000 * 4 / (1 << 20);
}
BENCHMARK(BM_OpenPaletteOf30CameraPhotographs)->Unit(benchmark::kMillisecond)->Iterations(2);

// A drawing of 1000 x 1000 pixels that takes the reader 0.3 to 0.6 s: three uses of one
// dashed polyline of 60 points, some 800 bytes, its colour and points its own.
QByteArray subSecondDrawing(int variant) {
    QByteArray points;
    for (int i = 0; i < 60; ++i)
        points +=
            QByteArray::number((i * 37 + variant) % 1000) + ',' + QByteArray::number(i * 53 % 1000) + ' ';
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                     "width='1000' height='1000'><defs><polyline id='p' fill='none' stroke-width='100' "
                     "stroke-dasharray='4 4' stroke='" +
                     QColor::fromHsv(variant * 3 % 360, 200, 200).name().toLatin1() + "' points='" + points +
                     "'/></defs>";
    for (int use = 0; use < 3; ++use)
        svg += "<use xlink:href='#p' x='" + QByteArray::number(use * 10) + "'/>";
    return svg + "</svg>";
}

// A palette of count photographs of a camera (4000 x 3000 pixels, 22 MB PNGs, or smooth
// ones of some 100 KB) opened as the program starts: when it answers, when all are shown,
// and the most the resident set grew to.
void startWithCameraPhotographs(benchmark::State &state, int count, bool grainy) {
    QList<QByteArray> photographs;
    for (int p = 0; p < count; ++p)
        photographs.append(kvtest::cameraPhotographPng(p, QSize(4000, 3000), grainy));
    PaletteBench bench(count, photographs);
    photographs.clear();
    Start start;
    double peak = 0, before = 0;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = kvtest::residentMegabytesAfterRelease();
        kvtest::resetPeakResident();
        state.ResumeTiming();
        OpenedPalette opened(bench.context, bench.file, state);
        start = waitForEveryPicture(opened);
        state.PauseTiming();
        peak = kvtest::peakResidentMegabytes();
        shown = 0;
        for (const auto &item : opened.palette.ScreenObjects)
            shown += item->ItemPicture()->Picture().naturalSize() == QSize(4000, 3000);
        opened.palette.clear_DesignSheet();
        bench.shell.calls.clear();
        state.ResumeTiming();
    }
    reportStart(state, start, shown, count);
    state.counters["palette_file_MB"] = double(QFileInfo(bench.file).size()) / (1 << 20);
    state.counters["resident_before_MB"] = before;
    state.counters["peak_resident_MB"] = peak;
}
void BM_StartWithPaletteOf30CameraPhotographs(benchmark::State &state) {
    startWithCameraPhotographs(state, 30, true);
}
BENCHMARK(BM_StartWithPaletteOf30CameraPhotographs)->Unit(benchmark::kMillisecond)->Iterations(1);
// Smooth ones, so that 300 make a palette file of some 30 MB.
void BM_StartWithPaletteOf300CameraPhotographs(benchmark::State &state) {
    startWithCameraPhotographs(state, 300, false);
}
BENCHMARK(BM_StartWithPaletteOf300CameraPhotographs)->Unit(benchmark::kMillisecond)->Iterations(1);

// A palette of 120 distinct drawings just under a second each, which the program opens as
// it starts, against the first sample palette of a new installation.
void BM_OpenPaletteOf120SubSecondDrawings(benchmark::State &state) {
    QList<QByteArray> drawings;
    for (int d = 0; d < 120; ++d)
        drawings.append(subSecondDrawing(d));
    // The sample palette: the quickest of three openings.
    PaletteBench sample(1);
    sample.file = kvtest::buildDir() + QStringLiteral("/design/palettes/samples/default1.kdp");
    double sampleSeconds = 0;
    for (int run = 0; run < 3; ++run) {
        OpenedPalette opened(sample.context, sample.file, state);
        sampleSeconds = run == 0 ? opened.seconds : std::min(sampleSeconds, opened.seconds);
        opened.palette.clear_DesignSheet();
    }
    PaletteBench bench(int(drawings.size()), drawings);
    Start start;
    int drawn = 0;
    for (auto _ : state) {
        OpenedPalette opened(bench.context, bench.file, state);
        start = waitForEveryPicture(opened);
        state.PauseTiming();
        drawn = 0;
        for (const auto &item : opened.palette.ScreenObjects)
            drawn += item->ItemPicture()->Picture().naturalSize() == QSize(1000, 1000);
        opened.palette.clear_DesignSheet();
        state.ResumeTiming();
    }
    reportStart(state, start, drawn, int(drawings.size()));
    state.counters["sample_palette_ms"] = sampleSeconds * 1000;
    state.counters["ratio_to_sample"] = start.answerMs / 1000 / sampleSeconds;
}
BENCHMARK(BM_OpenPaletteOf120SubSecondDrawings)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Add501stDevice(benchmark::State &state) {
    PaletteBench bench;
    HiddenPaletteSurface surface;
    cDevicePalette palette(bench.context);
    palette.setPaletteForm(&surface);
    if (!palette.LoadPalette(bench.file))
        state.SkipWithError("the palette did not load");
    for (auto _ : state) {
        cSurrogateDevice *added = palette.CreateDeviceFromDBRow(7);
        state.PauseTiming();
        if (!added)
            state.SkipWithError("no device was added");
        else
            palette.removeDevice(*added->objScreenObject);
        bench.shell.calls.clear();
        state.ResumeTiming();
    }
    state.counters["items"] = palette.ScreenObjects.Count() + 1;
}
BENCHMARK(BM_Add501stDevice)->Unit(benchmark::kMillisecond);

} // namespace
