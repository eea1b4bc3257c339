// FrameworkBenchmark.cpp - opening, walking, editing and saving a large design sheet:
// 5,000 devices and 10,000 media with ten named properties each; walking with one read
// per property against BatchGetProperty ahead of the reads.
//
// For whole-process timings against read_sheet_properties.py:
//   kv_framework_benchmark --write-files FOLDER  writes the sheet as FOLDER/large.kds
//   kv_framework_benchmark --read-sheet FILE     opens the sheet and reads all 150,000
//                                                properties, one GetProperty each
#include "platform/dao/Sqlite.h"
#include "platform/framework/KVFramework.h"
#include "platform/vb/VbError.h"
#include "platform/win/HeapPages.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kDevices = 5000;
constexpr int kMedia = 10000;
// These ten names and kList have to stay the same set: the batch run asks for kList and then reads
// each of kNames, so a name absent from kList would be read without having been in the batch. The
// count 10 is also written out in fill, in the walk counter and in the total that main prints.
const char *const kNames[] = {"CollectionKey", "ScreenLeft", "ScreenTop",   "ScreenWidth",    "ScreenHeight",
                              "LabelString",   "ZIndex",     "DisplayIcon", "FreeNodeString", "Notes"};
const QString kList = QStringLiteral("CollectionKey,ScreenLeft,ScreenTop,ScreenWidth,ScreenHeight,"
                                     "LabelString,ZIndex,DisplayIcon,FreeNodeString,Notes");

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

// Works for devices and media alike, as both sets offer Create. The first arg takes %1 and the
// second %2: property 3 of record 7 becomes "value 3 of 7". ScreenLeft and the other properties
// that sound numeric get such text too.
template <class Set> void fill(Set &set, int count) {
    for (int i = 0; i < count; ++i) {
        auto record = set.Create();
        for (int n = 0; n < 10; ++n)
            record->SetProperty(QLatin1String(kNames[n]), QStringLiteral("value %1 of %2").arg(n).arg(i));
    }
}

void writeSheet(const QString &path) {
    kvf::KVFramework framework;
    kvf::SheetPtr sheet = framework.NewSheet();
    sheet->CollectionSet().Create();
    fill(sheet->DeviceSet(), kDevices);
    fill(sheet->MediaSet(), kMedia);
    sheet->SaveSheetAs(path);
    sheet->CloseSheet(false);
}

// The sheet every benchmark reads, made once.
const QString &sheetFile() {
    // The lambda runs at the first call only. The benchmarks call sheetFile ahead of their loops,
    // so whichever comes first does the writing outside its measured time.
    static const QString path = [] {
        const QString p = folder().path() + QStringLiteral("/large.kds");
        writeSheet(p);
        return p;
    }();
    return path;
}

// Both modes make the same ten GetProperty calls per record; batch only puts one BatchGetProperty
// ahead of them. The sum of the lengths gives the reads a result that the caller can use.
template <class Set> qint64 walk(Set &set, bool batch) {
    qint64 characters = 0;
    for (auto record = set.GetFirst(); record; record = set.GetNext()) {
        if (batch)
            record->BatchGetProperty(kList);
        for (const char *name : kNames)
            characters += record->GetProperty(QLatin1String(name)).size();
    }
    return characters;
}

// Times the whole life of an unsaved sheet, with the making of the framework and the closing
// included.
void BM_CreateSheet(benchmark::State &state) {
    for (auto _ : state) {
        kvf::KVFramework framework;
        kvf::SheetPtr sheet = framework.NewSheet();
        fill(sheet->DeviceSet(), kDevices);
        fill(sheet->MediaSet(), kMedia);
        sheet->CloseSheet(false);
    }
}

void BM_OpenSheet(benchmark::State &state) {
    const QString path = sheetFile();
    kvf::KVFramework framework;
    for (auto _ : state) {
        kvf::SheetPtr sheet = framework.OpenSheetFile(path);
        // Keeps the optimizer from dropping the count, which is part of the timed work.
        benchmark::DoNotOptimize(sheet->DeviceSet().Count());
        state.PauseTiming();
        sheet->CloseSheet(false);
        state.ResumeTiming();
    }
}

void walkBenchmark(benchmark::State &state, bool batch) {
    const QString path = sheetFile();
    kvf::KVFramework framework;
    for (auto _ : state) {
        // Opening and closing fall into the paused stretches, so that only the two walks are
        // timed.
        state.PauseTiming();
        kvf::SheetPtr sheet = framework.OpenSheetFile(path); // every walk starts cold
        state.ResumeTiming();
        benchmark::DoNotOptimize(walk(sheet->DeviceSet(), batch) + walk(sheet->MediaSet(), batch));
        state.PauseTiming();
        sheet->CloseSheet(false);
        state.ResumeTiming();
    }
    // A plain total for one round, not a rate: 15,000 records by 10 names is 150,000.
    state.counters["properties"] = (kDevices + kMedia) * 10;
}

void BM_WalkSingleReads(benchmark::State &state) {
    walkBenchmark(state, false);
}
void BM_WalkBatchGetProperty(benchmark::State &state) {
    walkBenchmark(state, true);
}

void BM_SaveSheet(benchmark::State &state) {
    const QString path = sheetFile();
    kvf::KVFramework framework;
    kvf::SheetPtr sheet = framework.OpenSheetFile(path);
    const QString target = folder().path() + QStringLiteral("/saved.kds");
    // Moves the sheet to a file of its own before the loop. Without this, SaveSheet would write
    // over large.kds, which the other benchmarks read.
    sheet->SaveSheetAs(target);
    int n = 0;
    for (auto _ : state) {
        // The growing number makes each round's value differ from the last, so that every save has
        // a change to write. The edit is timed along with the save.
        sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Notes"), QString::number(++n));
        sheet->SaveSheet();
    }
}

// A save over a file that another program holds under the lock that keeps readers out:
// the refusal (error 70) comes without waiting for the lock to go.
void BM_SaveRefusedOverALockedFile(benchmark::State &state) {
    const QString path = folder().path() + QStringLiteral("/held.kds");
    kvf::KVFramework framework;
    kvf::SheetPtr sheet = framework.NewSheet();
    sheet->SaveSheetAs(path);
    const dao::ConnectionPtr otherProgram = dao::openConnection(path, false);
    // The transaction stays open through the whole loop, so each save meets the lock. The inserted
    // row is never committed.
    otherProgram->execute(
        QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO sheetInfo (Name, Value) VALUES ('Held', 'dropped')"));
    for (auto _ : state) {
        try {
            sheet->SaveSheet();
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break after it. A round counts only when the save raises error 70.
            state.SkipWithError("the save was not refused");
            break;
        } catch (const vb::VbError &e) {
            if (e.number() != 70) {
                const std::string why = QStringLiteral("the save failed with error %1, not the refusal (70)")
                                            .arg(e.number())
                                            .toStdString();
                state.SkipWithError(why.c_str());
                break;
            }
        }
    }
    // Both breaks lead here too, so the lock is given up after a failed run as well.
    otherProgram->execute(QStringLiteral("ROLLBACK"));
}

// One property edit per user action in the large sheet: with the program waiting for
// the user after each (the working transaction committed when idle), and without.
void editBenchmark(benchmark::State &state, bool waitAfterEach) {
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    // All are static because one application object serves both edit benchmarks; main makes none.
    static int argc = 1;
    static char name[] = "kv_framework_benchmark";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QString path = sheetFile();
    kvf::KVFramework framework;
    kvf::SheetPtr sheet = framework.OpenSheetFile(path);
    kvf::DevicePtr device = sheet->DeviceSet().GetFirst();
    int n = 0;
    for (auto _ : state) {
        device->SetProperty(QStringLiteral("Notes"), QString::number(++n));
        // Handling events gives the commit its idle moment, and its cost is part of the round.
        // Without it no event is handled between edits, and they stay in one transaction.
        if (waitAfterEach)
            QCoreApplication::processEvents();
    }
    sheet->CloseSheet(false);
}

void BM_EditPerActionCommittedWhenIdle(benchmark::State &state) {
    editBenchmark(state, true);
}
void BM_EditsInOneTransaction(benchmark::State &state) {
    editBenchmark(state, false);
}

} // namespace

BENCHMARK(BM_EditPerActionCommittedWhenIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditsInOneTransaction)->Unit(benchmark::kMicrosecond);
// Fixed at two rounds, where the library would otherwise choose the number itself; each round sets
// 150,000 properties.
BENCHMARK(BM_CreateSheet)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkSingleReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkBatchGetProperty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRefusedOverALockedFile)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // On large pages, as the design application's heap is.
    win::restartWithLargeHeapPages(argv);
    // Only a call with exactly two arguments can choose a mode. Two benchmark options also give
    // argc 3, but match neither mode and go on to the library below.
    const QByteArray mode = argc == 3 ? QByteArray(argv[1]) : QByteArray();
    const QString where = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == "--write-files") {
        writeSheet(where + QStringLiteral("/large.kds"));
        return 0;
    }
    if (mode == "--read-sheet") {
        kvf::KVFramework framework;
        kvf::SheetPtr sheet = framework.OpenSheetFile(where);
        const qint64 characters = walk(sheet->DeviceSet(), false) + walk(sheet->MediaSet(), false);
        // Counts ten properties for each device and media, as walk reads them: 150,000 for the
        // sheet that --write-files makes.
        std::printf("%d properties, %lld characters\n",
                    (sheet->DeviceSet().Count() + sheet->MediaSet().Count()) * 10, characters);
        sheet->CloseSheet(false);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the options it knows, and anything left ends the program with 1.
    // That includes --read-sheet without a file, since argc is then 2.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
