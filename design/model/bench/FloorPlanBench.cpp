// FloorPlanBench.cpp - the tie-path search over a chain of wiring domains, each joined
// to the next by one tie cable: the longest way a path can grow, one domain per pass.
#include "design/model/FloorPlan.h"
#include "platform/controls/PictureBox.h"

#include <QGraphicsScene>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kvdesign;

namespace {

// A plan of n domains in a chain, its paths not yet worked out.
struct Chain {
    explicit Chain(int n) {
        scene.addItem(area);
        marks.Load(0)->Move(0, 0, 135, 135);
        for (int i = 1; i <= n; ++i)
            plan.Create_WirePoint(vb::Single(300 * i), vb::Single(450 + 30 * (i % 7)),
                                  i == 1 ? QStringLiteral("MDF") : QStringLiteral("XDF"), QString(),
                                  QStringLiteral("Closet %1").arg(i), 0, vb::Single(20 * i), 0,
                                  vb::Single(20 * i + 20), 100);
        for (int i = 1; i < n; ++i) {
            plan.WireCollection.Item(i)->addPartner(vb::Integer(i + 1));
            plan.WireCollection.Item(i + 1)->addPartner(vb::Integer(i));
        }
    }
    QGraphicsScene scene;
    controls::PictureBox *area = new controls::PictureBox;
    controls::ControlArray<controls::Image> marks{QStringLiteral("WirePoint"), area};
    FloorPlan plan{marks, [] { return 1.0; }};
};

void BM_CreateTiePathsOnAChain(benchmark::State &state) {
    const int n = int(state.range(0));
    std::unique_ptr<Chain> chain;
    for (auto _ : state) {
        state.PauseTiming();
        chain.reset();
        chain = std::make_unique<Chain>(n);
        state.ResumeTiming();
        chain->plan.create_tie_paths();
        benchmark::DoNotOptimize(chain->plan.TiePath(vb::Integer(n), 1).size());
    }
}
BENCHMARK(BM_CreateTiePathsOnAChain)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
