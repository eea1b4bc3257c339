// SpreadsheetEditBench.cpp - the port grid of a large sheet with its protocol columns:
// 210 panels of 48 ports (10,080 port rows), every port bound in IP with an address and
// in IPX, DECnet and AppleTalk. It times one row's not-bindable colouring, one row
// rebuilt after a bind, the bindings of 1,000 rows removed by a clear, and the copy of
// the whole table.
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/views/SpreadsheetBindings.h"
#include "design/views/SpreadsheetColumns.h"
#include "design/views/frmGrid.h"
#include "platform/controls/Grid.h"
#include "platform/controls/Timer.h"
#include "platform/framework/FrameworkProtocols.h"

#include <QTabBar>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

// With kPortsPerPanel this gives 210 * 48 = 10,080 port rows, which must stay above the 10,000
// rows that ColourOneRow cycles through.
constexpr int kPanels = 210;
constexpr int kPortsPerPanel = 48;
// Rows cleared in each pass: 1000 = 20 * 48 + 40, so the range covers panels 0 to 19 whole and the
// first 40 ports of panel 20.
constexpr int kUnboundRows = 1000;

// Gives each port an address of its own. Panel and port each fill one octet, so both must stay
// below 256: panel 209, port 47 gives 10.209.47.1.
QString addressOf(int panel, int port) {
    return QStringLiteral("10.%1.%2.1").arg(panel).arg(port);
}

// The sheet, its bindings and a fully loaded grid form, built once per benchmark function call and
// outside the timed loop.
struct BoundSheets : bench::BenchSheets {
    BoundSheets() {
        design = newDesign();
        cSheetWindow &top = *design->TopSheet();
        kvf::FrameworkProtocolFactory &protocols = *design->KFWProties;
        for (int d = 0; d < kPanels; ++d) {
            cScreenObject *item = top.AddNewDevice(QStringLiteral("PNT"), QStringLiteral("PNT-PP48"),
                                                   float(600 + (d % 20) * 700), float(600 + (d / 20) * 700));
            const kvf::DevicePtr device = static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
            // Ports go from the end, so the ones that stay keep the indexes 0 to 47 used below.
            while (device->GetCountOfEveryPort() > kPortsPerPanel)
                device->RemovePort(device->GetCountOfEveryPort() - 1);
            for (int p = 0; p < kPortsPerPanel; ++p) {
                const kvf::PortPtr port = device->AnyPort(p);
                // Filled panel by panel, so port p of panel d is at d * 48 + p: port 3 of panel 2
                // is at 99. UnbindThousandRows counts on grid row r showing ports[r - 1].
                ports.append(port);
                protocols.Protocol(kvf::protocolIP)->CreateNewBinding(port)->addAttributeValue(1, addressOf(d, p));
                for (int id = kvf::protocolIPX; id <= kvf::protocolAppleTalk; ++id)
                    protocols.Protocol(id)->CreateNewBinding(port);
            }
        }
        GridFormServices services;
        services.newTimer = [] {
            // A timer that never fires, so no work the form puts on it can run between or inside
            // the timed passes.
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
        form->populateDetails();
        // Loaded in the foreground, so every port row is there before a benchmark reads the grid.
        form->PopulatePorts(false);
        form->TabStrip1->setCurrentIndex(PortGrid);
        address = kFixedPortColumnCount; // IP's first parameter
    }
    // The form was given this object as its sheets, so it goes first, while the members and the
    // base still stand.
    ~BoundSheets() { form.reset(); }
    controls::GridModel &ports_grid() const { return form->Grid1[PortGrid]->gridModel(); }

    std::shared_ptr<cDesignSheet> design;
    std::unique_ptr<frmGrid> form;
    QList<kvf::PortPtr> ports;
    int address = 0;
};

void ColourOneRow(benchmark::State &state) {
    BoundSheets sheets;
    const QString notBindable = sheets.form->fill().texts.strNotBindable;
    int row = 1;
    for (auto _ : state) {
        SetNotbindableBackColor(sheets.ports_grid(), row, notBindable);
        // Runs from 1 to 10000 and back to 1 (10000 % 10000 + 1), so header row 0 is never
        // coloured.
        row = row % 10000 + 1;
    }
    state.counters["port rows"] = sheets.ports_grid().rows() - 1;
    state.counters["columns"] = sheets.ports_grid().columns();
}
BENCHMARK(ColourOneRow)->Unit(benchmark::kMicrosecond);

// A row near the end, so that finding its port walks a whole panel.
void RebuildOneRow(benchmark::State &state) {
    BoundSheets sheets;
    const int row = sheets.ports_grid().rows() - 1;
    for (auto _ : state)
        sheets.form->fill().rebuildPortRow(row);
}
BENCHMARK(RebuildOneRow)->Unit(benchmark::kMicrosecond);

void UnbindThousandRows(benchmark::State &state) {
    BoundSheets sheets;
    controls::GridModel &g = sheets.ports_grid();
    kvf::FrameworkProtocol &ip = *sheets.design->KFWProties->Protocol(kvf::protocolIP);
    for (auto _ : state) {
        state.PauseTiming();
        for (int r = 1; r <= kUnboundRows; ++r) {
            const kvf::PortPtr port = sheets.ports[r - 1];
            if (!ip.IsBound(port)) {
                ip.CreateNewBinding(port)->addAttributeValue(1, QStringLiteral("10.99.%1.%2").arg(r / 250).arg(r % 250 + 1));
                sheets.form->fill().rebuildPortRow(r);
            }
        }
        // Selects only the address column of rows 1 to 1000; the delete command works on this
        // selection, so it has to be set before each call.
        g.setSelection(1, sheets.address, kUnboundRows, sheets.address);
        state.ResumeTiming();
        sheets.form->CallCommand(QStringLiteral("miEditDelete_Click"));
    }
    state.counters["unbound"] = ip.IsBound(sheets.ports[0]) ? 0 : kUnboundRows;
}
BENCHMARK(UnbindThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void CopyEntireTable(benchmark::State &state) {
    BoundSheets sheets;
    for (auto _ : state)
        sheets.form->CallCommand(QStringLiteral("miEditCopyEntireTable_Click"));
    state.counters["port rows"] = sheets.ports_grid().rows() - 1;
}
BENCHMARK(CopyEntireTable)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
