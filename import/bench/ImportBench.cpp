// ImportBench.cpp - from the mapping screen to a filled device grid, with all 34 device
// properties mapped: a 30,000-line CSV of 40 columns and a 10,000-record dBase file of
// 40 fields, each value checked on its way in.
#include "import/PropertyMapping.h"
#include "import/SourceTypes.h"
#include "import/tests/ImportFixture.h"
#include "platform/dao/sources/tests/DbfWriter.h"
#include "testing/TestFiles.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace kvimport;
using namespace kvimport::test;

// Times the step from the mapping screen to the device grid for two generated sources. The file
// builders ask kindOfField what each field must hold, so that the property row it feeds gets a
// value of the kind it checks. MappedWizard then drives the wizard's own events up to the finished
// mapping, outside the timed loop. toFilledDeviceGrid times one NextButton_Click per iteration and
// goes back with Previous_Click while the clock is paused.
constexpr int kFields = 40;

// What kind of value the property row fed by field f checks: numbers, dates or none.
enum class Kind { Text, Number, Date };
// Field 0 feeds row 1 and is a number; field 5 feeds row 6 and is a date. The cases must stay in
// step with the kinds the property rows check, or checked rows would be fed plain text.
Kind kindOfField(int field) {
    switch (field + 1) { // field f feeds property row f + 1
    case 1:
    case 2:
    case 7:
    case 19:
    case 21:
    case 22:
    case 24:
        return Kind::Number;
    case 6:
    case 15:
    case 18:
        return Kind::Date;
    default:
        return Kind::Text;
    }
}

// Record 13 gives 13.5 in a number field and 2/14/1999 in a date field. Days stop at 28, so they
// exist in every month.
QByteArray value(int field, int record) {
    switch (kindOfField(field)) {
    case Kind::Number:
        return QByteArray::number(record % 5000) + ".5";
    case Kind::Date:
        return QByteArray::number(1 + record % 12) + '/' + QByteArray::number(1 + record % 28) + "/1999";
    default:
        return "device " + QByteArray::number(record) + " value " + QByteArray::number(field);
    }
}

QByteArray csvFile(int lines) {
    QByteArray bytes;
    for (int r = 0; r < lines; ++r) {
        for (int f = 0; f < kFields; ++f) {
            // The generated values hold no comma or quote, so the fields can be joined without
            // quoting.
            if (f)
                bytes += ',';
            bytes += value(f, r);
        }
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray dbfFile(int records) {
    sourcetest::DbfSpec spec;
    for (int f = 0; f < kFields; ++f) {
        const QByteArray name = "F" + QByteArray::number(f);
        switch (kindOfField(f)) {
        case Kind::Number:
            // The widest number is 4999.5, six characters, which fits the width of 8 with one
            // decimal.
            spec.fields.append({name, 'N', 8, 1});
            break;
        case Kind::Date:
            spec.fields.append({name, 'D', 8});
            break;
        default:
            spec.fields.append({name, 'C', 30});
        }
    }
    for (int r = 0; r < records; ++r) {
        sourcetest::DbfRecordSpec record;
        // A dBase date is stored as eight digits, year first, so value() cannot supply it. Record
        // 13 gives 19990215.
        for (int f = 0; f < kFields; ++f)
            record.values.append(kindOfField(f) == Kind::Date
                                     ? "1999" + QByteArray::number(1 + r % 12).rightJustified(2, '0') + "15"
                                     : value(f, r));
        spec.records.append(record);
    }
    return sourcetest::dbfFile(spec);
}

// A wizard on screen 3 with the source open and field f mapped to property row f + 1.
class MappedWizard {
public:
    // The path is queued before the second Next, which asks for the file. A source that fails to
    // open is not reported here; toFilledDeviceGrid finds it by the screen number.
    MappedWizard(int type, const QString &name, const QByteArray &bytes) {
        const QString path = installation.data(name);
        kvtest::writeFile(path, bytes);
        wizard.Form_Load();
        wizard.NextButton_Click();
        wizard.List2_Click(type);
        ui.files.push_back(path);
        wizard.NextButton_Click();
        for (int row = 1; row <= kPropertyRows; ++row) {
            wizard.List2_Click(row - 1);
            // DragDrop takes no position, so the target row comes from the DragOver before it.
            wizard.Grid1_DragOver(rowMiddle(row), rowTop);
            wizard.Grid1_DragDrop();
        }
    }
    ~MappedWizard() { wizard.Form_Unload(); }

    // The order matters: the wizard is built on ui, so it is declared after it and destroyed
    // before it, with the installation going last.
    Installation installation;
    FakeUi ui;
    ImportWizard wizard{ui};
};

void toFilledDeviceGrid(benchmark::State &state, MappedWizard &mapped, int expectedRows) {
    ImportWizard &wizard = mapped.wizard;
    if (wizard.currentScreen != 3) {
        state.SkipWithError("the source did not open");
        return;
    }
    for (auto _ : state) {
        wizard.NextButton_Click();
        state.PauseTiming();
        // The grid has one row more than the records, so 10,000 records make 10,001 rows.
        if (wizard.currentScreen != 4 || wizard.deviceGrid().grid().rows() != expectedRows + 1)
            state.SkipWithError(qPrintable(QStringLiteral("the device grid was not filled: ") +
                                           mapped.installation.prompts().join(QLatin1Char(' '))));
        wizard.Previous_Click();
        state.ResumeTiming();
    }
    state.counters["rows"] = expectedRows;
}

void CsvToDeviceGrid(benchmark::State &state) {
    MappedWizard mapped(srcText, QStringLiteral("devices.txt"), csvFile(30000));
    toFilledDeviceGrid(state, mapped, 30000);
}
BENCHMARK(CsvToDeviceGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void DbfToDeviceGrid(benchmark::State &state) {
    MappedWizard mapped(6, QStringLiteral("devices.dbf"), dbfFile(10000));
    toFilledDeviceGrid(state, mapped, 10000);
}
BENCHMARK(DbfToDeviceGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    kvtest::prepareTestProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
