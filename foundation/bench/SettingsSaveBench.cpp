// SettingsSaveBench.cpp - the cost of saving every setting at shut-down into a fresh
// KVDESIGN.INI and registry store (every key written), in a private Windows folder.
#include "foundation/RegistrySettings.h"
#include "foundation/Settings.h"
#include "platform/win/Profile.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times SaveAllSettings alone. Both stores are deleted in each iteration with the timer paused, so
// every timed save writes all its keys afresh and never finds those of the iteration before.
void BM_SaveAllSettings(benchmark::State &state) {
    QTemporaryDir dir;
    // Set before the profile write and the restore below, so that both already work in the
    // temporary folder.
    qputenv("KV_WINDIR", QFile::encodeName(dir.filePath("windows")));
    const QString install = dir.filePath("install/");
    QDir().mkpath(install);
    win::WriteProfileString("Kavolent::Design32", "Path", install);
    kv::resetSettings();
    kv::ini_RestoreSettings();
    const QString registry = win::registryFile(kv::kRegistryApp);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(kv::settings().settingsFile);
        QFile::remove(registry);
        state.ResumeTiming();
        kv::SaveAllSettings();
    }
    // Counted after the loop, outside the timing: what the last save left, as the keys of one
    // registry section plus those of each INI section.
    qsizetype keys = win::GetAllSettings(kv::kRegistryApp, QStringLiteral("Default Labels")).size();
    for (const QString &section : win::GetPrivateProfileSectionNames(kv::settings().settingsFile))
        keys += win::GetPrivateProfileKeyNames(section, kv::settings().settingsFile).size();
    state.counters["keys"] = double(keys);
}
BENCHMARK(BM_SaveAllSettings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
