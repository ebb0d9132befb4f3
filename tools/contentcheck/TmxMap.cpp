/*
 * Copies what engine::TmxReader parses into plain containers that the checks can search. Both ways
 * in, from a file and from text, end in loadAs, which parses first and fills the members only when
 * that succeeds; otherwise the reason goes to errors_. The lookups read those members, so they
 * belong after a successful load. Loading appends without clearing, so each map needs a fresh
 * TmxMap.
 */
#include "TmxMap.h"

#include "engine/tilemap/TmxReader.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace contentcheck {

namespace {

/// Keys the reader adds to every object from its attributes; the file's geometry comes separately.
const std::set<std::string> kGeometryKeys = {"x", "y", "width", "height"};

// For an object, the four geometry keys and an empty name or type are dropped, while a name with
// text stays a property. For a tile every entry is kept, even one called "width".
TmxProperties convert(const engine::TmxProperties& from, bool isObject) {
    TmxProperties out;
    for (const auto& [key, value] : from.entries()) {
        if (isObject &&
            (kGeometryKeys.count(key) != 0 || ((key == "name" || key == "type") && value.empty()))) {
            continue;
        }
        out[key] = TmxProperty{from.declaredType(key), value};
    }
    return out;
}

} // namespace

bool TmxMap::load(const std::filesystem::path& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        errors_.push_back("cannot be read");
        return false;
    }
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(f);
    return loadAs(text, path.string());
}

bool TmxMap::loadFromText(const std::string& text, const std::filesystem::path& folder) {
    // Nothing here opens "map.tmx"; the name only completes a path whose folder leads to the
    // tilesets.
    return loadAs(text, (folder / "map.tmx").string());
}

bool TmxMap::loadAs(const std::string& text, const std::string& filePath) {
    std::string failure;
    std::shared_ptr<const engine::TmxMapData> data = engine::TmxReader::parse(text, filePath, 1.0f, &failure);
    if (!data) {
        errors_.push_back("cannot be read by the game's map reader: " + failure);
        return false;
    }
    columns = data->columns();
    rows = data->rows();
    tileWidth = data->tileWidth();
    tileHeight = data->tileHeight();

    for (const engine::TmxTileset& from : data->tilesets()) {
        tilesets.push_back(TmxTileset{static_cast<int>(from.firstGid), from.tileCount, from.imageSource});
        for (const auto& [localId, properties] : from.tileProperties) {
            if (!properties.empty()) {
                // Local ids count from 0 within a tileset: with firstGid 101, local tile 4 is
                // stored under gid 105.
                tileProperties[static_cast<int>(from.firstGid + localId)] = convert(properties, false);
            }
        }
    }

    for (const engine::TmxLayerData& from : data->layers()) {
        TmxLayer layer{from.name, from.encoding, {}};
        layer.gids.reserve(from.cells.size());
        for (uint32_t cell : from.cells) {
            // The flip flags share the cell's number with the gid, so a flipped tile would match
            // no tileProperties key unless they were cleared.
            layer.gids.push_back(static_cast<int>(engine::TmxGidFlags::clear(cell)));
        }
        layers.push_back(std::move(layer));
    }
    hiddenLayers = data->hiddenLayers();

    for (const engine::TmxObjectGroup& from : data->objectGroups()) {
        TmxGroup group{from.name, from.offsetTilesX, from.offsetTilesY, {}};
        // objects and frames run in parallel, one frame per object; the loop stops at the shorter
        // one.
        for (size_t i = 0; i < from.objects.size() && i < from.frames.size(); ++i) {
            const engine::TmxObjectFrame& frame = from.frames[i];
            TmxObject object;
            object.name = from.objects[i].getString("name");
            object.x = frame.x;
            object.y = frame.y;
            object.width = frame.width;
            object.height = frame.height;
            object.hasWidth = frame.hasWidth;
            object.hasHeight = frame.hasHeight;
            object.properties = convert(from.objects[i], true);
            group.objects.push_back(std::move(object));
        }
        groups.push_back(std::move(group));
    }
    return true;
}

// The first layer of that name wins. The pointer leads into the layers vector, so it lasts only as
// long as that vector is unchanged.
const TmxLayer* TmxMap::layer(const std::string& name) const {
    for (const TmxLayer& l : layers) {
        if (l.name == name) {
            return &l;
        }
    }
    return nullptr;
}

const TmxGroup* TmxMap::group(const std::string& name) const {
    for (const TmxGroup& g : groups) {
        if (g.name == name) {
            return &g;
        }
    }
    return nullptr;
}

int TmxMap::gidAt(const TmxLayer* l, int column, int row) const {
    if (l == nullptr || column < 0 || row < 0 || column >= columns || row >= rows) {
        return 0;
    }
    // With 20 columns, column 3 of row 2 is index 43. The size test covers a layer with fewer
    // cells than the map has tiles.
    std::size_t i = static_cast<std::size_t>(row) * columns + column;
    return i < l->gids.size() ? l->gids[i] : 0;
}

const TmxProperties* TmxMap::propertiesOf(int gid) const {
    auto it = tileProperties.find(gid);
    return it == tileProperties.end() ? nullptr : &it->second;
}

// A tileset with firstGid 1 and 100 tiles gives 101; without tilesets the result is 1, so no gid
// above 0 is below the limit.
int TmxMap::gidLimit() const {
    int limit = 1;
    for (const TmxTileset& t : tilesets) {
        limit = std::max(limit, t.firstGid + t.tileCount);
    }
    return limit;
}

} // namespace contentcheck
