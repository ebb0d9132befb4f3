/*
 * Turns a tile's local id into its pixel rectangle in the tileset picture, counting ids row by row
 * from the top left.
 */
#include "engine/tilemap/TmxTileset.h"

namespace engine {

Rect TmxTileset::sourceRectForLocalId(uint32_t localId) const {
    if (columns <= 0 || tileWidth <= 0 || tileHeight <= 0) {
        return {};
    }
    if (tileCount > 0 && localId >= static_cast<uint32_t>(tileCount)) {
        return {};
    }
    uint32_t column = localId % static_cast<uint32_t>(columns);
    uint32_t row = localId / static_cast<uint32_t>(columns);
    // With margin 1, spacing 2, 16-pixel tiles and 4 columns, id 5 gives x = 1 + 1 * 18 = 19.
    float x =
        static_cast<float>(margin) + static_cast<float>(column) * static_cast<float>(tileWidth + spacing);
    float y = static_cast<float>(margin) + static_cast<float>(row) * static_cast<float>(tileHeight + spacing);
    return {x, y, static_cast<float>(tileWidth), static_cast<float>(tileHeight)};
}

} // namespace engine
