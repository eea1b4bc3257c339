// SaveAfterDropsBench.cpp - 120 quick drawings of proportions of their own (or 28 camera
// photographs), dropped onto a design from a palette whose cells still stand in for them,
// and the design saved at once: the longest the window thread was held (by a drop or by the
// save, both of which run on it), the save's own time, and how many items the file stores in
// their pictures' proportions. The pictures drawn later are held until the save has ended, as
// a palette's fill that has not come so far leaves them.
#include "design/model/ItemActual.h"
#include "design/model/cItemPicture.h"
#include "design/palettes/PaletteSurface.h"
#include "design/palettes/cDevicePalette.h"
#include "design/sheet/bench/LargeDesign.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureFill.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/pictures/tests/ReaderFixtures.h"
#include "testing/CameraPhotographs.h"

#include <QColor>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <benchmark/benchmark.h>
#include <cmath>
#include <optional>

using namespace kvdesign;

namespace {

// A drawing of some 300 to 2,400 pixels a side, in proportions of its own from 1:2 to 8:1,
// that takes the reader a few hundredths of a second: a dashed polyline of 30 points, its
// colour its own.
QByteArray quickDrawing(int variant, QSize &size) {
    size = QSize(60 + variant * 37 % 181, 30 + variant * 53 % 91) * 10;
    QByteArray points;
    for (int i = 0; i < 30; ++i)
        points += QByteArray::number((i * 37 + variant) % size.width()) + ',' +
                  QByteArray::number(i * 53 % size.height()) + ' ';
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + QByteArray::number(size.width()) +
           "' height='" + QByteArray::number(size.height()) +
           "'><polyline fill='none' stroke-width='60' stroke-dasharray='4 4' stroke='" +
           QColor::fromHsv(variant * 3 % 360, 200, 200).name().toLatin1() + "' points='" + points +
           "'/></svg>";
}

// A picture, and its own size.
struct Sized {
    QByteArray bytes;
    QSize size;
};

QByteArray digestOf(const QByteArray &bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A palette file of a device for each picture, showing it.
struct DropsBench : bench::LargeDesign {
    explicit DropsBench(const QList<Sized> &pictures) {
        paletteFile = run.path(QStringLiteral("dropped.kdp"));
        kvf::SheetPtr sheet = framework.NewSheet();
        for (const Sized &picture : pictures) {
            sizes.insert(digestOf(picture.bytes), picture.size);
            sheet->DeviceSet().CreateFromRowId(1)->SetMember(QStringLiteral("DisplayIcon"),
                                                             sheet->StorePictureBytes(picture.bytes));
        }
        sheet->SaveSheetAs(paletteFile);
        sheet->CloseSheet(false);
    }

    // The saved design opened again: its devices, and those in their pictures' proportions.
    void countStored(const QString &path, int &devices, int &inTheirOwn) {
        const std::shared_ptr<cDesignSheet> design = open(path);
        devices = inTheirOwn = 0;
        for (const std::shared_ptr<cScreenObject> &item : design->TopSheet()->ScreenObjects) {
            if (item->intType() != sotDevice)
                continue;
            ++devices;
            const QSize own = sizes.value(
                digestOf(design->KVDesignSheet()->PictureBytes(int(item->objActual()->DisplayIcon()))));
            if (own.isValid() &&
                std::abs(item->Width() / item->Height() - double(own.width()) / own.height()) < 0.02)
                ++inTheirOwn;
        }
        design->KVDesignSheet()->Checkpoint();
        design->Unload();
        QApplication::processEvents();
        deleteClosedWindows();
    }

    PaletteContext paletteContext{model, framework, {}};
    QString paletteFile;
    QHash<QByteArray, QSize> sizes; // digest of a picture's bytes -> its own size
};

// Each iteration opens the palette with every cell standing in, drops every cell onto a new
// design and saves it at once.
void dropAndSaveAtOnce(benchmark::State &state, const QList<Sized> &pictures) {
    DropsBench bench(pictures);
    double longestMs = 0, saveMs = 0, longestDropMs = 0;
    int standingIn = 0, stored = 0, inTheirOwn = 0;
    for (auto _ : state) {
        std::optional<kvtest::HeldLaterPictures> held(std::in_place);
        HiddenPaletteSurface surface;
        cDevicePalette palette(bench.paletteContext);
        palette.setPaletteForm(&surface);
        const qint64 answer = pictures::OpenAnswerMilliseconds();
        pictures::setOpenAnswerMilliseconds(0); // every cell stands in
        const bool loaded = palette.LoadPalette(bench.paletteFile);
        pictures::setOpenAnswerMilliseconds(answer);
        if (!loaded)
            state.SkipWithError("the palette did not load");
        const std::shared_ptr<cDesignSheet> design = bench.newDesign();
        cSheetWindow &window = *design->TopSheet();
        standingIn = 0;
        longestDropMs = 0;
        QElapsedTimer clock;
        for (int i = 1; i <= palette.ScreenObjects.Count(); ++i) {
            cScreenObject &cell = *palette.ScreenObjects.Item(i);
            standingIn += cell.ItemPicture()->Picture().isStandIn();
            clock.start();
            window.NewDeviceFromPalette(cell, float(600 + (i - 1) % 12 * 1500),
                                        float(600 + (i - 1) / 12 * 1500));
            longestDropMs = std::max(longestDropMs, double(clock.nsecsElapsed()) / 1e6);
        }
        const QString file = bench.run.path(QStringLiteral("dropped.kds"));
        clock.start();
        if (!design->SaveWithName(file))
            state.SkipWithError("the design was not saved");
        saveMs = double(clock.nsecsElapsed()) / 1e6;
        longestMs = std::max({longestMs, longestDropMs, saveMs});
        state.PauseTiming();
        design->KVDesignSheet()->Checkpoint();
        design->Unload();
        held.reset();
        palette.clear_DesignSheet();
        QApplication::processEvents();
        bench.deleteClosedWindows();
        bench.countStored(file, stored, inTheirOwn);
        bench.forgetRecordedCalls();
        state.ResumeTiming();
    }
    state.counters["longest_held_ms"] = longestMs;
    state.counters["save_ms"] = saveMs;
    state.counters["longest_drop_ms"] = longestDropMs;
    state.counters["standing_in"] = standingIn;
    state.counters["stored"] = stored;
    state.counters["in_own_proportions"] = inTheirOwn;
}

void SaveAtOnce120QuickDrawingsDroppedWhileTheyStandIn(benchmark::State &state) {
    QList<Sized> drawings;
    for (int d = 0; d < 120; ++d) {
        Sized drawing;
        drawing.bytes = quickDrawing(d, drawing.size);
        drawings.append(drawing);
    }
    dropAndSaveAtOnce(state, drawings);
}
BENCHMARK(SaveAtOnce120QuickDrawingsDroppedWhileTheyStandIn)->Unit(benchmark::kMillisecond)->Iterations(3);

// 28 photographs of a camera, 22 MB PNGs of 4000 x 3000 pixels, whose headers are all the
// save needs of them.
void SaveAtOnce28CameraPhotographsDroppedWhileTheyStandIn(benchmark::State &state) {
    QList<Sized> photographs;
    for (int p = 0; p < 28; ++p)
        photographs.append({kvtest::cameraPhotographPng(p), QSize(4000, 3000)});
    dropAndSaveAtOnce(state, photographs);
}
BENCHMARK(SaveAtOnce28CameraPhotographsDroppedWhileTheyStandIn)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
