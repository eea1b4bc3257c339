// dxf_render_benchmark.cpp - renders a drawing of 100,000 items (lines, polyline
// segments, arcs, circles, texts and solids on a few layers) into a 1152 x 864 picture.
#include "dxf/DrawingTables.h"
#include "dxf/ErrorReporter.h"
#include "dxf/Feedback.h"
#include "dxf/render/Picture.h"
#include "dxf/render/Renderer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Times full renders of a generated drawing through Renderer::Zoom, without a screen and without
// showing messages. fill stores the items in the tables and notes their drawing order; Scene ties
// those tables to a renderer and a picture. Each benchmark builds its Scene before the timed loop,
// so the loop measures just clearing and rendering. One shows the whole drawing, the other a fifth
// of it each way. main must create the Qt application before the benchmarks run, because drawing
// text needs Qt's fonts.
class SilentFeedback : public kvdxf::Feedback {
public:
    QString text(int id, const QVariantList & = {}) override { return QString::number(id); }
    void logMessage(const QString &) override {}
    void logTrace(const QString &) override {}
    void showMessage(const QString &, int) override {}
};

// Out of every ten items four are lines, two are polyline segments, and arcs, circles, texts and
// solids have one each.
void fill(kvdxf::DrawingTables &t, int items) {
    using namespace kvdxf;
    // The fixed seed makes each run draw the same numbers, so timings can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coord(0, 1000), small(1, 20);
    const int colors[] = {0, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x404040};
    for (int i = 0; i < 4; ++i)
        t.addLayer(LayerRecord{QStringLiteral("L%1").arg(i), colors[i + 1], -1});
    for (int i = 0; i < items; ++i) {
        // Every sixth item has colour 0 and so takes its layer's colour: item 6 is on layer 3 and
        // is drawn in 0xFF0000.
        const int layer = 1 + i % 4, color = colors[i % 6];
        const float x = coord(random), y = coord(random);
        int kind = 0, index = 0;
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            index = t.Lines.store(LineRecord{x, y, x + small(random), y + small(random), layer, color, i % 5},
                                  100);
            kind = kindLine;
            break;
        case 4:
        case 5:
            // A width of 0.5 is under half a pixel for the whole drawing, and the renderer raises
            // it to 1; zoomed in, at about 4.3 pixels per unit, it becomes 2.
            index =
                t.PolySegments.store(PolySegmentRecord{x, y, x + small(random), y, 0.5f, layer, color}, 100);
            kind = kindPolySegment;
            break;
        case 6:
            index = t.Arcs.store(ArcRecord{x, y, small(random), 30, 200, layer, color, 0}, 10);
            kind = kindArc;
            break;
        case 7:
            // Equal angles make the renderer draw a full ellipse instead of an arc.
            index = t.Arcs.store(ArcRecord{x, y, small(random), 0, 0, layer, color, 0}, 10);
            kind = kindArc;
            break;
        case 8: {
            TextRecord r;
            r.X = x;
            r.Y = y;
            r.Text = QStringLiteral("Room %1").arg(i);
            r.Height = 3;
            r.Rotation = (i % 3) * 45.0f;
            r.Justify = i % 3;
            r.Layer = layer;
            r.Color = color;
            r.FaceName = i % 2 ? QStringLiteral("Arial") : QStringLiteral("Courier New");
            r.WidthFactor = 1.4f;
            index = t.Texts.store(r, 50);
            kind = kindText;
            break;
        }
        default:
            index = t.Solids.store(SolidRecord{x, y, x + 5, y, x + 5, y + 5, x, y + 5, layer, color}, 10);
            kind = kindSolid;
        }
        t.EntityOrder.store(EntityOrderRecord{kind, index}, 100);
    }
    // Lines start below 1000 and reach at most 20 further, hence 1020.
    t.DrawingExtents = WorldWindow{0, 1020, 1020, 0};
}

// A drawing of 100,000 items and a 1152 x 864 picture to render it into.
struct Scene {
    // The reporter and renderer keep references to members declared above them, so the order of
    // the members matters.
    Scene() { fill(tables, 100000); }
    kvdxf::DrawingTables tables;
    SilentFeedback feedback;
    kvdxf::ErrorReporter reporter{feedback};
    kvdxf::Renderer renderer{tables, reporter};
    kvdxf::Picture picture{QSize(1152, 864)};
};

void BM_Render100000(benchmark::State &state) {
    Scene scene;
    for (auto _ : state) {
        scene.picture.Cls();
        benchmark::DoNotOptimize(scene.renderer.Zoom(scene.tables.DrawingExtents, scene.picture));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Render100000)->Unit(benchmark::kMillisecond);

// Zoomed in five times: most items fall outside the picture and cost no drawing call.
void BM_Render100000Zoomed(benchmark::State &state) {
    Scene scene;
    for (auto _ : state) {
        scene.picture.Cls();
        // The square window is widened to the picture's shape, so about 267 units across are
        // shown.
        benchmark::DoNotOptimize(scene.renderer.Zoom(kvdxf::WorldWindow{400, 600, 600, 400}, scene.picture));
    }
}
BENCHMARK(BM_Render100000Zoomed)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Qt reads the variable when the application is constructed, so it is set first; a value
    // already present is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
