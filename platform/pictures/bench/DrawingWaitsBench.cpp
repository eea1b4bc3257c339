// DrawingWaitsBench.cpp - what drawings cost in waiting: the refusals kept and an open's
// count around one drawing, 300 device metafiles drawn inside an open and outside any, a
// refusal told again from memory, and ten runaway drawings in one open at the program's
// own time for a picture (one picture's time, where each used to cost its own).
#include "platform/pictures/DrawingWaits.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureReader.h"
#include "platform/pictures/tests/SvgDocuments.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"
#include "testing/DeviceMetafiles.h"

#include <benchmark/benchmark.h>
#include <optional>

namespace {

// Arg 0: outside any open; 1: inside one.
void BM_DrawDeviceMetafiles(benchmark::State &state) {
    win::setTwipsPerPixel(15, 15);
    const QList<QByteArray> metafiles = kvtest::deviceMetafiles(300);
    for (auto _ : state) {
        std::optional<pictures::PictureOpen> open;
        if (state.range(0))
            open.emplace();
        for (const QByteArray &metafile : metafiles)
            benchmark::DoNotOptimize(pictures::PictureFromData(metafile));
    }
    state.counters["drawings"] =
        benchmark::Counter(double(state.iterations() * metafiles.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawDeviceMetafiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the refusals kept and the open's count add to one drawing, the reader left out: the
// request frame of a device metafile digested and looked up, the clock read twice.
void BM_WaitsAroundADrawing(benchmark::State &state) {
    pictures::DrawingWaits waits;
    const QByteArray frame = kvtest::deviceMetafiles(1).first();
    const QImage drawn(48, 32, QImage::Format_ARGB32_Premultiplied);
    const pictures::PictureOpen open;
    for (auto _ : state)
        benchmark::DoNotOptimize(waits.draw(frame, QStringLiteral("Picture 1"),
                                            pictures::kDrawingMilliseconds,
                                            [&](qint64, win::HelperAnswer &ended) {
                                                ended.ending = win::HelperAnswer::Answered;
                                                return drawn;
                                            }));
    state.counters["frame_bytes"] = double(frame.size());
}
BENCHMARK(BM_WaitsAroundADrawing)->Unit(benchmark::kMicrosecond);

// A drawing the reader refused, asked for again.
void BM_RefusalToldFromMemory(benchmark::State &state) {
    const QByteArray refused =
        "<!DOCTYPE svg [<!ENTITY e 'words'>]>" + kvtest::svgDocument("<text>&e;</text>");
    try {
        pictures::PictureFromData(refused);
    } catch (const vb::VbError &) {
    }
    for (auto _ : state) {
        try {
            pictures::PictureFromData(refused);
        } catch (const vb::VbError &e) {
            benchmark::DoNotOptimize(e.number());
        }
    }
}
BENCHMARK(BM_RefusalToldFromMemory)->Unit(benchmark::kMicrosecond);

// Ten drawings that would each keep the reader busy for minutes, in one open, at the
// program's own 15 s a picture; the refusals are forgotten before each round.
void BM_TenRunawayDrawingsInOneOpen(benchmark::State &state) {
    QList<QByteArray> drawings;
    for (int i = 0; i < 10; ++i)
        drawings.append(kvtest::fanningDrawing(100 + i));
    int refused = 0;
    for (auto _ : state) {
        pictures::PictureReader::instance().waits().forget();
        const pictures::PictureOpen open;
        for (const QByteArray &drawing : drawings) {
            try {
                pictures::PictureFromData(drawing);
            } catch (const vb::VbError &) {
                ++refused;
            }
        }
        state.counters["waited_ms"] = double(open.waited());
        state.counters["refused_at_once"] = double(open.refusedAtOnce());
    }
    state.counters["refused"] = double(refused) / double(state.iterations());
}
BENCHMARK(BM_TenRunawayDrawingsInOneOpen)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace
