// Benchmark main for benchmarks that make windows, controls or pictures. Their heap is
// on large pages, as the design application's is.
#include "platform/win/HeapPages.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
    win::restartWithLargeHeapPages(argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
