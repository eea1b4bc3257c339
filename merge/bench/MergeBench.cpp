// MergeBench.cpp - a whole merge into the 20,000-device sample database: 10,000 changed
// devices and their pictures (Arg: the number of new pictures), with the time and the
// process's peak memory. Run each picture count in its own process to compare peaks:
//   bench_merge --benchmark_filter=/100/   and   bench_merge --benchmark_filter=/1000/
// bench_merge --write-files FOLDER writes the sample database and the merge file of 100
// pictures there instead, for timing devmerge -INSTUPD as a whole process against
// merge_yardstick.py.
#include "foundation/AnswerProvider.h"
#include "foundation/Program.h"
#include "merge/MergeFile.h"
#include "merge/MergeSteps.h"
#include "merge/tests/SampleMergeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

class NoPrompts : public kvmerge::Prompts {
public:
    std::optional<QString> chooseFile(const kvmerge::FileDialogSpec &) override { return std::nullopt; }
};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_MergeIntoSample(benchmark::State &state) {
    const int pictures = int(state.range(0));
    QTemporaryDir dir;
    mergetest::writeSampleMergeFiles(dir.path(), pictures);
    const QString sample = dir.filePath("sample.kdt");
    const QString mergeFile = dir.filePath("bench.kdm");
    const QString device = dir.filePath("install/template.kdt");
    QDir().mkpath(dir.filePath("install"));
    bool completed = true;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(device);
        QFile::copy(sample, device);
        NoPrompts prompts;
        kvmerge::MergeView view;
        kvmerge::MergeContext ctx(prompts, view);
        ctx.deviceDatabasePath = device;
        ctx.state.booSilentMode = true;
        state.ResumeTiming();
        kvmerge::applyMergeFile(ctx, mergeFile);
        completed = completed && ctx.state.booMergeCompleted;
    }
    if (!completed)
        state.SkipWithError("the merge did not complete");
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_MergeIntoSample)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    kv::ScriptedAnswers answers; // every message box answered as Esc answers it
    kv::ScopedAnswerProvider answering(&answers);
    kv::setProgram(kv::ProgramId::Merge);
    if (argc == 3 && QByteArray(argv[1]) == "--write-files") {
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        mergetest::writeSampleMergeFiles(QString::fromLocal8Bit(argv[2]), 100);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
