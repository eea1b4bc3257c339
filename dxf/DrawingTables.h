// DrawingTables.h - the drawing as the DXF reader leaves it: growable tables of
// fixed records, one per kind of drawable item, the order in which the items were
// read, the blocks placed by inserts, the layers, the blocks and deferred inserts, and
// the drawing extents. The renderer walks the items (`forEachItem`); the layer dialog
// edits `Layers` in place.
#pragma once

#include <QHash>
#include <QString>
#include <algorithm>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace kvdxf {

class ErrorReporter;

// Item kinds of `EntityOrderRecord` (6 is never written).
enum ItemKind : int {
    kindLine = 1,
    kindPolySegment = 2,
    kindText = 3,
    kindArc = 4,
    kindSolid = 5,
    kindAttribute = 7,
};

struct LayerRecord {
    QString Name; // group 2; compared trimmed
    int Color = 0;
    int State = 0; // -1 on, 0 off
};

struct EntityOrderRecord {
    int Kind = 0;
    int Index = 0;
};

struct LineRecord {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int Layer = 0;
    int Color = 0;
    int LineType = 0;
};

struct PolySegmentRecord {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    float Width = 0;
    int Layer = 0;
    int Color = 0;
};

struct TextRecord {
    static constexpr qsizetype TextLength = 100;
    float X = 0, Y = 0;
    QString Text;
    float Height = 0;
    float Rotation = 0;
    int Justify = 0;
    int Layer = 0;
    int Color = 0;
    QString FaceName;
    float WidthFactor = 0;
};

struct ArcRecord {
    float CenterX = 0, CenterY = 0, Radius = 0;
    float StartAngle = 0, EndAngle = 0;
    int Layer = 0;
    int Color = 0;
    int LineType = 0;
};

struct SolidRecord {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0, X4 = 0, Y4 = 0; // in outline order
    int Layer = 0;
    int Color = 0;
};

using AttributeRecord = TextRecord;

// A text of a block definition keeps the underline flag of its "%%u" code.
struct BlockText {
    TextRecord Text;
    bool Underline = false;
};

// One item of a block definition, its points relative to the block's base point.
// The variant's alternatives follow the kinds 1 to 5.
using BlockItem = std::variant<LineRecord, PolySegmentRecord, BlockText, ArcRecord, SolidRecord>;

// An INSERT inside a block definition whose block was not defined yet, replayed
// into that definition when the ENTITIES section starts.
struct InsertRecord {
    int TargetBlock = 0; // index in `Blocks` of the enclosing definition; 0 for none
    QString BlockName;
    int Layer = 0;
    float X = 0, Y = 0;
    float Rotation = 0;
    float ScaleX = 1, ScaleY = 1;
    bool Replayed = false;
};

// Where an insert puts a block's items: scaled, rotated by degrees, then moved.
struct Placement {
    float X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;

    void point(float &x, float &y) const;
    void segment(float &x1, float &y1, float &x2, float &y2) const;
};

// One item of a block as it lands at an insert: layer 1 takes the insert's layer;
// points, text heights and rotations and arc radii and angles are transformed, and a
// text is cut to the length replayed texts keep.
void placeItem(BlockItem &item, const Placement &at, int insertLayer);

// An INSERT outside every block definition. Its block's items are drawn where it puts
// them rather than copied into the tables, so that a block inserted thousands of times
// is held once.
struct PlacedBlock {
    std::shared_ptr<const std::vector<BlockItem>> Items; // the block's items at the insert
    int Count = 0; // how many of them it draws: fewer when the load stopped within it
    int After = 0; // the EntityOrder records stored before it: it draws in the file's order
    int Layer = 1; // the insert's layer
    Placement At;
};

struct BlockRecord {
    float BaseX = 0, BaseY = 0;
    QString Name; // group 2, trimmed
    // The block's contents are held in memory for the time of one load.
    std::vector<BlockItem> Items;
    // The contents that placed blocks share, while they are the same as Items.
    std::shared_ptr<const std::vector<BlockItem>> Placed;
    // Blocks whose contents were copied into this one, directly or nested; an insert
    // that would copy a block into itself is refused with their help.
    std::vector<int> Includes;
};

// Drawing extents and view windows: Top is the larger Y, Bottom the smaller.
struct WorldWindow {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// True when the window can be drawn: finite, Left below Right and Bottom below Top, and
// its width and height finite as floats.
bool isUsableWindow(const WorldWindow &window);
// True when the box of the two corners (in any order) meets the window.
bool meetsWindow(const WorldWindow &window, float x1, float y1, float x2, float y2);

// The most records a table may hold, and the most items all blocks together may
// hold. A file that asks for more (blocks inserting blocks thousands of times
// over) ends its load with error 7 instead of taking all memory.
constexpr int DefaultMaxRecords = 10'000'000;
constexpr int DefaultMaxBlockItems = 5'000'000;
// Raise error 7 (Out of memory) and error 9 (Subscript out of range).
[[noreturn]] void throwTooManyRecords();
[[noreturn]] void throwSubscript();
// Asks the system to back a large table with large pages, so that filling it takes
// far fewer page faults.
void adviseLargePages(const void *data, std::size_t bytes);

// A table indexed from 1 to its counter; entry 0 is never used. The upper bound
// follows the growth rules of each table, so callers see the same sizes; entries
// between the counter and the upper bound read as empty records. The counter also
// counts the records that placed blocks draw (place), which the table does not hold:
// the records held are indexed from 1 to stored().
template <typename Record> class Table {
public:
    explicit Table(int firstUpperBound) : m_firstUpperBound(firstUpperBound) { reset(); }
    void setLimit(int maxRecords) { m_limit = maxRecords; }

    void reset() {
        m_records.clear();
        m_records.shrink_to_fit();
        m_records.resize(1);
        m_upperBound = m_firstUpperBound;
        m_count = 0;
        m_placed = 0;
    }
    int count() const { return m_count + m_placed; }
    int stored() const { return m_count; }
    int upperBound() const { return m_upperBound; }
    // Error 9 (Subscript out of range) outside 0 to the upper bound.
    Record &operator[](int index) {
        check(index);
        if (std::size_t(index) >= m_records.size())
            m_records.resize(std::size_t(index) + 1);
        return m_records[std::size_t(index)];
    }
    const Record &operator[](int index) const {
        check(index);
        static const Record empty{};
        return std::size_t(index) < m_records.size() ? m_records[std::size_t(index)] : empty;
    }

    // Stores a record behind the last one and returns its index. A store beyond the
    // upper bound first grows the table to the new counter plus `growthStep`.
    int store(Record record, int growthStep) {
        const int counter = count() + 1;
        if (counter > m_upperBound)
            growTo(counter + growthStep);
        const int index = m_count + 1;
        if (std::size_t(index) < m_records.size())
            m_records[std::size_t(index)] = std::move(record);
        else
            m_records.push_back(std::move(record));
        m_count = index;
        return index;
    }
    // Counts a record that a placed block draws, growing the upper bound as a store
    // without a growth step would; error 7 beyond the limit.
    void place() {
        const int counter = count() + 1;
        if (counter > m_upperBound)
            growTo(counter);
        ++m_placed;
    }
    // Makes room for `records` without touching memory the table does not fill.
    void reserve(int records) {
        m_records.reserve(std::size_t(std::min(records, m_limit)) + 1);
        adviseLargePages(m_records.data(), m_records.capacity() * sizeof(Record));
    }
    // Grows the upper bound to `upperBound` (never shrinks); error 7 beyond the limit.
    void growTo(int upperBound) {
        if (upperBound > m_limit)
            throwTooManyRecords();
        m_upperBound = std::max(m_upperBound, upperBound);
    }

private:
    void check(int index) const {
        if (index < 0 || index > m_upperBound)
            throwSubscript();
    }

    std::vector<Record> m_records; // entries 0 to at least the records held
    int m_count = 0;               // records held
    int m_placed = 0;              // records drawn by placed blocks
    int m_upperBound = 0;
    int m_firstUpperBound;
    int m_limit = DefaultMaxRecords;
};

class DrawingTables {
public:
    // The limits guard against files that multiply blocks beyond any memory.
    explicit DrawingTables(int maxRecords = DefaultMaxRecords, int maxBlockItems = DefaultMaxBlockItems);

    Table<LayerRecord> Layers{10};
    Table<EntityOrderRecord> EntityOrder{100};
    Table<LineRecord> Lines{50};
    Table<PolySegmentRecord> PolySegments{50};
    Table<TextRecord> Texts{50};
    Table<ArcRecord> Arcs{10};
    Table<SolidRecord> Solids{10};
    Table<AttributeRecord> Attributes{5};
    Table<InsertRecord> Inserts{0};
    Table<BlockRecord> Blocks{5};
    std::vector<PlacedBlock> Placements; // in the order read

    // Visits every item drawn, in the order read: each record EntityOrder holds, and at
    // its insert's place each item of a placed block, placed. `visit` takes a
    // LineRecord, PolySegmentRecord, TextRecord (texts and attributes), ArcRecord or
    // SolidRecord, and std::monostate for an entry of no known kind.
    template <typename Visit> void forEachItem(Visit &&visit) const;

    // During a load the box of the items read; after it the drawing's box, which is the
    // header's box when that one is usable (settleExtents).
    WorldWindow DrawingExtents;
    bool HeaderExtents = false; // $EXTMIN/$EXTMAX gave the extents
    bool InBlock = false;       // between BLOCK and ENDBLK
    int CurrentBlock = 0;       // the block being defined while InBlock

    int NumLayers() const { return Layers.count(); }
    int NumEntities() const { return EntityOrder.count(); }
    int NumLines() const { return Lines.count(); }
    int NumPolySegments() const { return PolySegments.count(); }
    int NumTexts() const { return Texts.count(); }
    int NumArcs() const { return Arcs.count(); }
    int NumSolids() const { return Solids.count(); }
    int NumAttributes() const { return Attributes.count(); }
    int NumInserts() const { return Inserts.count(); }
    int NumBlocks() const { return Blocks.count(); }

    // Prepares the tables for a load: with Reset every table is emptied, otherwise
    // only the blocks. Always True (an error is reported and gives False).
    bool InitDB(bool Reset, ErrorReporter *reporter = nullptr);
    // Widens DrawingExtents by the box of the two corners, given in any order.
    void CheckExtents(float X1, float Y1, float X2, float Y2);
    // Makes room in the large tables for a file of `fileSize` bytes, so that they
    // do not copy themselves again and again while a large drawing loads.
    void reserveFor(qint64 fileSize);
    // Sets the extents to their start values, which any point widens.
    void resetExtents();
    // The end of a load: keeps the header's box (given while HeaderExtents) when it is
    // finite, not inverted, has an area and holds a drawn item (or nothing is drawn);
    // otherwise the box of the items read stays and HeaderExtents is cleared. Many
    // writers leave the header box unset (1e+20 above -1e+20) or stale.
    void settleExtents(const WorldWindow &header, bool headerHoldsItem);
    // Grows EntityOrder by 100; False after reporting an error.
    bool ExpandSeqArray(ErrorReporter *reporter = nullptr);

    // Adds a layer record and indexes its trimmed name (the first of a name wins).
    void addLayer(const LayerRecord &layer);
    // The index of the first layer whose trimmed name is `name`; 0 when none.
    int findLayer(const QString &name) const { return m_layerIndex.value(name, 0); }

    // Adds a block record and indexes its name (the first of a name wins).
    int addBlock(BlockRecord block);
    // The index of the first block named exactly `name`; 0 when none.
    int findBlock(const QString &name) const { return m_blockIndex.value(name, 0); }
    // Frees the contents of every block (the load is over); the records stay.
    void releaseBlockContents();
    // Counts `added` more block items; error 7 when all blocks would hold too many.
    void countBlockItems(std::size_t added);

private:
    QHash<QString, int> m_layerIndex;
    QHash<QString, int> m_blockIndex;
    std::size_t m_blockItems = 0;
    int m_maxBlockItems;
};

template <typename Visit> void DrawingTables::forEachItem(Visit &&visit) const {
    std::size_t next = 0;
    const auto placedUpTo = [&](int stored) {
        for (; next < Placements.size() && Placements[next].After <= stored; ++next) {
            const PlacedBlock &placed = Placements[next];
            for (int i = 0; i < placed.Count; ++i) {
                BlockItem item = (*placed.Items)[std::size_t(i)];
                placeItem(item, placed.At, placed.Layer);
                std::visit(
                    [&](const auto &r) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, BlockText>)
                            visit(r.Text);
                        else
                            visit(r);
                    },
                    item);
            }
        }
    };
    for (int i = 1; i <= EntityOrder.stored(); ++i) {
        placedUpTo(i - 1);
        const EntityOrderRecord &entry = EntityOrder[i];
        switch (entry.Kind) {
        case kindLine:
            visit(Lines[entry.Index]);
            break;
        case kindPolySegment:
            visit(PolySegments[entry.Index]);
            break;
        case kindText:
            visit(Texts[entry.Index]);
            break;
        case kindArc:
            visit(Arcs[entry.Index]);
            break;
        case kindSolid:
            visit(Solids[entry.Index]);
            break;
        case kindAttribute:
            visit(Attributes[entry.Index]);
            break;
        default:
            visit(std::monostate{});
            break;
        }
    }
    placedUpTo(EntityOrder.stored());
}

} // namespace kvdxf
