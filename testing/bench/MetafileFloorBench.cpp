// MetafileFloorBench.cpp - the floor of the metafile benchmarks: 300 distinct device
// pictures drawn by libwmf and painted by Qt Svg in one process (MetafileFloor.h). The
// palette, merge and picture browser benchmarks give their times as ratios to it.
#include "testing/DeviceMetafiles.h"
#include "testing/MetafileFloor.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

void drawEach(benchmark::State &state, const QList<QByteArray> &metafiles) {
    int drawn = 0;
    QElapsedTimer clock;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        drawn = 0;
        clock.start();
        for (const QByteArray &metafile : metafiles)
            drawn += kvtest::drawMetafileInProcess(metafile).isNull() ? 0 : 1;
        nanoseconds += clock.nsecsElapsed();
    }
    if (drawn != metafiles.size())
        state.SkipWithError("libwmf refused a picture");
    state.counters["pictures"] = drawn;
    state.counters["ms_a_picture"] = double(nanoseconds) / 1e6 / double(state.iterations() * drawn);
}

void BM_MetafileFloorOf300Pictures(benchmark::State &state) {
    drawEach(state, kvtest::deviceMetafiles(300));
}
BENCHMARK(BM_MetafileFloorOf300Pictures)->Unit(benchmark::kMillisecond);

// Labels aligned to their right and bottom, which libwmf measures elsewhere: each drawing
// is measured and drawn a second time.
void BM_MetafileFloorOf300PicturesLabelledBottomRight(benchmark::State &state) {
    drawEach(state, kvtest::deviceMetafiles(300, kvtest::LabelPlace::BottomRight));
}
BENCHMARK(BM_MetafileFloorOf300PicturesLabelledBottomRight)->Unit(benchmark::kMillisecond);

} // namespace
