// DeviceTypesBench.cpp - the device types of a sample device database of 20,000: the
// outline filled from them (aim: under 300 ms), and one dropped onto 5,000 selected rows
// of the device grid, shown in a view, with window events let run as the window does
// (aim: under 1 s).
#include "import/DeviceTypeOutline.h"
#include "import/DeviceTypeValues.h"
#include "import/WizardView.h"
#include "import/tests/ImportFixture.h"
#include "platform/controls/Grid.h"
#include "platform/controls/Outline.h"
#include "platform/dao/Database.h"
#include "resources/sampledb/SampleDatabase.h"
#include "testing/RunDir.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace kvimport;

// Both benchmarks build their own sample database in a fresh installation before the timed loop,
// so building it is not measured. One refreshes the same outline again and again. The other joins
// a wizard, its device grid, the type values and the outline, then drops two device types in turn
// on the selected rows. After its loop, each checks that the work was done and reports an error if
// it was not.
constexpr int kDropRows = 5000;

QString sampleDatabase(const test::Installation &installation) {
    const QString path = installation.data("bench/template.kdt");
    sampledb::buildSampleDatabase(path, kvtest::sourceDir() + QStringLiteral("/resources/sampledb/data"),
                                  20000);
    return path;
}

void FillOutline(benchmark::State &state) {
    test::Installation installation;
    const QString path = sampleDatabase(installation);
    controls::Outline outline;
    WizardView view;
    DeviceTypeOutline types(outline, view, path);
    for (auto _ : state)
        types.RefreshImportOutline();
    if (outline.listCount() < 20000)
        state.SkipWithError("the outline was not filled");
    state.counters["items"] = outline.listCount();
}
BENCHMARK(FillOutline)->Unit(benchmark::kMillisecond)->Iterations(5);

void DropOntoManyRows(benchmark::State &state) {
    test::Installation installation;
    const QString path = sampleDatabase(installation);
    dao::Database db = dao::OpenDatabase(path, false, true);
    // Two device types taken in turn, so that every drop changes every row.
    dao::Recordset ids =
        db.OpenRecordset(QStringLiteral("SELECT ChassisID FROM chassisObjects ORDER BY ChassisID DESC"));
    // A braced list is evaluated left to right, so the first id is read before MoveNext steps to
    // the second record. The comma operator drops MoveNext's result and keeps the second id.
    const qint32 chassisIds[2] = {ids.Fields(0).Value().toInt(),
                                  (ids.MoveNext(), ids.Fields(0).Value().toInt())};
    ids.Close();
    db.Close();

    test::FakeUi ui;
    ui.onEvents = [] { QCoreApplication::processEvents(); };
    ImportWizard wizard(ui);
    wizard.Form_Load();
    controls::GridModel &grid = wizard.deviceGrid().grid();
    grid.setRows(kDropRows + 1);
    controls::Grid view;
    view.setGridModel(&grid);
    view.resize(800, 500);
    view.show();
    controls::Outline outline;
    DeviceTypeValues values(grid, wizard.mapping(), path);
    DeviceTypeOutline types(outline, wizard.view, path, &values);
    // The wizard is handed a pointer to an object declared after it, which is therefore destroyed
    // first. Form_Unload below runs while both still exist.
    wizard.setDeviceTypes(&types);
    int drops = 0;
    for (auto _ : state) {
        // Row 0 is left out, so the selection is exactly kDropRows rows. Selecting again is part
        // of each measured drop.
        grid.setSelection(1, 0, kDropRows, grid.columns() - 1);
        // Over five iterations the index runs 0, 1, 0, 1, 0. Afterwards drops is 5, and (5 - 1) %
        // 2 = 0 finds the id dropped last.
        wizard.Grid2_DragDrop(chassisIds[drops++ % 2]);
    }
    if (grid.text(kDropRows, 0) != QLatin1String("*") ||
        grid.rowKey(kDropRows) != chassisIds[(drops - 1) % 2])
        state.SkipWithError("the rows were not set");
    state.counters["rows"] = kDropRows;
    state.counters["eventRuns"] = ui.eventRuns;
    wizard.Form_Unload();
}
BENCHMARK(DropOntoManyRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    kvtest::prepareTestProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
