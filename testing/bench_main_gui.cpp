// Benchmark main for benchmarks that make windows, controls or pictures.
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
