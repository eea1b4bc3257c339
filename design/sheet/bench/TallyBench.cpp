// TallyBench.cpp - the export of a design to a Tally database: 5,000 ports (hubs of 24
// ports and 12 ports, on the top sheet and in a collection) written in one transaction.
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/bench/BenchSheets.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KFWCollection.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

// Measures ExportTallySheet on a single design that is built once and then exported anew in each
// iteration. Every export gets a new database with the empty tables below, made while the timer is
// paused because the export writes into an existing database. Devices are added until their ports
// reach 5,000, and the total is reported as a counter beside the time.
const char *const kTally =
    "CREATE TABLE segmentObjects (segmentID INTEGER PRIMARY KEY, segmentName TEXT, segmentASLKey TEXT, "
    "parentASLKey INTEGER, segmentType INTEGER);"
    "CREATE TABLE chassisObjects (hostID INTEGER PRIMARY KEY, suggestedSegmentASL INTEGER, hostASLToken "
    "INTEGER, "
    "Manufacturer TEXT, DeviceName TEXT, deviceIdentifier TEXT, DeviceCategory TEXT, OperatingSystem TEXT, "
    "Processor TEXT, DiskType TEXT, DiskSize TEXT, RAMInstalled REAL, SystemOID TEXT, systemDescr TEXT, "
    "Location TEXT);"
    "CREATE TABLE portTable (portID INTEGER PRIMARY KEY, interfaceASLKey INTEGER, hostASLToken INTEGER, "
    "segmentASLToken INTEGER, connectionPartnerToken INTEGER, DeviceUniqueID INTEGER, IP TEXT, DECnet TEXT, "
    "IPX TEXT, Netbios TEXT, Mac TEXT, MacOidString TEXT);"
    "CREATE TABLE cardObjects (cardID INTEGER PRIMARY KEY, hostASLToken INTEGER);";

void TallyExportOf5000Ports(benchmark::State &state) {
    bench::BenchSheets sheets;
    std::shared_ptr<cDesignSheet> design = sheets.newDesign();
    cSheetWindow &top = *design->TopSheet();
    int ports = 0;
    // The port total ends the loop, while i only picks the grid cell, 50 to a row: i = 51 gives
    // column 1 and row 1, so x and y are both 600 + 700 = 1300. The last device may carry the
    // total past 5,000.
    for (int i = 0; ports < 5000; ++i) {
        cScreenObject *item = top.AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"),
                                               float(600 + (i % 50) * 700), float(600 + (i / 50) * 700));
        ports += static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice()->GetCountOfEveryPort();
    }
    int file = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new number for each iteration gives a new file name. The CREATE TABLE statements have
        // no IF NOT EXISTS and would fail on tables left by an earlier iteration.
        const QString path = sheets.run.path(QStringLiteral("tally%1.mdb").arg(++file));
        dao::openConnection(path, false, true)->execute(QLatin1String(kTally));
        state.ResumeTiming();
        if (!design->ExportTallySheet(path))
            state.SkipWithError("the export failed");
    }
    state.counters["ports"] = ports;
}
BENCHMARK(TallyExportOf5000Ports)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
