// PhotographDesignBench.cpp - a design of 30 camera photographs (4000 x 3000 pixels, 22 MB
// PNGs) in square items: its open (when the window answered, when every picture had
// arrived, the longest the window thread was busy between two turns of its event loop
// meanwhile, and how many pictures it decoded itself), and Select All + Copy of its items
// (how much the resident set grew for as long as the copy stays).
#include "design/canvas/CanvasContext.h"
#include "design/canvas/cClipboard.h"
#include "design/model/PicturePixels.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/LargeDesign.h"
#include "design/sheet/frmChild.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureFill.h"
#include "testing/CameraPhotographs.h"
#include "testing/PicturesArriving.h"
#include "testing/ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

// Writes a design full of large photographs to a file once, then times opening that file and
// copying all its items. Both benchmarks take the file from the one PhotographDesign behind
// photographs(), and each opens and unloads a design of its own. The open is split into several
// counters, because the single benchmark time covers both the window's answer and the later
// arrival of the pictures.
constexpr int kPhotographs = 30;

// The design file, written once: each photograph on a square item of 1440 twips.
struct PhotographDesign : bench::LargeDesign {
    PhotographDesign() {
        canvas.clipboard = &clipboard;
        canvas.attach();
        path = run.path(QStringLiteral("photographs.kds"));
        const std::shared_ptr<cDesignSheet> design = newDesign();
        cSheetWindow &window = *design->TopSheet();
        // Six items go in a row: photograph 7 lands at x = 1000 + 1 x 1800 = 2800 and y = 2800.
        // With a side of 1440 this leaves a gap of 360 between neighbours.
        for (int i = 0; i < kPhotographs; ++i) {
            cScreenObject *item = window.AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"),
                                                      float(1000 + i % 6 * 1800), float(1000 + i / 6 * 1800));
            // The picture bytes go into the design itself and the item refers to them by index, so
            // the saved file carries the photographs.
            const int index = design->KVDesignSheet()->StorePictureBytes(kvtest::cameraPhotographPng(i));
            item->objActual()->SetMember(QStringLiteral("DisplayIcon"), index);
            item->Move({item->Left(), item->Top(), 1440, 1440});
        }
        // The design is saved and closed here, so that the benchmarks have to open it from the
        // file.
        design->SaveWithName(path);
        design->KVDesignSheet()->Checkpoint();
        design->Unload();
        QApplication::processEvents();
        deleteClosedWindows();
    }

    CanvasContext canvas{sheets};
    cClipboard clipboard{framework};
    QString path;
};

// Built on first use, so whichever benchmark runs first pays for it outside its timed loop. The
// post routine deletes it while QApplication is being destroyed, earlier than static destruction
// would.
PhotographDesign &photographs() {
    static PhotographDesign *design = [] {
        qAddPostRoutine([] { delete design; });
        return new PhotographDesign;
    }();
    return *design;
}

void OpenDesignOf30PhotographsInSquareItems(benchmark::State &state) {
    PhotographDesign &s = photographs();
    double answerMs = 0, arrivedMs = 0, longestMs = 0;
    int decodedHere = 0, shown = 0;
    for (auto _ : state) {
        // The decode count is a running total, so only the difference across the open belongs to
        // this iteration.
        const int decodedBefore = pictures::RasterPicturesDecodedOnTheWindowThread();
        QElapsedTimer clock;
        clock.start();
        std::shared_ptr<cDesignSheet> design = s.open(s.path);
        answerMs = double(clock.nsecsElapsed()) / 1e6;
        // The wait returns the longest busy stretch. The clock is not restarted, so all_arrived_ms
        // includes answer_ms.
        longestMs = kvtest::waitForEveryPictureDrawnLater();
        arrivedMs = double(clock.nsecsElapsed()) / 1e6;
        decodedHere = pictures::RasterPicturesDecodedOnTheWindowThread() - decodedBefore;
        state.PauseTiming();
        shown = 0;
        // Each comparison adds 0 or 1, so an item with no picture or one of another size is left
        // out. A complete open shows 30.
        for (const std::shared_ptr<cScreenObject> &item : design->TopSheet()->ScreenObjects)
            shown += item->ItemPicture() && item->ItemPicture()->Picture().naturalSize() == QSize(4000, 3000);
        // Closing is off the clock. The local reference is dropped before the events run and the
        // closed windows are deleted.
        design->Unload();
        design.reset();
        QApplication::processEvents();
        s.deleteClosedWindows();
        s.forgetRecordedCalls();
        state.ResumeTiming();
    }
    state.counters["answer_ms"] = answerMs;
    state.counters["all_arrived_ms"] = arrivedMs;
    state.counters["longest_busy_ms"] = longestMs;
    state.counters["decoded_on_window_thread"] = decodedHere;
    state.counters["shown"] = shown;
}
BENCHMARK(OpenDesignOf30PhotographsInSquareItems)->Unit(benchmark::kMillisecond)->Iterations(1);

void SelectAllCopyOf30Photographs(benchmark::State &state) {
    PhotographDesign &s = photographs();
    std::shared_ptr<cDesignSheet> design = s.open(s.path);
    // All pictures must have arrived before the first memory reading, or their late arrival would
    // be counted as growth caused by the copy.
    pictures::PictureFill::waitForAll();
    frmChild *form = design->TopSheet()->DesignForm();
    double grownMb = 0;
    int copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = kvtest::residentMegabytesAfterRelease();
        state.ResumeTiming();
        form->CallCommand(QStringLiteral("miEditSelectAll_Click"));
        form->CallCommand(QStringLiteral("miEditCopy_Click"));
        state.PauseTiming();
        // Read while the clipboard still holds the copy, so the difference is what the copy keeps
        // occupied, not a passing peak.
        grownMb = kvtest::residentMegabytesAfterRelease() - before;
        copied = s.clipboard.Count();
        state.ResumeTiming();
    }
    state.counters["grown_MB"] = grownMb;
    state.counters["copied"] = copied;
    design->Unload();
    QApplication::processEvents();
    s.deleteClosedWindows();
}
BENCHMARK(SelectAllCopyOf30Photographs)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
