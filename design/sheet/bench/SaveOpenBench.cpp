// SaveOpenBench.cpp - a large design written and opened again: 5,000 items and 10,000
// media with bends and labels over 20 windows. Opening times the framework's open and
// the whole screen layer (windows, items, pictures, labels, media segments, stacking);
// saving times the stacking and sheet sizes stored and the framework's safe write.
// Opening and closing again and again shows what an open design holds in memory and what
// a closed one leaves behind. With KV_KEEP_DESIGNS naming a folder, each design written
// is copied there too (design-N.kds for N windows), for open_whole_process.py.
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/sheet/bench/LargeDesign.h"
#include "testing/ProcessMemory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>

using namespace kvdesign;

namespace {

using bench::kWindows;
using bench::LargeDesign;

// Shared by the benchmarks, so that the large design is written once; its windows go
// while the application still runs.
LargeDesign &sheets() {
    static LargeDesign *large = [] {
        qAddPostRoutine([] { delete large; });
        return new LargeDesign;
    }();
    return *large;
}

// The file of a design of windowCount windows, written at the first call.
const QString &designFile(int windowCount = kWindows) {
    static std::map<int, QString> paths;
    auto [it, added] = paths.try_emplace(windowCount);
    if (added) {
        it->second = sheets().run.path(QStringLiteral("design-%1.kds").arg(windowCount));
        sheets().write(it->second, windowCount);
        if (const QString keep = qEnvironmentVariable("KV_KEEP_DESIGNS"); !keep.isEmpty()) {
            const QString copy = QDir(keep).filePath(QStringLiteral("design-%1.kds").arg(windowCount));
            QFile::remove(copy);
            QFile::copy(it->second, copy);
        }
    }
    return it->second;
}

// Opens the design of range(0) windows: 4 hold 997 items and 2,000 media, 20 hold 4,981
// and 10,000, 80 hold 19,921 and 40,000. ms_per_item is the time of an open per item, which
// a design as large as a planner's holds no higher than a small one.
void OpenLargeDesign(benchmark::State &state) {
    const QString path = designFile(int(state.range(0)));
    int items = 0, media = 0;
    for (auto _ : state) {
        std::shared_ptr<cDesignSheet> design = sheets().open(path);
        state.PauseTiming();
        items = 0;
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
            items += int(window->ScreenObjects.Count());
        media = int(design->MetaMedias.Count());
        design->Unload();
        design.reset();
        QApplication::processEvents();
        sheets().deleteClosedWindows();
        sheets().forgetRecordedCalls();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    state.counters["media"] = media;
    state.counters["ms_per_item"] = benchmark::Counter(
        double(items) / 1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(OpenLargeDesign)->Arg(kWindows)->Arg(4)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opens and closes the design of range(0) windows once per iteration and reads the
// resident set after each open and each close (deferred deletes done, freed heap
// returned): MB_open is what an open design holds, MB_left_first what the first close
// left of it and MB_growth what each further cycle added. MB_heap_open,
// MB_heap_left_first and MB_heap_growth are the same of the heap in use, so that something kept is told from
// a fragmented heap (the resident set grows, the heap in use does not).
void OpenCloseDesign(benchmark::State &state) {
    const QString path = designFile(int(state.range(0)));
    const double before = kvtest::residentMegabytesAfterRelease(), heapBefore = kvtest::heapMegabytesInUse();
    double opened = 0, heapOpened = 0;
    QList<double> closed, heap;
    for (auto _ : state) {
        std::shared_ptr<cDesignSheet> design = sheets().open(path);
        state.PauseTiming();
        opened = std::max(opened, kvtest::residentMegabytesAfterRelease() - before);
        heapOpened = std::max(heapOpened, kvtest::heapMegabytesInUse() - heapBefore);
        state.ResumeTiming();
        design->Unload();
        design.reset();
        QApplication::processEvents();
        state.PauseTiming();
        sheets().forgetRecordedCalls();
        closed.append(kvtest::residentMegabytesAfterRelease() - before);
        heap.append(kvtest::heapMegabytesInUse() - heapBefore);
        state.ResumeTiming();
    }
    state.counters["MB_open"] = opened;
    state.counters["MB_left_first"] = closed.first();
    state.counters["MB_left_last"] = closed.last();
    const auto perCycle = [](const QList<double> &figures) {
        return figures.size() > 1 ? (figures.last() - figures.first()) / double(figures.size() - 1) : 0;
    };
    state.counters["MB_growth"] = perCycle(closed);
    state.counters["MB_heap_open"] = heapOpened;
    state.counters["MB_heap_left_first"] = heap.first();
    state.counters["MB_heap_growth"] = perCycle(heap);
}
BENCHMARK(OpenCloseDesign)->Arg(kWindows)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(6);

void SaveLargeDesign(benchmark::State &state) {
    std::shared_ptr<cDesignSheet> design = sheets().open(designFile());
    const QString target = sheets().run.path(QStringLiteral("large-saved.kds"));
    for (auto _ : state)
        benchmark::DoNotOptimize(design->SaveWithName(target));
    design->Unload();
}
BENCHMARK(SaveLargeDesign)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
