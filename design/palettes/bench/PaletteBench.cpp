// PaletteBench.cpp - opening a palette of 500 devices that show 100 distinct pictures,
// and adding one more device to it from a device database row.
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
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

constexpr int kDevices = 500;
constexpr int kPictures = 100;

struct PaletteBench {
    PaletteBench()
        : pictures(framework), model(shell, dialogs, pictures, states), context{model, framework, {}} {
        controls::setTwipsPerPixel(15, 15);
        kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
        kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
        catalogue.install(model);
        file = run.path(QStringLiteral("large.kdp"));
        // 500 devices of the sample rows in turn, each showing one of 100 pictures.
        kvf::SheetPtr sheet = framework.NewSheet();
        QList<int> stored;
        for (int p = 0; p < kPictures; ++p) {
            QImage picture(32, 32, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(p * 3, 200, 200));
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
        for (int d = 0; d < kDevices; ++d) {
            kvf::DevicePtr device = sheet->DeviceSet().CreateFromRowId(rows[d % rows.size()]);
            device->SetMember(QStringLiteral("DisplayIcon"), stored[d % kPictures]);
        }
        sheet->SaveSheetAs(file);
        sheet->CloseSheet(false);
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
