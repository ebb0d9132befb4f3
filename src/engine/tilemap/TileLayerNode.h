#pragma once

#include "engine/core/Node.h"
#include "engine/tilemap/TmxMapData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

/// One created tile layer of a map, as a node of the map's size (points). It answers tile queries
/// whether it is shown or not, and draws only the tiles inside the frame, one batch per tileset,
/// honouring flips, layer opacity and the tileset's margin and spacing, snapped to whole pixels.
class TileLayerNode : public Node {
public:
    /// `layer` must belong to `map`, which the node keeps alive. Autoreleased.
    static TileLayerNode* create(std::shared_ptr<const TmxMapData> map, const TmxLayerData* layer);

    const std::string& getLayerName() const { return layer_->name; }
    const TmxLayerData& getLayerData() const { return *layer_; }

    /// The gid at (column, row), rows from the top, flip flags cleared; 0 outside the map.
    uint32_t getTileGIDAt(int column, int row) const { return layer_->gidAt(column, row); }
    /// True when (column, row) holds a tile (gid != 0).
    bool hasTileAt(int column, int row) const { return getTileGIDAt(column, row) != 0; }
    /// The flip flags (TmxGidFlags) at (column, row); 0 outside the map.
    uint32_t getTileFlagsAt(int column, int row) const { return layer_->flagsAt(column, row); }
    /// The tile's rectangle in map points: lower-left (c * tw, (rows - r - 1) * th) / csf.
    Rect getTileRectAt(int column, int row) const { return map_->tileRectAt(column, row); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    TileLayerNode();
    ~TileLayerNode() override;

private:
    Texture* textureForTileset(size_t index);

    std::shared_ptr<const TmxMapData> map_;
    const TmxLayerData* layer_ = nullptr;
    std::vector<RefPtr<Texture>> textures_; // per tileset, loaded on first draw
};

} // namespace engine
