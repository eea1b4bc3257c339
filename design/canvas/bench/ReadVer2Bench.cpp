// ReadVer2Bench.cpp - converting a version-2 sheet of 2,000 devices (CRV-H824 hubs,
// upgraded to the device database) and 3,000 media between them, with progress: all on
// the top sheet, and spread over collections with every tenth media between two of them.
// The device rows describe their ports as a version-2 file does, so the media convert as
// ordinary connections; a media left on a grey port stops the run.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/modReadVer2.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "platform/common/Media.h"
#include "platform/dao/Sqlite.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

// Devices go in blocks into the collections below the top sheet (none: all on the top sheet).
QString bigVer2Sheet(const QString &file, int devices, int media, int collections = 0) {
    const dao::ConnectionPtr db = dao::openConnection(file, false, true);
    db->execute(QStringLiteral(
        "CREATE TABLE designObjectList (ObjectID INTEGER PRIMARY KEY, collectionID INTEGER, "
        "datasheetReference TEXT, IdInDatasheet INTEGER, iteratorID INTEGER);"
        "CREATE TABLE chassisObjects (ChassisID INTEGER PRIMARY KEY, ManufacturerTag TEXT, partNumber TEXT, "
        "LabelTop TEXT, DisplayIcon INTEGER, ScreenX REAL, ScreenY REAL, slotsDescription TEXT, BlackBox "
        "INTEGER, embeddedLinks TEXT, CardsInstalled TEXT, FirstPortNumber INTEGER, FirstSlotNumber INTEGER);"
        "CREATE TABLE mediaObjects (MediaID INTEGER PRIMARY KEY, Device1 INTEGER, Device2 INTEGER, "
        "Connector1 INTEGER, Connector2 INTEGER, SheetReference1 INTEGER, SheetReference2 INTEGER, "
        "mediaType INTEGER, MediaTypeExtension INTEGER, Caption TEXT);"
        "CREATE TABLE Pictures (PictureID INTEGER PRIMARY KEY, Picture BLOB);"
        "CREATE TABLE collectionObjects (collectionID INTEGER PRIMARY KEY, LabelTop TEXT);"
        "BEGIN;"));
    // The hub's ports as the device database describes them: 24 twisted-pair, AUI, console.
    dao::Statement device(db, QStringLiteral("INSERT INTO chassisObjects VALUES (?, 'CRV', 'CRV-H824', ?, 0, "
                                             "?, ?, '', 0, 'Ports 1-24,24,10BASET,Ethernet,RJ-45;AUI,1,"
                                             "10BASE5,Ethernet,AUI;Console,1,RS-232,Serial,DB-9;', '', 1, 1)"));
    dao::Statement object(db,
                          QStringLiteral("INSERT INTO designObjectList (collectionID, datasheetReference, "
                                         "IdInDatasheet, iteratorID) VALUES (?, ?, ?, ?)"));
    dao::Statement collection(db, QStringLiteral("INSERT INTO collectionObjects VALUES (?, ?)"));
    for (int c = 1; c <= collections; ++c) {
        collection.bind(1, c).bind(2, QStringLiteral("closet %1").arg(c));
        collection.run();
        object.bind(1, 0).bind(2, QStringLiteral("collectionObjects")).bind(3, c).bind(4, 0);
        object.run();
    }
    const int perSheet = collections > 0 ? (devices + collections - 1) / collections : devices;
    const auto sheetOf = [&](int device) { return collections > 0 ? (device - 1) / perSheet + 1 : 0; };
    for (int i = 1; i <= devices; ++i) {
        device.bind(1, i)
            .bind(2, QStringLiteral("hub %1").arg(i))
            .bind(3, 600 + (i % 50) * 700)
            .bind(4, 600 + (i / 50) * 700);
        device.run();
        object.bind(1, sheetOf(i)).bind(2, QStringLiteral("chassisObjects")).bind(3, i).bind(4, i);
        object.run();
    }
    dao::Statement link(db,
                        QStringLiteral("INSERT INTO mediaObjects VALUES (?, ?, ?, ?, ?, ?, ?, 3, 7, 'm')"));
    for (int m = 1; m <= media; ++m) {
        // Each hub joins the next ones on fresh twisted-pair ports (0 to 3), three media per
        // pair of hubs at most; with collections every tenth joins a hub of the next
        // collection instead, on ports of its own (8 to 11).
        const int a = (m - 1) % devices + 1, round = (m - 1) / devices;
        const bool across = collections > 0 && m % 10 == 0;
        const int b = across ? (a + perSheet - 1) % devices + 1 : a % devices + 1;
        const int port = (across ? 8 : 0) + 2 * round;
        link.bind(1, m).bind(2, a).bind(3, b).bind(4, port).bind(5, port + 1);
        link.bind(6, sheetOf(a)).bind(7, sheetOf(b));
        link.run();
        object.bind(1, sheetOf(a)).bind(2, QStringLiteral("mediaObjects")).bind(3, m).bind(4, 0);
        object.run();
    }
    db->execute(QStringLiteral("COMMIT;"));
    return file;
}

// The converted media with both ends on ordinary ports, and those with a grey end.
std::pair<int, int> connectionsOf(cDesignSheet &design) {
    int ordinary = 0, whiteboard = 0;
    for (kvf::MediaPtr m = design.KFWMedias->GetFirst(); m; m = design.KFWMedias->GetNext())
        ++(m->Connector1()->isGrey() || m->Connector2()->isGrey() ? whiteboard : ordinary);
    return {ordinary, whiteboard};
}

struct ConvertSheets : BenchSheets {
    ConvertSheets() {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        canvas.attach();
        reader.newDesign = [this] { return newDesign().get(); };
    }
    CanvasContext canvas{sheets};
    modReadVer2 reader{sheets};
};

// The argument: the number of collections (0: every device on the top sheet).
void Convert2000DevicesAnd3000Media(benchmark::State &state) {
    ConvertSheets s;
    const QString file = bigVer2Sheet(s.run.path(QStringLiteral("big.kds")), 2000, 3000, int(state.range(0)));
    for (auto _ : state) {
        if (!s.reader.Convert(file))
            state.SkipWithError("the conversion failed");
        state.PauseTiming();
        const auto [ordinary, whiteboard] = connectionsOf(*s.reader.design());
        state.counters["ordinary"] = ordinary;
        state.counters["whiteboard"] = whiteboard;
        if (ordinary != 3000)
            state.SkipWithError("media did not convert as ordinary connections");
        int windows = 0, offpages = 0;
        for (const std::shared_ptr<cSheetWindow> &window : s.reader.design()->SheetWindows) {
            ++windows;
            for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
                offpages += item->intType() == sotOffpage;
        }
        state.counters["windows"] = windows;
        state.counters["offpages"] = offpages;
        s.forgetRecordedCalls();
        while (s.sheets.DesignSheets.Count() > 0)
            s.sheets.DesignSheets.Item(1)->Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(Convert2000DevicesAnd3000Media)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
