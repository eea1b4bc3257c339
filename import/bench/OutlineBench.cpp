// OutlineBench.cpp - the device type outline filled from a sample device database of
// 20,000 device types (aim: under 300 ms).
#include "import/DeviceTypeOutline.h"
#include "import/WizardView.h"
#include "import/tests/ImportFixture.h"
#include "platform/controls/Outline.h"
#include "resources/sampledb/SampleDatabase.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace kvimport;

// Fills one outline five times from a generated device database and reports the time per refresh.
// The database and the objects around the outline are made before the loop, so only
// RefreshImportOutline is timed. From the second iteration on, the refresh starts with an outline
// that is already filled. Fewer than 20,000 entries at the end turn the run into an error.
void FillOutline(benchmark::State &state) {
    test::Installation installation;
    const QString path = installation.data("bench/template.kdt");
    sampledb::buildSampleDatabase(path, QStringLiteral(KV_SOURCE_DIR_FOR_BENCH "/resources/sampledb/data"),
                                  20000);
    controls::Outline outline;
    WizardView view;
    DeviceTypeOutline types(outline, view, path);
    for (auto _ : state)
        types.RefreshImportOutline();
    if (outline.listCount() < 20000)
        state.SkipWithError("the outline was not filled");
    state.counters["items"] = outline.listCount();
}
BENCHMARK(FillOutline)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kvtest::prepareTestProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
