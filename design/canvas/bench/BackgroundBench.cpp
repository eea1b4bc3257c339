// BackgroundBench.cpp - the grid dots drawn again over a sheet: the largest preset sheet
// at zoom 0.6 with a grid of 4 pixels (about 90,000 dots, the whole area in view), and a
// floor plan of 5,000 x 4,000 pixels at zoom 2 (about 1.25 million dots on the area)
// seen through a view port of 1,600 x 1,000 pixels. Each iteration sets the grid anew
// and paints what the view port shows.
#include "design/canvas/CanvasContext.h"
#include "design/canvas/SheetBackground.h"
#include "design/sheet/bench/BenchSheets.h"
#include "design/sheet/frmChild.h"
#include "foundation/Settings.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

struct GridSheet : BenchSheets {
    GridSheet() {
        canvas.attach();
        kv::settings().gridSize = 4;
        kv::settings().showGrid = true;
        design = newDesign();
        window = design->TopSheet();
        form = window->DesignForm();
        area.resize(1700, 1100);
        form->formWindow()->resize(1600, 1000);
        form->formWindow()->show();
        QApplication::processEvents();
    }

    // What the view port shows, painted once as a repaint of the screen paints it.
    void paintView() {
        QGraphicsView *view = form->vsViewPort1->view();
        const QSize size = view->viewport()->size();
        if (m_frame.size() != size)
            m_frame = QImage(size, QImage::Format_RGB32);
        QPainter painter(&m_frame);
        view->render(&painter, QRectF(QPointF(0, 0), size), view->viewport()->rect());
    }

    CanvasContext canvas{sheets};
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
    frmChild *form = nullptr;

private:
    QImage m_frame;
};

void report(benchmark::State &state, const frmChild &form) {
    const controls::PictureBox &area = *form.picWorkarea;
    const double w = area.Width() / 15, h = area.Height() / 15;
    state.counters["area_px"] = w * h;
    state.counters["dots"] = double(int(w - 1) / area.DotStep()) * double(int(h - 1) / area.DotStep());
}

void GridOfTheLargestPresetSheetAtZoom06(benchmark::State &state) {
    static GridSheet *s = [] {
        auto *sheet = new GridSheet; // lives until the program ends
        vb::Integer size = 4;        // 1,152 x 864 pixels, as large as any preset
        sheet->form->SetSize(size);
        sheet->form->setSngZoomFactor(0.6f);
        return sheet;
    }();
    for (auto _ : state) {
        DrawScreenGrid(*s->form, true);
        s->paintView();
    }
    report(state, *s->form);
}
BENCHMARK(GridOfTheLargestPresetSheetAtZoom06)->Unit(benchmark::kMillisecond);

void GridOfA5000By4000PlanAtZoom2(benchmark::State &state) {
    static GridSheet *s = [] {
        auto *sheet = new GridSheet;
        static QTemporaryDir folder;
        QImage plan(5000, 4000, QImage::Format_RGB32);
        plan.fill(QColor(230, 230, 210));
        const QString path = folder.filePath(QStringLiteral("plan.png"));
        plan.save(path);
        sheet->form->setSngZoomFactor(1);
        if (!LoadSheetBackground(*sheet->window, path))
            std::abort();
        sheet->form->setSngZoomFactor(2);
        QApplication::processEvents();
        return sheet;
    }();
    for (auto _ : state) {
        DrawScreenGrid(*s->form, true);
        s->paintView();
    }
    report(state, *s->form);
}
BENCHMARK(GridOfA5000By4000PlanAtZoom2)->Unit(benchmark::kMillisecond);

} // namespace
