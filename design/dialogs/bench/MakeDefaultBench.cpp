// MakeDefaultBench.cpp - Make Default applied to every existing device of five open designs
// of 2,000 devices each: the item layout dialog's list written onto 10,000 items at once.
#include "design/dialogs/LabelDialogs.h"
#include "design/dialogs/frmDefaultLayoutOptions.h"
#include "design/dialogs/frmLayout.h"
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

constexpr int kDesigns = 5;
constexpr int kDevicesPerDesign = 2000;

struct OpenDesigns : bench::BenchSheets {
    OpenDesigns() {
        catalogue.install(model);
        kv::settings().defaultDeviceLabel = QStringLiteral("2:<0>[Arial; S=8 CENTER D=0 B=16777215 F=0]~");
        for (int d = 0; d < kDesigns; ++d)
            addDevices(*newDesign()->TopSheet(), kDevicesPerDesign);
    }
    ~OpenDesigns() { model.newFreeText = nullptr; }
    cPropertyName catalogue;
};

void BM_MakeDefaultOnEveryExistingDevice(benchmark::State &state) {
    OpenDesigns designs;
    LabelDialogs dialogs(designs.catalogue, designs.sheets);
    frmLayout &form = dialogs.layoutForm();
    // The question answers "all existing devices" only; the list alternates so that
    // every round changes every item.
    dialogs.setModalRunner([](QDialog &dialog) {
        if (auto *options = dynamic_cast<frmDefaultLayoutOptions *>(&dialog)) {
            options->chkApplyTo[0]->setChecked(false);
            options->chkApplyTo[1]->setChecked(true);
            options->Command2_Click(0);
        }
    });
    cScreenObject &item = *designs.sheets.DesignSheets.Item(1)->TopSheet()->ScreenObjects.Item(1);
    form.setActiveDevice(&item);
    form.show();
    for (auto _ : state) {
        LabelLayoutBody &body = *form.body();
        if (form.preview().Labels.Count() > 1) {
            body.ActiveLabel(form.preview().labels().last());
            body.Command1_Click(1); // Remove
        } else {
            body.Command1_Click(0); // New Label
        }
        form.Command3_Click(1);
    }
    form.hide();
    state.counters["items"] = double(kDesigns * kDevicesPerDesign);
}
BENCHMARK(BM_MakeDefaultOnEveryExistingDevice)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
