// PrintPicturesBench.cpp - printing sheets of large pictures into a PDF file: a sheet of 30
// distinct pictures of 4000 x 4000 pixels shown 600 pixels wide, printed at its own size
// (the most the resident set grew to, the pictures decoded, and how long a replay of its
// page into a preview 600 pixels wide takes), and a sheet of 10 camera photographs at the
// default size of an item (how long the printout took).
#include "design/model/PicturePixels.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/output/PrintRules.h"
#include "design/sheet/bench/BenchSheets.h"
#include "platform/print/PrintSurface.h"
#include "testing/CameraPhotographs.h"
#include "testing/ProcessMemory.h"
#include "testing/TestPictures.h"

#include "platform/pictures/Picture.h"

#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

// A sheet of one item for each picture's bytes, each item width twips wide in the picture's
// proportions, its picture read from the design's table as an opened design reads it.
struct PictureSheet : BenchSheets {
    PictureSheet(const QList<QByteArray> &pictures, double width, QSize natural) {
        design = newDesign();
        window = design->TopSheet();
        const double height = width * natural.height() / natural.width();
        for (int i = 0; i < int(pictures.size()); ++i) {
            const int index = design->KVDesignSheet()->StorePictureBytes(pictures[i]);
            cScreenObject *item =
                window->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 1000, 1000);
            item->Move(
                {float(i % 6 * (width + 300)), float(i / 6 * (height + 300)), float(width), float(height)});
            item->setItemPicture(design->StoredPicture(index, item->picturePixels()));
        }
        design->KVDesignSheet()->ClosePictureTable();
    }
    // The sheet at its own size into a PDF file; the seconds it took. Then its page
    // replayed into a preview 600 pixels wide, as the preview window paints it.
    double print() {
        print::PrintSurface surface;
        surface.usePdfFile(run.path(QStringLiteral("pictures.pdf")));
        surface.setPreviewMode(false);
        const int decodedBefore = pictures::RasterPicturesDecodedOnTheWindowThread();
        QElapsedTimer clock;
        clock.start();
        surface.StartDoc();
        modPrint::PaintSheetOnPage(surface, *window, {100, 100, 0, 0});
        surface.EndDoc();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        decoded = pictures::RasterPicturesDecodedOnTheWindowThread() - decodedBefore;
        const print::RecordedDocument &document = surface.document();
        pictures = document.pictureCount();
        held = double(document.heldPictureBytes()) / (1 << 20);
        keptAside = double(document.keptAsideBytes()) / (1 << 20);
        const double scale = 600 / document.page(0).size.width();
        QImage preview((document.page(0).size * scale).toSize(), QImage::Format_RGB32);
        preview.fill(Qt::white);
        clock.restart();
        {
            QPainter painter(&preview);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            document.replay(0, painter, scale);
        }
        replay = double(clock.nsecsElapsed()) / 1e9;
        return seconds;
    }

    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
    int pictures = 0;
    int decoded = 0;
    double held = 0;
    double keptAside = 0;
    double replay = 0;
};

// 30 distinct pictures of 4000 x 4000 pixels, each of one colour (small PNGs), shown 600
// pixels wide: the most the resident set grew to while the sheet was printed, and what the
// printout kept aside in the temporary folder.
void BM_Print30DistinctPicturesOf4000Pixels(benchmark::State &state) {
    QList<QByteArray> pictures;
    for (int p = 0; p < 30; ++p) {
        QImage picture(4000, 4000, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(p * 12, 200, 200));
        pictures.append(kvtest::pngOf(picture));
    }
    PictureSheet sheet(pictures, 600 * 15, QSize(4000, 4000));
    pictures.clear();
    double before = 0, peak = 0, seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = kvtest::residentMegabytesAfterRelease();
        kvtest::resetPeakResident();
        state.ResumeTiming();
        seconds = sheet.print();
        state.PauseTiming();
        peak = kvtest::peakResidentMegabytes();
        state.ResumeTiming();
    }
    state.counters["resident_before_MB"] = before;
    state.counters["peak_resident_MB"] = peak;
    state.counters["print_s"] = seconds;
    state.counters["pictures"] = sheet.pictures;
    state.counters["decoded"] = sheet.decoded;
    state.counters["held_MB"] = sheet.held;
    state.counters["kept_aside_MB"] = sheet.keptAside;
    state.counters["preview_replay_s"] = sheet.replay;
}
BENCHMARK(BM_Print30DistinctPicturesOf4000Pixels)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10 photographs of a camera (4000 x 3000 pixels, 22 MB PNGs) on items of the default size:
// how long the printout took.
void BM_Print10CameraPhotographs(benchmark::State &state) {
    QList<QByteArray> photographs;
    for (int p = 0; p < 10; ++p)
        photographs.append(kvtest::cameraPhotographPng(p));
    PictureSheet sheet(photographs, kDefaultItemPixels * 4 / 3 * 15, QSize(4000, 3000));
    photographs.clear();
    double seconds = 0;
    for (auto _ : state)
        seconds = sheet.print();
    state.counters["print_ms"] = seconds * 1000;
    state.counters["pictures"] = sheet.pictures;
}
BENCHMARK(BM_Print10CameraPhotographs)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
