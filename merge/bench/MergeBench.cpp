// MergeBench.cpp - a whole merge into the 20,000-device sample database: 10,000 changed
// devices and their pictures (Arg: the number of new pictures), with the time and the
// process's peak memory. Run each picture count in its own process to compare peaks:
//   bench_merge --benchmark_filter=/100/   and   bench_merge --benchmark_filter=/1000/
#include "foundation/AnswerProvider.h"
#include "foundation/Program.h"
#include "merge/MergeFile.h"
#include "merge/MergeSteps.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/OleDate.h"
#include "resources/sampledb/SampleDatabase.h"
#include "testing/RunDir.h"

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

// A picture of about 20 KB that differs for each number.
QByteArray pictureBytes(int n) {
    QByteArray bytes(20000 + n % 997, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + n) & 0xff);
    return bytes;
}

// The merge file: 10,000 devices of the sample with a new name and a later date, their
// icons spread over the given number of new pictures.
void writeMergeFile(const QString &path, const QString &sample, int devices, int pictures) {
    dao::Database from = dao::OpenDatabase(sample, false, true);
    const QDateTime sampleDate =
        from.OpenRecordset("SELECT LastUpdated FROM revisionData", dao::dbOpenSnapshot)
            .Fields(0)
            .Value()
            .toDateTime();
    dao::Database to = dao::CreateDeviceDatabase(path, dao::DeviceFileKind::CumulativeMergeFile);
    to.Execute("BEGIN");
    to.Execute(
        "INSERT INTO revisionData (LastUpdated, Allow16ToAccess, RevisionNotes) VALUES (?, 1, 'bench')",
        {sampleDate.addDays(30)});
    for (int p = 1; p <= pictures; ++p)
        to.Execute("INSERT INTO pictures (pictureId, Description, Picture) VALUES (?, ?, ?)",
                   {p, QStringLiteral("bench-%1.png").arg(p), pictureBytes(p)});
    dao::Recordset rs = from.OpenRecordset(
        QStringLiteral(
            "SELECT ManufacturerTag, PartNumber, Manufacturer, DeviceDescriptor FROM chassisObjects "
            "ORDER BY ChassisID LIMIT %1")
            .arg(devices),
        dao::dbOpenSnapshot);
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n)
        to.Execute("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, Manufacturer, DeviceName, "
                   "DeviceDescriptor, Record_Date, DisplayIcon) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {rs.Fields(0).Value(), rs.Fields(1).Value(), rs.Fields(2).Value(),
                    QStringLiteral("Changed device %1").arg(n), rs.Fields(3).Value(), sampleDate.addDays(20),
                    1 + n % pictures});
    to.Execute("COMMIT");
}

void BM_MergeIntoSample(benchmark::State &state) {
    const int pictures = int(state.range(0));
    QTemporaryDir dir;
    const QString sample = dir.filePath("sample.kdt");
    sampledb::buildSampleDatabase(sample, kvtest::sourceDir() + QStringLiteral("/resources/sampledb/data"),
                                  20000);
    const QString mergeFile = dir.filePath("bench.kdm");
    writeMergeFile(mergeFile, sample, 10000, pictures);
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
