// PredefinedReportsBench.cpp - every predefined report run to the preview over the export
// of the large design of the sheet benchmarks (4,981 devices, 10,000 media and 84,766 ports
// over 20 windows), one benchmark a report named by its file. A report that the engine
// stops (a query stopped at its bound on work, error 3360) is skipped with its error.
//
//   bench_predefined_reports --write-reports DIR   writes into DIR what each report gives:
//                                                  its pages as text (NAME.pages) and each
//                                                  print file type (NAME.TYPE), so that two
//                                                  builds' outputs compare with diff -r
#include "design/output/PredefinedReports.h"
#include "design/output/ReportExport.h"
#include "design/output/bench/InstalledExportTemplate.h"
#include "design/sheet/bench/LargeDesign.h"
#include "platform/print/PrintSurface.h"
#include "platform/print/ReportEngine.h"
#include "platform/print/ReportOutput.h"
#include "platform/vb/VbError.h"
#include "platform/win/HeapPages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

using namespace kvdesign;

namespace {

QString reportsSource() {
    return kvtest::sourceDir() + QStringLiteral("/resources/kvdesign/reports/");
}

// Writes the large design, opens it and exports it whole to target, as the Reports
// window does before a report runs; false when the export failed.
bool exportLargeDesign(const QString &target) {
    bench::LargeDesign sheets;
    bench::installExportTemplate(sheets.run);
    const QString file = sheets.run.path(QStringLiteral("large.kds"));
    sheets.write(file, bench::kWindows);
    std::shared_ptr<cDesignSheet> design = sheets.open(file);
    ReportExport exporter;
    exporter.showMessage = [](const QString &text) { qWarning("%s", qPrintable(text)); };
    exporter.SetFileCheck = true;
    exporter.ExportDBName = target;
    const bool written = exporter.ExportReportData(design.get());
    design->Unload();
    return written;
}

// Sets engine to run report over data to the preview on surface.
void toPreview(print::ReportEngine &engine, print::PrintSurface &surface, const QString &data,
               const QString &report) {
    engine.dataFile = data;
    engine.reportFile = report;
    surface.usePdfFile({});
    engine.previewSurface = [&surface]() -> print::PrintSurface & { return surface; };
}

void previewReport(benchmark::State &state, const QString &data, const QString &report) {
    print::ReportEngine engine;
    print::PrintSurface surface;
    toPreview(engine, surface, data, report);
    for (auto _ : state) {
        try {
            engine.run();
        } catch (const vb::VbError &e) {
            state.SkipWithError(
                qPrintable(QStringLiteral("error %1: %2").arg(e.number()).arg(e.description())));
            return;
        }
    }
    state.counters["pages"] = surface.pageCount();
}

// The pages of a document as text: each drawing operation's kind, style, place and text.
QByteArray pagesAsText(const print::RecordedDocument &document) {
    QByteArray text;
    QTextStream out(&text);
    out.setRealNumberPrecision(10);
    for (int p = 0; p < document.pageCount(); ++p) {
        out << "page " << p + 1 << '\n';
        for (const print::DrawOp &op : document.page(p).ops)
            out << int(op.kind) << ' ' << op.style << ' ' << op.rect.x() << ' ' << op.rect.y() << ' '
                << op.rect.width() << ' ' << op.rect.height() << ' ' << op.text << '\n';
    }
    out.flush();
    return text;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes every predefined report's pages and print files over data into folder; a run
// that fails leaves its error in place of its output.
int writeReports(const QString &data, const QString &folder) {
    QDir().mkpath(folder);
    for (int entry = 0; entry < int(kPredefinedReports.size()); ++entry) {
        const QString report = predefinedReportFile(entry, reportsSource());
        const QString name = QDir(folder).filePath(QFileInfo(report).completeBaseName());
        print::ReportEngine engine;
        print::PrintSurface surface;
        toPreview(engine, surface, data, report);
        // Runs the engine and keeps what it gave in output (keep writes it there), or its
        // error; false when neither could be written.
        const auto run = [&](const QString &output, const std::function<bool()> &keep) {
            QFile::remove(output);
            try {
                engine.run();
                return keep();
            } catch (const vb::VbError &e) {
                return writeFile(
                    output, QStringLiteral("error %1: %2\n").arg(e.number()).arg(e.description()).toUtf8());
            }
        };
        const QString pages = name + QStringLiteral(".pages");
        if (!run(pages, [&] { return writeFile(pages, pagesAsText(surface.document())); }))
            return 1;
        engine.destination = print::toFile;
        for (int type : {print::RecordFormat, print::TabSeparated, print::TextFormat, print::DifFormat,
                         print::CommaSeparated, print::TabSeparatedText}) {
            engine.printFileType = type;
            engine.printFile = name + u'.' + QString::number(type);
            if (!run(engine.printFile, [] { return true; }))
                return 1;
        }
        std::printf("%s\n", qPrintable(QFileInfo(report).fileName()));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    win::restartWithLargeHeapPages(argv); // as the design application starts
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("large-export.mdb"));
    if (!exportLargeDesign(data)) {
        std::fprintf(stderr, "bench_predefined_reports: the export failed\n");
        return 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--write-reports")
        return writeReports(data, QString::fromLocal8Bit(argv[2]));
    for (int entry = 0; entry < int(kPredefinedReports.size()); ++entry) {
        const QString report = predefinedReportFile(entry, reportsSource());
        benchmark::RegisterBenchmark(
            ("PredefinedReport/" + QFileInfo(report).completeBaseName()).toUtf8().constData(),
            [data, report](benchmark::State &state) { previewReport(state, data, report); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
