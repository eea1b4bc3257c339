// PaletteBench.cpp - opening a palette of 500 devices that show 100 distinct pictures,
// and adding one more device to it from a device database row; opening a palette of 300
// devices with a metafile each, drawn or light, against the metafile floor
// (testing/MetafileFloor.h), and one of 300 devices with an SVG picture each.
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/cPropertyName.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/fakes/FakeDialogs.h"
#include "design/model/fakes/RecordingShell.h"
#include "design/model/fakes/RecordingStates.h"
#include "design/palettes/PaletteSurface.h"
#include "design/palettes/cDevicePalette.h"
#include "foundation/Settings.h"
#include "platform/controls/ScreenTwips.h"
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "testing/DeviceMetafiles.h"
#include "testing/MetafileFloor.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"
#include "testing/VariedSamplePictures.h"

#include <QElapsedTimer>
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
        controls::setTwipsPerPixel(15, 15);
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

// Opens the bench's palette once an iteration, as the design application opens a palette:
// the mean seconds of an opening, without the clearing after it.
double secondsToOpen(benchmark::State &state, PaletteBench &bench) {
    int shown = 0;
    QElapsedTimer clock;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        clock.start();
        HiddenPaletteSurface surface;
        cDevicePalette palette(bench.context);
        palette.setPaletteForm(&surface);
        if (!palette.LoadPalette(bench.file))
            state.SkipWithError("the palette did not load");
        nanoseconds += clock.nsecsElapsed();
        state.PauseTiming();
        shown = palette.pictureCount();
        palette.clear_DesignSheet();
        bench.shell.calls.clear();
        state.ResumeTiming();
    }
    state.counters["picture records"] = shown;
    return state.iterations() ? double(nanoseconds) / 1e9 / double(state.iterations()) : 0;
}

// Whether every drawing was read and no two are alike: a cache of drawn pictures must not
// make the palette look faster than one of real device pictures.
bool allDistinct(const QList<QByteArray> &drawings) {
    return !drawings.contains(QByteArray()) &&
           QSet<QByteArray>(drawings.begin(), drawings.end()).size() == drawings.size();
}

// A palette of a device for each drawing, showing it: the mean seconds of an opening.
double secondsToOpenPaletteOf(benchmark::State &state, const QList<QByteArray> &drawings) {
    if (!allDistinct(drawings)) {
        state.SkipWithError("the pictures are missing or not all distinct");
        return 0;
    }
    PaletteBench bench(int(drawings.size()), drawings);
    return secondsToOpen(state, bench);
}

// ratio_to_floor: the time of an opening over the time of drawing the same metafiles in
// one process.
void openAgainstFloor(benchmark::State &state, const QList<QByteArray> &metafiles) {
    const double floor = kvtest::metafileFloorSeconds(metafiles);
    const double seconds = secondsToOpenPaletteOf(state, metafiles);
    state.counters["floor_ms"] = floor * 1000;
    state.counters["ratio_to_floor"] = seconds / floor;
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
    secondsToOpenPaletteOf(state, kvtest::variedSampleSvgs(300));
}
BENCHMARK(BM_OpenPaletteOf300Svgs)->Unit(benchmark::kMillisecond)->Iterations(2);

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
