// GridPrintBench.cpp - the spreadsheet of a sheet with 10,000 port rows (and 500 devices,
// 500 media) printed straight to a PDF file, from the drawing view: the view switched,
// the three grids rendered in black on white over their pages, the file written.
#include "design/output/GridPrinting.h"
#include "design/output/PrintContext.h"
#include "design/sheet/SpreadsheetForms.h"
#include "design/sheet/bench/BenchSheets.h"
#include "platform/controls/Grid.h"
#include "platform/print/PrintSurface.h"

#include <QFileInfo>
#include <QWidget>
#include <benchmark/benchmark.h>

using namespace kvdesign;
using namespace kvdesign::bench;

namespace {

constexpr int kPorts = 10000;
constexpr int kOthers = 500;
constexpr int kColumns = 8;

// A spreadsheet view whose grids are filled as the sheet's would be: a heading row and
// rows of eight columns.
class FilledSpreadsheet : public QWidget, public SpreadsheetView {
public:
    FilledSpreadsheet() {
        const int rows[] = {kOthers, kOthers, kPorts};
        for (int g = 0; g < 3; ++g) {
            auto *grid = new controls::Grid(this);
            controls::GridModel &model = grid->gridModel();
            model.setColumns(kColumns);
            model.setRows(rows[g] + 1);
            model.setFixedRows(1);
            for (int c = 0; c < kColumns; ++c)
                model.setText(0, c, QStringLiteral("Column %1").arg(c + 1));
            for (int r = 1; r <= rows[g]; ++r)
                for (int c = 0; c < kColumns; ++c)
                    model.setText(r, c, QStringLiteral("R%1-%2 port value").arg(r).arg(c));
            grids[std::size_t(g)] = grid;
        }
    }
    QWidget *form() override { return this; }
    cSheetWindow *SheetWindow() const override { return m_window; }
    void setSheetWindow(cSheetWindow *window) override { m_window = window; }
    void selectFirstTab() override {}
    void Form_Activate() override {}
    void populateDetails() override {}
    bool RemoveMediaRow(SheetSegment &) override { return true; }
    void unloadFromCode() override { deleteLater(); }
    controls::Grid *printGrid(int index) const override { return grids[std::size_t(index)]; }

    std::array<controls::Grid *, 3> grids{};

private:
    cSheetWindow *m_window = nullptr;
};

class FilledForms : public SpreadsheetForms {
public:
    SpreadsheetView *NewSpreadsheetForm(cSheetWindow &) override {
        auto *form = new FilledSpreadsheet;
        form->hide();
        return form;
    }
};

struct GridPrintBench : BenchSheets {
    GridPrintBench() {
        sheets.spreadsheetForms = &forms;
        design = newDesign();
        window = design->TopSheet();
        window->shtPrtHeaderLeft = QStringLiteral("&S");
        window->shtPrtFooterCenter = QStringLiteral("Page %d");
        pdf = run.path(QStringLiteral("grid.pdf"));
        surface.usePdfFile(pdf);
        context.vsPrinter1 = [this]() -> print::PrintSurface & { return surface; };
    }

    FilledForms forms;
    std::shared_ptr<cDesignSheet> design;
    std::shared_ptr<cSheetWindow> window;
    print::PrintSurface surface;
    PrintContext context;
    QString pdf;
};

GridPrintBench &sheet() {
    static GridPrintBench *s = new GridPrintBench; // lives until the program ends
    return *s;
}

void SpreadsheetOf10000PortRowsToPdf(benchmark::State &state) {
    GridPrintBench &s = sheet();
    for (auto _ : state)
        modPrint::PrintGrid(s.context, *s.window, true);
    state.counters["pages"] = s.surface.document().pageCount();
    state.counters["pdf_kB"] = double(QFileInfo(s.pdf).size()) / 1024;
}
BENCHMARK(SpreadsheetOf10000PortRowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
