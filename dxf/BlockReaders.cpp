// BlockReaders.cpp - block definitions and the INSERT entities that replay them:
// each item of the block scaled, rotated and moved to the insertion point and added to
// the definition that holds the INSERT, or, outside every definition, the block kept
// once as a placed block that draws its items where the INSERT puts them.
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
    BlockRecord &placedBlock = m_tables.Blocks[block];
    if (!placedBlock.Placed || placedBlock.Placed->size() != placedBlock.Items.size())
        placedBlock.Placed = std::make_shared<const std::vector<BlockItem>>(placedBlock.Items);
    m_tables.Placements.push_back({placedBlock.Placed, 0, m_tables.EntityOrder.stored(), insert.Layer, at});
    const std::size_t placement = m_tables.Placements.size() - 1;
    for (const BlockItem &item : *placedBlock.Placed) {
        countPlaced(item);
        ++m_tables.Placements[placement].Count;
        // Texts and arcs do not widen the extents: only the others need placing now.
        if (std::holds_alternative<BlockText>(item) || std::holds_alternative<ArcRecord>(item))
            continue;
        BlockItem placed = item;
        placeItem(placed, at, insert.Layer);
        widenByReplayed(placed);
    }
}

} // namespace kvdxf
