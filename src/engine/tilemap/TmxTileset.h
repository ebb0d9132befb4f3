#pragma once

#include "engine/core/Geometry.h"
#include "engine/tilemap/TmxProperties.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

/// One tileset of a map: a picture cut into tiles of one size. Sizes are the file's pixels.
struct TmxTileset {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int columns = 0;
    int tileCount = 0;
    /// The picture as named in the file, and its resolved full path ("" when it was not found).
    std::string imageSource;
    std::string imagePath;
    int imageWidth = 0;
    int imageHeight = 0;
    /// Per-tile properties keyed by local id (gid = firstGid + id).
    std::unordered_map<uint32_t, TmxProperties> tileProperties;

    /// The pixel rectangle of a local tile id in the picture, origin top-left, honouring margin and
    /// spacing. Zero size when the id lies outside the picture.
    Rect sourceRectForLocalId(uint32_t localId) const;
};

} // namespace engine
