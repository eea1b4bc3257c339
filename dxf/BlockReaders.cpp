// BlockReaders.cpp - block definitions and the INSERT entities that replay them:
// each item of the block scaled, rotated and moved to the insertion point, then
// stored in the tables or, for an INSERT inside another definition, added to it.
#include "dxf/CodeMaps.h"
#include "dxf/DxfReader.h"
#include "dxf/ErrorReporter.h"
#include "dxf/Geometry.h"
#include "dxf/ReaderGuard.h"
#include "dxf/SingleMath.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cmath>

namespace kvdxf {

namespace {

constexpr qsizetype ReplayedTextLength = 60;

struct Placement {
    float X, Y, Rotation, ScaleX, ScaleY;

    void point(float &x, float &y) const {
        x = single::mul(ScaleX, x);
        y = single::mul(ScaleY, y);
        if (Rotation != 0)
            RotatePointNormal(x, y, Rotation);
        x = single::add(x, X);
        y = single::add(y, Y);
    }
    void segment(float &x1, float &y1, float &x2, float &y2) const {
        float rect[4] = {single::mul(ScaleX, x1), single::mul(ScaleY, y1), single::mul(ScaleX, x2),
                         single::mul(ScaleY, y2)};
        if (Rotation != 0)
            RotateRectNormal(rect, Rotation);
        x1 = single::add(rect[0], X);
        y1 = single::add(rect[1], Y);
        x2 = single::add(rect[2], X);
        y2 = single::add(rect[3], Y);
    }
};

// One item of a block as it lands at an insert: layer 1 takes the insert's layer;
// points, text heights and rotations and arc radii and angles are transformed.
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
                    if (at.ScaleX < 0) {
                        const float start = r.StartAngle;
                        r.StartAngle = single::sub(180, r.EndAngle);
                        r.EndAngle = single::sub(180, start);
                    }
                    if (at.ScaleY < 0) {
                        const float start = r.StartAngle;
                        r.StartAngle = -r.EndAngle;
                        r.EndAngle = -start;
                    }
                    r.StartAngle = single::add(r.StartAngle, at.Rotation);
                    r.EndAngle = single::add(r.EndAngle, at.Rotation);
                } else {
                    at.point(r.X1, r.Y1);
                    at.point(r.X2, r.Y2);
                    at.point(r.X3, r.Y3);
                    at.point(r.X4, r.Y4);
                }
            }
        },
        item);
}

} // namespace

bool DxfReader::DXFBlock() {
    LoadEntity();
    return guarded("DXFBlock", [&] {
        BlockRecord block;
        block.Name = vb::Trim(m_groups.text(2));
        block.BaseX = m_groups.single(10);
        block.BaseY = m_groups.single(20);
        m_tables.CurrentBlock = m_tables.addBlock(std::move(block));
        m_tables.InBlock = true;
        return true;
    });
}

bool DxfReader::DXFInsert(int InsertIndex) {
    if (InsertIndex != 0) {
        // A deferred insert: replay its block into the definition that held it.
        return guarded("DXFInsert", [&] {
            InsertRecord &deferred = m_tables.Inserts[InsertIndex];
            if (deferred.Replayed || deferred.TargetBlock == 0)
                return true;
            deferred.Replayed = true;
            const int block = m_tables.findBlock(deferred.BlockName);
            if (block == 0) {
                m_reporter.feedback().logMessage(
                    deferred.BlockName + " has been referenced in the DXF file but a definition of this "
                                         "block was not found in the header.");
                return true;
            }
            m_insertLayer = deferred.Layer;
            const InsertParams at{deferred.Layer,    deferred.X,      deferred.Y,
                                  deferred.Rotation, deferred.ScaleX, deferred.ScaleY};
            if (mayInsert(block, deferred.TargetBlock, deferred.BlockName))
                replayBlock(block, at, deferred.TargetBlock);
            return true;
        });
    }
    LoadEntity();
    return guarded("DXFInsert", [&] {
        const QString name = m_groups.text(2);
        m_insertLayer = layerOf(8);
        InsertParams at;
        at.Layer = m_insertLayer;
        at.X = m_groups.single(10);
        at.Y = m_groups.single(20);
        at.Rotation = m_groups.single(50);
        at.ScaleX = m_groups.single(41);
        at.ScaleY = m_groups.single(42);
        if (at.ScaleX == 0)
            at.ScaleX = 1;
        if (at.ScaleY == 0)
            at.ScaleY = 1;
        const int block = m_tables.findBlock(name);
        const int target = m_tables.InBlock ? m_tables.CurrentBlock : 0;
        if (target != 0) {
            at.X = single::sub(at.X, m_tables.Blocks[target].BaseX);
            at.Y = single::sub(at.Y, m_tables.Blocks[target].BaseY);
        }
        if (block != 0) {
            if (mayInsert(block, target, name))
                replayBlock(block, at, target);
            return true;
        }
        // Not defined yet: kept for the start of the ENTITIES section. An insert
        // outside every definition has no target and draws nothing.
        InsertRecord deferred;
        deferred.TargetBlock = target;
        deferred.BlockName = name;
        deferred.Layer = at.Layer;
        deferred.X = at.X;
        deferred.Y = at.Y;
        deferred.Rotation = at.Rotation;
        deferred.ScaleX = at.ScaleX;
        deferred.ScaleY = at.ScaleY;
        m_tables.Inserts.store(deferred, 0);
        return true;
    });
}

bool DxfReader::mayInsert(int block, int target, const QString &name) {
    if (target == 0)
        return true;
    const std::vector<int> &nested = m_tables.Blocks[block].Includes;
    if (block != target && std::find(nested.begin(), nested.end(), target) == nested.end())
        return true;
    m_reporter.feedback().logMessage(name + " is inserted into itself; the insert is skipped.");
    return false;
}

void DxfReader::replayBlock(int block, const InsertParams &insert, int target) {
    const Placement at{insert.X, insert.Y, insert.Rotation, insert.ScaleX, insert.ScaleY};
    const BlockRecord &source = m_tables.Blocks[block];
    if (target != 0) {
        BlockRecord &into = m_tables.Blocks[target];
        m_tables.countBlockItems(source.Items.size());
        into.Items.reserve(into.Items.size() + source.Items.size());
        for (BlockItem item : source.Items) {
            placeItem(item, at, insert.Layer);
            into.Items.push_back(std::move(item));
        }
        // Remember what the target now holds, so that no block ever comes back into itself.
        for (const int nested : source.Includes)
            if (std::find(into.Includes.begin(), into.Includes.end(), nested) == into.Includes.end())
                into.Includes.push_back(nested);
        if (std::find(into.Includes.begin(), into.Includes.end(), block) == into.Includes.end())
            into.Includes.push_back(block);
        return;
    }
    for (BlockItem item : source.Items) {
        placeItem(item, at, insert.Layer);
        storeItem(item, 0);
        widenByReplayed(item);
    }
}

} // namespace kvdxf
