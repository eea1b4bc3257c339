// MenuBench.cpp - the menus and toolbars built at start (every band of the stored layout
// with its texts, pictures and start values), and the full menu refresh over a design of
// 5,000 items with 100 selected, run after every command and mouse release.
#include "design/shell/modKVDesign.h"

#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Settings.h"
#include "platform/framework/DeviceCatalogue.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

void BuildTheBarAtStart(benchmark::State &state) {
    kvtest::RunDir run;
    kv::resetSettings();
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<modKVDesign>();
        state.ResumeTiming();
        program->menus.InitMenuBar();
        benchmark::DoNotOptimize(program->menus.bar());
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildTheBarAtStart)->Unit(benchmark::kMillisecond);

void RefreshMenuStateOver5000ItemsWith100Selected(benchmark::State &state) {
    kvtest::RunDir run;
    kv::resetSettings();
    kv::settings().startupWorkorders = false;
    kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
    kv::settings().strDeviceDatabasePath = kvtest::sampleDeviceDatabase();
    {
        modKVDesign program;
        program.menus.InitMenuBar();
        program.MDIForm.show();
        cDesignSheet *design = program.OpenDesignSheet();
        cSheetWindow &window = *design->TopSheet();
        bench::BenchSheets::addDevices(window, 5000);
        for (int i = 1; i <= 100; ++i)
            window.intAddToSelectedItems(window.ScreenObjects.Item(i).get(), false);
        program.MDIForm.mdiArea()->setActiveSubWindow(window.DesignForm()->subWindow());
        QApplication::processEvents();
        program.menus.RefreshMenuState();
        for (auto _ : state)
            program.menus.RefreshMenuState();
        state.counters["selected"] = window.DesignForm()->SelectionCount();
        state.counters["items"] = window.DesignForm()->ItemCount();
        design->KVDesignSheet()->Checkpoint(); // closed without the save question
        while (program.sheets.DesignSheets.Count() > 0)
            program.sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    }
    kvf::setDeviceDatabasePath(QString());
}
BENCHMARK(RefreshMenuStateOver5000ItemsWith100Selected)->Unit(benchmark::kMicrosecond);

} // namespace
