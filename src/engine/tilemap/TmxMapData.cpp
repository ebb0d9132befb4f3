/*
 * Answers name, gid and geometry queries on a finished map without changing it. The name and
 * tileset lookups are linear scans that return pointers into the map's own vectors, so a result is
 * valid only while the map lives. The coordinate methods turn between map points, with y up from
 * the bottom, and tile rows, counted down from the top.
 */
#include "engine/tilemap/TmxMapData.h"

#include <cmath>

namespace engine {

const TmxLayerData* TmxMapData::getLayer(const std::string& name) const {
    for (const TmxLayerData& layer : layers_) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

const TmxObjectGroup* TmxMapData::getObjectGroup(const std::string& name) const {
    for (const TmxObjectGroup& group : objectGroups_) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

const TmxTileset* TmxMapData::tilesetForGid(uint32_t gid) const {
    gid = TmxGidFlags::clear(gid);
    if (gid == 0) {
        return nullptr;
    }
    // The scan keeps the last tileset that starts at or below the gid and stops at the first that
    // starts above it, which is right only because the vector is sorted by firstGid.
    const TmxTileset* found = nullptr;
    for (const TmxTileset& tileset : tilesets_) {
        if (tileset.firstGid > gid) {
            break;
        }
        found = &tileset;
    }
    // A tileCount of 0 or less leaves the range open-ended. With firstGid 65 and tileCount 64,
    // gids 65 to 128 pass, while 129 - 65 = 64 gives null.
    if (found && found->tileCount > 0 && gid - found->firstGid >= static_cast<uint32_t>(found->tileCount)) {
        return nullptr;
    }
    return found;
}

const TmxProperties& TmxMapData::propertiesForGid(uint32_t gid) const {
    auto it = gidProperties_.find(TmxGidFlags::clear(gid));
    return it == gidProperties_.end() ? TmxProperties::none() : *it->second;
}

namespace {

/// Truncates toward zero into int range; NaN lands outside every map.
int truncatedCoordinate(double value) {
    if (std::isnan(value)) {
        return -1;
    }
    value = std::trunc(value);
    if (value <= -2147483647.0) {
        return -2147483647;
    }
    if (value >= 2147483647.0) {
        return 2147483647;
    }
    return static_cast<int>(value);
}

} // namespace

TmxTileCoord TmxMapData::tileCoordForPoint(Vec2 mapPoint) const {
    // With csf 2, 32 pixel tiles and 10 rows, the point (40, 40) gives column 80 / 32 = 2.5, cut
    // to 2, and row (320 - 80) / 32 = 7.5, cut to 7.
    double csf = contentScaleFactor_;
    double column = static_cast<double>(mapPoint.x) * csf / tileWidth_;
    double row =
        (static_cast<double>(rows_) * tileHeight_ - static_cast<double>(mapPoint.y) * csf) / tileHeight_;
    return {truncatedCoordinate(column), truncatedCoordinate(row)};
}

Rect TmxMapData::tileRectAt(int column, int row) const {
    float csf = contentScaleFactor_;
    float x = static_cast<float>(column) * static_cast<float>(tileWidth_) / csf;
    float y = static_cast<float>(rows_ - row - 1) * static_cast<float>(tileHeight_) / csf;
    return {x, y, static_cast<float>(tileWidth_) / csf, static_cast<float>(tileHeight_) / csf};
}

Size TmxMapData::sizeInPoints() const {
    float csf = contentScaleFactor_;
    return {static_cast<float>(columns_) * static_cast<float>(tileWidth_) / csf,
            static_cast<float>(rows_) * static_cast<float>(tileHeight_) / csf};
}

} // namespace engine
