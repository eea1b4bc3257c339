// PrintBench.cpp - the preview of a sheet of 2,000 labelled devices, 2,000 media (each line
// five strokes on paper) and 200 freeform shapes: the page built by the print engine and
// painted in a page view at the preview's first zoom of 40 per cent.
#include "design/model/cPropertyName.h"
#include "design/model/cScreenObject.h"
#include "design/model/cShape.h"
#include "design/output/PrintContext.h"
#include "design/output/modPrint.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "platform/print/PreviewView.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

// Times how long a crowded sheet takes to become a painted preview. One fixture is built on first
// use and shared by all iterations; its context hands the engine the surface of a PreviewView, so
// what PrintSheet records is what the view then paints. The counters are read after the loop and
// describe the last iteration.
constexpr int kItems = 2000;
constexpr int kShapes = 200;
constexpr int kPerRow = 50;

struct PrintSheetBench : BenchSheets {
    PrintSheetBench() {
        catalogue.install(model); // real labels from the default label string
        kv::settings().defaultDeviceLabel = QStringLiteral("6:<1>[Arial; S=8 CENTER D=2 B=16777215 F=0]~");
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        design = newDesign();
        window = design->TopSheet();
        addDeviceRing(*design, *window, kItems, kPerRow);
        frmChild *form = window->DesignForm();
        for (int i = 0; i < kShapes; ++i) {
            auto *control = new controls::Shape(form->picWorkarea);
            // Cycles through shape values 0 to 5. Since 3 divides 6, the border width below is
            // fixed for each value: shape 4 always gets 1 + 4 % 3 = 2.
            control->setShape(i % 6);
            // Twenty shapes a row, ten rows, without overlap: shape 47 is in column 7 of row 2, at
            // x = 300 + 7 * 1700 = 12200 and y = 300 + 2 * 2500 = 5300.
            control->setGeometry(QRectF(300 + (i % 20) * 1700, 300 + (i / 20) * 2500, 1200, 800));
            control->setBorderWidth(1 + i % 3);
            control->setVisible(true);
            auto shape = std::make_shared<cShape>();
            shape->setMyShape(control, window.get());
            // Keys run from "1" to "200", so each shape has its own.
            window->ShapesCollection.Add(shape, QString::number(i + 1));
        }
        view.surface().usePdfFile(run.path(QStringLiteral("bench.pdf")));
        view.resize(900, 1000);
        context.vsPrinter1 = [this]() -> print::PrintSurface & { return view.surface(); };
        window->shtPrtExpandToFill = true;
        window->shtPrtBorderAround = true;
        window->shtPrtHeaderLeft = QStringLiteral("&S");
        window->shtPrtFooterCenter = QStringLiteral("Page %d");
        // Delivers events queued during the setup now, so that they don't fall into the first
        // timed iteration.
        QApplication::processEvents();
    }

    cPropertyName catalogue;
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
    print::PreviewView view;
    PrintContext context;
};

PrintSheetBench &sheet() {
    static PrintSheetBench *s = new PrintSheetBench; // lives until the program ends
    return *s;
}

void PreviewOf2000Items2000MediaAnd200Shapes(benchmark::State &state) {
    // Building the sheet happens here, ahead of the loop, and is not timed.
    PrintSheetBench &s = sheet();
    // Declared outside the loop so that the last picture is still there for the width counter.
    QPixmap shown;
    for (auto _ : state) {
        modPrint::PrintSheet(s.context, *s.window, false, false);
        s.view.surface().setZoom(40);
        shown = s.view.grab(); // the page painted as the preview shows it
    }
    const print::RecordedDocument &document = s.view.surface().document();
    // An empty document has no page 0 to ask, so it reports 0; otherwise this counter and the next
    // cover the first page only.
    state.counters["ops"] = document.pageCount() ? double(document.page(0).ops.size()) : 0;
    state.counters["page_kB"] = document.pageCount() ? double(document.pageBytes(0)) / 1024 : 0;
    state.counters["shown_px"] = shown.width();
}
BENCHMARK(PreviewOf2000Items2000MediaAnd200Shapes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
