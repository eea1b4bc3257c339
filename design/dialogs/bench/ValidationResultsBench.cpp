// ValidationResultsBench.cpp - the results of a check that delivered 1,000 messages, each
// concerning two devices of a design of 2,000: the messages stored, the outline filled
// and the results window built with the first result highlighted.
#include "design/dialogs/ErrorDisplay.h"
#include "design/dialogs/ValidationMessages.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/frmChild.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

// Times storing the messages, filling the outline rows, and building and showing the results
// window. The design, its devices, the message texts and their results are made once before the
// timed loop. Each pass then builds a fresh ValidationMessages, fills the rows from it and hands
// both to a new ErrorDisplay.
constexpr int kMessages = 1000;
constexpr int kDevices = 2000;

void BM_FillResultsOfAThousandMessages(benchmark::State &state) {
    bench::BenchSheets designs;
    const std::shared_ptr<cDesignSheet> design = designs.newDesign();
    cSheetWindow &window = *design->TopSheet();
    bench::BenchSheets::addDevices(window, kDevices);
    designs.sheets.currentDrawingForm = window.DesignForm();
    QList<kvf::DevicePtr> devices;
    for (const std::shared_ptr<cScreenObject> &item : window.ScreenObjects)
        if (auto *surrogate = dynamic_cast<cSurrogateDevice *>(item->objActual()))
            devices.append(surrogate->KFWDevice());
    QList<QString> texts;
    QList<std::shared_ptr<kvrule::SegmentResult>> results;
    for (int i = 0; i < kMessages; ++i) {
        // With 2,000 devices collected, i = 41 gives code E1, middle number 2, segment 41 and the
        // ID of device 82; its result then names devices 82 and 83.
        texts.append(QStringLiteral("E%1 - %2 - segment too long @ Segment %3@^D%4")
                         .arg(i % 40)
                         .arg(i % 3)
                         .arg(i)
                         .arg(devices[(2 * i) % devices.size()]->ID()));
        auto result = std::make_shared<kvrule::SegmentResult>();
        result->devices = {devices[(2 * i) % devices.size()], devices[(2 * i + 1) % devices.size()]};
        results.append(result);
    }
    const kvf::SheetPtr sheet = design->sheet();
    for (auto _ : state) {
        // The callback ignores the character it is handed and looks every id up among the devices,
        // since these texts carry device ids only.
        ValidationMessages messages([&](QChar, qint64 id) -> std::shared_ptr<kvf::FrameworkRecord> {
            return sheet->DeviceSet().FindByID(id);
        });
        for (int i = 0; i < kMessages; ++i)
            messages.StoreValidationMessage(texts[i], results[i]);
        QList<ValidationRow> rows;
        messages.FillValidationResults(rows);
        // The messages are moved into the display, so a pass cannot reuse those of the pass
        // before.
        ErrorDisplay display(designs.sheets, std::move(messages), rows);
        display.show();
        // Runs the events that showing has queued, so their cost falls inside the measured time.
        QApplication::processEvents();
        benchmark::DoNotOptimize(display.ErrorOutline);
    }
    state.counters["messages"] = kMessages;
}
BENCHMARK(BM_FillResultsOfAThousandMessages)->Unit(benchmark::kMillisecond);

} // namespace
