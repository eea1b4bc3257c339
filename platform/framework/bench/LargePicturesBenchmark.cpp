// LargePicturesBenchmark.cpp - one action that stores 30 camera photographs (rows of
// 22 MB, 660 MB together, more than the 512 MB the database engine may use) in a new
// design, which is then saved: the time, the most the resident set and the engine's memory
// grew to, and the size of the file written.
#include "platform/framework/KVFramework.h"
#include "testing/ProcessMemory.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <sqlite3.h>

namespace {

constexpr int kPhotographs = 30;
constexpr qsizetype kRowBytes = qsizetype(22) << 20;

// One buffer of photograph-like bytes, numbered in its first bytes so that each row is
// its own: the pictures' bytes are not what is measured.
QByteArray &photograph(int number) {
    static QByteArray bytes = [] {
        QByteArray b(kRowBytes, '\0');
        quint32 x = 2463534242u;
        for (char &c : b) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        return b;
    }();
    std::memcpy(bytes.data(), &number, sizeof number);
    return bytes;
}

void StoreManyLargePicturesInOneActionThenSave(benchmark::State &state) {
    QTemporaryDir folder;
    kvf::KVFramework framework;
    photograph(0);
    double before = 0, peak = 0, enginePeak = 0, fileMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = kvtest::residentMegabytesAfterRelease();
        kvtest::resetPeakResident();
        sqlite3_memory_highwater(1);
        const QString path = folder.filePath(QStringLiteral("photographs.kds"));
        state.ResumeTiming();
        kvf::SheetPtr sheet = framework.NewSheet();
        sheet->ForeignTable(QStringLiteral("ChildMedias"), QString(), QStringLiteral("ChildMediaID"));
        for (int i = 0; i < kPhotographs; ++i)
            sheet->StorePictureBytes(photograph(i));
        sheet->SaveSheetAs(path);
        sheet->CloseSheet(false);
        state.PauseTiming();
        peak = kvtest::peakResidentMegabytes();
        enginePeak = double(sqlite3_memory_highwater(0)) / (1 << 20);
        fileMB = double(QFileInfo(path).size()) / (1 << 20);
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["resident_before_MB"] = before;
    state.counters["peak_resident_MB"] = peak;
    state.counters["engine_peak_MB"] = enginePeak;
    state.counters["stored_MB"] = double(kPhotographs) * kRowBytes / (1 << 20);
    state.counters["file_MB"] = fileMB;
}

} // namespace

// The main is the design application's kind (kv_benchmain_gui): its heap on large pages.
BENCHMARK(StoreManyLargePicturesInOneActionThenSave)->Unit(benchmark::kMillisecond)->Iterations(2);
