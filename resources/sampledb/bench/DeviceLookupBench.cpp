// Lookups of devices by manufacturer tag and part number on a catalogue of 20,000
// devices, as the merge utility and the design application make them, the time to
// build that catalogue, and users' filters over all of it, against the bounds that every
// statement works under.
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"
#include "resources/sampledb/SampleDatabase.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <sqlite3.h>

namespace {

const int kDevices = 20000;

QString sourceData() {
    return kvtest::sourceDir() + "/resources/sampledb/data";
}

QTemporaryDir &scratch() {
    static QTemporaryDir dir;
    return dir;
}

// The catalogue, built once for the lookups.
const QString &largeDatabase() {
    static const QString path = [] {
        const QString p = scratch().filePath("large.kdt");
        sampledb::buildSampleDatabase(p, sourceData(), kDevices);
        return p;
    }();
    return path;
}

QList<QPair<QString, QString>> keys(dao::Database &db) {
    QList<QPair<QString, QString>> out;
    for (dao::Recordset rs =
             db.OpenRecordset("SELECT ManufacturerTag, PartNumber FROM chassisObjects", dao::dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext())
        out.append({rs.Fields(0).Value().toString().toLower(), rs.Fields(1).Value().toString().toLower()});
    std::shuffle(out.begin(), out.end(), std::mt19937(42));
    return out;
}

void BuildLargeCatalogue(benchmark::State &state) {
    int run = 0;
    for (auto _ : state) {
        const QString p = scratch().filePath(QStringLiteral("build%1.kdt").arg(run++));
        sampledb::buildSampleDatabase(p, sourceData(), kDevices);
    }
    state.counters["devices"] = kDevices;
}
BENCHMARK(BuildLargeCatalogue)->Unit(benchmark::kMillisecond)->Iterations(3);

// One query per lookup, with the key as values (in another letter case than stored):
// a dynaset of the whole row as each merge step opens one, or a snapshot of the few
// fields a window shows.
void LookupByKey(benchmark::State &state, const char *sql, int type) {
    dao::Database db = dao::OpenDatabase(largeDatabase(), false, true);
    const auto all = keys(db);
    qsizetype i = 0;
    for (auto _ : state) {
        const auto &k = all[i++ % all.size()];
        dao::Recordset rs = db.OpenRecordset(QString::fromLatin1(sql), type, {k.first, k.second});
        benchmark::DoNotOptimize(rs["DeviceName"].Value());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(LookupByKey, Dynaset,
                  "SELECT * FROM chassisObjects WHERE ManufacturerTag = ? AND PartNumber = ?",
                  int(dao::dbOpenDynaset));
BENCHMARK_CAPTURE(
    LookupByKey, Snapshot,
    "SELECT ChassisID, DeviceName FROM chassisObjects WHERE ManufacturerTag = ? AND PartNumber = ?",
    int(dao::dbOpenSnapshot));

// Seek on the table's key index, positioned in the open table.
void LookupByKeySeek(benchmark::State &state) {
    dao::Database db = dao::OpenDatabase(largeDatabase(), false, true);
    const auto all = keys(db);
    dao::Recordset rs = db.OpenRecordset("chassisObjects");
    rs.setIndex("chassisObjects_Key");
    qsizetype i = 0;
    for (auto _ : state) {
        const auto &k = all[i++ % all.size()];
        rs.Seek("=", {k.first, k.second});
        benchmark::DoNotOptimize(rs["DeviceName"].Value());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LookupByKeySeek);

// Filters as users write them in the Jet dialect, over the whole catalogue, each read to
// its last row: far below the time (dao::statementTimeLimit) and memory
// (dao::memoryLimit) that a statement may take before it is stopped.
void FilterWholeCatalogue(benchmark::State &state, const char *filter) {
    dao::Database db = dao::OpenDatabase(largeDatabase(), false, true);
    sqlite3_memory_highwater(1);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (dao::Recordset rs = db.OpenFilter(QString::fromLatin1(filter)); !rs.Eof(); rs.MoveNext())
            ++rows;
    }
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = double(sqlite3_memory_highwater(0)) / (1 << 20);
    state.counters["limit_ms"] = dao::statementTimeLimit();
    state.counters["limit_MB"] = double(dao::memoryLimit() >> 20);
}
BENCHMARK_CAPTURE(FilterWholeCatalogue, LikeAndOrder,
                  "SELECT * FROM chassisObjects WHERE DeviceName LIKE '*a*' OR PartNumber LIKE '?1*' "
                  "ORDER BY Manufacturer, DeviceName")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FilterWholeCatalogue, GroupByManufacturer,
                  "SELECT Manufacturer, COUNT(*) AS n, MAX(PurchasePrice) AS top FROM chassisObjects "
                  "GROUP BY Manufacturer ORDER BY n DESC")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
