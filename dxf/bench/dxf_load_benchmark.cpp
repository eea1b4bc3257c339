// dxf_load_benchmark - loads a generated drawing of about 50 MB (500,000 entities
// and a block inserted 10,000 times) and reports MB/s, entities/s and the peak
// memory of a load against the file's size.
#include "dxf/DrawingTables.h"
#include "dxf/DxfReader.h"
#include "dxf/ErrorReporter.h"
#include "dxf/Feedback.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

class QuietFeedback : public kvdxf::Feedback {
public:
    QString text(int id, const QVariantList &) override { return QString::number(id); }
    void logMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void logTrace(const QString &) override {}
    void showMessage(const QString &text, kvdxf::MessageIcon) override {
        std::fprintf(stderr, "shown: %s\n", qPrintable(text));
    }
};

constexpr int EntityCount = 500'000;
constexpr int InsertCount = 10'000;

// Writes a 2-D drawing in the layout of a typical R12 export: right-aligned group
// codes, four decimals, CR LF line ends.
std::string generateDrawing() {
    const std::string path = QDir::temp().filePath("kvdxf-benchmark-2d.dxf").toStdString();
    if (QFileInfo(QString::fromStdString(path)).size() > 0)
        return path;
    std::FILE *out = std::fopen(path.c_str(), "wb");
    std::mt19937 random(42);
    std::uniform_real_distribution<double> coordinate(0, 10000);
    auto pair = [&](int code, const char *value) { std::fprintf(out, "%3d\r\n%s\r\n", code, value); };
    auto number = [&](int code, double value) { std::fprintf(out, "%3d\r\n%.4f\r\n", code, value); };
    auto point = [&](int code, double x, double y) {
        number(code, x);
        number(code + 10, y);
    };
    pair(0, "SECTION");
    pair(2, "HEADER");
    pair(9, "$ACADVER");
    pair(1, "AC1009");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "TABLES");
    pair(0, "TABLE");
    pair(2, "LAYER");
    pair(70, "8");
    for (int i = 0; i < 8; ++i) {
        pair(0, "LAYER");
        pair(2, ("LAYER" + std::to_string(i)).c_str());
        pair(70, "0");
        pair(62, std::to_string(i + 1).c_str());
        pair(6, "CONTINUOUS");
    }
    pair(0, "ENDTAB");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "BLOCKS");
    pair(0, "BLOCK");
    pair(8, "0");
    pair(2, "DESK");
    pair(70, "0");
    point(10, 0, 0);
    for (int i = 0; i < 4; ++i) {
        pair(0, "LINE");
        pair(8, "0");
        point(10, i, 0);
        point(11, i, 1);
    }
    pair(0, "CIRCLE");
    pair(8, "0");
    point(10, 2, 2);
    number(40, 0.5);
    pair(0, "ENDBLK");
    pair(8, "0");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "ENTITIES");
    for (int i = 0; i < EntityCount; ++i) {
        const std::string layer = "LAYER" + std::to_string(i % 8);
        const double x = coordinate(random), y = coordinate(random);
        if (i % 50 == 0 && i / 50 < InsertCount) {
            pair(0, "INSERT");
            pair(8, layer.c_str());
            pair(2, "DESK");
            point(10, x, y);
            number(50, 90.0);
            continue;
        }
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            pair(0, "LINE");
            pair(8, layer.c_str());
            point(10, x, y);
            point(11, x + 10, y + 5);
            break;
        case 6:
        case 7:
            pair(0, i % 2 ? "CIRCLE" : "ARC");
            pair(8, layer.c_str());
            point(10, x, y);
            number(40, 3.5);
            if (i % 2 == 0) {
                number(50, 15);
                number(51, 200);
            }
            break;
        case 8:
            pair(0, "TEXT");
            pair(8, layer.c_str());
            point(10, x, y);
            number(40, 2.5);
            pair(1, "Room 1.23 %%c50");
            pair(7, "STANDARD");
            break;
        default:
            pair(0, "POLYLINE");
            pair(8, layer.c_str());
            pair(66, "1");
            point(10, 0, 0);
            pair(70, "1");
            for (int v = 0; v < 4; ++v) {
                pair(0, "VERTEX");
                pair(8, layer.c_str());
                point(10, x + (v & 1) * 5, y + (v >> 1) * 5);
            }
            pair(0, "SEQEND");
            pair(8, layer.c_str());
            break;
        }
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
    std::fclose(out);
    return path;
}

long statusKiB(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_LoadDrawing(benchmark::State &state) {
    const std::string path = generateDrawing();
    const double megabytes = double(QFileInfo(QString::fromStdString(path)).size()) / 1e6;
    QuietFeedback feedback;
    kvdxf::ErrorReporter reporter(feedback);
    double peakMegabytes = 0, baseMegabytes = 0;
    int entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tables = std::make_unique<kvdxf::DrawingTables>();
        kvdxf::DxfReader reader(*tables, reporter);
        tables->InitDB(true);
        resetPeakMemory();
        baseMegabytes = double(statusKiB("VmRSS:")) / 1024;
        state.ResumeTiming();
        if (!reader.LoadDXF(QString::fromStdString(path)))
            state.SkipWithError("load failed");
        state.PauseTiming();
        peakMegabytes = std::max(peakMegabytes, double(statusKiB("VmHWM:")) / 1024 - baseMegabytes);
        entities = tables->NumEntities();
        tables.reset();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    const double loads = double(state.iterations());
    state.counters["MB_per_s"] = Counter(loads * megabytes, Counter::kIsRate);
    state.counters["file_entities_per_s"] = Counter(loads * EntityCount, Counter::kIsRate);
    state.counters["items_per_s"] = Counter(loads * entities, Counter::kIsRate);
    state.counters["file_MB"] = megabytes;
    state.counters["items_stored"] = entities;
    state.counters["peak_MB"] = peakMegabytes;
    state.counters["peak_per_file"] = peakMegabytes / megabytes;
}

} // namespace

BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
