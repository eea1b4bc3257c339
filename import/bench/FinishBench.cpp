// FinishBench.cpp - Finish Import of 1,000 devices with all 32 properties mapped, through
// a running kvdesign on a private bus: the new design, the places, the walk to each
// framework device and its writes. kvdesign's start is outside the measured time.
// KV_FINISH_DEVICES=N imports N rows instead (a whole import of 20,000).
#include "import/DeviceColumns.h"
#include "import/DeviceProperties.h"
#include "import/ImportTexts.h"
#include "import/ImportWizard.h"
#include "import/tests/ImportFixture.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/vb/Conversions.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace kvimport;
using namespace kvimport::test;

int deviceCount() {
    static const int count = qEnvironmentVariableIntValue("KV_FINISH_DEVICES") > 0
                                 ? qEnvironmentVariableIntValue("KV_FINISH_DEVICES")
                                 : 1000;
    return count;
}

// A window that is never shown.
class HiddenUi : public ImportUi {
public:
    void processEvents() override { QCoreApplication::processEvents(); }
    void showProgress(qsizetype, qsizetype) override {}
    std::optional<QString> chooseFile(const FileDialogSetup &) override { return std::nullopt; }
    void showHelp(const QString &, int) override {}
    void unloadWindow() override { ++unloads; }
    void hideWindow() override {}
    void showWindow() override {}
    int unloads = 0;
};

// The device grid on screen 4: every row marked with one of the sample device database's
// first three device types and a value in each of the 32 property columns.
void fillGrid(ImportWizard &wizard) {
    controls::GridModel &grid = wizard.deviceGrid().grid();
    wizard.deviceGrid().SetupInputGrid();
    grid.setRows(deviceCount() + 1);
    for (int row = 1; row <= deviceCount(); ++row) {
        grid.setText(row, kMarkColumn, importText(txtTypeMark));
        grid.setRowKey(row, 1 + row % 3);
        for (const DeviceProperty &p : writtenProperties()) {
            QString value = QStringLiteral("row %1 value %2").arg(row).arg(p.column);
            if (p.kind == PropertyValueKind::Date)
                value = QStringLiteral("%1/%2/1999").arg(1 + row % 12).arg(1 + row % 28);
            else if (p.kind != PropertyValueKind::Text)
                value = QStringLiteral("%1.5").arg(row);
            grid.setText(row, p.column, value);
        }
    }
}

// kvdesign started in the installation's folders and kept running by a client of its own,
// one for the whole run: a kvdesign the bus started asks whether to end once its last client
// has gone.
struct RunningDesign {
    RunningDesign() {
        installation.useSampleDeviceDatabase();
        automation::test::PrivateBus::passEnvironmentToActivatedServers();
        design3 = automation::CreateObject(kDesignClass);
    }
    Installation installation;
    automation::Object design3;
};

RunningDesign &runningDesign() {
    static RunningDesign running;
    return running;
}

void FinishImport1000Devices(benchmark::State &state) {
    RunningDesign &running = runningDesign();
    const Installation &installation = running.installation;
    HiddenUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        ImportWizard wizard(ui);
        fillGrid(wizard);
        wizard.currentScreen = 5;
        state.ResumeTiming();
        wizard.FinishUp();
    }
    if (ui.unloads < int(state.iterations()) || !installation.prompts().isEmpty())
        state.SkipWithError(installation.prompts().join('\n').toStdString().c_str());
    state.SetItemsProcessed(state.iterations() * deviceCount());
}
BENCHMARK(FinishImport1000Devices)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// What kvdesign's own work costs: the same 1,000 devices made and walked to, nothing written.
void AddAndWalk1000Devices(benchmark::State &state) {
    RunningDesign &running = runningDesign();
    for (auto _ : state) {
        const automation::Object design =
            automation::toObject(running.design3.call(QStringLiteral("OpenNewDesign")));
        const automation::Object window =
            automation::toObject(design.get(QStringLiteral("SheetWindows"), {1}));
        for (int n = 1; n <= deviceCount(); ++n) {
            const automation::Object item = automation::toObject(
                window.call(QStringLiteral("AddNewDeviceByRowID"),
                            {vb::Long(1 + n % 3), float(510 * (n % 20)), float(610 * (n / 20))}));
            const automation::Object device = automation::toObject(
                automation::toObject(item.get(QStringLiteral("objActual"))).get(QStringLiteral("KFWDevice")));
            benchmark::DoNotOptimize(device.get(QStringLiteral("AssetDynamic")));
        }
    }
    state.SetItemsProcessed(state.iterations() * deviceCount());
}
BENCHMARK(AddAndWalk1000Devices)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    automation::test::PrivateBus bus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    runningDesign().design3.release();
    benchmark::Shutdown();
    return 0;
}
