// ConnectBench.cpp - connections on large designs: one hover test of a candidate target
// (the rules asked for its ports, the item coloured) among 200 candidates on a meshed
// network of 50 repeaters, and 1,000 media drawn across three nesting levels while the
// design holds 10,000 child-media and offpage records.
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateColl.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/ForeignRecordIndex.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/frmChild.h"
#include "platform/common/Media.h"
#include "platform/framework/KFWCollection.h"
#include "platform/rules/RuleEngine.h"

#include <benchmark/benchmark.h>

using namespace kvdesign;

namespace {

kvf::DevicePtr frameworkOf(cScreenObject *item) {
    return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
}

kvf::PortPtr freePort(cScreenObject *item) {
    const kvf::DevicePtr d = frameworkOf(item);
    for (int i = 0; i < d->GetAllPortCount(); ++i)
        if (!d->AnyPort(i)->IsConnected())
            return d->AnyPort(i);
    return nullptr;
}

struct ConnectSheets : bench::BenchSheets {
    ConnectSheets() {
        model.MediaPalette.setMediaCount(vb::Integer(kvcomm::KVMediaTypeCount()));
        model.MediaPalette.ResetDefaults();
    }
    cScreenObject *device(cSheetWindow &window, const char *part, int i) {
        return window.AddNewDevice(QStringLiteral("CRV"), QLatin1String(part), float(600 + (i % 60) * 700),
                                   float(600 + (i / 60) * 700));
    }
};

// Arg 0: the chains of repeaters are known from an earlier move of the gesture; 1: the
// sheet changed just before, so every chain is walked again.
void HoverTestOfACandidateOnMeshedRepeaters(benchmark::State &state) {
    ConnectSheets sheets;
    std::shared_ptr<cDesignSheet> design = sheets.newDesign();
    cSheetWindow &window = *design->TopSheet();
    constexpr int kRepeaters = 50, kCandidates = 200;
    QList<cScreenObject *> mesh, candidates;
    for (int i = 0; i < kRepeaters; ++i)
        mesh << sheets.device(window, "CRV-H812", i);
    // Drawn without rules, as a whiteboard sketch: each repeater linked to four others,
    // and four candidates hanging from each.
    for (int i = 0; i < kRepeaters; ++i)
        for (int step : {1, 2})
            design->KFWMedias->Connect(freePort(mesh[i]), freePort(mesh[(i + step) % kRepeaters]), 2, 2);
    for (int i = 0; i < kCandidates; ++i) {
        candidates << sheets.device(window, "CRV-H824", kRepeaters + i);
        design->KFWMedias->Connect(freePort(candidates.last()), freePort(mesh[i % kRepeaters]), 2, 2);
    }
    kvrule::installConnectionRules();
    const kvf::PortPtr start = freePort(mesh[0]);
    const bool cold = state.range(0) == 1;
    int n = 0, green = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            design->KVDesignSheet()->Checkpoint(); // an edit: the sheet's edition changes
            frameworkOf(mesh[1])->SetProperty(QStringLiteral("BenchEdit"), QString::number(n));
            state.ResumeTiming();
        }
        green += candidates[n++ % kCandidates]->TestEndConnection(start, 2002, true);
        if (n % kCandidates == 0) {
            state.PauseTiming();
            sheets.model.colMarkedObjects.ClearMarkedObjects();
            state.ResumeTiming();
        }
    }
    kvf::setConnectionRules(nullptr);
    state.counters["repeaters"] = kRepeaters;
    state.counters["candidates"] = kCandidates;
    state.counters["allowed"] = green;
    state.SetLabel(cold ? "chains walked afresh" : "chains kept for the gesture");
}
BENCHMARK(HoverTestOfACandidateOnMeshedRepeaters)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(400);

// A collection window below parent, shown there by its collection item.
cSheetWindow *nestedWindow(cDesignSheet &design, cSheetWindow &parent) {
    std::shared_ptr<cSheetWindow> w = design.NewWindow(0);
    w->setParentWindow(&parent);
    parent.CollectionWindows.Add(w, w->ID());
    const std::shared_ptr<cScreenObject> icon = parent.NewScreenDevice(nullptr, sotCollection);
    static_cast<cSurrogateColl *>(icon->objActual())->setKFWDevice(w->KFWDevice);
    w->KFWDevice->setAssociatedForm(w->DesignForm());
    w->AssociatedScreenObject = icon.get();
    icon->Center(300, 300);
    icon->setVisible(true);
    return w.get();
}

void MediaAcrossThreeNestingLevels(benchmark::State &state) {
    constexpr int kMedia = 1000, kRecords = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        ConnectSheets sheets;
        std::shared_ptr<cDesignSheet> design = sheets.newDesign();
        cSheetWindow &top = *design->TopSheet();
        cSheetWindow *level1 = nestedWindow(*design, top);
        cSheetWindow *level2 = nestedWindow(*design, *level1);
        cSheetWindow *level3 = nestedWindow(*design, *level2);
        // Records of other media and connectors, as a large design holds them.
        for (int i = 0; i < kRecords; ++i) {
            const kvf::ForeignObjectPtr r = (i % 10 ? design->KFWKiddies : design->KFWOffies)->Create();
            r->SetProperty(QStringLiteral("CollectionKey"), QString::number(100 + i % 50));
            r->SetProperty(i % 10 ? QStringLiteral("MediaID") : QStringLiteral("AssociatedSheetKey"),
                           QString::number(50000 + i));
        }
        // Ends on the top sheet and on each level, enough ports for every media.
        QList<cScreenObject *> ends[4];
        cSheetWindow *windows[4] = {&top, level1, level2, level3};
        for (int w = 0; w < 4; ++w)
            for (int i = 0; i < (w == 3 ? 80 : 30); ++i)
                ends[w] << sheets.device(*windows[w], "CRV-H824", i);
        int made = 0;
        state.ResumeTiming();
        for (int m = 0; m < kMedia; ++m) {
            // Between the deepest level and each other window in turn: cases A to D.
            cScreenObject *a = ends[3][m % 80], *b = ends[m % 4][(m / 4 + 7) % 30];
            if (a == b)
                b = ends[3][(m + 1) % 80];
            const kvf::PortPtr pa = freePort(a), pb = freePort(b);
            if (pa && pb && design->Connect(pa, pb, 2, 2))
                ++made;
        }
        state.PauseTiming();
        int segments = 0;
        for (cSheetWindow *w : windows)
            segments += int(w->Medias.Count());
        state.counters["media"] = made;
        state.counters["segments"] = segments;
        state.ResumeTiming();
    }
    state.counters["records"] = kRecords;
}
BENCHMARK(MediaAcrossThreeNestingLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
