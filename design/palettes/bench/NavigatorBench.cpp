// NavigatorBench.cpp - opening the navigator over 50 open designs of 20 nested sheet
// windows each: its load gives every design a tab and rebuilds every tree.
#include "design/palettes/frmNavigator.h"
#include "design/sheet/bench/BenchSheets.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

void BM_NavigatorLoadOf50DesignsOf20Windows(benchmark::State &state) {
    BenchSheets bench;
    for (int d = 0; d < 50; ++d) {
        std::shared_ptr<cDesignSheet> design = bench.newDesign();
        std::shared_ptr<cSheetWindow> parent = design->TopSheet();
        for (int w = 1; w < 20; ++w) { // each window's collection holds the next
            std::shared_ptr<cSheetWindow> child = design->NewWindow(0);
            parent->CollectionWindows.Add(child, child->ID());
            parent = child;
        }
    }
    frmNavigator navigator(bench.sheets);
    Navigator *none = bench.sheets.navigator;
    bench.sheets.navigator = &navigator;
    int tabs = 0;
    for (auto _ : state) {
        navigator.Form_Load();
        state.PauseTiming();
        tabs = navigator.intTabCount();
        navigator.Form_Unload();
        state.ResumeTiming();
    }
    state.counters["tabs"] = tabs;
    bench.sheets.navigator = none;
}
BENCHMARK(BM_NavigatorLoadOf50DesignsOf20Windows)->Unit(benchmark::kMillisecond);

} // namespace
