#pragma once

#include "engine/core/Node.h"
#include "engine/tilemap/TileLayerNode.h"
#include "engine/tilemap/TmxMapData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// A loaded TMX map as a node: its content size is (columns * tw, rows * th) / content scale factor
/// in points; each created tile layer is a TileLayerNode child at z 0, 1, 2, ... in file order (so
/// actors added at z 10 and up draw above them; a layer's z may be changed later). Object groups,
/// tile properties and point-to-tile conversion come from the loaded data.
class TileMapNode : public Node {
public:
    /// Loads through the search paths with the Director's content scale factor. Null when the map
    /// cannot load (the reader has logged the file and the reason).
    static TileMapNode* create(const std::string& tmxFile);
    /// A node for an already loaded map (shared, not copied).
    static TileMapNode* createWithData(std::shared_ptr<const TmxMapData> map);

    /// The first created layer of that name, or null (also for a layer marked invisible in the file).
    TileLayerNode* getLayer(const std::string& name) const;
    /// The first object group of that name, or null.
    const TmxObjectGroup* getObjectGroup(const std::string& name) const { return map_->getObjectGroup(name); }
    const std::vector<TmxObjectGroup>& getObjectGroups() const { return map_->objectGroups(); }
    const TmxProperties& getProperties() const { return map_->properties(); }
    /// The tile properties of a gid: empty for 0 and for gids without any.
    const TmxProperties& getPropertiesForGID(uint32_t gid) const { return map_->propertiesForGid(gid); }
    bool hasPropertiesForGID(uint32_t gid) const { return map_->hasPropertiesForGid(gid); }

    /// The tile under a point in map points (truncated toward zero, not clamped).
    TmxTileCoord tileCoordForPosition(Vec2 mapPoint) const { return map_->tileCoordForPoint(mapPoint); }
    Rect getTileRectAt(int column, int row) const { return map_->tileRectAt(column, row); }
    /// Columns and rows.
    Size getMapSize() const {
        return {static_cast<float>(map_->columns()), static_cast<float>(map_->rows())};
    }
    /// The map's tile size in file pixels.
    Size getTileSize() const {
        return {static_cast<float>(map_->tileWidth()), static_cast<float>(map_->tileHeight())};
    }
    const TmxMapData& getMapData() const { return *map_; }

protected:
    TileMapNode();
    ~TileMapNode() override;

private:
    std::shared_ptr<const TmxMapData> map_;
};

} // namespace engine
