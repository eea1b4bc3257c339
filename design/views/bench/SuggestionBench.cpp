// The suggestion search with cards allowed over the largest device category of a
// catalogue of 20,000 devices: a port range that most chassis meet alone, one that only
// cards reach, and one that sends every device through all its slot groups in vain.
// Pending events run after every row, as in the wizard.
#include "design/views/SuggestWizardLogic.h"
#include "platform/dao/Database.h"
#include "resources/sampledb/SampleDatabase.h"
#include "testing/RunDir.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int kCatalogueDevices = 20000;

const QString &suggestionBenchDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("large.kdt");
        sampledb::buildSampleDatabase(p, kvtest::sourceDir() + "/resources/sampledb/data", kCatalogueDevices);
        return p;
    }();
    return path;
}

// The category with most devices, and among equals the one with most slot groups.
QString largestCategory() {
    dao::Database db = dao::OpenDatabase(suggestionBenchDatabase(), false, true);
    dao::Recordset rows = db.OpenRecordset(
        "SELECT DeviceCategory, COUNT(*) AS n FROM chassisObjects GROUP BY DeviceCategory COLLATE NOCASE "
        "ORDER BY n DESC, SUM(SlotsDescription LIKE '%CardName%') DESC LIMIT 1",
        dao::dbOpenSnapshot);
    return rows["DeviceCategory"].Value().toString();
}

class QuietUi : public kvdesign::SuggestWizardUi {
public:
    void showState() override {}
    void resultsCleared() override {}
    void resultAdded(const kvdesign::SuggestionEntry &) override {}
    void letEventsRun() override { QCoreApplication::processEvents(); }
    void tell(const QString &) override {}
    void focusOn(const QString &) override {}
    void closeWizard() override {}
};

void SuggestWithCards(benchmark::State &state) {
    QuietUi ui;
    kvdesign::SuggestWizardLogic logic(suggestionBenchDatabase(), ui, nullptr);
    logic.vendorSelected = {true};
    logic.booChassisOnly = false;
    logic.strDeviceCategory = largestCategory();
    logic.strPortProtocol = QStringLiteral("10BASET");
    logic.intMinPorts = int(state.range(0));
    logic.intMaxPorts = int(state.range(1));
    for (auto _ : state) {
        logic.MakeMyGuess();
        benchmark::DoNotOptimize(logic.results.size());
    }
    state.SetLabel(logic.strDeviceCategory.toStdString());
    state.counters["matches"] = double(logic.results.size());
}
BENCHMARK(SuggestWithCards)->Args({1, 512})->Args({16, 24})->Args({48, 96})->Unit(benchmark::kMillisecond);

} // namespace
