// DesignServerBench.cpp - another process fills a design over the bus as the device import
// wizard does: 1,000 devices added by device-database row, each given three properties,
// against kvdesign started by activation on a private bus. Items per second are devices
// added and written. Waiting: each write waits for its answer. Pipelined: the three
// writes go out together and their answers are taken afterwards. kvdesign_cpu_ms_per_device
// is the processor time the serving process spent per device, all its threads, from
// /proc/PID/stat: kvdesign's own cost, apart from the client's and the bus daemon's.
//
// For the yardstick, design_server_yardstick.py runs this benchmark with
//   --against PROGRAM [ARGS...]
// which starts PROGRAM on the private bus and waits until it owns KVDesign.design3, so the
// same calls reach a do-nothing service instead of kvdesign.
#include "design/shell/tests/DesignInstallation.h"
#include "platform/automation/BusName.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>

using automation::Object;

namespace {

constexpr int kDevices = 1000;
const QString kProgId = QStringLiteral("KVDesign.design3");

Object &design3() {
    static Object object = automation::CreateObject(kProgId);
    return object;
}

// The processor time of the process serving KVDesign.design3 so far, in ms (user and
// system, every thread); -1 when it cannot be read.
double serverCpuMs() {
    const qint64 pid = automation::test::PrivateBus::ownerPid(automation::busNameForProgId(kProgId));
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's name, which ends at the last ')': utime and stime
    // are the 12th and 13th of them.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Counts the serving process's time per device over the timed loop.
class ServerCpu {
public:
    ServerCpu() : m_start(serverCpuMs()) {}
    void report(benchmark::State &state) const {
        const double end = serverCpuMs();
        if (m_start >= 0 && end >= 0 && state.iterations() > 0)
            state.counters["kvdesign_cpu_ms_per_device"] = (end - m_start) / double(state.iterations());
    }

private:
    double m_start;
};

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
    const ServerCpu cpu;
    int n = 0;
    for (auto _ : state) {
        const Object item =
            automation::toObject(window.call(QStringLiteral("AddNewDeviceByRowID"), addArguments(n)));
        item.let(QStringLiteral("deviceIdentifier"), QStringLiteral("Device %1").arg(n));
        item.let(QStringLiteral("SerialNumber"), QStringLiteral("SN-%1").arg(n));
        item.let(QStringLiteral("UserLocation"), QStringLiteral("Room %1").arg(n % 40));
        ++n;
    }
    cpu.report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddDeviceAndWriteThreeWaiting)->Iterations(kDevices)->UseRealTime()->Unit(benchmark::kMicrosecond);

void AddDeviceAndWriteThreePipelined(benchmark::State &state) {
    const Object window = newSheetWindow();
    const ServerCpu cpu;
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
    cpu.report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AddDeviceAndWriteThreePipelined)
    ->Iterations(kDevices)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    // --against PROGRAM [ARGS...] ends the arguments: what comes before it is the benchmark's.
    QStringList against;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) != "--against")
            continue;
        for (int j = i + 1; j < argc; ++j)
            against << QString::fromLocal8Bit(argv[j]);
        argc = i;
        argv[argc] = nullptr;
        break;
    }
    QCoreApplication app(argc, argv);
    automation::test::PrivateBus bus;
    if (!kvshelltest::configureDesignInstallation())
        return 1;
    automation::test::PrivateBus::passEnvironmentToActivatedServers();
    QProcess service;
    if (!against.isEmpty()) {
        service.setProcessChannelMode(QProcess::ForwardedChannels);
        service.start(against.takeFirst(), against);
        if (!automation::test::waitUntilNameOwned(automation::busNameForProgId(kProgId))) {
            std::fprintf(stderr, "the service given after --against did not take %s\n", qPrintable(kProgId));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    design3().release();
    benchmark::Shutdown();
    if (service.state() != QProcess::NotRunning) {
        service.terminate();
        service.waitForFinished();
    }
    return 0;
}
