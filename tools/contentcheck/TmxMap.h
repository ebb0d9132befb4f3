#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace contentcheck {

/// A custom property as the file stores it: declared type ("" when absent, i.e. string) and text.
struct TmxProperty {
    std::string type;
    std::string value;
};
using TmxProperties = std::map<std::string, TmxProperty>;

struct TmxLayer {
    std::string name;
    std::string visible; // the attribute as written, "" when absent
    std::string encoding;
    std::vector<int> gids; // row-major, flip bits cleared
};

struct TmxObject {
    std::string name;
    double x = 0, y = 0, width = 0, height = 0; // pixels, y downward (file convention)
    bool hasWidth = false, hasHeight = false;
    TmxProperties properties;
};

struct TmxGroup {
    std::string name;
    double offsetX = 0, offsetY = 0; // the group's own x / y, in tiles
    std::vector<TmxObject> objects;
};

struct TmxTileset {
    int firstGid = 1;
    int tileCount = 0;
    std::string image;  // picture file name as written
    std::string source; // external .tsx, "" when embedded
};

/// A TMX stage map as written in the file (no game rules applied): size, tilesets with their tile
/// properties, tile layers decoded from CSV, object groups with their objects.
class TmxMap {
public:
    /// Reads a file; external tilesets (.tsx) are read relative to the map. False with errors()
    /// filled when the file cannot be used at all; smaller faults also land in errors().
    bool load(const std::filesystem::path& path);
    bool loadFromText(const std::string& text, const std::filesystem::path& folder = {});

    std::string orientation, infinite;
    int columns = 0, rows = 0, tileWidth = 0, tileHeight = 0;
    std::vector<TmxTileset> tilesets;
    std::map<int, TmxProperties> tileProperties; // by gid
    std::vector<TmxLayer> layers;
    std::vector<TmxGroup> groups;

    const TmxLayer* layer(const std::string& name) const;
    const TmxGroup* group(const std::string& name) const;
    /// Gid at a tile, 0 outside the map or without the layer.
    int gidAt(const TmxLayer* layer, int column, int row) const;
    /// Properties of a gid, nullptr when the tile has none.
    const TmxProperties* propertiesOf(int gid) const;
    /// One past the largest gid the tilesets define.
    int gidLimit() const;

    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::vector<std::string> errors_;
};

} // namespace contentcheck
