// EntityReaders.cpp - one reader per supported entity type and the LAYER table
// entry: each takes its entity's group pairs, converts them with the code maps and
// stores items in the drawing tables, or adds them to the block being defined.
#include "dxf/CodeMaps.h"
#include "dxf/DxfReader.h"
#include "dxf/ErrorReporter.h"
#include "dxf/Geometry.h"
#include "dxf/ReaderGuard.h"
#include "dxf/SingleMath.h"
#include "platform/vb/Strings.h"

#include <cmath>

namespace kvdxf {

namespace {

// Growth steps of the tables when a reader stores beyond their upper bound.
constexpr int LineGrowth = 100, PolyGrowth = 100, TextGrowth = 50, ArcGrowth = 10, SolidGrowth = 10,
              AttributeGrowth = 10;

// Moves every point of an item by (dx, dy); radii, heights, angles and widths stay.
void offsetItem(BlockItem &item, float dx, float dy) {
    auto move = [&](float &x, float &y) {
        x = single::add(x, dx);
        y = single::add(y, dy);
    };
    std::visit(
        [&](auto &r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, LineRecord> || std::is_same_v<R, PolySegmentRecord>) {
                move(r.X1, r.Y1);
                move(r.X2, r.Y2);
            } else if constexpr (std::is_same_v<R, BlockText>) {
                move(r.Text.X, r.Text.Y);
            } else if constexpr (std::is_same_v<R, ArcRecord>) {
                move(r.CenterX, r.CenterY);
            } else {
                move(r.X1, r.Y1);
                move(r.X2, r.Y2);
                move(r.X3, r.Y3);
                move(r.X4, r.Y4);
            }
        },
        item);
}

} // namespace

// ---- shared pieces --------------------------------------------------------------

int DxfReader::layerOf(int code) {
    const std::string_view name = m_groups.raw(code);
    if (m_layerCacheCount != m_tables.NumLayers()) { // a layer read since: look up afresh
        for (LayerCacheEntry &entry : m_layerCache)
            entry.index = -1;
        m_layerCacheCount = m_tables.NumLayers();
    }
    // A slot by the name's length and its first and last bytes: a drawing's few layer
    // names rarely share one.
    const std::size_t slot =
        name.empty() ? 0
                     : (name.size() * 31 + std::size_t(name.front()) * 7 + std::size_t(name.back())) %
                           m_layerCache.size();
    LayerCacheEntry &entry = m_layerCache[slot];
    if (entry.index < 0 || entry.name != name) {
        entry.name.assign(name);
        entry.index = LayerIndex(m_tables, decodeDxfText(name));
    }
    return entry.index;
}

int DxfReader::colorOf(int code) const {
    return ColorMap(m_groups.integer(code));
}

int DxfReader::lineTypeOf(int code) const {
    return LineTypeMap(m_groups.raw(code));
}

// The items' box grows whether or not the header gave one: the header's box is kept at
// the end only when a drawn item (not one of a block definition) meets it.
void DxfReader::widen(float x1, float y1, float x2, float y2) {
    m_tables.CheckExtents(x1, y1, x2, y2);
    if (m_tables.HeaderExtents && !m_headerHoldsItem && !m_tables.InBlock)
        m_headerHoldsItem = meetsWindow(m_headerBox, x1, y1, x2, y2);
}

// A replayed item widens the extents by its end points (lines and segments) or by
// its stored corners 3 and 4 (solids); texts and arcs do not widen them.
void DxfReader::widenByReplayed(const BlockItem &item) {
    if (const auto *line = std::get_if<LineRecord>(&item))
        widen(line->X1, line->Y1, line->X2, line->Y2);
    else if (const auto *poly = std::get_if<PolySegmentRecord>(&item))
        widen(poly->X1, poly->Y1, poly->X2, poly->Y2);
    else if (const auto *solid = std::get_if<SolidRecord>(&item))
        widen(solid->X3, solid->Y3, solid->X4, solid->Y4);
}

void DxfReader::makeRoomInOrder() {
    if (m_tables.NumEntities() + 1 > m_tables.EntityOrder.upperBound() &&
        !m_tables.ExpandSeqArray(&m_reporter))
        throw StopLoad{};
}

void DxfReader::storeOrder(int kind, int index) {
    makeRoomInOrder();
    m_tables.EntityOrder.store({kind, index}, 0);
}

// A placed block's item counts in its table and in the order as a stored one would.
void DxfReader::countPlaced(const BlockItem &item) {
    std::visit(
        [&](const auto &r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, LineRecord>)
                m_tables.Lines.place();
            else if constexpr (std::is_same_v<R, PolySegmentRecord>)
                m_tables.PolySegments.place();
            else if constexpr (std::is_same_v<R, BlockText>)
                m_tables.Texts.place();
            else if constexpr (std::is_same_v<R, ArcRecord>)
                m_tables.Arcs.place();
            else
                m_tables.Solids.place();
        },
        item);
    makeRoomInOrder();
    m_tables.EntityOrder.place();
}

BlockRecord &DxfReader::currentBlock() {
    return m_tables.Blocks[m_tables.CurrentBlock];
}

void DxfReader::addToBlock(BlockItem item) {
    BlockRecord &block = currentBlock();
    // Items are kept relative to the base point of the block being defined.
    offsetItem(item, -block.BaseX, -block.BaseY);
    m_tables.countBlockItems(1);
    block.Items.push_back(std::move(item));
}

void DxfReader::keep(const BlockItem &item, int growthStep) {
    if (m_tables.InBlock)
        addToBlock(item);
    else
        storeItem(item, growthStep);
}

void DxfReader::storeItem(const BlockItem &item, int growthStep) {
    std::visit(
        [&](const auto &r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, LineRecord>)
                storeOrder(kindLine, m_tables.Lines.store(r, growthStep));
            else if constexpr (std::is_same_v<R, PolySegmentRecord>)
                storeOrder(kindPolySegment, m_tables.PolySegments.store(r, growthStep));
            else if constexpr (std::is_same_v<R, BlockText>)
                storeOrder(kindText, m_tables.Texts.store(r.Text, growthStep));
            else if constexpr (std::is_same_v<R, ArcRecord>)
                storeOrder(kindArc, m_tables.Arcs.store(r, growthStep));
            else
                storeOrder(kindSolid, m_tables.Solids.store(r, growthStep));
        },
        item);
}

// The groups of TEXT and ATTRIB: colour, justification and anchor, height, text,
// font and rotation (a fitted text takes its rotation from its two points).
TextRecord DxfReader::readTextGroups(bool &underline, bool special) {
    TextRecord t;
    t.Color = colorOf(62);
    t.Justify = m_groups.longValue(72);
    switch (t.Justify) {
    case 0:
    case 3:
    case 5:
        t.X = m_groups.single(10);
        t.Y = m_groups.single(20);
        break;
    case 1:
    case 2:
        t.X = m_groups.single(11);
        t.Y = m_groups.single(21);
        break;
    case 4:
        t.X = m_groups.single(11);
        t.Y = m_groups.single(20);
        break;
    default:
        break; // an unknown justification leaves the text at (0, 0)
    }
    t.Height = m_groups.single(40);
    t.Text = m_groups.text(1);
    if (special)
        t.Text = ReplaceQuote(ExpandSpecialChars(t.Text, underline));
    const FontChoice font = FontNameMap(m_groups.text(7));
    t.FaceName = font.FaceName;
    t.WidthFactor = font.WidthFactor;
    t.Rotation = m_groups.single(50);
    if (t.Justify == 5 && m_groups.number(11) != 0 && m_groups.number(21) != 0) {
        const float x2 = m_groups.single(11), y2 = m_groups.single(21);
        if (x2 != t.X) {
            const float slope = single::of(double(single::sub(y2, t.Y)) / double(single::sub(x2, t.X)));
            t.Rotation = single::of(std::atan(double(slope)) * 180.0 / 3.14159);
        }
    }
    return t;
}

// ---- the readers ------------------------------------------------------------------

bool DxfReader::DXFLine() {
    if (!LoadEntity())
        return false;
    return guarded("DXFLine", [&] {
        LineRecord line;
        line.Layer = layerOf(8);
        line.Color = colorOf(62);
        line.LineType = lineTypeOf(6);
        line.X1 = m_groups.single(10);
        line.Y1 = m_groups.single(20);
        line.X2 = m_groups.single(11);
        line.Y2 = m_groups.single(21);
        widen(line.X1, line.Y1, line.X2, line.Y2);
        keep(line, LineGrowth);
        return true;
    });
}

bool DxfReader::DXFCircle() {
    LoadEntity();
    return guarded("DXFCircle", [&] {
        ArcRecord arc;
        arc.LineType = lineTypeOf(6);
        arc.Layer = layerOf(8);
        arc.Color = colorOf(62);
        arc.CenterX = m_groups.single(10);
        arc.CenterY = m_groups.single(20);
        arc.Radius = m_groups.single(40);
        arc.StartAngle = m_groups.single(50);
        arc.EndAngle = m_groups.single(51);
        UnWindAngle(arc.StartAngle);
        UnWindAngle(arc.EndAngle);
        widen(single::sub(arc.CenterX, arc.Radius), single::sub(arc.CenterY, arc.Radius),
              single::add(arc.CenterX, arc.Radius), single::add(arc.CenterY, arc.Radius));
        keep(arc, ArcGrowth);
        return true;
    });
}

bool DxfReader::DXFPoly() {
    LoadEntity();
    return guarded("DXFPoly", [&] {
        PolySegmentRecord segment;
        segment.Layer = layerOf(8);
        segment.Color = colorOf(62);
        const vb::Long flags = m_groups.longValue(70);
        segment.Width = m_groups.single(40);
        readLine();
        if (m_currentLine != "VERTEX") {
            m_reporter.feedback().logMessage(QStringLiteral("DXFPoly -- PolyLine Read Error"));
            return false;
        }
        LoadEntity();
        const float firstX = m_groups.single(10), firstY = m_groups.single(20);
        float x = firstX, y = firstY;
        auto add = [&](float x1, float y1, float x2, float y2, bool widens) {
            keepSegment(segment, x1, y1, x2, y2, widens);
        };
        // Lines between the vertices that are neither VERTEX nor SEQEND are skipped;
        // the end of the file ends the loop through the read error.
        for (;;) {
            if (m_currentLine == "SEQEND") {
                if (flags & 1) // a closed polyline; its closing segment does not widen
                    add(firstX, firstY, x, y, false);
                break;
            }
            readLine();
            if (m_currentLine == "VERTEX") {
                LoadEntity();
                const float nextX = m_groups.single(10), nextY = m_groups.single(20);
                // A spline frame control point (flag 16) ends no segment.
                if (!BitFlag(m_groups.longValue(70), 4))
                    add(x, y, nextX, nextY, true);
                x = nextX;
                y = nextY;
            }
        }
        return true;
    });
}

// The polyline of R2000 and later writers, every vertex in the one entity: drawn as the
// POLYLINE of the same vertices, closed flag and constant width (group 43); bulges are
// drawn straight, as the POLYLINE's are.
bool DxfReader::DXFLwPoly() {
    return guarded("DXFLwPoly", [&] {
        m_groups.clear();
        m_vertices.clear();
        for (;;) {
            const int code = m_tagger.readCode();
            if (code == 0 || code == 9)
                break; // the next entity's type is the driver's
            const std::string_view value = m_tagger.readValue();
            if (code == 10) {
                m_groups.set(10, value);
                m_vertices.push_back({m_groups.single(10), 0});
            } else if (code == 20) {
                m_groups.set(20, value);
                if (!m_vertices.empty())
                    m_vertices.back().second = m_groups.single(20);
            } else if (code == 8 || code == 62 || code == 70 || code == 43) {
                m_groups.set(code, value);
            }
        }
        if (m_vertices.empty())
            return true;
        PolySegmentRecord segment;
        segment.Layer = layerOf(8);
        segment.Color = colorOf(62);
        segment.Width = m_groups.single(43);
        const auto [firstX, firstY] = m_vertices.front();
        for (std::size_t i = 1; i < m_vertices.size(); ++i)
            keepSegment(segment, m_vertices[i - 1].first, m_vertices[i - 1].second, m_vertices[i].first,
                        m_vertices[i].second, true);
        if (m_groups.longValue(70) & 1) // closed; the closing segment does not widen
            keepSegment(segment, firstX, firstY, m_vertices.back().first, m_vertices.back().second, false);
        return true;
    });
}

// One straight segment of a polyline, added to the block being defined or stored, and
// then widening the extents when `widens`.
void DxfReader::keepSegment(PolySegmentRecord &segment, float x1, float y1, float x2, float y2, bool widens) {
    segment.X1 = x1;
    segment.Y1 = y1;
    segment.X2 = x2;
    segment.Y2 = y2;
    if (m_tables.InBlock) {
        addToBlock(segment);
    } else {
        storeItem(segment, PolyGrowth);
        if (widens)
            widen(x1, y1, x2, y2);
    }
}

bool DxfReader::DXFText() {
    LoadEntity();
    return guarded("DXFText", [&] {
        bool underline = false;
        BlockText text{readTextGroups(underline, true), false};
        text.Underline = underline;
        text.Text.Layer = layerOf(8);
        if (m_tables.InBlock) {
            addToBlock(text);
        } else {
            text.Text.Text.truncate(TextRecord::TextLength);
            storeItem(text, TextGrowth);
            widen(text.Text.X, text.Text.Y, text.Text.X, text.Text.Y);
        }
        return true;
    });
}

bool DxfReader::DXFAttrib() {
    LoadEntity();
    return guarded("DXFAttrib", [&] {
        // Invisible, constant, verify and preset attributes are not drawn.
        if (m_groups.longValue(70) != 0)
            return true;
        bool underline = false;
        AttributeRecord attribute = readTextGroups(underline, false);
        attribute.Layer = m_insertLayer;
        attribute.Text.truncate(TextRecord::TextLength);
        storeOrder(kindAttribute, m_tables.Attributes.store(attribute, AttributeGrowth));
        widen(attribute.X, attribute.Y, attribute.X, attribute.Y);
        return true;
    });
}

bool DxfReader::DXFSolid() {
    LoadEntity();
    return guarded("DXFSolid", [&] {
        SolidRecord solid;
        solid.Layer = layerOf(8);
        solid.Color = colorOf(62);
        // Stored in outline order: the file's corners 1, 2, 4, 3.
        solid.X1 = m_groups.single(10);
        solid.Y1 = m_groups.single(20);
        solid.X2 = m_groups.single(11);
        solid.Y2 = m_groups.single(21);
        solid.X3 = m_groups.single(13);
        solid.Y3 = m_groups.single(23);
        solid.X4 = m_groups.single(12);
        solid.Y4 = m_groups.single(22);
        widen(solid.X1, solid.Y1, solid.X2, solid.Y2);
        if (m_tables.InBlock) {
            addToBlock(solid);
        } else {
            storeItem(solid, SolidGrowth);
            widen(solid.X4, solid.Y4, solid.X3, solid.Y3);
        }
        return true;
    });
}

bool DxfReader::DXF3DFace() {
    if (!LoadEntity())
        return false;
    return guarded("DXF3DFACE", [&] {
        LineRecord edge;
        edge.Layer = layerOf(8);
        edge.Color = colorOf(62);
        edge.LineType = lineTypeOf(6);
        const float x[4] = {m_groups.single(10), m_groups.single(11), m_groups.single(12),
                            m_groups.single(13)};
        const float y[4] = {m_groups.single(20), m_groups.single(21), m_groups.single(22),
                            m_groups.single(23)};
        widen(x[0], y[0], x[1], y[1]);
        for (int i = 0; i < 4; ++i) {
            edge.X1 = x[i];
            edge.Y1 = y[i];
            edge.X2 = x[(i + 1) % 4];
            edge.Y2 = y[(i + 1) % 4];
            keep(edge, LineGrowth);
        }
        return true;
    });
}

bool DxfReader::DXFLayers() {
    LoadEntity();
    return guarded("DXFLayers", [&] {
        LayerRecord layer;
        layer.Name = m_groups.text(2);
        const vb::Integer colorNumber = m_groups.integer(62);
        layer.Color = ColorMap(colorNumber);
        // A negative colour number switches a layer off, as does the frozen flag.
        layer.State = (colorNumber < 0 || BitFlag(m_groups.longValue(70), 0)) ? 0 : -1;
        m_tables.addLayer(layer);
        return true;
    });
}

bool DxfReader::DXFDimension() {
    LoadEntity();
    return guarded("DXFDimension", [&] {
        const QString name = m_groups.text(2);
        const int color = colorOf(62);
        const int layer = layerOf(8);
        const float px = m_groups.single(12), py = m_groups.single(22);
        const int block = m_tables.findBlock(name);
        if (block == 0) {
            m_reporter.feedback().logMessage(name + " has been referenced in the DXF file but a definition "
                                                    "of this block was not found in the header.");
            return true;
        }
        const BlockRecord &definition = m_tables.Blocks[block];
        const float dx = single::sub(px, definition.BaseX), dy = single::sub(py, definition.BaseY);
        for (BlockItem item : definition.Items) {
            offsetItem(item, dx, dy);
            std::visit(
                [&](auto &r) {
                    using R = std::decay_t<decltype(r)>;
                    if constexpr (std::is_same_v<R, BlockText>) {
                        r.Text.Layer = layer;
                        r.Text.Color = color;
                        r.Text.Text.truncate(60);
                    } else {
                        r.Layer = layer;
                        r.Color = color;
                    }
                },
                item);
            storeItem(item, 0);
            widenByReplayed(item);
        }
        return true;
    });
}

} // namespace kvdxf
