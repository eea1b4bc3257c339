// MenuBench.cpp - the menus and toolbars built at start (every band of the stored layout
// with its texts, pictures and start values), and the full menu refresh over a design of
// 5,000 items with 100 selected, run after every command and mouse release; and twenty
// user toolbars saved at the end of a run and restored at the next start.
#include "design/shell/modKVDesign.h"

#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/UserToolbars.h"
#include "foundation/RegistrySettings.h"
#include "foundation/Settings.h"
#include "platform/bars/Bar.h"
#include "platform/framework/DeviceCatalogue.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

// Times the menu bar through whole program objects: building it, refreshing its state, and saving
// and restoring user toolbars. Each benchmark starts with its own run directory and reset
// settings, then prepares a modKVDesign whose InitMenuBar must run before the bar is used. Setup
// and teardown stay outside the measured time, either before the loop or between PauseTiming and
// ResumeTiming.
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
        // The inner scope destroys the program before the device database path is cleared below.
        modKVDesign program;
        program.menus.InitMenuBar();
        program.MDIForm.show();
        cDesignSheet *design = program.OpenDesignSheet();
        cSheetWindow &window = *design->TopSheet();
        bench::BenchSheets::addDevices(window, 5000);
        // The collection counts from 1, so this selects items 1 to 100 of the 5,000.
        for (int i = 1; i <= 100; ++i)
            window.intAddToSelectedItems(window.ScreenObjects.Item(i).get(), false);
        program.MDIForm.mdiArea()->setActiveSubWindow(window.DesignForm()->subWindow());
        QApplication::processEvents();
        // One refresh before the loop keeps first-time work out of the measured ones.
        program.menus.RefreshMenuState();
        for (auto _ : state)
            program.menus.RefreshMenuState();
        state.counters["selected"] = window.DesignForm()->SelectionCount();
        state.counters["items"] = window.DesignForm()->ItemCount();
        design->KVDesignSheet()->Checkpoint(); // closed without the save question
        // Closing takes the first sheet each time until the count reaches 0, so the loop relies on
        // CloseDesignSheet removing the sheet from the collection.
        while (program.sheets.DesignSheets.Count() > 0)
            program.sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    }
    kvf::setDeviceDatabasePath(QString());
}
BENCHMARK(RefreshMenuStateOver5000ItemsWith100Selected)->Unit(benchmark::kMicrosecond);

// Twenty toolbars of twenty tools each, as a user who customised a lot keeps them.
void makeUserToolbars(bars::Bar &bar) {
    // mid gives at most 20 names, fewer if the bar has fewer tools.
    const QStringList tools = bar.barToolNames().mid(0, 20);
    for (int i = 1; i <= 20; ++i) {
        bars::Band *band = bar.addBand(QStringLiteral("Mine%1").arg(i), bars::BandType::Toolbar);
        // The flag by which UserToolbars picks the bands to save; without it these toolbars would
        // be skipped.
        band->setFlags(0x20);
        for (const QString &tool : tools)
            band->addTool(tool);
    }
}

// The same bar is saved on every pass, so passes after the first work on toolbars that already
// have their files and list entry.
void SaveTwentyUserToolbars(benchmark::State &state) {
    kvtest::RunDir run;
    kv::resetSettings();
    modKVDesign program;
    program.menus.InitMenuBar();
    makeUserToolbars(*program.menus.bar());
    for (auto _ : state)
        program.menus.SaveUserToolbars();
}
BENCHMARK(SaveTwentyUserToolbars)->Unit(benchmark::kMillisecond);

void RestoreTwentyUserToolbars(benchmark::State &state) {
    kvtest::RunDir run;
    kv::resetSettings();
    {
        // This program is gone before the loop starts, so what the loop restores comes from the
        // files and the registry, not from a bar still in memory.
        modKVDesign saving;
        saving.menus.InitMenuBar();
        makeUserToolbars(*saving.menus.bar());
        saving.menus.SaveUserToolbars();
    }
    const QString bands = kv::ReadSetting(QStringLiteral("Toolbars"), QStringLiteral("Bands"), QString());
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<modKVDesign>();
        program->menus.InitMenuBar();
        // A restore rewrites the list with the names that loaded, so the full list is put back to
        // give every pass the same work.
        kv::SaveSettingValue(QStringLiteral("Toolbars"), QStringLiteral("Bands"), bands);
        state.ResumeTiming();
        program->menus.RestoreUserToolbars();
        state.PauseTiming();
        // Counts every band on the bar, built-in ones included, so it shows more than the restored
        // toolbars alone.
        state.counters["bands"] = double(program->menus.bar()->bands().size());
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(RestoreTwentyUserToolbars)->Unit(benchmark::kMillisecond);

} // namespace
