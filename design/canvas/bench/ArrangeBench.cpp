// ArrangeBench.cpp - the column and circle layouts of 1,000 selected items: each target
// takes the nearest item not yet placed, so a layout compares every pair once.
#include "design/canvas/ArrangeLayout.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

// 1,000 items of a few sizes scattered over a sheet, in a box around them.
ArrangeLayout scattered(int n) {
    std::vector<ArrangeBox> items;
    items.reserve(size_t(n));
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return vb::Single((seed >> 8) % 20000);
    };
    for (int i = 0; i < n; ++i)
        items.push_back({next(), next(), vb::Single(300 + 60 * (i % 5)), vb::Single(240 + 60 * (i % 4))});
    ArrangeLayout layout;
    layout.read({0, 0, 20600, 20500}, items);
    return layout;
}

void BM_Layout(benchmark::State &state, eArrangeLayout which) {
    const ArrangeLayout start = scattered(int(state.range(0)));
    for (auto _ : state) {
        ArrangeLayout layout = start;
        layout.layout(which);
        benchmark::DoNotOptimize(layout.records().data());
    }
}
BENCHMARK_CAPTURE(BM_Layout, Column, alVertical)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Layout, Circle, alInCircle)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
