// DxfReader.h - reads a DXF drawing (the text form: a group code line, then a value
// line) into the drawing tables. The driver reads pair by pair and reacts to a fixed
// set of keywords, each the value of its own group code; each entity reader takes its
// entity's group pairs and stores items, or, inside a block definition, adds them to
// the block. Blocks are replayed by INSERT and DIMENSION entities; an INSERT outside
// every definition keeps its block as a placed block.
#pragma once

#include "dxf/DrawingTables.h"
#include "dxf/DxfLineReader.h"
#include "dxf/DxfTagger.h"
#include "dxf/GroupValues.h"

#include <QString>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace vb {
class VbError;
}

namespace kvdxf {

class ErrorReporter;
class LoadProgress;

class DxfReader {
public:
    DxfReader(DrawingTables &tables, ErrorReporter &reporter);

    // Reads the whole file into the tables (the caller has called InitDB). False
    // when the file is not a DXF file or cannot be read; a load that a reader ends
    // early keeps what was read and gives True.
    bool LoadDXF(const QString &FileName, LoadProgress *Progress = nullptr);
    // True when the file holds a line whose trimmed text is "SECTION".
    bool FindSection(const QString &FileName);
    // Shows the statistics of the loaded drawing in a message box.
    void DisplayStats(const QString &FileName);

    // The text of the last value line that the driver or the polyline reader read itself.
    QString CurrentLine() const { return decodeDxfText(m_currentLine); }

private:
    struct InsertParams {
        int Layer = 1;
        float X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
    };

    void readLine();
    bool LoadEntity();
    void DXFMinExtents();
    void DXFMaxExtents();
    // The header's box or the items' box, at the end of a load (DrawingTables::settleExtents).
    void settleExtents();
    void DXFPoint() {}

    bool DXFLine();
    bool DXFCircle();
    bool DXFPoly();
    bool DXFLwPoly();
    bool DXFText();
    bool DXFAttrib();
    bool DXFSolid();
    bool DXF3DFace();
    bool DXFLayers();
    bool DXFDimension();
    bool DXFBlock();
    bool DXFInsert(int InsertIndex);

    // Shared pieces of the readers.
    int layerOf(int code);
    int colorOf(int code) const;
    int lineTypeOf(int code) const;
    TextRecord readTextGroups(bool &underline, bool special);
    void makeRoomInOrder();
    void storeOrder(int kind, int index);
    void countPlaced(const BlockItem &item);
    void widen(float x1, float y1, float x2, float y2);
    void widenByReplayed(const BlockItem &item);
    BlockRecord &currentBlock();
    void addToBlock(BlockItem item);
    void keepSegment(PolySegmentRecord &segment, float x1, float y1, float x2, float y2, bool widens);
    void storeItem(const BlockItem &item, int growthStep);
    // Adds the item to the block being defined, or stores it in its table.
    void keep(const BlockItem &item, int growthStep);
    bool mayInsert(int block, int target, const QString &name);
    void replayBlock(int block, const InsertParams &insert, int target);
    // Runs a reader's body under the readers' error handling (ReaderGuard.h).
    template <typename Body> bool guarded(const char *procedure, Body &&body);
    void reportReader(const QString &procedure, const QString &module, const vb::VbError &error);
    void reportUnexpected(const QString &procedure, const QString &module, const std::exception &error);

    DrawingTables &m_tables;
    ErrorReporter &m_reporter;
    DxfLineReader m_file;
    DxfTagger m_tagger;
    GroupValues m_groups;
    std::string m_currentLine;
    std::vector<std::pair<float, float>> m_vertices; // of the LWPOLYLINE being read
    int m_insertLayer = 1;                           // the layer of the INSERT read or replayed last
    bool m_errorShown = false;
    // The box $EXTMIN/$EXTMAX give, and whether a drawn item meets it.
    WorldWindow m_headerBox;
    bool m_headerHoldsItem = false;
    // Layer names as the file spells them and their indices, valid while the layer
    // count stays as it was (m_layerCacheCount).
    struct LayerCacheEntry {
        std::string name;
        int index = -1; // -1: empty
    };
    std::array<LayerCacheEntry, 64> m_layerCache;
    int m_layerCacheCount = -1;
};

} // namespace kvdxf
