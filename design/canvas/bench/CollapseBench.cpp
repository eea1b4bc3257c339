// CollapseBench.cpp - the collapse of 1,000 selected devices into a new collection on a
// design with 2,000 media, every one of which ends at a moved device and is redrawn.
#include "design/canvas/CanvasContext.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

// Joins devices in a ring of media, selects them all and times newCollectionWindow as it moves the
// selection into a new collection. Collapsing empties the prepared layout, so each iteration
// builds a new CollapseSheet and destroys it again, both while the timer is paused. What is timed
// is the collapse plus the events it leaves in the queue.
struct CollapseSheet : BenchSheets {
    explicit CollapseSheet(int items) {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        canvas.attach();
        design = newDesign();
        window = design->TopSheet();
        addDevices(*window, items);
        vb::Integer fit = 9;
        window->DesignForm()->SetSize(fit);
        // Each device joined to the next two: twice as many media as devices.
        const QList<std::shared_ptr<cScreenObject>> devices = window->ScreenObjects.values();
        // The modulo closes the ring: with 1,000 items, device 999 joins devices 0 and 1. That
        // gives 2 x 1,000 = 2,000 media, four ending at each device.
        for (int i = 0; i < items; ++i)
            for (int step : {1, 2}) {
                cScreenObject &a = *devices[i], &b = *devices[(i + step) % items];
                fakes::drawMedia(model, *window, a, b, fakes::joinDevices(*design, a, b, false));
            }
        for (const std::shared_ptr<cScreenObject> &item : devices)
            window->intAddToSelectedItems(item.get(), false);
        states.SetState(ST_META_SELECT);
        QApplication::processEvents();
    }
    // This body runs before the members are destroyed, so the designs close while the canvas still
    // exists. The loop relies on Unload taking the design out of DesignSheets.
    ~CollapseSheet() {
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        QApplication::processEvents();
    }

    CanvasContext canvas{sheets};
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
};

void Collapse1000With2000Media(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto sheet = std::make_unique<CollapseSheet>(1000);
        state.ResumeTiming();
        cSheetWindow *w = sheet->window->newCollectionWindow(QStringLiteral("Everything"),
                                                             QStringLiteral("Collection"), QString(), 0);
        // Processed before the timer stops, so that queued repaints count towards the collapse.
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["moved"] = w ? double(w->ScreenObjects.Count()) : 0;
        sheet.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Collapse1000With2000Media)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
