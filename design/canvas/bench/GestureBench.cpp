// GestureBench.cpp - the mouse and keyboard on big sheets: a rubber band over 5,000
// items and select all of 5,000 (each must repaint the drawing area once), BulkMove of
// 1,000 selected items with their media, one move step of a selection with ten drag
// lines (no item may be redrawn), and SetState with its trace line.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/CanvasStates.h"
#include "design/canvas/SheetGestures.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "platform/common/Media.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

// A design of devices in rows of 100 whose drawing form has its mouse and key handlers.
struct GestureSheet : BenchSheets {
    explicit GestureSheet(int items) {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        canvas.attach();
        design = newDesign();
        window = design->TopSheet();
        static const char *const kParts[] = {"CRV-H812", "CRV-H824", "CRV-S1600", "CRV-R200", "CRV-B2"};
        for (int i = 0; i < items; ++i)
            window->AddNewDevice(QStringLiteral("CRV"), QLatin1String(kParts[i % 5]),
                                 float(600 + (i % 100) * 700), float(600 + (i / 100) * 700));
        vb::Integer fit = 9;
        window->DesignForm()->SetSize(fit);
        form = window->DesignForm();
        gestures = SheetGestures::of(*form);
        states.SetState(ST_META_SELECT);
        QApplication::processEvents();
    }
    ~GestureSheet() {
        // The forms go while the canvas they were given still stands.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        QApplication::processEvents();
    }
    // A media drawn straight between the items at positions a and b of the window.
    void join(int a, int b) {
        cScreenObject &first = *window->ScreenObjects.Item(a), &second = *window->ScreenObjects.Item(b);
        fakes::drawMedia(model, *window, first, second, fakes::joinDevices(*design, first, second, false));
    }

    CanvasContext canvas{sheets};
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
    frmChild *form = nullptr;
    SheetGestures *gestures = nullptr;
};

void MarqueeOver5000Items(benchmark::State &state) {
    GestureSheet s(5000);
    PaintCounter counter;
    s.form->vsViewPort1->view()->viewport()->installEventFilter(&counter);
    const float right = float(s.form->picWorkarea->Width()), bottom = float(s.form->picWorkarea->Height());
    int runs = 0;
    for (auto _ : state) {
        s.window->setObjActiveItem(nullptr);
        QApplication::processEvents();
        const int before = counter.paints;
        s.gestures->picWorkarea_MouseDown(controls::vbLeftButton, 0, 1, 1);
        s.gestures->picWorkarea_MouseMove(controls::vbLeftButton, 0, right - 1, bottom - 1);
        s.gestures->picWorkarea_MouseUp(controls::vbLeftButton, 0, right - 1, bottom - 1);
        QApplication::processEvents(); // the repaint belongs to the gesture
        state.counters["paints"] = double(counter.paints - before);
        ++runs;
    }
    state.counters["selected"] = double(s.window->SelectedItems.Count());
}
BENCHMARK(MarqueeOver5000Items)->Unit(benchmark::kMillisecond)->Iterations(5);

void SelectAll5000(benchmark::State &state) {
    GestureSheet s(5000);
    PaintCounter counter;
    s.form->vsViewPort1->view()->viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        state.PauseTiming();
        s.window->setObjActiveItem(nullptr);
        QApplication::processEvents();
        const int before = counter.paints;
        state.ResumeTiming();
        s.form->CallCommand(QStringLiteral("miEditSelectAll_Click"));
        QApplication::processEvents();
        state.counters["paints"] = double(counter.paints - before);
    }
    state.counters["selected"] = double(s.window->SelectedItems.Count());
}
BENCHMARK(SelectAll5000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BulkMove1000WithMedia(benchmark::State &state) {
    GestureSheet s(1000);
    for (int i = 1; i + 1 <= 1000; i += 2)
        s.join(i, i + 1);
    s.form->CallCommand(QStringLiteral("miEditSelectAll_Click"));
    int step = 0;
    for (auto _ : state) {
        const float d = step++ % 2 == 0 ? 150.f : -150.f;
        s.gestures->BulkMove(d, d);
        QApplication::processEvents();
    }
    state.counters["items"] = double(s.window->SelectedItems.Count());
    state.counters["media"] = double(s.window->Medias.Count());
}
BENCHMARK(BulkMove1000WithMedia)->Unit(benchmark::kMillisecond)->Iterations(10);

void MoveStepWithTenDragLines(benchmark::State &state) {
    GestureSheet s(13);
    for (int i = 2; i <= 13; ++i)
        s.join(1, i);
    cScreenObject &hub = *s.window->ScreenObjects.Item(1);
    const int index = hub.Control()->Index();
    s.gestures->imgDevice_MouseDown(index, controls::vbLeftButton, 0, 50, 50);
    s.gestures->imgDevice_MouseMove(index, controls::vbLeftButton, 0, 200, 50);
    PaintCounter counter;
    s.form->vsViewPort1->view()->viewport()->installEventFilter(&counter);
    int step = 0;
    for (auto _ : state) {
        const float x = step++ % 2 == 0 ? 260.f : 200.f;
        s.gestures->imgDevice_MouseMove(index, controls::vbLeftButton, 0, x, 50);
        QApplication::processEvents();
    }
    state.counters["drag_lines"] = double(s.gestures->dragLines().size());
    state.counters["paints_per_step"] = double(counter.paints) / step;
    // The item stays hidden and in its place: only the outline and the lines move.
    state.counters["item_visible"] = hub.Visible() ? 1 : 0;
    s.gestures->imgDevice_MouseUp(index, controls::vbLeftButton, 0, 200, 50);
}
BENCHMARK(MoveStepWithTenDragLines)->Unit(benchmark::kMicrosecond)->Iterations(200);

void SetStateWithItsTraceLine(benchmark::State &state) {
    BenchSheets sheet;
    CanvasStates states(sheet.model);
    kv::LogWriter previous = kv::setLogWriter([](int, const QString &) {});
    int i = 0;
    for (auto _ : state)
        states.SetState(i++ % 2 == 0 ? ST_Select : ST_Working);
    kv::setLogWriter(previous);
}
BENCHMARK(SetStateWithItsTraceLine)->Unit(benchmark::kMicrosecond);

} // namespace
