// SpreadsheetBench.cpp - the spreadsheet view of a large sheet: 200 devices of 48 ports
// (9,600 port rows), every port bound in the four protocols, a media on the first port of
// each pair of devices. It times the device and media grids (what the user waits for on
// the switch), and the whole port load in the foreground (the user waits at the port
// tab) and in the background (paced after every port).
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/views/frmGrid.h"
#include "platform/controls/Grid.h"
#include "platform/controls/Timer.h"
#include "platform/framework/FrameworkProtocols.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

constexpr int kDevices = 200;
constexpr int kPortsPerDevice = 48;

struct SpreadsheetSheets : bench::BenchSheets {
    SpreadsheetSheets() {
        design = newDesign();
        cSheetWindow &top = *design->TopSheet();
        kvf::FrameworkProtocolFactory &protocols = *design->KFWProties;
        QList<kvf::DevicePtr> devices;
        for (int d = 0; d < kDevices; ++d) {
            // A 48-jack patch panel without its punch blocks: 48 ports.
            cScreenObject *item = top.AddNewDevice(QStringLiteral("PNT"), QStringLiteral("PNT-PP48"),
                                                   float(600 + (d % 20) * 700), float(600 + (d / 20) * 700));
            const kvf::DevicePtr device = static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
            item->objActual()->SetMember(QStringLiteral("deviceIdentifier"),
                                         QStringLiteral("panel %1").arg(d));
            while (device->GetCountOfEveryPort() > kPortsPerDevice)
                device->RemovePort(device->GetCountOfEveryPort() - 1);
            for (int p = 0; p < kPortsPerDevice; ++p)
                for (int id = kvf::protocolIP; id <= kvf::protocolAppleTalk; ++id)
                    protocols.Protocol(id)
                        ->CreateNewBinding(device->AnyPort(p))
                        ->setNetworkGroupName(QStringLiteral("Net %1").arg(d / 10));
            devices.append(device);
        }
        for (int d = 0; d + 1 < kDevices; d += 2)
            design->Connect(devices[d]->AnyPort(0), devices[d + 1]->AnyPort(0), 2, 0);
        GridFormServices services;
        services.newTimer = [] {
            struct Idle : controls::Timer {
                void start(int) override {}
                void stop() override {}
                bool isActive() const override { return false; }
                int interval() const override { return 100; }
            };
            return std::make_unique<Idle>();
        };
        form = std::make_unique<frmGrid>(sheets, services);
        form->resize(1000, 700);
        form->show();
        form->setSheetWindow(&top);
    }
    ~SpreadsheetSheets() { form.reset(); }

    std::shared_ptr<cDesignSheet> design;
    std::unique_ptr<frmGrid> form;
};

void DeviceAndMediaGrids(benchmark::State &state) {
    SpreadsheetSheets sheets;
    for (auto _ : state)
        sheets.form->populateDetails();
    state.counters["device rows"] = sheets.form->Grid1[DeviceGrid]->rows() - 1;
    state.counters["media rows"] = sheets.form->Grid1[MediaGrid]->rows() - 1;
}
BENCHMARK(DeviceAndMediaGrids)->Unit(benchmark::kMillisecond)->Iterations(5);

void portLoad(benchmark::State &state, bool background) {
    SpreadsheetSheets sheets;
    for (auto _ : state) {
        state.PauseTiming();
        sheets.form->populateDetails();
        state.ResumeTiming();
        sheets.form->PopulatePorts(background);
    }
    state.counters["port rows"] = sheets.form->Grid1[PortGrid]->rows() - 1;
}

void PortGridForeground(benchmark::State &state) {
    portLoad(state, false);
}
BENCHMARK(PortGridForeground)->Unit(benchmark::kMillisecond)->Iterations(3);

void PortGridBackground(benchmark::State &state) {
    portLoad(state, true);
}
BENCHMARK(PortGridBackground)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
