// DrawingTables.cpp - resetting the tables, the extents and the layer name index, and
// the placing of a block's items at an insert.
#include "dxf/DrawingTables.h"

#include "dxf/ErrorReporter.h"
#include "dxf/Geometry.h"
#include "dxf/SingleMath.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <sys/mman.h>

namespace kvdxf {

// Holds one drawing's records and the state around them while it loads. InitDB empties the tables
// and the name indexes, reserveFor makes room, and addLayer and addBlock store records under
// 1-based indexes, so that 0 can mean "not found". CheckExtents gathers the box of the items,
// which settleExtents may replace by the header's. releaseBlockContents drops the blocks' items at
// the end, while placed blocks keep shared ones that placeItem transforms as they are drawn.
void throwTooManyRecords() {
    vb::raise(vb::Err::OutOfMemory);
}
void throwSubscript() {
    vb::raise(vb::Err::Subscript);
}

void adviseLargePages(const void *data, std::size_t bytes) {
    constexpr std::uintptr_t Large = std::uintptr_t(2) << 20;
    // The start is rounded up and the end down to 2 MiB, so the advice covers only whole large
    // pages inside the table. Data at 3 MiB with 4 MiB of bytes gives 4 to 6 MiB. A table that
    // holds no whole large page is left alone.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(Large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

DrawingTables::DrawingTables(int maxRecords, int maxBlockItems) : m_maxBlockItems(maxBlockItems) {
    Layers.setLimit(maxRecords);
    EntityOrder.setLimit(maxRecords);
    Lines.setLimit(maxRecords);
    PolySegments.setLimit(maxRecords);
    Texts.setLimit(maxRecords);
    Arcs.setLimit(maxRecords);
    Solids.setLimit(maxRecords);
    Attributes.setLimit(maxRecords);
    Inserts.setLimit(maxRecords);
    Blocks.setLimit(maxRecords);
    // A WorldWindow starts as all zeros, which would draw the origin into the box of the items.
    resetExtents();
}

void DrawingTables::countBlockItems(std::size_t added) {
    // Tested before the sum is stored, so the count is unchanged when the error is raised.
    // Reaching the limit exactly is allowed.
    if (m_blockItems + added > std::size_t(m_maxBlockItems))
        throwTooManyRecords();
    m_blockItems += added;
}

bool DrawingTables::InitDB(bool Reset, ErrorReporter *reporter) {
    try {
        if (Reset) {
            Layers.reset();
            EntityOrder.reset();
            Lines.reset();
            PolySegments.reset();
            Texts.reset();
            Arcs.reset();
            Solids.reset();
            Attributes.reset();
            Inserts.reset();
            Placements.clear();
            Placements.shrink_to_fit();
            m_layerIndex.clear();
        }
        // The blocks go in either mode, and their index with them, since its numbers would point
        // at records that are gone. The extents are not touched here; LoadDXF resets them itself.
        Blocks.reset();
        m_blockIndex.clear();
        m_blockItems = 0;
        InBlock = false;
        CurrentBlock = 0;
        return true;
    } catch (const std::bad_alloc &) {
        if (reporter)
            reporter->ReportError("InitDB", "DXFIN", vb::errorText(vb::Err::OutOfMemory),
                                  vb::Err::OutOfMemory);
        return false;
    }
}

void DrawingTables::reserveFor(qint64 fileSize) {
    // No entity takes fewer than about 60 bytes of a file; room that stays unused
    // costs address space only, since untouched pages are never given memory. The
    // rarer kinds get less. Room that cannot be had is no error: tables also grow.
    const int records = int(std::min<qint64>(fileSize / 60, DefaultMaxRecords));
    // A file of 6,000,000 bytes asks for 100,000 lines, 25,000 arcs and 12,500 texts. The first
    // reserve that fails ends the attempt, and the room already made stays.
    try {
        EntityOrder.reserve(records);
        Lines.reserve(records);
        PolySegments.reserve(records);
        Arcs.reserve(records / 4);
        Texts.reserve(records / 8);
        Solids.reserve(records / 8);
    } catch (const std::bad_alloc &) {
    } catch (const std::length_error &) {
    }
}

void DrawingTables::resetExtents() {
    // The box starts inverted, so the first point becomes all four bounds. While no item has been
    // read, isUsableWindow rejects it.
    DrawingExtents.Left = DrawingExtents.Bottom = 1E30f;
    DrawingExtents.Top = DrawingExtents.Right = -1E30f;
}

bool isUsableWindow(const WorldWindow &w) {
    const float width = w.Right - w.Left, height = w.Top - w.Bottom;
    // An unset header box from 1e20 to -1e20 has a width of -2e20 and fails here; a NaN bound
    // fails isfinite.
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

bool meetsWindow(const WorldWindow &w, float x1, float y1, float x2, float y2) {
    // Touching an edge counts, and so does a box without width or height. Only boxes are compared:
    // in a window from 0 to 10, a line from (-5, 8) to (2, 15) passes although it misses the
    // corner.
    return std::max(x1, x2) >= w.Left && std::min(x1, x2) <= w.Right && std::max(y1, y2) >= w.Bottom &&
           std::min(y1, y2) <= w.Top;
}

void DrawingTables::settleExtents(const WorldWindow &header, bool headerHoldsItem) {
    if (!HeaderExtents)
        return;
    // Placed items count as entities too. DxfReader compares HeaderExtents before and after this
    // call to log a rejected header box.
    if (isUsableWindow(header) && (headerHoldsItem || NumEntities() == 0))
        DrawingExtents = header;
    else
        HeaderExtents = false;
}

void DrawingTables::CheckExtents(float X1, float Y1, float X2, float Y2) {
    WorldWindow &e = DrawingExtents;
    e.Left = std::min({e.Left, X1, X2});
    e.Right = std::max({e.Right, X1, X2});
    e.Bottom = std::min({e.Bottom, Y1, Y2});
    e.Top = std::max({e.Top, Y1, Y2});
}

bool DrawingTables::ExpandSeqArray(ErrorReporter *reporter) {
    try {
        // Only the upper bound moves; no record is added. With 100 records and a bound of 100 it
        // becomes 200, and a bound that is already higher stays.
        EntityOrder.growTo(EntityOrder.count() + 100);
        return true;
    } catch (const vb::VbError &e) {
        if (reporter)
            reporter->ReportError("ExpandSeqArray", "DXFIN", e);
    } catch (const std::bad_alloc &) {
        if (reporter)
            reporter->ReportError("ExpandSeqArray", "DXFIN", vb::errorText(vb::Err::OutOfMemory),
                                  vb::Err::OutOfMemory);
    }
    return false;
}

void DrawingTables::addLayer(const LayerRecord &layer) {
    const int index = Layers.store(layer, 0);
    const QString key = vb::Trim(layer.Name);
    // A later layer of the same name is still stored, but findLayer does not return it.
    if (!m_layerIndex.contains(key))
        m_layerIndex.insert(key, index);
}

int DrawingTables::addBlock(BlockRecord block) {
    // Copied first, because the record is moved into the table before the name is indexed.
    const QString name = block.Name;
    const int index = Blocks.store(std::move(block), 0);
    if (!m_blockIndex.contains(name))
        m_blockIndex.insert(name, index);
    return index;
}

void DrawingTables::releaseBlockContents() {
    for (int i = 1; i <= Blocks.count(); ++i) {
        // Swapping with an empty vector gives the memory back, where clear would keep the
        // capacity.
        std::vector<BlockItem>().swap(Blocks[i].Items);
        std::vector<int>().swap(Blocks[i].Includes);
        Blocks[i].Placed.reset(); // the placed blocks keep what they draw
    }
    m_blockItems = 0;
}

namespace {
constexpr qsizetype ReplayedTextLength = 60;
}

void Placement::point(float &x, float &y) const {
    // Scaling comes first and the move last, so the block's base point lands on X, Y whatever the
    // scale and rotation. With scale 2 by 1, no rotation and an insert at (10, 5), (3, 4) becomes
    // (6, 4) and then (16, 9).
    x = single::mul(ScaleX, x);
    y = single::mul(ScaleY, y);
    if (Rotation != 0)
        RotatePointNormal(x, y, Rotation);
    x = single::add(x, X);
    y = single::add(y, Y);
}

void Placement::segment(float &x1, float &y1, float &x2, float &y2) const {
    // Both ends are scaled into one array so that a single call rotates them; the order of steps
    // matches point.
    float rect[4] = {single::mul(ScaleX, x1), single::mul(ScaleY, y1), single::mul(ScaleX, x2),
                     single::mul(ScaleY, y2)};
    if (Rotation != 0)
        RotateRectNormal(rect, Rotation);
    x1 = single::add(rect[0], X);
    y1 = single::add(rect[1], Y);
    x2 = single::add(rect[2], X);
    y2 = single::add(rect[3], Y);
}

// Changes the item in place, so forEachItem passes a copy: the block's items are shared between
// inserts.
void placeItem(BlockItem &item, const Placement &at, int insertLayer) {
    std::visit(
        [&](auto &r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, BlockText>) {
                TextRecord &t = r.Text;
                if (t.Layer == 1)
                    t.Layer = insertLayer;
                at.point(t.X, t.Y);
                t.Height = single::mul(t.Height, at.ScaleX); // a mirrored text gets a negative height
                t.Text.truncate(ReplayedTextLength);
                t.Rotation = single::add(t.Rotation, at.Rotation);
            } else {
                if (r.Layer == 1)
                    r.Layer = insertLayer;
                if constexpr (std::is_same_v<R, LineRecord> || std::is_same_v<R, PolySegmentRecord>) {
                    at.segment(r.X1, r.Y1, r.X2, r.Y2); // a polyline's width is not scaled
                } else if constexpr (std::is_same_v<R, ArcRecord>) {
                    at.point(r.CenterX, r.CenterY);
                    r.Radius = single::mul(r.Radius, std::fabs(at.ScaleX));
                    // Mirroring in X turns an angle a into 180 - a and reverses the sweep, so
                    // start and end change places: 0 to 90 becomes 90 to 180.
                    if (at.ScaleX < 0) {
                        const float start = r.StartAngle;
                        r.StartAngle = single::sub(180, r.EndAngle);
                        r.EndAngle = single::sub(180, start);
                    }
                    // Mirroring in Y negates the angles and swaps them again: 0 to 90 becomes -90
                    // to 0. With both scales negative the two steps add up to a half turn.
                    if (at.ScaleY < 0) {
                        const float start = r.StartAngle;
                        r.StartAngle = -r.EndAngle;
                        r.EndAngle = -start;
                    }
                    // Added after the mirroring, as points are scaled before they are rotated. The
                    // sums are not brought back into 0 to 360.
                    r.StartAngle = single::add(r.StartAngle, at.Rotation);
                    r.EndAngle = single::add(r.EndAngle, at.Rotation);
                } else {
                    // Solids are the one alternative left for this branch; a new one added to
                    // BlockItem would land here and need these four corners.
                    at.point(r.X1, r.Y1);
                    at.point(r.X2, r.Y2);
                    at.point(r.X3, r.Y3);
                    at.point(r.X4, r.Y4);
                }
            }
        },
        item);
}

} // namespace kvdxf
