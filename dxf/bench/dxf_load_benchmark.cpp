// dxf_load_benchmark - loads generated drawings and reports MB/s, entities/s and the
// peak memory of a load against the file's size: a 2-D plan of about 50 MB (500,000
// entities and a block inserted 10,000 times), an entity-heavy drawing of well over
// a million entities (lines, circles, arcs, texts, polylines) with a few inserts, and an
// insert-heavy one (40,000 inserts of 20-line blocks), the last two loaded five times
// for the min and median.
#include "dxf/DrawingTables.h"
#include "dxf/DxfReader.h"
#include "dxf/ErrorReporter.h"
#include "dxf/Feedback.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Generates three drawings with fixed patterns in the temp directory, loads them through LoadDXF
// and reports speed and peak memory as benchmark counters. Each BM_ function first gets a path
// from its generator, which writes through a DxfWriter or finds the result of an earlier run.
// loadDrawing then loads that path into new tables in each iteration and keeps setup, memory
// readings and teardown off the clock. What the reader reports goes to stderr by way of
// QuietFeedback. main can also write or load a single file without the benchmark library. The
// memory figures come from Linux's /proc.
class QuietFeedback : public kvdxf::Feedback {
public:
    // A text is just its number here, so an error box prints as "shown: 1049"; the error's
    // description is on the "message:" line logged before it.
    QString text(int id, const QVariantList &) override { return QString::number(id); }
    void logMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void logTrace(const QString &) override {}
    void showMessage(const QString &text, int) override {
        std::fprintf(stderr, "shown: %s\n", qPrintable(text));
    }
};

constexpr int EntityCount = 500'000;
constexpr int InsertCount = 10'000;

// Opens a generated drawing for writing unless an earlier run left it complete; an
// empty result means it is there.
std::FILE *startDrawing(const std::string &path) {
    // QFileInfo gives size 0 for a missing file, so one test covers both missing and empty. Any
    // other file is reused: after a change to a generator, delete the old drawing or the old
    // content is measured.
    if (QFileInfo(QString::fromStdString(path)).size() > 0)
        return nullptr;
    // Binary mode keeps the writer's CR LF as written; text mode on Windows would add a second CR.
    return std::fopen(path.c_str(), "wb");
}

// Group pairs in the layout of R12 exports: right-aligned group codes, CR LF line
// ends, numbers with a fixed count of decimals, points with or without their Z.
class DxfWriter {
public:
    DxfWriter(std::FILE *out, int decimals, bool withZ) : m_out(out), m_decimals(decimals), m_withZ(withZ) {}
    // The writer owns the stream it was given. Closing it here also flushes it, so a drawing is
    // fully on disk once the function that declared the writer has returned.
    ~DxfWriter() { std::fclose(m_out); }

    // The value is an argument and not part of the format, so percent signs in it, as in "%%c50",
    // reach the file unchanged. Code 8 is padded to "  8".
    void pair(int code, const char *value) { std::fprintf(m_out, "%3d\r\n%s\r\n", code, value); }
    void pair(int code, const std::string &value) { pair(code, value.c_str()); }
    // The precision comes from m_decimals: with 4, the value 2.5 is written as "2.5000".
    void number(int code, double value) { std::fprintf(m_out, "%3d\r\n%.*f\r\n", code, m_decimals, value); }
    // DXF keeps the coordinates of a point ten codes apart: code 11 writes X as 11, Y as 21 and,
    // if wanted, Z as 31.
    void point(int code, double x, double y) {
        number(code, x);
        number(code + 10, y);
        if (m_withZ)
            number(code + 20, 0.0);
    }
    void handle(unsigned value) { std::fprintf(m_out, "  5\r\n%X\r\n", value); }
    void section(const char *name) {
        pair(0, "SECTION");
        pair(2, name);
    }
    // The TABLES section with the layer table: the names with their colour numbers.
    void layerTable(const std::vector<std::pair<std::string, int>> &layers) {
        section("TABLES");
        pair(0, "TABLE");
        pair(2, "LAYER");
        // Group 70 of the table states how many layer records follow, so it is taken from the
        // vector and cannot drift from the loop below.
        pair(70, std::to_string(layers.size()));
        for (const auto &[name, color] : layers) {
            pair(0, "LAYER");
            pair(2, name);
            pair(70, "0");
            pair(62, std::to_string(color));
            pair(6, "CONTINUOUS");
        }
        pair(0, "ENDTAB");
        pair(0, "ENDSEC");
    }

private:
    std::FILE *m_out;
    int m_decimals;
    bool m_withZ;
};

// Writes a 2-D drawing in the layout of a typical R12 export: right-aligned group
// codes, four decimals, CR LF line ends.
std::string generateDrawing() {
    const std::string path = QDir::temp().filePath("kvdxf-benchmark-2d.dxf").toStdString();
    std::FILE *file = startDrawing(path);
    if (!file)
        return path;
    DxfWriter out(file, 4, false);
    // The fixed seed repeats the same coordinates whenever the drawing is generated with the same
    // standard library, which keeps runs comparable.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> coordinate(0, 10000);
    // The generic parameter lets one lambda take literals and std::string alike; the matching
    // overload of DxfWriter::pair is picked at each call.
    auto pair = [&](int code, const auto &value) { out.pair(code, value); };
    auto number = [&](int code, double value) { out.number(code, value); };
    auto point = [&](int code, double x, double y) { out.point(code, x, y); };
    out.section("HEADER");
    pair(9, "$ACADVER");
    pair(1, "AC1009");
    pair(0, "ENDSEC");
    std::vector<std::pair<std::string, int>> layers;
    for (int i = 0; i < 8; ++i)
        layers.emplace_back("LAYER" + std::to_string(i), i + 1);
    out.layerTable(layers);
    out.section("BLOCKS");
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
    out.section("ENTITIES");
    for (int i = 0; i < EntityCount; ++i) {
        const std::string layer = "LAYER" + std::to_string(i % 8);
        const double x = coordinate(random), y = coordinate(random);
        // Every 50th entity is an insert: 500,000 / 50 gives exactly the 10,000 wanted, the last
        // at i = 499,950. These come out of case 0 below, which leaves 290,000 lines and 50,000
        // each of circles, arcs, texts and polylines.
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
            // Ten is even, so i has the parity of its last digit: 6 gives an arc, which also needs
            // its two angles, and 7 gives a circle.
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
            // Group 66 announces that VERTEX records follow, up to SEQEND. The point after it is
            // only the polyline's placeholder; the real coordinates are in the vertices.
            pair(66, "1");
            point(10, 0, 0);
            pair(70, "1");
            for (int v = 0; v < 4; ++v) {
                pair(0, "VERTEX");
                pair(8, layer.c_str());
                // The low bit of v moves X and the high bit moves Y, so v = 0 to 3 gives the
                // offsets (0,0), (5,0), (0,5) and (5,5).
                point(10, x + (v & 1) * 5, y + (v >> 1) * 5);
            }
            pair(0, "SEQEND");
            pair(8, layer.c_str());
            break;
        }
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
    return path;
}

// The entity-heavy drawing: an R12 export of a large floor plan as CAD programs write
// it, with handles, colours and line types on some entities, six decimals and mostly
// single entities: 400,000 lines, 200,000 circles, 200,000 arcs, 150,000 texts and
// 150,000 polylines of 3 to 8 vertices, and 50 inserts of one block.
constexpr int HeavyLines = 400'000, HeavyCircles = 200'000, HeavyArcs = 200'000, HeavyTexts = 150'000,
              HeavyPolylines = 150'000, HeavyInserts = 50;
// Comes to 1,100,050. Vertices, SEQEND records and the lines inside the block are not counted, so
// file_entities_per_s is a rate of top-level entities.
constexpr int HeavyEntities =
    HeavyLines + HeavyCircles + HeavyArcs + HeavyTexts + HeavyPolylines + HeavyInserts;

// Writes rounds that each add a few entities of every kind still short of its target, until all
// targets are met.
std::string generateEntityHeavy() {
    const std::string path = QDir::temp().filePath("kvdxf-benchmark-entities.dxf").toStdString();
    std::FILE *file = startDrawing(path);
    if (!file)
        return path;
    DxfWriter out(file, 6, true);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-50000, 50000);
    std::uniform_real_distribution<double> offset(-400, 400);
    std::uniform_real_distribution<double> angle(0, 360);
    unsigned handle = 0x100;
    auto pair = [&](int code, const auto &value) { out.pair(code, value); };
    auto number = [&](int code, double value) { out.number(code, value); };
    auto point = [&](int code, double x, double y) { out.point(code, x, y); };
    static const char *const layers[] = {"0",      "A-WALL",     "A-DOOR", "A-GLAZ", "E-LITE", "E-POWR",
                                         "I-FURN", "A-ANNO-TXT", "S-GRID", "M-HVAC", "P-SANR", "T-DATA-OUTL"};
    static const char *const texts[] = {"ROOM 101", "Office %%c12", "OPEN PLAN",  "Data outlet D-042",
                                        "CORRIDOR", "Riser 3",      "1200 x 600", "STAIR B"};
    int serial = 0;
    // Starts an entity with the groups common to all kinds. Layer, colour and line type follow
    // from serial, so their mix is the same in each generated drawing.
    auto head = [&](const char *type) {
        pair(0, type);
        out.handle(handle++);
        pair(8, layers[serial % 12]);
        // Every seventh entity has a colour of its own from 1 to 9: serial 14 gives 1 + 14 % 9 =
        // 6. The others have no group 62.
        if (serial % 7 == 0)
            pair(62, std::to_string(1 + serial % 9).c_str());
        if (serial % 11 == 0)
            pair(6, serial % 2 ? "DASHED" : "CONTINUOUS");
        ++serial;
    };
    out.section("HEADER");
    pair(9, "$ACADVER");
    pair(1, "AC1009");
    pair(9, "$EXTMIN");
    // Line starts reach 50,000 from the origin and their ends up to 400 further, hence 50,400.
    point(10, -50400, -50400);
    pair(9, "$EXTMAX");
    point(10, 50400, 50400);
    pair(0, "ENDSEC");
    std::vector<std::pair<std::string, int>> layerTable;
    for (const char *name : layers)
        layerTable.emplace_back(name, 7);
    out.layerTable(layerTable);
    out.section("BLOCKS");
    pair(0, "BLOCK");
    pair(8, "0");
    pair(2, "WORKSTATION");
    pair(70, "0");
    point(10, 0, 0);
    for (int i = 0; i < 12; ++i) {
        pair(0, "LINE");
        pair(8, "0");
        point(10, i * 100, 0);
        point(11, i * 100, 800);
    }
    pair(0, "ENDBLK");
    pair(8, "0");
    pair(0, "ENDSEC");
    out.section("ENTITIES");
    // The kinds interleave as a plan's layers do after an export.
    int lines = 0, circles = 0, arcs = 0, textCount = 0, polylines = 0, inserts = 0;
    // With the present targets all kinds finish together after 200,000 rounds: two lines, one
    // circle and one arc in each round, texts and polylines in three rounds of four, and an insert
    // every 4,000 rounds.
    for (int round = 0; lines < HeavyLines || circles < HeavyCircles || arcs < HeavyArcs ||
                        textCount < HeavyTexts || polylines < HeavyPolylines || inserts < HeavyInserts;
         ++round) {
        const double x = coordinate(random), y = coordinate(random);
        if (lines < HeavyLines) {
            // Both lines of a round start at the same point. The inner test on the target stops in
            // mid-pair should HeavyLines ever be odd.
            for (int k = 0; k < 2 && lines < HeavyLines; ++k, ++lines) {
                head("LINE");
                point(10, x, y);
                point(11, x + offset(random), y + offset(random));
            }
        }
        if (circles < HeavyCircles) {
            head("CIRCLE");
            point(10, x + 20, y - 20);
            // The offset lies within 400 either way, so radii run from 5 to 45; an offset of -120
            // gives 17.
            number(40, 5 + std::fabs(offset(random)) / 10);
            ++circles;
        }
        if (arcs < HeavyArcs) {
            head("ARC");
            point(10, x - 30, y + 30);
            number(40, 450.0);
            // The two angles are drawn independently, so the end may be smaller than the start;
            // such an arc runs counter-clockwise through 0 degrees.
            number(50, angle(random));
            number(51, angle(random));
            ++arcs;
        }
        // Texts skip rounds 0, 4, 8 and so on, while polylines skip 1, 5, 9. Once the lines are
        // done neither skips any more, so a raised target is still reached.
        if (textCount < HeavyTexts && (round % 4 != 0 || lines == HeavyLines)) {
            head("TEXT");
            point(10, x, y + 50);
            number(40, 150.0);
            pair(1, texts[textCount % 8]);
            if (textCount % 5 == 0)
                number(50, 90.0);
            pair(7, textCount % 3 ? "STANDARD" : "ROMANS");
            ++textCount;
        }
        if (polylines < HeavyPolylines && (round % 4 != 1 || lines == HeavyLines)) {
            head("POLYLINE");
            pair(66, "1");
            point(10, 0, 0);
            pair(70, polylines % 2 ? "1" : "0");
            // Cycles through 3 to 8 vertices: polyline 10 gets 3 + 10 % 6 = 7.
            const int vertices = 3 + polylines % 6;
            for (int v = 0; v < vertices; ++v) {
                pair(0, "VERTEX");
                out.handle(handle++);
                pair(8, layers[serial % 12]);
                point(10, x + v * 37.5, y + (v % 2) * 80.25);
            }
            pair(0, "SEQEND");
            out.handle(handle++);
            pair(8, layers[serial % 12]);
            ++polylines;
        }
        // Rounds 0, 4,000 up to 196,000 make the 50 inserts, spread over the whole drawing and not
        // gathered at its end.
        if (inserts < HeavyInserts && (round % 4'000 == 0 || lines == HeavyLines)) {
            head("INSERT");
            pair(2, "WORKSTATION");
            point(10, x, y);
            number(50, 90.0);
            ++inserts;
        }
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
    return path;
}

// The insert-heavy drawing: an R12 export of a floor plan whose furniture is blocks,
// 200,000 entities of which 40,000 are INSERTs of five blocks of 20 lines each (about
// 22 MB). dxflib_yardstick.sh reads the same file with libdxflib.
constexpr int ManyInsertsEntities = 200'000, ManyInsertsInserts = 40'000, ManyInsertsBlocks = 5,
              ManyInsertsBlockLines = 20;

// Takes over the open file and closes it through its DxfWriter, so a caller must not close it
// again. The stream is a parameter so that main can write the same drawing to a path of its own.
void writeManyInserts(std::FILE *file) {
    DxfWriter out(file, 6, false);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-50000, 50000);
    std::uniform_real_distribution<double> offset(-400, 400);
    unsigned handle = 0x100;
    auto pair = [&](int code, const auto &value) { out.pair(code, value); };
    auto number = [&](int code, double value) { out.number(code, value); };
    auto point = [&](int code, double x, double y) { out.point(code, x, y); };
    static const char *const layers[] = {"0", "A-WALL", "A-DOOR", "I-FURN", "E-POWR", "A-ANNO-TXT"};
    auto head = [&](const char *type, int serial) {
        pair(0, type);
        out.handle(handle++);
        pair(8, layers[serial % 6]);
    };
    out.section("HEADER");
    pair(9, "$ACADVER");
    pair(1, "AC1009");
    pair(0, "ENDSEC");
    std::vector<std::pair<std::string, int>> layerTable;
    for (const char *name : layers)
        layerTable.emplace_back(name, 7);
    out.layerTable(layerTable);
    out.section("BLOCKS");
    for (int b = 0; b < ManyInsertsBlocks; ++b) {
        pair(0, "BLOCK");
        pair(8, "0");
        pair(2, "FURNITURE" + std::to_string(b));
        pair(70, "0");
        point(10, 0, 0);
        for (int i = 0; i < ManyInsertsBlockLines; ++i) {
            pair(0, "LINE");
            pair(8, "0");
            point(10, i * 10.0, b * 5.0);
            point(11, i * 10.0 + 5, 80.0 + b * 5.0);
        }
        pair(0, "ENDBLK");
        pair(8, "0");
    }
    pair(0, "ENDSEC");
    out.section("ENTITIES");
    for (int i = 0; i < ManyInsertsEntities; ++i) {
        const double x = coordinate(random), y = coordinate(random);
        // One entity in five is an insert, 200,000 / 5 = 40,000 in all. The rest are 80,000 lines,
        // 40,000 circles and 40,000 texts.
        if (i % 5 == 0 && i / 5 < ManyInsertsInserts) {
            head("INSERT", i);
            // Dividing by 5 numbers the inserts in sequence, and the remainder goes round the
            // blocks: i = 35 is insert 7 and uses FURNITURE2.
            pair(2, "FURNITURE" + std::to_string(i / 5 % ManyInsertsBlocks));
            point(10, x, y);
            // One insert in three is turned. The others leave out group 50, which
            // GroupValues::number reads as 0.
            if (i % 3 == 0)
                number(50, 90.0);
            continue;
        }
        switch (i % 5) {
        case 1:
        case 2:
            head("LINE", i);
            point(10, x, y);
            point(11, x + offset(random), y + offset(random));
            break;
        case 3:
            head("CIRCLE", i);
            point(10, x, y);
            number(40, 5 + std::fabs(offset(random)) / 10);
            break;
        default:
            head("TEXT", i);
            point(10, x, y);
            number(40, 150.0);
            pair(1, "Room " + std::to_string(i % 500));
            pair(7, "STANDARD");
            break;
        }
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
}

std::string generateManyInserts() {
    const std::string path = QDir::temp().filePath("kvdxf-benchmark-inserts.dxf").toStdString();
    if (std::FILE *file = startDrawing(path))
        writeManyInserts(file);
    return path;
}

// Finds the line that begins with the field name and returns its number; stol skips the blanks
// before it and stops at the unit. Pass the name with its colon, because only the prefix is
// compared. Gives 0 when there is no such line or no /proc.
long statusKiB(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// Writing 5 to clear_refs makes Linux set the peak, VmHWM, back to the present resident size.
// Without it the peak of an earlier load would hide that of the next. The temporary stream is
// flushed and closed at the end of the statement.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Loads the drawing at `path` once per iteration; the file's own entity count makes
// the entities/s figure.
void loadDrawing(benchmark::State &state, const std::string &path, int fileEntities) {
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
        // Read after InitDB and just before the load, so memory already resident by then is
        // subtracted from the peak below.
        baseMegabytes = double(statusKiB("VmRSS:")) / 1024;
        state.ResumeTiming();
        if (!reader.LoadDXF(QString::fromStdString(path)))
            state.SkipWithError("load failed");
        state.PauseTiming();
        // The largest growth over all iterations is kept. It has to be read before the next reset
        // of the peak.
        peakMegabytes = std::max(peakMegabytes, double(statusKiB("VmHWM:")) / 1024 - baseMegabytes);
        entities = tables->NumEntities();
        // Freeing the tables stays off the clock, and their entity count has to be taken before
        // this.
        tables.reset();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    const double loads = double(state.iterations());
    // kIsRate divides the total by the measured time, so the sum over all loads is passed: 3 loads
    // of 50 MB in 1.5 s show as 100 MB/s.
    state.counters["MB_per_s"] = Counter(loads * megabytes, Counter::kIsRate);
    state.counters["file_entities_per_s"] = Counter(loads * fileEntities, Counter::kIsRate);
    state.counters["items_per_s"] = Counter(loads * entities, Counter::kIsRate);
    state.counters["file_MB"] = megabytes;
    state.counters["items_stored"] = entities;
    state.counters["peak_MB"] = peakMegabytes;
    state.counters["peak_per_file"] = peakMegabytes / megabytes;
}

void BM_LoadDrawing(benchmark::State &state) {
    loadDrawing(state, generateDrawing(), EntityCount);
}

// The drawing is made before the timed loop starts. Each repetition calls the generator again, but
// from the second on it only returns the path.
void BM_LoadEntityHeavy(benchmark::State &state) {
    loadDrawing(state, generateEntityHeavy(), HeavyEntities);
}

void BM_LoadManyInserts(benchmark::State &state) {
    loadDrawing(state, generateManyInserts(), ManyInsertsEntities);
}

// Run by the library over the values of all repetitions, counters included. For times the minimum
// is the best run; for the per-second counters it is the slowest.
double smallest(const std::vector<double> &values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

} // namespace

BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
// One load per repetition makes each load a sample of its own, so the minimum and median are taken
// over five loads and not over averages.
BENCHMARK(BM_LoadEntityHeavy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", smallest);
BENCHMARK(BM_LoadManyInserts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", smallest);

// For whole-process timings against dxflib_yardstick.sh:
//   dxf_load_benchmark --write-many-inserts FILE   writes the insert-heavy drawing
//   dxf_load_benchmark --load FILE                 loads a drawing once and prints its counts
int main(int argc, char **argv) {
    // A mode needs exactly one option and one file name. With any other count the mode stays empty
    // and the arguments go to the benchmark library.
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "--write-many-inserts") {
        std::FILE *file = std::fopen(argv[2], "wb");
        if (!file)
            return 1;
        writeManyInserts(file);
        return 0;
    }
    if (mode == "--load") {
        QuietFeedback feedback;
        kvdxf::ErrorReporter reporter(feedback);
        kvdxf::DrawingTables tables;
        kvdxf::DxfReader reader(tables, reporter);
        tables.InitDB(true);
        // InitDB has to come first, as in loadDrawing. A failed load ends with exit code 1 and
        // prints no counts, so a calling script can tell it from an empty drawing.
        if (!reader.LoadDXF(QString::fromLocal8Bit(argv[2])))
            return 1;
        std::printf("%d entities, %d lines, %d blocks\n", tables.NumEntities(), tables.NumLines(),
                    tables.NumBlocks());
        return 0;
    }
    // Initialize takes the library's own flags out of argc and argv, so it has to run before the
    // benchmarks start.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
