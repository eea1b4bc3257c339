// ShellBench.cpp - the main window up from nothing (with no autosave files and with 20
// waiting), and the status line under repeated and under changing texts.
#include "design/shell/modKVDesign.h"

#include "foundation/AnswerProvider.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/TempNames.h"
#include "platform/framework/DeviceCatalogue.h"
#include "platform/win/ScreenTwips.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

// From the program object to a shown main window with its empty design, as Main does
// after the settings; autosaveFiles files wait and are skipped.
void StartUpToAVisibleMainWindow(benchmark::State &state) {
    // The run directory, settings, database path and waiting files are set up once, before the
    // loop, so none of this is timed.
    kvtest::RunDir run;
    kv::resetSettings();
    kv::settings().startupWorkorders = false;
    kvf::setDeviceDatabasePath(kvtest::sampleDeviceDatabase());
    // The argument gives the number of files: none in the first run, 20 in the second.
    for (int i = 0; i < state.range(0); ++i) {
        QFile file(kv::GetAutoSaveFileName());
        if (file.open(QIODevice::WriteOnly))
            file.write("recovered");
    }
    kv::ScriptedAnswers answers; // Esc: skip them
    kv::ScopedAnswerProvider scripted(&answers);
    // Each pass also times the destruction of program, which leaves scope at the end of the body.
    for (auto _ : state) {
        modKVDesign program;
        program.InitMediaPalette();
        program.varRecoverFiles =
            AskRecovery(FindRecoverableFiles([&] { return program.framework.RecoverFirst(); },
                                             [&] { return program.framework.RecoverNext(); }));
        program.MDIForm.MDIForm_Load();
        QApplication::processEvents();
        benchmark::DoNotOptimize(program.MDIForm.isVisible());
    }
    // The path was set outside this function's own objects, so it is cleared for the benchmarks
    // that follow.
    kvf::setDeviceDatabasePath(QString());
}
BENCHMARK(StartUpToAVisibleMainWindow)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

// Members are built in declared order before the constructor body runs, so the run directory
// exists before the program and outlives it.
struct ShownWindow {
    ShownWindow() {
        program.MDIForm.show();
        QApplication::processEvents();
    }
    kvtest::RunDir run;
    modKVDesign program;
};

// One iteration is 100000 calls, so the reported time is for the whole batch, not for one message.
void SameStatusText100000Times(benchmark::State &state) {
    ShownWindow window;
    const QString text = QStringLiteral("Loading Design Sheet.");
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i)
            window.program.MDIForm.ShowStatusMessage(text);
    state.counters["repaints"] = window.program.MDIForm.statusRepaints();
}
BENCHMARK(SameStatusText100000Times)->Unit(benchmark::kMillisecond);

void DistinctStatusTexts1000WithRepaints(benchmark::State &state) {
    ShownWindow window;
    // The count runs on across iterations so that no text repeats: the second iteration starts at
    // "Spreading media 1000".
    int n = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            window.program.MDIForm.ShowStatusMessage(QStringLiteral("Spreading media %1").arg(n++));
}
BENCHMARK(DistinctStatusTexts1000WithRepaints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // A fixed ratio keeps sizes given in twips the same on every screen.
    win::setTwipsPerPixel(15, 15);
    kv::setLogWriter([](int, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
