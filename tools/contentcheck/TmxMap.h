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
    std::string encoding;  // as written: "csv", "base64" or "" (one element a tile)
    std::vector<int> gids; // row-major, flip bits cleared
};

struct TmxObject {
    std::string name;
    /// The file's geometry; the properties are the object's own (its name and type attributes when
    /// they are not empty, and its custom properties), as the game reads them.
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
    std::string image; // picture file name as written
};

/// A TMX stage map as the game's map reader (engine::TmxReader) reads it, seen the way the checks
/// want it: size, tilesets with their tile properties and declared property types, the created tile
/// layers with their encoding, the layers the file hides, object groups with each object's geometry
/// as written. No game rule is applied here; nothing is parsed here either.
class TmxMap {
public:
    /// Reads a file; external tilesets (.tsx) are found next to the map. False with the reason in
    /// errors() when the game's reader refuses the map (so would the game).
    bool load(const std::filesystem::path& path);
    /// The same for TMX text; `folder` is where its tilesets lie.
    bool loadFromText(const std::string& text, const std::filesystem::path& folder = {});

    int columns = 0, rows = 0, tileWidth = 0, tileHeight = 0;
    std::vector<TmxTileset> tilesets;
    std::map<int, TmxProperties> tileProperties; // by gid
    std::vector<TmxLayer> layers;
    /// Layers the file marks invisible: the reader does not create them.
    std::vector<std::string> hiddenLayers;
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
    bool loadAs(const std::string& text, const std::string& filePath);

    std::vector<std::string> errors_;
};

} // namespace contentcheck
