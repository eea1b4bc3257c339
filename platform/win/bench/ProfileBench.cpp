// Profile-string reads at start-up: a settings file of a few hundred keys read key by
// key, once while the parse is cached and once while every read parses the file anew
// (a file changed within the last two seconds is never trusted to the cache), a write
// of one key, and a save of 150 keys one by one and in one batch. Then files far larger
// than any real one, from outside: a section of 50,000 keys read whole, and a key with
// 100,000 duplicates deleted (each must stay linear in the file's size).
#include "platform/win/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <optional>

namespace {

QString makeSettingsFile(const QTemporaryDir &dir, bool old) {
    const QString path = dir.path() + "/KVDESIGN.INI";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int section = 0; section < 20; ++section) {
        file.write(QStringLiteral("[Section %1]\r\n").arg(section).toUtf8());
        for (int key = 0; key < 20; ++key)
            file.write(QStringLiteral("Key %1=Value %2 of some length\r\n")
                           .arg(key)
                           .arg(section * 100 + key)
                           .toUtf8());
    }
    file.close();
    if (old) // a file is trusted to the cache once it is older than two seconds
        QThread::sleep(3);
    return path;
}

void readAll(benchmark::State &state, bool old) {
    QTemporaryDir dir;
    const QString path = makeSettingsFile(dir, old);
    for (auto _ : state) {
        for (int section = 0; section < 20; ++section)
            benchmark::DoNotOptimize(win::GetPrivateProfileString(QStringLiteral("Section %1").arg(section),
                                                                  QStringLiteral("Key 7"), QString(), path));
    }
    state.SetItemsProcessed(state.iterations() * 20);
}

void BM_ProfileReadCached(benchmark::State &state) {
    readAll(state, true);
}
void BM_ProfileReadFresh(benchmark::State &state) {
    readAll(state, false);
}

void BM_ProfileWrite(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = makeSettingsFile(dir, true);
    int n = 0;
    for (auto _ : state)
        win::WritePrivateProfileString("Section 3", "Key 7", QString::number(n++), path);
    state.SetItemsProcessed(state.iterations());
}

// A shut-down save: 150 keys over a few sections, every one of them changed.
void writeManyKeys(benchmark::State &state, bool batched) {
    QTemporaryDir dir;
    const QString path = makeSettingsFile(dir, true);
    int n = 0;
    for (auto _ : state) {
        std::optional<win::ProfileBatch> batch;
        if (batched)
            batch.emplace(path);
        for (int key = 0; key < 150; ++key)
            win::WritePrivateProfileString(QStringLiteral("Section %1").arg(key % 7),
                                           QStringLiteral("Saved %1").arg(key), QString::number(n), path);
        if (batch)
            batch->commit();
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * 150);
}

void BM_ProfileWrite150Keys(benchmark::State &state) {
    writeManyKeys(state, false);
}
void BM_ProfileWrite150KeysInBatch(benchmark::State &state) {
    writeManyKeys(state, true);
}

// A fresh file, so every read parses it anew.
QString makeLargeFile(const QTemporaryDir &dir, int keys, bool duplicates) {
    const QString path = dir.path() + "/LARGE.INI";
    QByteArray bytes = "[Before]\nk=1\n[Large]\n";
    for (int key = 0; key < keys; ++key)
        bytes += (duplicates ? QByteArray("Dup") : "Key " + QByteArray::number(key)) + "=Value " +
                 QByteArray::number(key) + "\n";
    bytes += "[After]\nk=1\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void BM_ProfileRead50000KeySection(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = makeLargeFile(dir, 50000, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(win::GetPrivateProfileSection("large", path));
    state.SetItemsProcessed(state.iterations() * 50000);
}

void BM_ProfileDeleteKeyWith100000Duplicates(benchmark::State &state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = makeLargeFile(dir, 100000, true);
        state.ResumeTiming();
        win::DeletePrivateProfileKey("Large", "dup", path);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}

} // namespace

BENCHMARK(BM_ProfileReadCached);
BENCHMARK(BM_ProfileReadFresh);
BENCHMARK(BM_ProfileWrite);
BENCHMARK(BM_ProfileWrite150Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileWrite150KeysInBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileRead50000KeySection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileDeleteKeyWith100000Duplicates)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
