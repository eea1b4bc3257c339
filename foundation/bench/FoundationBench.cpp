// FoundationBench.cpp - speed of texts by number with arguments and of the trace log
// with its repeat suppression. Run by hand: build/bench/FoundationBench.
#include "foundation/Log.h"
#include "foundation/StringTable.h"
#include "foundation/modResource.h"
#include "platform/common/Log.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A table of the size the design application has (about 2,000 texts), with the
// kinds of text the benchmarks ask for.
void loadTable(const QTemporaryDir &dir) {
    QByteArray rows;
    for (int id = 1; id <= 2000; ++id)
        rows += QByteArray::number(id) + "\tText number " + QByteArray::number(id) + " of the table\n";
    rows += "2354\tDirectory %1 does not exist. Please find an alternative.\n"
            "2355\tUnexpected error in preferences selection.%N%NSystem error number %1: %2\n"
            "4029\tA text without any placeholder at all\n";
    const QString path = dir.filePath("strings.tsv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rows) != rows.size())
        qFatal("cannot write the benchmark table");
    file.close();
    kv::StringTable::loadFromFile(path);
}

void GetResString_OneArgument(benchmark::State &state) {
    const QVariantList args{QStringLiteral("/home/ann/sheets")};
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::GetResString(2354, args));
}
BENCHMARK(GetResString_OneArgument);

// Two arguments and then the lettered placeholders, since a "%" remains.
void GetResString_TwoArgumentsAndLineBreaks(benchmark::State &state) {
    const QVariantList args{53, QStringLiteral("File not found")};
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::GetResString(2355, args));
}
BENCHMARK(GetResString_TwoArgumentsAndLineBreaks);

void GetResString_NoPlaceholder(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::GetResString(4029));
}
BENCHMARK(GetResString_NoPlaceholder);

// The same text again and again: every call after the first is skipped.
void LogTrace_Repeated(benchmark::State &state) {
    kv::resetLogMemory();
    const QString text = QStringLiteral("cSheetWindow.Populate: device 12 placed");
    for (auto _ : state)
        kv::LogTrace(text);
}
BENCHMARK(LogTrace_Repeated);

// Repeats that differ only in case are skipped too.
void LogTrace_RepeatedOtherCase(benchmark::State &state) {
    kv::resetLogMemory();
    const QString texts[2] = {QStringLiteral("cSheetWindow.Populate: device 12 placed"),
                              QStringLiteral("CSHEETWINDOW.POPULATE: DEVICE 12 PLACED")};
    std::size_t i = 0;
    for (auto _ : state)
        kv::LogTrace(texts[i++ & 1]);
}
BENCHMARK(LogTrace_RepeatedOtherCase);

// Two texts in turn: every call hands a line to the common library. At the default
// verbosity (3) it drops trace lines; at verbosity 1 each one is appended to the file.
void LogTrace_Alternating(benchmark::State &state) {
    const int verbosity = kvcomm::KVGetVerbosityLevel();
    kvcomm::KVSetVerbosityLevel(int(state.range(0)));
    kv::resetLogMemory();
    const QString texts[2] = {QStringLiteral("cSheetWindow.Populate: device 12 placed"),
                              QStringLiteral("cSheetWindow.Populate: device 13 placed")};
    std::size_t i = 0;
    for (auto _ : state)
        kv::LogTrace(texts[i++ & 1]);
    kvcomm::KVSetVerbosityLevel(verbosity);
}
BENCHMARK(LogTrace_Alternating)->Arg(3)->Arg(1);

} // namespace

int main(int argc, char **argv) {
    // The log and the table live in a private folder, never in a user's settings.
    QTemporaryDir dir;
    qputenv("KV_WINDIR", dir.path().toLocal8Bit());
    qputenv("KV_RUNDIR", dir.path().toLocal8Bit());
    loadTable(dir);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
