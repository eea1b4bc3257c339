// ShapesBench.cpp - storing the freeform shapes of 20 sheet windows of 200 unchanged
// shapes each, as leaving the draw tool does: every window restacked, every shape
// compared with its record, nothing written.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/FreeDrawing.h"
#include "design/canvas/ShapeCommands.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/frmChild.h"
#include "platform/framework/FrameworkDesignSheet.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

struct ShapeSheets : BenchSheets {
    ShapeSheets(int windows, int shapesEach) {
        canvas.attach();
        design = newDesign();
        for (int w = 0; w < windows; ++w) {
            std::shared_ptr<cSheetWindow> window = w == 0 ? design->TopSheet() : design->NewWindow(1);
            ShapeCommands &commands = *ShapeCommands::of(*window->DesignForm());
            for (int i = 0; i < shapesEach; ++i) {
                const float x = float(300 + (i % 20) * 500), y = float(300 + (i / 20) * 500);
                // Lines, rectangles and ovals, as a planner draws them.
                const vb::Integer type = vb::Integer(i % 3 == 0 ? -1 : (i % 3 == 1 ? 0 : 2));
                commands.Create_Shape(type, x, y, x + 400, y + 300, 1, 1, 0, 0, 0xFFFFFF, false, false);
            }
        }
        FreeDrawing::SaveAllShapes(sheets); // the first save makes the records
        QApplication::processEvents();
    }
    CanvasContext canvas{sheets};
    std::shared_ptr<cDesignSheet> design;
};

void SaveAllShapesUnchanged(benchmark::State &state) {
    ShapeSheets s(20, 200);
    kvf::FrameworkDesignSheet &sheet = *s.design->KVDesignSheet();
    sheet.Checkpoint();
    for (auto _ : state)
        FreeDrawing::SaveAllShapes(s.sheets);
    int shapes = 0;
    for (const std::shared_ptr<cSheetWindow> &window : s.design->SheetWindows)
        shapes += int(window->ShapesCollection.Count());
    state.counters["shapes"] = shapes;
    state.counters["written"] = sheet.DirtySinceCheckpoint() ? 1 : 0;
}
BENCHMARK(SaveAllShapesUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
