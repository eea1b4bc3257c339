// QuickLookBench.cpp - one redraw of the quick-look window: a chassis of 500 ports (its
// Features and Ports tree) and a sheet window of 5,000 items (the Components tree).
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/palettes/frmQuickLook.h"
#include "design/sheet/bench/BenchSheets.h"
#include "testing/FakeTimer.h"

#include <QTreeWidget>
#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

// A quick-look window beside a design with one sheet window. Its services report no mouse button
// as down and hand out fake timers, so the benchmark itself drives each redraw.
struct QuickLookSheet : BenchSheets {
    QuickLookSheet() {
        QuickLookServices services;
        services.mouseButtons = [] { return Qt::MouseButtons(); };
        services.newTimer = [] { return std::make_unique<kvtest::FakeTimer>(); };
        look = std::make_unique<frmQuickLook>(services);
        design = newDesign();
        window = design->TopSheet();
    }
    // Redraws as the timer does once the button is up.
    int redraw(const char *tree) {
        // The refresh comes first, then the timer's handler is called directly, so no delay is
        // measured. The tree is found by its object name, which must exist in the window; only its
        // top-level items are counted.
        look->RefreshDisplay();
        look->Delay_Timer();
        return look->findChild<QTreeWidget *>(QLatin1String(tree))->topLevelItemCount();
    }
    std::unique_ptr<frmQuickLook> look;
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
};

void BM_QuickLookChassisOf500Ports(benchmark::State &state) {
    QuickLookSheet sheet;
    cScreenObject *chassis =
        sheet.window->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-C9000"), 600, 600);
    const kvf::DevicePtr device = static_cast<cSurrogateDevice *>(chassis->objActual())->KFWDevice();
    // Ports are added until the count reaches 500, so the loop relies on each call raising it. A
    // chassis that starts with more keeps them, which is why the counter reads the device.
    while (device->GetCountOfEveryPort() < 500)
        device->AddGreyPort(true);
    sheet.look->setActiveDevice(chassis);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.redraw("tvwPortsList"));
    state.counters["ports"] = device->GetCountOfEveryPort();
}
BENCHMARK(BM_QuickLookChassisOf500Ports)->Unit(benchmark::kMillisecond);

void BM_QuickLookComponentsOf5000Items(benchmark::State &state) {
    QuickLookSheet sheet;
    BenchSheets::addDevices(*sheet.window, 5000);
    sheet.look->setSheetWindow(sheet.window.get());
    // An item halfway down is the subject, so the node to be selected is not at either end of the
    // tree.
    sheet.look->setActiveDevice(sheet.window->ScreenObjects.Item(2500).get());
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.redraw("tvwComponents"));
    state.counters["items"] = double(sheet.window->ScreenObjects.Count());
}
BENCHMARK(BM_QuickLookComponentsOf5000Items)->Unit(benchmark::kMillisecond);

} // namespace
