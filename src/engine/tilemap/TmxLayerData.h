#pragma once

#include "engine/tilemap/TmxProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Flip flags kept in the top bits of a cell as the file stores it.
struct TmxGidFlags {
    static constexpr uint32_t kFlipHorizontal = 0x80000000u;
    static constexpr uint32_t kFlipVertical = 0x40000000u;
    /// Swap the axes first, then apply the two flips.
    static constexpr uint32_t kFlipDiagonal = 0x20000000u;
    /// Hexagonal rotation bit: meaningless on our orthogonal maps, cleared all the same.
    static constexpr uint32_t kRotateHex = 0x10000000u;
    static constexpr uint32_t kAll = kFlipHorizontal | kFlipVertical | kFlipDiagonal | kRotateHex;

    static constexpr uint32_t clear(uint32_t cell) { return cell & ~kAll; }
};

/// One created tile layer: its cells as the file stores them (flags kept), rows from the top.
struct TmxLayerData {
    std::string name;
    int columns = 0;
    int rows = 0;
    float opacity = 1.0f;
    /// Offset of the whole layer in file pixels (x right, y down as in the file).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    TmxProperties properties;
    /// The data's encoding and compression as the file names them: "csv" or "base64" ("" for one
    /// <tile> element a cell), and "zlib", "gzip" or "" (none).
    std::string encoding;
    std::string compression;
    /// columns * rows raw cells, row-major from the top-left tile.
    std::vector<uint32_t> cells;

    /// The gid at (column, row) with the flip flags cleared; 0 anywhere outside the layer.
    uint32_t gidAt(int column, int row) const { return TmxGidFlags::clear(rawCellAt(column, row)); }
    /// The flip flags at (column, row); 0 outside the layer.
    uint32_t flagsAt(int column, int row) const { return rawCellAt(column, row) & TmxGidFlags::kAll; }
    uint32_t rawCellAt(int column, int row) const {
        if (column < 0 || row < 0 || column >= columns || row >= rows) {
            return 0;
        }
        return cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    }
};

} // namespace engine
