// The look for a program outside the suite by its process name, which kvdesign makes at
// every start: every process's command name and program file read from the system.
#include "platform/win/Instances.h"

#include <benchmark/benchmark.h>

namespace {

void BM_IsProcessRunning(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(win::isProcessRunning(QStringLiteral("no-such-process-name")));
}
BENCHMARK(BM_IsProcessRunning)->Unit(benchmark::kMillisecond);

} // namespace
