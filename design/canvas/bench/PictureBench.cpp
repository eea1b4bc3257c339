// PictureBench.cpp - the bitmap and the SVG copy of a sheet of 2,304 x 1,728 pixels that
// holds 2,000 devices and 2,000 media, through the form's copy commands.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/SheetPainter.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/fakes/MediaDrawing.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

// Fills one large sheet with devices and media, then times the form's bitmap and SVG copy commands
// on it. Both benchmarks share the sheet through sheet(), so its construction falls outside the
// timed loops. After timing, each reads the system clipboard back to report the size of what the
// last command left there.
constexpr int kItems = 2000;
constexpr int kPerRow = 50;

// The sheet, made once for both benchmarks.
struct PictureSheet : BenchSheets {
    PictureSheet() {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
        canvas.attach();
        design = newDesign();
        window = design->TopSheet();
        // 2,000 items at 50 per row make 40 rows.
        addDeviceRing(*design, *window, kItems, kPerRow);
        form = window->DesignForm();
        QApplication::processEvents();
    }

    CanvasContext canvas{sheets};
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
    frmChild *form = nullptr;
};

// Held by a pointer that is not deleted, so no form is torn down during static destruction, when
// the application object may already be gone.
PictureSheet &sheet() {
    static PictureSheet *s = new PictureSheet; // lives until the program ends
    return *s;
}

void BitmapCopyOf2000ItemsAnd2000Media(benchmark::State &state) {
    PictureSheet &s = sheet();
    for (auto _ : state)
        s.form->CallCommand(QStringLiteral("miEditCopyAsBitmap"));
    // A clipboard without an image gives a null QImage, and both size counters then read 0.
    const QImage copied = QGuiApplication::clipboard()->image();
    state.counters["width"] = copied.width();
    state.counters["height"] = copied.height();
    state.counters["items"] = double(s.window->ScreenObjects.Count());
    state.counters["media"] = double(s.window->Medias.Count());
}
BENCHMARK(BitmapCopyOf2000ItemsAnd2000Media)->Unit(benchmark::kMillisecond)->Iterations(5);

void SvgCopyOf2000ItemsAnd2000Media(benchmark::State &state) {
    PictureSheet &s = sheet();
    for (auto _ : state)
        s.form->CallCommand(QStringLiteral("miEditCopyAsVector"));
    // Missing clipboard data and a missing SVG format both report 0; otherwise the bytes are
    // divided by 1024, so 2,048 bytes show as 2.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    state.counters["svg_kB"] = data ? double(data->data(QStringLiteral("image/svg+xml")).size()) / 1024 : 0;
}
BENCHMARK(SvgCopyOf2000ItemsAnd2000Media)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
