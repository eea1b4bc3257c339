// MediaBench.cpp - media on large sheets: a zoom step that redraws 5,000 segments, the
// nearest segment to a mouse point among 5,000, one drag step of a device with 50 media
// (redraw, length and child-media writes), and one palette change that restyles 10,000
// media over four open designs.
#include "design/model/NearestMedia.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/bench/MediaSheets.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"
#include "platform/controls/Label.h"
#include "platform/controls/Shape.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace kvdesign;
using kvdesign::bench::MediaSheets;

namespace {

void RedrawOnZoomStep(benchmark::State &state) {
    MediaSheets sheets;
    std::shared_ptr<cDesignSheet> design = sheets.meshedDesign(5000);
    frmChild &form = *design->TopSheet()->DesignForm();
    int steps = 0;
    double zooming = 0, events = 0; // the step's own work, and the scene's after it
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        form.setSngZoomFactor(steps++ % 2 == 0 ? 1.2f : 1.0f);
        zooming += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        QApplication::processEvents();
        events += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["ms_zoom"] = zooming / steps;
    state.counters["ms_events"] = events / steps;
    state.counters["items"] = double(form.picWorkarea->childItems().size());
    state.counters["segments"] = double(design->TopSheet()->Medias.Count());
    state.counters["framework_writes"] = design->KVDesignSheet()->DirtySinceCheckpoint() ? 1 : 0;
}
BENCHMARK(RedrawOnZoomStep)->Unit(benchmark::kMillisecond)->Iterations(10);

void NearestSegmentPerMouseEvent(benchmark::State &state) {
    MediaSheets sheets;
    std::shared_ptr<cDesignSheet> design = sheets.meshedDesign(5000);
    cSheetWindow &window = *design->TopSheet();
    QRandomGenerator random(25);
    const double width = window.SheetWidth(), height = window.SheetHeight();
    int found = 0, events = 0;
    for (auto _ : state) {
        const float x = float(random.bounded(width)), y = float(random.bounded(height));
        found += Trig::NearestMediaSegment(window, x, y) != nullptr;
        ++events;
    }
    state.counters["segments"] = double(window.Medias.Count());
    state.counters["hit_share"] = double(found) / events;
}
BENCHMARK(NearestSegmentPerMouseEvent)->Unit(benchmark::kMicrosecond);

void DragStepWithFiftyMedia(benchmark::State &state) {
    MediaSheets sheets;
    std::shared_ptr<cDesignSheet> design = sheets.newDesign();
    cSheetWindow &window = *design->TopSheet();
    cScreenObject *hub = MediaSheets::device(window, 0, 10);
    hub->Center(4000, 4000);
    for (int i = 0; i < 50; ++i) {
        cScreenObject *other = MediaSheets::device(window, i + 11, 10);
        sheets.join(*design, *hub, *other, i % 2 ? QString() : QStringLiteral("2000,%1").arg(600 + i * 100));
    }
    frmChild &form = *window.DesignForm();
    form.lblScale->setCaption(QStringLiteral("1 meters"));
    form.scaleBox->setWidth(1000);
    window.setBooScaleLoaded(true);
    design->KVDesignSheet()->Checkpoint();
    cMediaSegment *first = window.mediaSegments().first();
    const double before = first->Parent->kfwMedia()->MediaLength();
    int steps = 0;
    for (auto _ : state) {
        hub->Center(4000 + float(steps % 20 + 1) * 15, 4000);
        hub->Refresh_Connected_Lines(); // as the canvas does after each step of a drag
        ++steps;
    }
    state.counters["media"] = double(window.Medias.Count());
    state.counters["length_changed"] = first->Parent->kfwMedia()->MediaLength() != before;
    state.counters["framework_writes"] = design->KVDesignSheet()->DirtySinceCheckpoint() ? 1 : 0;
}
BENCHMARK(DragStepWithFiftyMedia)->Unit(benchmark::kMillisecond)->Iterations(40);

// One change of a media type's style (which adds or unloads a line control of every
// line segment) or colour, while four designs of 2,500 media each are open. ms_first is
// the first change, the one that makes the added line controls.
void PaletteChangeRestylesOpenDesigns(benchmark::State &state) {
    const bool style = state.range(0) == 1;
    MediaSheets sheets;
    for (int d = 0; d < 4; ++d)
        sheets.meshedDesign(2500);
    sheets.model.MediaPalette.setRegistered(true);
    int steps = 0;
    double first = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (style)
            sheets.model.MediaPalette.setIntLineStyle(2, steps % 2 ? 16 : 7);
        else
            sheets.model.MediaPalette.setLngLineColor(2, steps % 2 ? 255 : 65280);
        QApplication::processEvents();
        if (steps++ == 0)
            first = double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["ms_first"] = first;
    int media = 0;
    for (const auto &design : sheets.sheets.DesignSheets)
        media += int(design->MetaMedias.Count());
    state.counters["media"] = media;
    state.SetLabel(style ? "line style 16 <-> 7" : "colour");
}
BENCHMARK(PaletteChangeRestylesOpenDesigns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
