#pragma once

#include "MapSource.h"

#include <string>

namespace artgen {

/// Writes a compiled map as a TMX file that Tiled opens: orthogonal, finite, 32 x 32 tiles,
/// an embedded tileset naming the dungeon's tile strip ("mapchip_<D>.png", next to the map) with
/// the "type" and "waterfall_flag" tile properties, CSV tile layers, every layer visible.
class TmxWriter {
public:
    static std::string write(const MapSource& map);
    /// The tileset picture's file name for a dungeon.
    static std::string tilesetImage(int dungeon);
};

} // namespace artgen
