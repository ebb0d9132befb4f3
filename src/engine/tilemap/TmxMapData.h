#pragma once

#include "engine/core/Geometry.h"
#include "engine/tilemap/TmxLayerData.h"
#include "engine/tilemap/TmxObjectGroup.h"
#include "engine/tilemap/TmxProperties.h"
#include "engine/tilemap/TmxTileset.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// A tile position: column from the left, row from the top, as in the file. May lie outside the map.
struct TmxTileCoord {
    int column = 0;
    int row = 0;
    constexpr bool operator==(const TmxTileCoord&) const = default;
};

/// A whole loaded map: sizes, tilesets, created tile layers and object groups in file order.
///
/// Made only by TmxReader, complete or not at all; immutable afterwards and safe to share between
/// map nodes. Tile sizes are file pixels; object geometry is already in map points (file pixels
/// divided by the content scale factor given to the reader).
class TmxMapData {
public:
    TmxMapData() = default;
    // The gid hash points into the tilesets: a copy would point into the original.
    TmxMapData(const TmxMapData&) = delete;
    TmxMapData& operator=(const TmxMapData&) = delete;

    const std::string& filePath() const { return filePath_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    /// The content scale factor the object geometry was converted with.
    float contentScaleFactor() const { return contentScaleFactor_; }

    const TmxProperties& properties() const { return properties_; }
    const std::vector<TmxTileset>& tilesets() const { return tilesets_; }
    const std::vector<TmxLayerData>& layers() const { return layers_; }
    const std::vector<TmxObjectGroup>& objectGroups() const { return objectGroups_; }
    /// The names of the layers the file marks invisible (themselves or through a group), in file
    /// order: they are not created.
    const std::vector<std::string>& hiddenLayers() const { return hiddenLayers_; }

    /// The first created layer of that name in file order, or null (also for an invisible layer).
    const TmxLayerData* getLayer(const std::string& name) const;
    /// The first group of that name in file order, or null.
    const TmxObjectGroup* getObjectGroup(const std::string& name) const;

    /// The tileset holding a gid (flags cleared first): the one with the largest firstGid <= gid
    /// that actually covers it; null for 0 and for gids beyond every tileset.
    const TmxTileset* tilesetForGid(uint32_t gid) const;
    /// The tile properties of a gid (flags cleared first); empty for 0 and gids without any. O(1).
    const TmxProperties& propertiesForGid(uint32_t gid) const;
    bool hasPropertiesForGid(uint32_t gid) const { return !propertiesForGid(gid).empty(); }

    /// The tile a map point lies on: c = trunc(x * csf / tw), r = trunc((rows * th - y * csf) / th),
    /// toward zero and not clamped, so points off the map give coordinates outside it.
    TmxTileCoord tileCoordForPoint(Vec2 mapPoint) const;
    /// The rectangle of a tile in map points: lower-left corner (c * tw, (rows - r - 1) * th) / csf,
    /// size (tw, th) / csf. Defined for any coordinate, inside the map or not.
    Rect tileRectAt(int column, int row) const;
    /// The map's size in points: (columns * tw, rows * th) / csf.
    Size sizeInPoints() const;

private:
    friend class TmxReader;

    std::string filePath_;
    int columns_ = 0;
    int rows_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    float contentScaleFactor_ = 1.0f;
    TmxProperties properties_;
    std::vector<TmxTileset> tilesets_; // sorted by firstGid
    std::vector<TmxLayerData> layers_;
    std::vector<TmxObjectGroup> objectGroups_;
    std::vector<std::string> hiddenLayers_;
    std::unordered_map<uint32_t, const TmxProperties*> gidProperties_;
};

} // namespace engine
