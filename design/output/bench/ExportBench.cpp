// ExportBench.cpp - the export of a large design for reports: 500 devices of 48 ports
// each (24,000 port rows), every port bound to an IP and an IPX network, written into a
// fresh copy of the export database.
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/output/ReportExport.h"
#include "design/sheet/bench/BenchSheets.h"
#include "platform/framework/FrameworkProtocols.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

constexpr int kDevices = 500;
constexpr int kPortsPerDevice = 48;
constexpr int kDevicesPerNetwork = 10; // 50 IP and 50 IPX networks

struct ExportSheets : bench::BenchSheets {
    ExportSheets() {
        kv::settings().installFolder = run.path(QStringLiteral("install")) + u'/';
        QDir().mkpath(kv::settings().installFolder);
        QFile::copy(kvtest::exportTemplate(), kv::settings().installFolder + QStringLiteral("export.mdb"));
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

} // namespace
