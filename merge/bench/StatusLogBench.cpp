// StatusLogBench.cpp - the cost of one status line as the log grows: lines written into
// the window's text box with the window's event pump, and into a log held as text.
#include "foundation/AnswerProvider.h"
#include "foundation/Program.h"
#include "merge/Form1.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

class NoPrompts : public kvmerge::Prompts {
public:
    std::optional<QString> chooseFile(const kvmerge::FileDialogSpec &) override { return std::nullopt; }
};

QString line(int i) {
    return QStringLiteral("Updated device: Vendor\tDevice %1\tA device of the catalogue").arg(i);
}

void BM_StatusLogInWindow(benchmark::State &state) {
    const int lines = int(state.range(0));
    NoPrompts prompts;
    for (auto _ : state) {
        kvmerge::Form1 form(prompts, QStringLiteral("none.kdm"), QStringLiteral("/none/devmerge"));
        form.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        form.show();
        for (int i = 0; i < lines; ++i)
            form.context().status(line(i));
        benchmark::DoNotOptimize(form.context().log.text().size());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_StatusLogHeld(benchmark::State &state) {
    const int lines = int(state.range(0));
    for (auto _ : state) {
        kvmerge::StatusLog log;
        for (int i = 0; i < lines; ++i)
            log.add(line(i));
        benchmark::DoNotOptimize(log.text().size());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace

// Time per line (items_per_second) stays flat from 1,000 to 10,000 lines when a line
// costs the same at any length of the log.
BENCHMARK(BM_StatusLogInWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusLogHeld)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kv::ScriptedAnswers answers; // every message box answered as Esc answers it
    kv::ScopedAnswerProvider answering(&answers);
    kv::setProgram(kv::ProgramId::Merge);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
