// DeviceNetworkBenchmark.cpp - a large network from the 20,000-device sample catalogue:
// 5,000 devices made from its rows (every fourth row), 10,000 media joining their ports,
// the sheet saved and opened again, also as an older sheet that the program upgraded.
// Each step is its own benchmark; the steps before it run untimed.
#include "platform/dao/Sqlite.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/framework/KVFramework.h"
#include "resources/sampledb/SampleDatabase.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCatalogue = 20000;
constexpr int kDevices = 5000;
constexpr int kMedia = 10000;

QTemporaryDir &scratch() {
    static QTemporaryDir dir;
    return dir;
}

void useLargeCatalogue() {
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("large.kdt"));
        const QString data = kvtest::sourceDir() + QStringLiteral("/resources/sampledb/data");
        sampledb::buildSampleDatabase(p, data, kCatalogue);
        return p;
    }();
    kvf::setDeviceDatabasePath(path);
}

void makeDevices(kvf::FrameworkDesignSheet &sheet) {
    for (int i = 0; i < kDevices; ++i)
        sheet.DeviceSet().CreateFromRowId(1 + qint64(i) * (kCatalogue / kDevices));
}

// Joins free ports two by two, each pair on two devices.
int connectMedia(kvf::FrameworkDesignSheet &sheet) {
    QList<kvf::PortPtr> ports;
    for (kvf::DevicePtr d = sheet.DeviceSet().GetFirst(); d; d = sheet.DeviceSet().GetNext())
        for (int i = 0; i < d->GetCountOfEveryPort(); ++i)
            ports.append(d->AnyPort(i));
    int made = 0;
    for (qsizetype i = 0; i + 1 < ports.size() && made < kMedia; i += 2) {
        if (ports[i]->Device() == ports[i + 1]->Device() && ++i + 1 >= ports.size())
            break;
        sheet.MediaSet().Connect(ports[i], ports[i + 1], 2, 2)->SetMediaLength(50 + made % 100, 0);
        ++made;
    }
    return made;
}

void CreateDevicesFromRows(benchmark::State &state) {
    useLargeCatalogue();
    kvf::KVFramework framework;
    for (auto _ : state) {
        state.PauseTiming();
        kvf::SheetPtr sheet = framework.NewSheet();
        state.ResumeTiming();
        makeDevices(*sheet);
        state.PauseTiming();
        sheet->CloseSheet(false);
        state.ResumeTiming();
    }
    state.counters["devices"] = kDevices;
}

void ConnectMedia(benchmark::State &state) {
    useLargeCatalogue();
    kvf::KVFramework framework;
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kvf::SheetPtr sheet = framework.NewSheet();
        makeDevices(*sheet);
        state.ResumeTiming();
        made = connectMedia(*sheet);
        state.PauseTiming();
        sheet->CloseSheet(false);
        state.ResumeTiming();
    }
    state.counters["media"] = made;
}

// The full sheet, made once for the save and open steps.
const QString &savedNetwork() {
    static const QString path = [] {
        useLargeCatalogue();
        kvf::KVFramework framework;
        kvf::SheetPtr sheet = framework.NewSheet();
        makeDevices(*sheet);
        connectMedia(*sheet);
        const QString p = scratch().filePath(QStringLiteral("network.kds"));
        sheet->SaveSheetAs(p);
        sheet->CloseSheet(false);
        return p;
    }();
    return path;
}

void SaveNetwork(benchmark::State &state) {
    const QString source = savedNetwork();
    kvf::KVFramework framework;
    kvf::SheetPtr sheet = framework.OpenSheetFile(source);
    const QString target = scratch().filePath(QStringLiteral("saved.kds"));
    for (auto _ : state)
        sheet->SaveSheetAs(target);
    state.counters["bytes"] = double(QFileInfo(target).size());
}

// The full sheet as one from before the ports' behaviour becomes once the program has
// opened and saved it, made once.
const QString &upgradedNetwork() {
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("upgraded.kds"));
        QFile::copy(savedNetwork(), p);
        dao::openConnection(p, false)->execute(
            QStringLiteral("ALTER TABLE portObjects DROP COLUMN BehaviorCurrent"));
        kvf::KVFramework framework;
        kvf::SheetPtr sheet = framework.OpenSheetFile(p);
        sheet->SaveSheet();
        sheet->CloseSheet(false);
        return p;
    }();
    return path;
}

// Opening the sheet at source and reaching every media's two ends.
void reopen(benchmark::State &state, const QString &source) {
    kvf::KVFramework framework;
    int ends = 0;
    for (auto _ : state) {
        kvf::SheetPtr sheet = framework.OpenSheetFile(source);
        ends = 0;
        for (kvf::MediaPtr m = sheet->MediaSet().GetFirst(); m; m = sheet->MediaSet().GetNext())
            ends += (m->Connector1()->Media() == m) + (m->Connector2()->Media() == m);
        sheet->CloseSheet(false);
    }
    state.counters["ends"] = ends;
}

void ReopenNetwork(benchmark::State &state) {
    reopen(state, savedNetwork());
}

void ReopenUpgradedNetwork(benchmark::State &state) {
    reopen(state, upgradedNetwork());
}

} // namespace

BENCHMARK(CreateDevicesFromRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ConnectMedia)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveNetwork)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReopenNetwork)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReopenUpgradedNetwork)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
