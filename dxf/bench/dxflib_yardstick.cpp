// dxflib_yardstick - the plainest reading of a DXF drawing: libdxflib reads every entity
// of the file and this keeps each line, circle, text and insert it reports, as a loader
// must at the least. Prints the counts. Built and run by dxflib_yardstick.sh.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class Keeper : public DL_CreationAdapter {
public:
    void addLine(const DL_LineData &data) override { lines.push_back(data); }
    void addCircle(const DL_CircleData &data) override { circles.push_back(data); }
    void addArc(const DL_ArcData &data) override { arcs.push_back(data); }
    void addText(const DL_TextData &data) override { texts.push_back(data); }
    void addInsert(const DL_InsertData &data) override { inserts.push_back(data); }
    void addVertex(const DL_VertexData &data) override { vertices.push_back(data); }
    void addBlock(const DL_BlockData &data) override { blocks.push_back(data.name); }

    std::vector<DL_LineData> lines;
    std::vector<DL_CircleData> circles;
    std::vector<DL_ArcData> arcs;
    std::vector<DL_TextData> texts;
    std::vector<DL_InsertData> inserts;
    std::vector<DL_VertexData> vertices;
    std::vector<std::string> blocks;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxflib_yardstick FILE.dxf\n");
        return 2;
    }
    Keeper keeper;
    DL_Dxf dxf;
    if (!dxf.in(argv[1], &keeper)) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 1;
    }
    std::printf("%zu lines, %zu circles, %zu arcs, %zu texts, %zu inserts, %zu vertices, %zu blocks\n",
                keeper.lines.size(), keeper.circles.size(), keeper.arcs.size(), keeper.texts.size(),
                keeper.inserts.size(), keeper.vertices.size(), keeper.blocks.size());
    return 0;
}
