// LabelsBench.cpp - labels on a sheet window of 5,000 devices: the default device label
// list applied to every device (new labels each time), RefreshFormLabels over the window
// (every label reads its fields again), and the field reads alone. Each token reads a
// framework property.
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "foundation/RegistrySettings.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

constexpr int kItems = 5000;

// One window of kItems devices with the property-name catalogue installed.
struct LabelledSheet : bench::BenchSheets {
    LabelledSheet() {
        design = newDesign();
        window = design->TopSheet();
        addDevices(*window, kItems);
        catalogue.install(model);
        list = kv::BuiltInDeviceLabelString();
    }
    ~LabelledSheet() {
        model.labels = &labels;
        model.newFreeText = nullptr;
    }
    void applyToAll(const QString &labelList) {
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
            catalogue.SerializeLabels(*item, labelList);
    }
    int labelCount() const {
        int n = 0;
        for (const std::shared_ptr<cScreenObject> &item : window->ScreenObjects)
            n += int(item->Labels.Count());
        return n;
    }

    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
    cPropertyName catalogue;
    QString list;
};

void ApplyDefaultLabelList(benchmark::State &state) {
    LabelledSheet sheet;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.applyToAll(QString()); // every label goes, so the list makes new ones
        state.ResumeTiming();
        sheet.applyToAll(sheet.list);
    }
    state.counters["items"] = double(sheet.window->ScreenObjects.Count());
    state.counters["labels"] = double(sheet.labelCount());
}
BENCHMARK(ApplyDefaultLabelList)->Unit(benchmark::kMillisecond)->Iterations(5);

void RefreshFormLabels(benchmark::State &state) {
    LabelledSheet sheet;
    sheet.applyToAll(sheet.list);
    for (auto _ : state)
        sheet.catalogue.RefreshFormLabels(*sheet.window);
    state.counters["items"] = double(sheet.window->ScreenObjects.Count());
    state.counters["labels"] = double(sheet.labelCount());
}
BENCHMARK(RefreshFormLabels)->Unit(benchmark::kMillisecond)->Iterations(5);

// The share of the framework: the two fields of the default labels read for every device.
void ReadLabelFields(benchmark::State &state) {
    LabelledSheet sheet;
    for (auto _ : state)
        for (const std::shared_ptr<cScreenObject> &item : sheet.window->ScreenObjects) {
            benchmark::DoNotOptimize(sheet.catalogue.Detokenize(*item, QStringLiteral("<0>")));
            benchmark::DoNotOptimize(sheet.catalogue.Detokenize(*item, QStringLiteral("<54>")));
        }
}
BENCHMARK(ReadLabelFields)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
