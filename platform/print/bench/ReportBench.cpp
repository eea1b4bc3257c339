// ReportBench.cpp - "Device Ports 1" over an export of about 24,000 port rows (500
// devices of 48 ports, cards on every third), to the preview and to each print file type.
#include "platform/print/PrintSurface.h"
#include "platform/print/ReportEngine.h"
#include "platform/print/ReportOutput.h"
#include "platform/print/tests/ReportFixture.h"

#include "testing/RunDir.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct PortsExport {
    PortsExport() {
        data = dir.filePath(QStringLiteral("ports.mdb"));
        kvtest::writeReportFixture(data, 500, 48);
    }
    QTemporaryDir dir;
    QString data;
};

// Built at the first call and shared by every benchmark here. The export is written while an
// engine is being set up, before the timed loop, and its folder lasts until the program ends.
PortsExport &portsExport() {
    static PortsExport fixture;
    return fixture;
}

void forDevicePorts(print::ReportEngine &engine) {
    engine.dataFile = portsExport().data;
    engine.reportFile = kvtest::sourceDir() + QStringLiteral("/resources/kvdesign/reports/devport1.rpt");
}

void BM_DevicePortsToPreview(benchmark::State &state) {
    print::ReportEngine engine;
    forDevicePorts(engine);
    print::PrintSurface surface;
    surface.usePdfFile({});
    // The written return type matters: without it the lambda would return by value instead of
    // handing the engine this very surface, whose pages are counted below.
    engine.previewSurface = [&]() -> print::PrintSurface & { return surface; };
    for (auto _ : state)
        engine.run();
    state.counters["pages"] = surface.pageCount();
}
BENCHMARK(BM_DevicePortsToPreview)->Unit(benchmark::kMillisecond);

void BM_DevicePortsToFile(benchmark::State &state) {
    print::ReportEngine engine;
    forDevicePorts(engine);
    engine.destination = print::toFile;
    // The benchmark's argument is the print file type itself, so each Arg registered below times
    // one output format.
    engine.printFileType = int(state.range(0));
    engine.printFile = portsExport().dir.filePath(QStringLiteral("ports.out"));
    for (auto _ : state) {
        // Each pass starts with no file from the one before; the removal is counted in the time.
        QFile::remove(engine.printFile);
        engine.run();
    }
    // Removal comes before a run, never after, so the last pass's file is still there to be
    // measured.
    state.counters["bytes"] = double(QFile(engine.printFile).size());
}
BENCHMARK(BM_DevicePortsToFile)
    ->ArgName("type")
    ->Arg(print::CommaSeparated)
    ->Arg(print::TabSeparated)
    ->Arg(print::RecordFormat)
    ->Arg(print::TextFormat)
    ->Arg(print::DifFormat)
    ->Arg(print::TabSeparatedText)
    ->Unit(benchmark::kMillisecond);

} // namespace
