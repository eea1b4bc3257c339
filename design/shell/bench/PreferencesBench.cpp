// PreferencesBench.cpp - what the Options dialog's Apply costs with five open designs of
// 2,000 media segments each: one media type's changed style or colour carried to every
// segment of that type (every segment of type 2, or the media spread over every type),
// "Highlight Whiteboard" switched (every segment redrawn), and a new grid size (every
// sheet window's grid redrawn).
#include "design/canvas/SheetBackground.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cMetaMedia.h"
#include "design/sheet/bench/MediaSheets.h"
#include "design/shell/MediaOptions.h"
#include "design/shell/PreferenceTabs.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace kvdesign;

namespace {

constexpr int kDesigns = 5, kSegments = 2000;
constexpr vb::Integer kType = 2; // the type of every segment of the designs

// The program's grid painter, made before the designs and gone after them.
struct GridPainter {
    CanvasBackgrounds backgrounds;
};

struct OpenDesigns : GridPainter, bench::MediaSheets {
    explicit OpenDesigns(bool spreadOverTypes = false) {
        // A new grid size redraws real dots.
        sheets.backgrounds = &backgrounds;
        const int types = spreadOverTypes ? int(model.MediaPalette.MediaCount()) : 1;
        for (int d = 0; d < kDesigns; ++d)
            meshedDesign(kSegments, types);
        model.MediaPalette.setRegistered(true);
    }
    QList<cDesignSheet *> designs() const {
        QList<cDesignSheet *> open;
        for (const std::shared_ptr<cDesignSheet> &design : sheets.DesignSheets)
            open << design.get();
        return open;
    }
    int segments(vb::Integer ofType = -1) const {
        int count = 0;
        for (cDesignSheet *design : designs())
            for (cMediaSegment *segment : design->TopSheet()->mediaSegments())
                count += ofType < 0 || segment->Parent->kfwMedia()->MediaTypeIndex() == ofType;
        return count;
    }
};

// The tab's copy with one click, then Apply: the options, the palette, the registry.
void applyMediaOptions(OpenDesigns &open, const std::function<void(MediaOptions &)> &click, bool whiteboard) {
    MediaOptions options(open.model.MediaPalette);
    options.selectType(kType);
    click(options);
    options.apply(open.model.MediaPalette, false, whiteboard, {open.designs(), {}});
    QApplication::processEvents();
}

// Arguments: 1 for a style change (16 <-> 7: a second line control for every line
// segment), 0 for a colour change; 1 for media spread over every type, 0 for all of type 2.
void ApplyOneChangedMediaType(benchmark::State &state) {
    const bool style = state.range(0) == 1;
    OpenDesigns open(state.range(1) == 1);
    int steps = 0;
    // The first change may make controls that later ones reuse: its time is shown apart.
    double firstMs = 0, laterMaxMs = 0;
    for (auto _ : state) {
        const bool odd = steps++ % 2 == 1;
        const auto start = std::chrono::steady_clock::now();
        applyMediaOptions(
            open,
            [&](MediaOptions &options) {
                if (style)
                    options.clickStyle(odd ? 16 : 7);
                else
                    options.clickSwatch(odd ? 12 : 10);
            },
            true);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        (steps == 1 ? firstMs : laterMaxMs) = std::max(steps == 1 ? firstMs : laterMaxMs, ms);
    }
    state.counters["first_ms"] = firstMs;
    state.counters["later_max_ms"] = laterMaxMs;
    state.counters["segments"] = open.segments();
    state.counters["of_the_type"] = open.segments(kType);
    state.SetLabel(style ? "line style 16 <-> 7" : "colour red <-> green");
}
BENCHMARK(ApplyOneChangedMediaType)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

void SwitchHighlightWhiteboard(benchmark::State &state) {
    OpenDesigns open;
    int steps = 0;
    for (auto _ : state)
        applyMediaOptions(
            open, [](MediaOptions &) {}, steps++ % 2 == 1);
    state.counters["segments"] = open.segments();
    kv::settings().highlightWhiteboard = true;
}
BENCHMARK(SwitchHighlightWhiteboard)->Unit(benchmark::kMillisecond)->Iterations(6);

void ChangeGridSize(benchmark::State &state) {
    OpenDesigns open;
    kv::settings().showGrid = true;
    const auto designs = [&open] { return open.designs(); };
    ScreenOptions options = ReadScreenOptions();
    int steps = 0;
    for (auto _ : state) {
        options.gridOption = steps++ % 2;
        ApplyScreenOptions(options, designs);
        QApplication::processEvents();
    }
    state.counters["segments"] = open.segments();
    state.SetLabel("16 <-> 8 pixels, grid shown");
}
BENCHMARK(ChangeGridSize)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
