#pragma once

#include "engine/tilemap/TmxMapData.h"

#include <memory>
#include <string>

namespace engine {

/// Reads TMX tile maps: orthogonal, right-down, finite maps with embedded or external (.tsx)
/// tilesets, CSV / XML / base64 (plain, zlib, gzip) layer data and object groups.
///
/// A load either returns a complete map or null with exactly one error line naming the file and the
/// reason, so a caller can fall back to another name. Problems a map survives (a missing tileset
/// picture, a gid beyond every tileset, a duplicate layer or group name, a render order other than
/// right-down) log a warning and load. Main thread only (it reads through FileUtils).
class TmxReader {
public:
    /// Loads `fileName` through the search paths (an absolute path works too). Object geometry is
    /// divided by `contentScaleFactor` (picture pixels per point) into map points.
    static std::shared_ptr<const TmxMapData> load(const std::string& fileName,
                                                  float contentScaleFactor = 1.0f);

    /// Parses TMX text. `filePath` is where the text came from: tilesets and pictures are resolved
    /// next to it first, then by bare name through the search paths; it also names the map in logs.
    /// When `failure` is not null it receives the reason a map could not load (the error line's
    /// text after the file name), or "" when it loaded.
    static std::shared_ptr<const TmxMapData> parse(const std::string& xmlText, const std::string& filePath,
                                                   float contentScaleFactor = 1.0f,
                                                   std::string* failure = nullptr);

    /// The most cells one layer may hold; larger maps are refused before anything is allocated.
    static constexpr long long kMaxCellsPerLayer = 1000000;
    /// The most cells all layers of a map may hold together (about 16 MB of cells).
    static constexpr long long kMaxCellsPerMap = 4 * kMaxCellsPerLayer;
    /// The largest tile, spacing or margin in pixels.
    static constexpr int kMaxTilePixels = 65536;
    /// The deepest nesting of <group> folders.
    static constexpr int kMaxGroupDepth = 64;

    struct MapPieces;

private:
    /// Moves the parsed pieces into a map and builds its gid index.
    static std::shared_ptr<const TmxMapData> assemble(MapPieces&& parts);
};

} // namespace engine
