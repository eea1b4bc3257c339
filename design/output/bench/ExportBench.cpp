// ExportBench.cpp - the export of a large design for reports: 500 devices of 48 ports
// each (24,000 port rows), every port bound to an IP and an IPX network, written into a
// fresh copy of the export database.
//
// For whole-process timings against export_yardstick.py:
//   bench_report_export --write-design FILE   writes the large design of the sheet
//                                             benchmarks (4,981 devices, 10,000 media over
//                                             20 windows: 101,737 export rows)
//   bench_report_export --export DESIGN OUT   opens the design and exports it whole to OUT
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/output/ReportExport.h"
#include "design/output/bench/InstalledExportTemplate.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/bench/LargeDesign.h"
#include "platform/framework/FrameworkProtocols.h"
#include "platform/win/HeapPages.h"
#include "testing/ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

using namespace kvdesign;

namespace {

using bench::installExportTemplate;

constexpr int kDevices = 500;
constexpr int kPortsPerDevice = 48;
constexpr int kDevicesPerNetwork = 10; // 50 IP and 50 IPX networks

struct ExportSheets : bench::BenchSheets {
    ExportSheets() {
        installExportTemplate(run);
        design = newDesign();
        cSheetWindow &top = *design->TopSheet();
        kvf::FrameworkProtocolFactory &protocols = *design->KFWProties;
        for (int d = 0; d < kDevices; ++d) {
            // A 48-jack patch panel without its punch blocks: 48 ports.
            cScreenObject *item = top.AddNewDevice(QStringLiteral("PNT"), QStringLiteral("PNT-PP48"),
                                                   float(600 + (d % 25) * 700), float(600 + (d / 25) * 700));
            const kvf::DevicePtr device = static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
            while (device->GetCountOfEveryPort() > kPortsPerDevice)
                device->RemovePort(device->GetCountOfEveryPort() - 1);
            const QString network = QString::number(d / kDevicesPerNetwork);
            for (int p = 0; p < kPortsPerDevice; ++p) {
                const kvf::PortPtr port = device->AnyPort(p);
                port->setText(QStringLiteral("IP"),
                              QStringLiteral("10.%1.%2.%3").arg(d / 250).arg(d % 250).arg(p + 1));
                port->setText(QStringLiteral("IPX"),
                              QStringLiteral("%1:%2").arg(d, 8, 16, QLatin1Char('0')).arg(p));
                protocols.Protocol(kvf::protocolIP)
                    ->CreateNewBinding(port)
                    ->setNetworkGroupName(QStringLiteral("Subnet ") + network);
                protocols.Protocol(kvf::protocolIPX)
                    ->CreateNewBinding(port)
                    ->setNetworkGroupName(QStringLiteral("Net ") + network);
            }
        }
        exporter.showMessage = [](const QString &text) { qWarning("%s", qPrintable(text)); };
        exporter.SetFileCheck = true;
        exporter.ExportDBName = run.path(QStringLiteral("large-export.mdb"));
    }

    std::shared_ptr<cDesignSheet> design;
    ReportExport exporter;
};

void ExportLargeDesign(benchmark::State &state) {
    ExportSheets sheets;
    bool written = false;
    for (auto _ : state)
        written = sheets.exporter.ExportReportData(sheets.design.get());
    if (!written)
        state.SkipWithError("the export failed");
    dao::Database db = dao::OpenDatabase(sheets.exporter.exportPath, false, true);
    state.counters["devices"] = db.OpenRecordset(QStringLiteral("chassisObjects")).RecordCount();
    state.counters["ports"] = db.OpenRecordset(QStringLiteral("portTable")).RecordCount();
    state.counters["groups"] = db.OpenRecordset(QStringLiteral("networkGroups")).RecordCount();
    db.Close();
}
BENCHMARK(ExportLargeDesign)->Unit(benchmark::kMillisecond)->Iterations(3);

// The processor time of this process so far in seconds: what a step costs on a loaded
// machine, where its elapsed time says more about the other programs.
double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Opens the design at path and exports it whole to target; prints the rows written, the
// time (elapsed and processor) of the open and of the export, the heap in use after each
// and the peak resident set after each.
int exportDesignFile(const QString &path, const QString &target) {
    bench::LargeDesign sheets;
    installExportTemplate(sheets.run);
    QElapsedTimer clock;
    clock.start();
    const double startCpu = processorSeconds();
    std::shared_ptr<cDesignSheet> design = sheets.open(path);
    const double openSeconds = double(clock.restart()) / 1000, openHeap = kvtest::heapMegabytesInUse();
    const double openCpu = processorSeconds();
    const double openPeak = kvtest::peakResidentMegabytes();
    ReportExport exporter;
    exporter.showMessage = [](const QString &text) { qWarning("%s", qPrintable(text)); };
    exporter.SetFileCheck = true;
    exporter.ExportDBName = target;
    const bool written = exporter.ExportReportData(design.get());
    const double exportSeconds = double(clock.elapsed()) / 1000, exportHeap = kvtest::heapMegabytesInUse();
    const double exportCpu = processorSeconds();
    std::printf("open %.2f s (cpu %.2f s), heap %.0f MB, peak %.0f MB; export %.2f s (cpu %.2f s), heap %.0f "
                "MB, peak %.0f MB\n",
                openSeconds, openCpu - startCpu, openHeap, openPeak, exportSeconds, exportCpu - openCpu,
                exportHeap, kvtest::peakResidentMegabytes());
    design->Unload();
    if (!written)
        return 1;
    // Counted by SQLite: a table recordset would read every row's key into this process.
    dao::Database db = dao::OpenDatabase(target, false, true);
    qint64 rows = 0;
    for (const char *table : {"chassisObjects", "mediaObjects", "slotTable", "portTable", "networkGroups"})
        rows += db.OpenRecordset(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table),
                                 dao::dbOpenSnapshot)
                    .Fields(0)
                    .Value()
                    .toLongLong();
    db.Close();
    std::printf("%lld rows\n", static_cast<long long>(rows));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    win::restartWithLargeHeapPages(argv); // as the design application starts
    QApplication app(argc, argv);
    const QByteArray mode = argc >= 3 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--write-design" && argc == 3) {
        bench::LargeDesign sheets;
        sheets.write(QString::fromLocal8Bit(argv[2]), bench::kWindows);
        return 0;
    }
    if (mode == "--export" && argc == 4)
        return exportDesignFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
