// FloorPlanBench.cpp - the tie-path search over plans of wiring domains: a chain, each
// domain joined to the next by one tie cable (the longest way a path can grow, one
// domain per pass), and the largest plan a file may give, 1,000 domains, as a chain and
// as a building of one main frame, nine intermediate frames and 990 wall jacks. Each
// run reports the characters its paths hold and the memory the process holds after it.
#include "design/model/FloorPlan.h"
#include "foundation/AnswerProvider.h"
#include "platform/controls/PictureBox.h"

#include <QFile>
#include <QGraphicsScene>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kvdesign;

namespace {

// The plan's domains, their paths not yet worked out; join adds the tie cables.
struct Plan {
    Plan(int n, const std::function<QString(int)> &frameType) {
        scene.addItem(area);
        marks.Load(0)->Move(0, 0, 135, 135);
        for (int i = 1; i <= n; ++i)
            plan.Create_WirePoint(vb::Single(300 * (i % 100)), vb::Single(450 + 300 * (i / 100)),
                                  frameType(i), QString(), QStringLiteral("Closet %1").arg(i), 0,
                                  vb::Single(20 * i), 0, vb::Single(20 * i + 20), 100);
    }
    void join(int a, int b) {
        plan.WireCollection.Item(a)->addPartner(vb::Integer(b));
        plan.WireCollection.Item(b)->addPartner(vb::Integer(a));
    }
    qint64 pathCharacters() const {
        const int n = plan.domainCount();
        qint64 total = 0;
        for (int k = 1; k <= n; ++k)
            for (int j = 0; j <= n; ++j)
                total += plan.TiePath(vb::Integer(k), vb::Integer(j)).size();
        return total;
    }
    QGraphicsScene scene;
    controls::PictureBox *area = new controls::PictureBox;
    controls::ControlArray<controls::Image> marks{QStringLiteral("WirePoint"), area};
    FloorPlan plan{marks, [] { return 1.0; }};
};

std::unique_ptr<Plan> chain(int n) {
    auto p = std::make_unique<Plan>(
        n, [](int i) { return i == 1 ? QStringLiteral("MDF") : QStringLiteral("XDF"); });
    for (int i = 1; i < n; ++i)
        p->join(i, i + 1);
    return p;
}

// Domain 1 the main frame, 2..10 intermediate frames joined to it, the rest wall jacks
// spread over the intermediate frames.
std::unique_ptr<Plan> building(int n) {
    auto p = std::make_unique<Plan>(n, [](int i) {
        return i == 1 ? QStringLiteral("MDF") : i <= 10 ? QStringLiteral("IDF") : QStringLiteral("JACK");
    });
    for (int i = 2; i <= 10; ++i)
        p->join(1, i);
    for (int i = 11; i <= n; ++i)
        p->join(2 + i % 9, i);
    return p;
}

// The resident memory of the process, in MB.
double residentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void run(benchmark::State &state, const std::function<std::unique_ptr<Plan>(int)> &make) {
    // A plan whose ends cannot all be joined says so (KV155): nobody is there to answer.
    kv::LoggedAnswers answers;
    const int n = int(state.range(0));
    std::unique_ptr<Plan> plan;
    for (auto _ : state) {
        state.PauseTiming();
        plan.reset();
        plan = make(n);
        state.ResumeTiming();
        plan->plan.create_tie_paths();
        benchmark::DoNotOptimize(plan->plan.TiePath(vb::Integer(n), 1).size());
    }
    state.counters["path_chars"] = double(plan->pathCharacters());
    state.counters["rss_MB"] = residentMB();
}

void BM_CreateTiePathsOnAChain(benchmark::State &state) {
    run(state, chain);
}
BENCHMARK(BM_CreateTiePathsOnAChain)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CreateTiePathsInABuilding(benchmark::State &state) {
    run(state, building);
}
BENCHMARK(BM_CreateTiePathsInABuilding)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
