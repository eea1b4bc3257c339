// PreviewBench.cpp - a 200-page document in the preview: recording it, flipping pages
// (each flip paints the new page), and what a page holds in memory.
#include "platform/print/PreviewView.h"

#include "testing/ProcessMemory.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A page as a sheet print makes it: 400 lines, 100 boxes with labels, a picture, a header.
void fillDocument(print::PrintSurface &surface, int pages) {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    surface.StartDoc();
    surface.setHeader("Sheet 1||Page %d");
    surface.setFooter("file.kds||12/15/2026");
    for (int p = 0; p < pages; ++p) {
        // Drawing starts straight after StartDoc, so NewPage comes only between pages: 199 calls
        // for 200 pages.
        if (p > 0)
            surface.NewPage();
        for (int i = 0; i < 400; ++i) {
            surface.setPenWidth(i % 3 * 15);
            // The remainders keep both ends between 1440 and 13999 twips down: at i = 325 the
            // start wraps, 325 * 37 = 12025 giving 25.
            surface.setDrawRect(1440 + i * 20, 1440 + (i * 37) % 12000, 3000 + i * 15,
                                2000 + (i * 53) % 12000);
            surface.DrawCommand(print::DrawLine);
        }
        for (int i = 0; i < 100; ++i) {
            // Ten boxes to a row, the integer division picking the row: i = 37 gives x = 1440 + 7
            // * 900 = 7740 and y = 1440 + 3 * 1300 = 5340, its label starting at 5990, 50 below
            // the box.
            const double x = 1440 + (i % 10) * 900, y = 1440 + (i / 10) * 1300;
            surface.setDrawRect(x, y, x + 600, y + 600);
            surface.drawPicture(picture);
            surface.setCurrentX(x);
            surface.setCurrentY(y + 650);
            surface.printText(QStringLiteral("Device %1").arg(i));
        }
    }
    surface.EndDoc();
}

void BM_Record200Pages(benchmark::State &state) {
    QTemporaryDir dir;
    print::PrintSurface surface;
    surface.usePdfFile(dir.filePath("bench.pdf"));
    for (auto _ : state)
        fillDocument(surface, 200);
}
BENCHMARK(BM_Record200Pages)->Unit(benchmark::kMillisecond);

void BM_PageFlip(benchmark::State &state) {
    QTemporaryDir dir;
    // Read before the view exists, so the difference taken after recording covers the view and its
    // window as well as the pages, but none of the flips.
    const double before = kvtest::residentMegabytesAfterRelease();
    print::PreviewView view;
    view.surface().usePdfFile(dir.filePath("bench.pdf"));
    view.resize(800, 600);
    view.show();
    fillDocument(view.surface(), 200);
    const double after = kvtest::residentMegabytesAfterRelease();
    view.surface().setZoom(static_cast<double>(state.range(0)));
    int page = 1;
    for (auto _ : state) {
        // Wraps from 200 back to 1; the first pass shows page 2, so every pass asks for a
        // different page from the last.
        page = page % 200 + 1;
        view.surface().setPreviewPage(page);
        // Grabbing renders the viewport within the pass, so the painting is timed and not left to
        // a later event.
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
    qsizetype bytes = 0;
    for (int p = 0; p < view.surface().pageCount(); ++p)
        bytes += view.surface().document().pageBytes(p);
    // Megabytes to kilobytes, shared among the 200 pages: a growth of 50 MB reads as 256.
    state.counters["KB_per_page_resident"] = (after - before) * 1024 / 200;
    state.counters["KB_per_page_ops"] = static_cast<double>(bytes) / 1024 / 200;
}
BENCHMARK(BM_PageFlip)->Arg(40)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
