// StaticEditBench.cpp - open and save of an editor on the sample device database grown
// to 20,000 devices: the working copy, the grid's first screen, scrolling, one edit and
// the save with its backup.
#include "foundation/MessageBox.h"
#include "resources/sampledb/SampleDatabase.h"
#include "staticedit/EditorSession.h"

#include "foundation/AnswerProvider.h"
#include "foundation/Program.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times opening an editor session, reading cells across its table and saving an edit, all on one
// generated device database. The database is built on first use in a scratch folder that lasts for
// the whole process, and the benchmarks share it. main directs temporary files to the same folder
// and installs scripted answers before any benchmark runs.
constexpr int kDevices = 20000;

QString scratch() {
    static QTemporaryDir dir;
    return dir.path();
}

// Each benchmark first calls this ahead of its timed loop, so building the file is not measured.
const QString &largeDatabase() {
    static const QString path = [] {
        const QString p = scratch() + QStringLiteral("/template.kdt");
        sampledb::buildSampleDatabase(p, kvtest::sourceDir() + QStringLiteral("/resources/sampledb/data"),
                                      kDevices);
        return p;
    }();
    return path;
}

// These 240 reads all fall in page 0, which holds 200 rows, so they cost one page read.
void readFirstScreen(kvstatic::PriceTableModel &model) {
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 6; ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

void OpenEditor(benchmark::State &state) {
    const QString db = largeDatabase();
    kvstatic::ProgramState program;
    for (auto _ : state) {
        kvstatic::EditorSession session(kvstatic::TargetKind::DatabaseDevices, db, QStringLiteral("Devices"),
                                        program);
        if (!session.load())
            state.SkipWithError("load failed");
        readFirstScreen(*session.model());
        // Only QueryUnload is kept out of the time; the session's destructor runs after the clock
        // resumes.
        state.PauseTiming();
        session.QueryUnload();
        state.ResumeTiming();
    }
    state.counters["rows"] = kDevices;
    state.counters["bytes"] = double(QFile(db).size());
}
BENCHMARK(OpenEditor)->Unit(benchmark::kMillisecond)->Iterations(10);

void ScrollToTheEnd(benchmark::State &state) {
    kvstatic::ProgramState program;
    kvstatic::EditorSession session(kvstatic::TargetKind::DatabaseDevices, largeDatabase(),
                                    QStringLiteral("Devices"), program);
    session.load();
    auto &model = *session.model();
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.data(model.index(row, 2)));
        // A step of 97 looks at each 200-row page two or three times before moving on: rows 0, 97
        // and 194 are in page 0, 291 in page 1. The 100 pages exceed the 64 the model caches, so
        // later rounds read from the file again.
        row = (row + 97) % kDevices;
    }
    state.counters["pages"] = model.pagesRead();
    session.QueryUnload();
}
BENCHMARK(ScrollToTheEnd);

void SaveEditor(benchmark::State &state) {
    const QString db = largeDatabase();
    kvstatic::ProgramState program;
    int price = 1;
    for (auto _ : state) {
        state.PauseTiming();
        kvstatic::EditorSession session(kvstatic::TargetKind::DatabaseDevices, db, QStringLiteral("Devices"),
                                        program);
        session.load();
        // The price rises on each pass (2, 3, 4 and so on) because setData writes nothing when the
        // value is unchanged.
        session.model()->setData(session.model()->index(5, 3), QString::number(++price));
        state.ResumeTiming();
        if (!session.SaveChanges())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(SaveEditor)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    kv::setProgram(kv::ProgramId::Static);
    // scratch() makes its folder before the variable changes, so the folder itself lies in the
    // usual temporary place and later temporary files go inside it.
    qputenv("TMPDIR", scratch().toUtf8());
    kv::ScriptedAnswers nobody; // nothing is asked on these paths; if it were, Esc
    // Declared after nobody, so it is destroyed first and never outlives the provider it points
    // to.
    kv::ScopedAnswerProvider answers(&nobody);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
