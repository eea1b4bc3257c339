// Round trips per second through the automation layer on a private session bus: a
// property get, a property let and a call that hands out an object, against the test
// server started by activation.
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

automation::Object &walker() {
    static automation::Object object = automation::CreateObject(QStringLiteral("KVAutomationTest.Walker"));
    return object;
}

void PropertyGet(benchmark::State &state) {
    const automation::Object &w = walker();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.get(QStringLiteral("ID")));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PropertyGet)->UseRealTime();

void PropertyLet(benchmark::State &state) {
    const automation::Object &w = walker();
    for (auto _ : state)
        w.let(QStringLiteral("Locked"), true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PropertyLet)->UseRealTime();

void ObjectHandedOutAndReleased(benchmark::State &state) {
    const automation::Object &w = walker();
    const automation::Object design = automation::toObject(w.call(QStringLiteral("OpenNewDesign")));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            automation::toObject(design.get(QStringLiteral("SheetWindows"), {1})).path());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ObjectHandedOutAndReleased)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    automation::test::PrivateBus bus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    walker().release();
    benchmark::Shutdown();
    return 0;
}
