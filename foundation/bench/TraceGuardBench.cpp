// TraceGuardBench.cpp - the cost of a window procedure's entry and exit on the trace
// stack: one push/pop pair per iteration, at a typical depth.
#include "foundation/TraceGuard.h"

#include <benchmark/benchmark.h>

namespace {

void mouseMove(int x) {
    KV_TRACE(u"MDICHILD", u"+Picture1_MouseMove");
    benchmark::DoNotOptimize(x);
}

void BM_TraceGuardPushPop(benchmark::State &state) {
    KV_TRACE(u"MDIFORM1", u"+MDIForm_Load");
    kv::TraceGuard child({u"MDICHILD", u"-Form_Activate"});
    int x = 0;
    for (auto _ : state)
        mouseMove(++x);
    state.counters["depth"] = kv::procStackState().depth();
}
BENCHMARK(BM_TraceGuardPushPop);

void BM_TraceRigPushPopByName(benchmark::State &state) {
    QString text, module = QStringLiteral("MDICHILD"), marked = QStringLiteral("+Picture1_MouseMove");
    for (auto _ : state) {
        kv::TraceRig(kv::PUSH_PROC, 0, text, module, marked);
        kv::TraceRig(kv::POP_PROC, 0, text, module, marked);
    }
}
BENCHMARK(BM_TraceRigPushPopByName);

} // namespace

BENCHMARK_MAIN();
