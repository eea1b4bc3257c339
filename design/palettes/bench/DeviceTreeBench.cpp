// The device database tree on a catalogue of 20,000 devices: the full fill grouped by
// category (time, and the process's peak memory after it), the lazy fill of the
// manufacturers, and opening the manufacturer with the most devices.
#include "design/palettes/DeviceDatabaseTree.h"
#include "platform/dao/Database.h"
#include "resources/sampledb/SampleDatabase.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int kTreeDevices = 20000;

// The database is built on the first call and shared by the three benchmarks, each of which calls
// this before its timed loop, so the building is not measured. The path's initializer uses dir,
// which therefore has to come first.
const QString &treeBenchDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("large.kdt");
        sampledb::buildSampleDatabase(p, kvtest::sourceDir() + "/resources/sampledb/data", kTreeDevices);
        return p;
    }();
    return path;
}

// The peak resident memory of the process so far, in kilobytes (Linux).
double peakMemoryKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:   51200 kB" loses its six-character label, is trimmed to "51200 kB"
    // and gives 51200. Without such a line the result is 0, as when the file cannot be opened.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void FullFillByCategory(benchmark::State &state) {
    dao::Database db = dao::OpenDatabase(treeBenchDatabase(), false, true);
    kvdesign::DeviceTreeFill fill;
    for (auto _ : state) {
        // From the second iteration on, the old tree still exists while the new one is built, so
        // the peak covers both, and freeing the old one is part of the time.
        fill = kvdesign::fillDeviceTree(db, "", 1);
        benchmark::DoNotOptimize(fill.roots.size());
    }
    state.counters["devices"] = fill.rowCount;
    state.counters["groups"] = double(fill.roots.size());
    // The peak never falls while the process runs, so it also covers what came before the fill,
    // such as the building of the database.
    state.counters["peak_kb"] = peakMemoryKb();
}
BENCHMARK(FullFillByCategory)->Unit(benchmark::kMillisecond);

void LazyFill(benchmark::State &state) {
    dao::Database db = dao::OpenDatabase(treeBenchDatabase(), false, true);
    kvdesign::DeviceTreeFill fill;
    for (auto _ : state)
        fill = kvdesign::fillManufacturerTree(db);
    state.counters["manufacturers"] = double(fill.roots.size());
}
BENCHMARK(LazyFill)->Unit(benchmark::kMillisecond);

void ExpandLargestManufacturer(benchmark::State &state) {
    dao::Database db = dao::OpenDatabase(treeBenchDatabase(), false, true);
    const kvdesign::DeviceTreeFill fill = kvdesign::fillManufacturerTree(db);
    const kvdesign::DeviceTreeNode *largest = nullptr;
    // Starting at -1 lets even a manufacturer without devices be taken. Of equal counts the first
    // stays, and largest points into fill.roots, so fill has to outlive the timed loop.
    qsizetype most = -1;
    for (const kvdesign::DeviceTreeNode &node : fill.roots) {
        const qsizetype count = kvdesign::manufacturerDeviceNodes(db, node).size();
        if (count > most) {
            most = count;
            largest = &node;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(kvdesign::manufacturerDeviceNodes(db, *largest).size());
    state.counters["devices"] = double(most);
}
BENCHMARK(ExpandLargestManufacturer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
