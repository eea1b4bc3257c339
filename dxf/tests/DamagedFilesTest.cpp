// Damaged drawings: files cut off after any line of any entity, and files of
// shuffled DXF lines, load without a crash or a hang and show at most one message.
#include "DxfTestSupport.h"

#include <random>

namespace kvdxf::test {
namespace {

// Loads damaged versions of one drawing that holds the entity kinds the reader knows how to meet
// in a block or in ENTITIES. One test cuts the text after each line in turn, the other mixes its
// lines with odd values in random order. Both require that the load returns true and shows at most
// one message, so the shown messages are cleared before each load.
class DamagedFiles : public ReaderTest {};

// Block B inserts LATER before it is defined, so a cut can also fall between a deferred insert and
// its block. The insert of B announces attributes with group 66, which makes the reader expect
// ATTRIB and SEQEND after it.
Dxf everyKind() {
    Dxf dxf;
    dxf.section("HEADER").pair(9, "$EXTMIN").pair(10, 0.0).pair(20, 0.0).endsec();
    dxf.layerTable({{"0", 7}, {"A", 1}});
    dxf.section("BLOCKS").block("B", 1, 1).lineEntity(1, 1, 2, 2).insert("LATER", 0, 0).endblk();
    dxf.block("LATER").pair(0, "CIRCLE").pair(10, 0.0).pair(20, 0.0).pair(40, 1.0).endblk().endsec();
    dxf.section("ENTITIES").lineEntity(0, 0, 1, 1, "A");
    dxf.pair(0, "ARC").pair(10, 1.0).pair(20, 1.0).pair(40, 1.0).pair(50, 0.0).pair(51, 90.0);
    dxf.pair(0, "POLYLINE").pair(70, 1.0).pair(0, "VERTEX").pair(10, 0.0).pair(20, 0.0);
    dxf.pair(0, "VERTEX").pair(10, 1.0).pair(20, 0.0).pair(0, "SEQEND");
    dxf.pair(0, "TEXT").pair(10, 0.0).pair(20, 0.0).pair(40, 1.0).pair(1, "%%c1");
    dxf.pair(0, "SOLID").pair(10, 0.0).pair(20, 0.0).pair(11, 1.0).pair(21, 0.0).pair(12, 0.0).pair(22, 1.0);
    dxf.pair(0, "3DFACE").pair(10, 0.0).pair(20, 0.0).pair(11, 1.0).pair(21, 0.0).pair(12, 1.0).pair(22, 1.0);
    dxf.insert("B", 5, 5).pair(41, 2.0).pair(66, 1.0);
    dxf.pair(0, "ATTRIB").pair(1, "v").pair(70, 0.0).pair(0, "SEQEND");
    dxf.pair(0, "DIMENSION").pair(2, "B").pair(12, 3.0).pair(22, 3.0);
    return dxf.endsec().eof();
}

TEST_F(DamagedFiles, ACutAfterAnyLineEndsTheLoadCleanly) {
    const QList<QByteArray> lines = everyKind().bytes().split('\n');
    int previousEntities = 0;
    // Starts with two lines, one group code and its value, and ends with the whole file.
    for (qsizetype keep = 2; keep <= lines.size(); ++keep) {
        SCOPED_TRACE(keep);
        feedback.shown.clear();
        EXPECT_TRUE(load(lines.mid(0, keep).join('\n')));
        EXPECT_LE(feedback.shown.size(), 1);
        // A longer piece of the same file never draws less, apart from an item cut
        // off in the middle of its groups.
        EXPECT_GE(tables.NumEntities() + 4, previousEntities);
        previousEntities = tables.NumEntities();
    }
    // Keeps the loop from passing with loads that draw nothing.
    EXPECT_GT(previousEntities, 10);
}

TEST_F(DamagedFiles, ShuffledLinesNeverCrashOrHang) {
    const QList<QByteArray> pieces = everyKind().bytes().split('\n');
    const QList<QByteArray> extra = {"99999",    "-5",     "1e39",     "nan", "%%",    "\"",
                                     "ENTITIES", "BLOCK",  "INSERT",   "B",   "LATER", "SEQEND",
                                     "VERTEX",   "ENDBLK", "\xFF\xFE", "",    "  0"};
    // The fixed seed gives the same files in every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        QList<QByteArray> lines = {"SECTION"};
        const int count = int(random() % 400);
        for (int i = 0; i < count; ++i) {
            // About two of three lines come from the drawing, so that real entity names and codes
            // still meet often.
            const bool fromFile = random() % 3 != 0;
            lines << (fromFile ? pieces[random() % pieces.size()].trimmed() : extra[random() % extra.size()]);
        }
        feedback.shown.clear();
        EXPECT_TRUE(load(lines.join('\n')));
        EXPECT_LE(feedback.shown.size(), 1);
    }
}

} // namespace
} // namespace kvdxf::test
