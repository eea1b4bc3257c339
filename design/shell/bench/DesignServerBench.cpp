// DesignServerBench.cpp - another process fills a design over the bus as the device import
// wizard does: 1,000 devices added by device-database row, each given three properties,
// against kvdesign started by activation on a private bus. Items per second are devices
// added and written. Waiting: each write waits for its answer. Pipelined: the three
// writes go out together and their answers are taken afterwards.
#include "design/shell/tests/DesignInstallation.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using automation::Object;

namespace {

constexpr int kDevices = 1000;

Object &design3() {
    static Object object = automation::CreateObject(QStringLiteral("KVDesign.design3"));
    return object;
}

// The first window of a new design, and the place and row of device n on it.
Object newSheetWindow() {
    const Object design = automation::toObject(design3().call(QStringLiteral("OpenNewDesign")));
    return automation::toObject(design.get(QStringLiteral("SheetWindows"), {1}));
}
QVariantList addArguments(int n) {
    return {1 + n % 3, 500 + 600 * (n % 20), 500 + 700 * (n / 20)};
}

void AddDeviceAndWriteThreeWaiting(benchmark::State &state) {
    const Object window = newSheetWindow();
    int n = 0;
    for (auto _ : state) {
        const Object item =
            automation::toObject(window.call(QStringLiteral("AddNewDeviceByRowID"), addArguments(n)));
        item.let(QStringLiteral("deviceIdentifier"), QStringLiteral("Device %1").arg(n));
        item.let(QStringLiteral("SerialNumber"), QStringLiteral("SN-%1").arg(n));
        item.let(QStringLiteral("UserLocation"), QStringLiteral("Room %1").arg(n % 40));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddDeviceAndWriteThreeWaiting)->Iterations(kDevices)->UseRealTime()->Unit(benchmark::kMicrosecond);

void AddDeviceAndWriteThreePipelined(benchmark::State &state) {
    const Object window = newSheetWindow();
    int n = 0;
    for (auto _ : state) {
        const Object item =
            automation::toObject(window.call(QStringLiteral("AddNewDeviceByRowID"), addArguments(n)));
        automation::PendingCall writes[] = {
            item.asyncLet(QStringLiteral("deviceIdentifier"), QStringLiteral("Device %1").arg(n)),
            item.asyncLet(QStringLiteral("SerialNumber"), QStringLiteral("SN-%1").arg(n)),
            item.asyncLet(QStringLiteral("UserLocation"), QStringLiteral("Room %1").arg(n % 40)),
        };
        for (automation::PendingCall &write : writes)
            write.result();
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddDeviceAndWriteThreePipelined)
    ->Iterations(kDevices)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    automation::test::PrivateBus bus;
    if (!kvshelltest::configureDesignInstallation())
        return 1;
    automation::test::PrivateBus::passEnvironmentToActivatedServers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    design3().release();
    benchmark::Shutdown();
    return 0;
}
