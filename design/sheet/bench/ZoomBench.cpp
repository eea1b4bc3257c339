// ZoomBench.cpp - zooming a sheet window of 5,000 devices in and out (1.0 -> 2.0 -> 1.0),
// the time of one step. Each step must repaint the drawing area once and write nothing to
// the framework; the counters say whether it did.
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/frmChild.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

constexpr int kItems = 5000;

// One design with one window of kItems devices, shown in an MDI area.
struct BigSheet : bench::BenchSheets {
    BigSheet() {
        design = newDesign();
        window = design->TopSheet();
        addDevices(*window, kItems);
        vb::Integer fit = 9;
        window->DesignForm()->SetSize(fit);
        design->KVDesignSheet()->Checkpoint();
        QApplication::processEvents();
    }

    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
};

void ZoomInAndOut(benchmark::State &state) {
    BigSheet sheet;
    frmChild &form = *sheet.window->DesignForm();
    bench::PaintCounter counter;
    form.vsViewPort1->view()->viewport()->installEventFilter(&counter);
    int steps = 0;
    for (auto _ : state) {
        form.setSngZoomFactor(steps % 2 == 0 ? 2.0f : 1.0f);
        QApplication::processEvents(); // the repaint belongs to the step
        ++steps;
    }
    state.counters["items"] = double(sheet.window->ScreenObjects.Count());
    state.counters["paints_per_step"] = double(counter.paints) / steps;
    state.counters["framework_writes"] = sheet.design->KVDesignSheet()->DirtySinceCheckpoint() ? 1 : 0;
}
BENCHMARK(ZoomInAndOut)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
