// MergeBench.cpp - a whole merge into the 20,000-device sample database: 10,000 changed
// devices and their pictures (Arg: the number of new pictures), with the time and the
// process's peak memory. Run each picture count in its own process to compare peaks:
//   bench_merge --benchmark_filter=/100/   and   bench_merge --benchmark_filter=/1000/
// bench_merge --write-files FOLDER writes the sample database and the merge file of 100
// pictures there instead, for timing devmerge -INSTUPD as a whole process against
// merge_yardstick.py.
// The installation update of 300 new devices with a metafile each runs devmerge's window
// as the program does, against the metafile floor (testing/MetafileFloor.h).
#include "foundation/AnswerProvider.h"
#include "foundation/Program.h"
#include "merge/Form1.h"
#include "merge/MergeFile.h"
#include "merge/MergeSteps.h"
#include "merge/tests/SampleMergeFile.h"
#include "platform/dao/DeviceDatabase.h"
#include "testing/DeviceMetafiles.h"
#include "testing/MetafileFloor.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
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

// An installation: KVCOMM.INI naming an empty device database dated 1 March 1999, and a
// merge file dated 1 June 1999 of new devices, each with a new picture of its own.
struct InstallationUpdate {
    explicit InstallationUpdate(const QList<QByteArray> &pictures) {
        const QString install = run.path(QStringLiteral("Draftwell"));
        QDir().mkpath(install);
        device = install + QStringLiteral("/template.kdt");
        QFile ini(run.winDir() + QStringLiteral("/KVCOMM.INI"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[Installation]\nDevice Database=%1\nLast Revision=3.0.0\n"
                                 "Code Revision=3.0.0.0\n")
                      .arg(device)
                      .toUtf8());
        ini.close();
        empty = run.path(QStringLiteral("empty.kdt"));
        dao::Database db = dao::CreateDeviceDatabase(empty);
        db.Execute(QStringLiteral("INSERT INTO revisionData (LastUpdated, codeRevison) VALUES (?, 'old')"),
                   {QDateTime(QDate(1999, 3, 1), QTime(0, 0))});
        db.Close();
        mergeFile = run.path(QStringLiteral("update.kdm"));
        dao::Database m = dao::CreateDeviceDatabase(mergeFile, dao::DeviceFileKind::CumulativeMergeFile);
        m.Execute(QStringLiteral("BEGIN"));
        m.Execute(QStringLiteral("INSERT INTO revisionData (LastUpdated, Allow16ToAccess) VALUES (?, 1)"),
                  {QDateTime(QDate(1999, 6, 1), QTime(0, 0))});
        for (int i = 1; i <= pictures.size(); ++i) {
            m.Execute(
                QStringLiteral("INSERT INTO pictures (pictureId, Description, Picture) VALUES (?, ?, ?)"),
                {i, QStringLiteral("device%1.wmf").arg(i), pictures[i - 1]});
            m.Execute(QStringLiteral("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, "
                                     "Manufacturer, Record_Date, DisplayIcon) VALUES ('WMF', ?, ?, "
                                     "'Metafile Devices', ?, ?)"),
                      {QStringLiteral("W-%1").arg(i), QStringLiteral("Device %1").arg(i),
                       QDateTime(QDate(1999, 5, 1), QTime(0, 0)), i});
        }
        m.Execute(QStringLiteral("COMMIT"));
        m.Close();
    }
    kvtest::RunDir run;
    QString device, empty, mergeFile;
};

// devmerge -INSTUPD of 300 new devices, each with a metafile of its own: the program's
// window shown as devmerge shows it, its start 500 ms after loading taken out.
// ratio_to_floor is its time over the time of drawing the 300 metafiles in one process.
void BM_InstallationUpdateOf300NewMetafiles(benchmark::State &state) {
    const QList<QByteArray> metafiles = kvtest::deviceMetafiles(300);
    InstallationUpdate update(metafiles);
    const double floor = kvtest::metafileFloorSeconds(metafiles);
    int drawn = 0;
    bool completed = true;
    QElapsedTimer clock;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(update.device);
        QFile::copy(update.empty, update.device);
        NoPrompts prompts;
        kvmerge::Form1 form(prompts, QStringLiteral("-INSTUPD:") + update.mergeFile,
                            update.run.path(QStringLiteral("bin")) + QStringLiteral("/devmerge"));
        std::optional<int> exitCode;
        QObject::connect(&form, &kvmerge::Form1::programEnded, [&](int code) { exitCode = code; });
        form.findChild<kvmerge::MergePictureBox *>(QStringLiteral("Pic"))
            ->setDrawing([&](const QByteArray &bytes, const QSize &box) {
                ++drawn;
                return kvmerge::pictureFittedIn(bytes, box);
            });
        form.show();
        state.ResumeTiming();
        clock.start();
        form.findChild<QTimer *>(QStringLiteral("Timer1"))->start(0);
        while (!exitCode)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        nanoseconds += clock.nsecsElapsed();
        completed = completed && *exitCode == 0;
    }
    if (!completed)
        state.SkipWithError("the installation update did not complete");
    state.counters["pictures drawn"] = double(drawn) / double(state.iterations());
    state.counters["floor_ms"] = floor * 1000;
    state.counters["ratio_to_floor"] = double(nanoseconds) / 1e9 / double(state.iterations()) / floor;
}
BENCHMARK(BM_InstallationUpdateOf300NewMetafiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK(BM_MergeIntoSample)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--write-files") {
        QCoreApplication app(argc, argv); // no window: it runs without a display too
        kv::setProgram(kv::ProgramId::Merge);
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        mergetest::writeSampleMergeFiles(QString::fromLocal8Bit(argv[2]), 100);
        return 0;
    }
    QApplication app(argc, argv); // the installation update shows devmerge's window
    kv::ScriptedAnswers answers;  // every message box answered as Esc answers it
    kv::ScopedAnswerProvider answering(&answers);
    kv::setProgram(kv::ProgramId::Merge);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
