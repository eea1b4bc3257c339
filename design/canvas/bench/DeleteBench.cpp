// DeleteBench.cpp - deleting a device that 200 media end at (each media recorded and
// taken off every window), Undo of a deletion of 1,000 records (750 devices and the 250
// media between them) in its two passes, and a paste of 500 copied devices.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/DeletedItems.h"
#include "design/canvas/cClipboard.h"
#include "design/model/ItemActual.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"
#include "platform/framework/SheetRecords.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

// A design of CRV-H824 devices in rows of 50 whose drawing form has its commands, with
// the program's undo store.
struct DeleteSheet : BenchSheets {
    explicit DeleteSheet(int items) {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        // The store and the clipboard are handed over before the canvas is attached and the first
        // design is made, so no form exists without them.
        sheets.undoStore = &store;
        canvas.clipboard = &clipboard;
        canvas.attach();
        design = newDesign();
        window = design->TopSheet();
        // Item 53 lands in column 3 of row 1, at x = 600 + 3 x 700 = 2700 and y = 600 + 700 =
        // 1300.
        for (int i = 0; i < items; ++i)
            window->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"),
                                 float(600 + (i % 50) * 700), float(600 + (i / 50) * 700));
        form = window->DesignForm();
        QApplication::processEvents();
    }
    // The designs must close here, because the store, the clipboard and the canvas are destroyed
    // right after this body, while closing forms may still use them.
    ~DeleteSheet() {
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        QApplication::processEvents();
    }
    // Positions count from 1 and must exist, as the result is dereferenced unchecked.
    cScreenObject &item(int position) { return *window->ScreenObjects.Item(position); }
    // A media on new ports of both, drawn straight.
    void join(cScreenObject &a, cScreenObject &b) {
        fakes::drawMedia(model, *window, a, b, fakes::joinDevices(*design, a, b, false));
    }

    DeletedItems store;
    cClipboard clipboard{framework};
    CanvasContext canvas{sheets};
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
    frmChild *form = nullptr;
};

void DeleteDeviceWith200Media(benchmark::State &state) {
    DeleteSheet s(201);
    // The framework record is kept instead of the screen object, so that the hub can be looked up
    // again after each deletion and Undo.
    const std::shared_ptr<kvf::FrameworkRecord> hub = s.item(1).objActual()->frameworkRecord();
    // Items 2 to 201 each get one media to item 1, which makes the 200.
    for (int i = 2; i <= 201; ++i)
        s.join(s.item(1), s.item(i));
    for (auto _ : state) {
        state.PauseTiming();
        // The store is empty on the first pass. On later passes Undo brings back the hub and its
        // media off the clock, so every deletion starts from the same sheet; the media counter
        // below shows whether all of them returned.
        if (s.store.HoldsItems())
            s.form->CallCommand(QStringLiteral("miEditUndo_Click"));
        s.window->intAddToSelectedItems(s.design->GetScreenObject(hub), true);
        state.counters["media"] = double(s.window->Medias.Count());
        state.ResumeTiming();
        s.form->CallCommand(QStringLiteral("miEditDelete_Click"));
        QApplication::processEvents();
    }
    // No Undo follows the last deletion, so the store still holds its records here.
    state.counters["records"] = double(s.store.Count());
}
BENCHMARK(DeleteDeviceWith200Media)->Unit(benchmark::kMillisecond)->Iterations(5);

void UndoOf1000Records(benchmark::State &state) {
    DeleteSheet s(750);
    // Pairs (1, 2), (3, 4) up to (499, 500) give 250 media, and items 501 to 750 stay unjoined:
    // 750 + 250 = 1,000 records.
    for (int i = 1; i < 500; i += 2)
        s.join(s.item(i), s.item(i + 1));
    for (auto _ : state) {
        state.PauseTiming();
        // Selecting and deleting happen off the clock. The timed Undo restores the sheet, which is
        // also what the next iteration deletes.
        s.form->CallCommand(QStringLiteral("miEditSelectAll_Click"));
        s.form->CallCommand(QStringLiteral("miEditDelete_Click"));
        state.counters["records"] = double(s.store.Count());
        QApplication::processEvents();
        state.ResumeTiming();
        s.form->CallCommand(QStringLiteral("miEditUndo_Click"));
        QApplication::processEvents();
    }
    // Read after the last Undo, so these two counters tell how much of the design came back.
    state.counters["items"] = double(s.window->ScreenObjects.Count());
    state.counters["media"] = double(s.window->Medias.Count());
}
BENCHMARK(UndoOf1000Records)->Unit(benchmark::kMillisecond)->Iterations(3);

void Paste500Items(benchmark::State &state) {
    DeleteSheet s(500);
    s.form->CallCommand(QStringLiteral("miEditSelectAll_Click"));
    s.form->CallCommand(QStringLiteral("miEditCopy_Click"));
    // Pasted items are not removed between iterations, so each paste works on a fuller sheet than
    // the one before. If every item is pasted, the count goes from 500 to 2,000 over three
    // iterations.
    for (auto _ : state) {
        // Set again before each paste, so that all iterations start from the same point.
        s.form->sngLastX = 600;
        s.form->sngLastY = 600;
        s.form->CallCommand(QStringLiteral("Paste"));
        QApplication::processEvents();
    }
    state.counters["clip items"] = double(s.clipboard.Count());
    state.counters["items"] = double(s.window->ScreenObjects.Count());
}
BENCHMARK(Paste500Items)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
