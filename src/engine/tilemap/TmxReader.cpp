/*
 * Turns TMX text into an immutable TmxMapData, or into null with a logged reason. A load resolves
 * and reads the file, then parse lets MapParser fill a MapPieces from the XML, header first
 * because tilesets, layers and objects all use its sizes. Fatal problems travel as LoadError up to
 * parse, so no partly filled map gets out. Problems the map can survive are only logged. Last,
 * assemble moves the pieces into the map, sorts the tilesets and builds the gid index that points
 * into them.
 */
#include "engine/tilemap/TmxReader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/tilemap/TmxDataDecoder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_set>

namespace engine {

/// Everything a map is made of, filled by the parser before the map exists.
struct TmxReader::MapPieces {
    std::string filePath;
    int columns = 0;
    int rows = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    // Set by parse to a finite value above 0, so the geometry code divides by it without a check.
    float contentScaleFactor = 1.0f;
    TmxProperties properties;
    // In file order until assemble sorts them, so code that runs during parsing cannot rely on
    // ascending firstGid.
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayerData> layers;
    std::vector<TmxObjectGroup> objectGroups;
    std::vector<std::string> hiddenLayers;
};

namespace {

constexpr const char* kLogTag = "tmx";

/// Thrown inside the parser only, caught in TmxReader::parse: a reason the map cannot load.
struct LoadError {
    std::string reason;
};

std::string bareName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class MapParser {
public:
    // Keeps a reference to the pieces, which must outlive the parser, and takes the log name from
    // filePath, which must therefore be set beforehand.
    MapParser(TmxReader::MapPieces& parts) : parts_(parts), logName_(bareName(parts.filePath)) {}

    // Walks the map's children twice: tilesets first, then layers and groups, so the position of a
    // <tileset> among the layers makes no difference. What is kept is copied out of the XML tree,
    // which dies with this call.
    void parseDocument(const std::string& xmlText) {
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_buffer(xmlText.data(), xmlText.size());
        if (!result) {
            throw LoadError{"XML error at byte " + std::to_string(result.offset) + ": " +
                            result.description()};
        }
        pugi::xml_node map = document.child("map");
        if (!map) {
            throw LoadError{"no <map> element"};
        }
        parseMapAttributes(map);
        parts_.properties = readProperties(map);
        for (pugi::xml_node child : map.children()) {
            std::string_view tag = child.name();
            if (tag == "tileset") {
                parts_.tilesets.push_back(parseTilesetReference(child));
            }
        }
        parseLayersAndGroups(map, true, 0.0f, 0.0f);
    }

    // Call after parseDocument has succeeded and before the pieces are moved away, since both
    // checks read the filled layers. Neither one changes the pieces or stops the load.
    void reportDegradations() {
        reportDuplicates();
        reportUncoveredGids();
    }

private:
    // Map header
    void parseMapAttributes(pugi::xml_node map) {
        std::string orientation = map.attribute("orientation").as_string("orthogonal");
        if (orientation != "orthogonal") {
            throw LoadError{"orientation \"" + orientation + "\" is not supported (orthogonal only)"};
        }
        if (map.attribute("infinite").as_int(0) != 0) {
            throw LoadError{"infinite maps are not supported"};
        }
        std::string renderOrder = map.attribute("renderorder").as_string("right-down");
        if (renderOrder != "right-down") {
            ENGINE_LOG_WARN(kLogTag, "%s: render order \"%s\" is drawn as right-down", logName_.c_str(),
                            renderOrder.c_str());
        }
        // Read as 64-bit values so that a size beyond int range reaches the limit checks below as
        // it is. A missing attribute reads as 0 and is rejected with the negative ones.
        long long columns = map.attribute("width").as_llong(0);
        long long rows = map.attribute("height").as_llong(0);
        long long tileWidth = map.attribute("tilewidth").as_llong(0);
        long long tileHeight = map.attribute("tileheight").as_llong(0);
        if (columns <= 0 || rows <= 0 || tileWidth <= 0 || tileHeight <= 0) {
            throw LoadError{"map width, height, tilewidth and tileheight must all be positive"};
        }
        // Each side is checked on its own first: the product of two huge sides overflows.
        constexpr long long kMaxCells = TmxReader::kMaxCellsPerLayer;
        if (columns > kMaxCells || rows > kMaxCells || columns * rows > kMaxCells ||
            tileWidth > TmxReader::kMaxTilePixels || tileHeight > TmxReader::kMaxTilePixels) {
            throw LoadError{"map of " + std::to_string(columns) + " x " + std::to_string(rows) +
                            " tiles is larger than " + std::to_string(TmxReader::kMaxCellsPerLayer) +
                            " cells"};
        }
        parts_.columns = static_cast<int>(columns);
        parts_.rows = static_cast<int>(rows);
        parts_.tileWidth = static_cast<int>(tileWidth);
        parts_.tileHeight = static_cast<int>(tileHeight);
    }

    // An owner without a <properties> child gives an empty set, since pugixml lets a null node be
    // iterated. If a name occurs twice, the later value replaces the earlier one but keeps its
    // place in the order. The set carries the map's log name even for tiles read from an external
    // tileset.
    TmxProperties readProperties(pugi::xml_node owner) const {
        TmxProperties properties(logName_);
        for (pugi::xml_node property : owner.child("properties").children("property")) {
            // Multi-line values are stored as the element's text instead of a value attribute.
            pugi::xml_attribute value = property.attribute("value");
            properties.set(property.attribute("name").as_string(),
                           value ? value.as_string() : property.text().as_string());
            if (pugi::xml_attribute type = property.attribute("type")) {
                properties.setDeclaredType(property.attribute("name").as_string(), type.as_string());
            }
        }
        return properties;
    }

    // Tilesets
    TmxTileset parseTilesetReference(pugi::xml_node element) {
        long long firstGid = element.attribute("firstgid").as_llong(0);
        // The upper bound is the largest number that leaves the four flag bits free. A larger
        // firstgid would share bits with the flags and be altered by TmxGidFlags::clear.
        if (firstGid <= 0 || firstGid > 0x0FFFFFFF) {
            throw LoadError{"tileset without a valid firstgid"};
        }
        TmxTileset tileset;
        pugi::xml_attribute source = element.attribute("source");
        if (!source) {
            tileset = parseTileset(element, parts_.filePath);
        } else {
            tileset = parseExternalTileset(source.as_string());
        }
        // Set after parsing because both branches assign a whole new tileset. The number belongs
        // to the map's reference, not to the tileset definition, so an external file can have a
        // different firstgid in each map.
        tileset.firstGid = static_cast<uint32_t>(firstGid);
        return tileset;
    }

    // The source is resolved against the map's path, but parseTileset gets the tileset file's own
    // path, so a picture named in an external tileset is looked up relative to that file. Any
    // failure here is fatal to the whole map.
    TmxTileset parseExternalTileset(const std::string& source) {
        std::string path = FileUtils::getInstance()->fullPathFromRelativeFile(source, parts_.filePath);
        if (path.empty()) {
            throw LoadError{"tileset \"" + source + "\" not found"};
        }
        std::optional<std::vector<uint8_t>> bytes = FileUtils::getInstance()->readFile(path);
        if (!bytes) {
            throw LoadError{"tileset \"" + source + "\" cannot be read"};
        }
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_buffer(bytes->data(), bytes->size());
        if (!result) {
            throw LoadError{"tileset \"" + source + "\": XML error at byte " + std::to_string(result.offset) +
                            ": " + result.description()};
        }
        pugi::xml_node element = document.child("tileset");
        if (!element) {
            throw LoadError{"tileset \"" + source + "\" has no <tileset> element"};
        }
        return parseTileset(element, path);
    }

    // `definedIn` is the file that holds the element, the map itself or an external tileset, and
    // serves only to resolve the picture path. Tile sizes default to the map's. Columns and tile
    // count of 0 mean not given and are worked out from the picture size where that is known.
    TmxTileset parseTileset(pugi::xml_node element, const std::string& definedIn) {
        TmxTileset tileset;
        tileset.name = element.attribute("name").as_string();
        tileset.tileWidth = element.attribute("tilewidth").as_int(parts_.tileWidth);
        tileset.tileHeight = element.attribute("tileheight").as_int(parts_.tileHeight);
        tileset.spacing = std::max(0, element.attribute("spacing").as_int(0));
        tileset.margin = std::max(0, element.attribute("margin").as_int(0));
        tileset.columns = element.attribute("columns").as_int(0);
        tileset.tileCount = element.attribute("tilecount").as_int(0);
        // The derived sizes divide by tile size plus spacing. This check, with spacing already
        // raised to at least 0, keeps that divisor above zero.
        if (tileset.tileWidth <= 0 || tileset.tileHeight <= 0) {
            throw LoadError{"tileset \"" + tileset.name + "\" has no tile size"};
        }
        constexpr int kMaxPixels = TmxReader::kMaxTilePixels;
        if (tileset.tileWidth > kMaxPixels || tileset.tileHeight > kMaxPixels ||
            tileset.spacing > kMaxPixels || tileset.margin > kMaxPixels) {
            throw LoadError{"tileset \"" + tileset.name + "\" has a tile size, spacing or margin beyond " +
                            std::to_string(kMaxPixels) + " pixels"};
        }

        pugi::xml_node image = element.child("image");
        if (!image) {
            // A child with its own <image> means one picture per tile, which stops the load. A
            // tileset with no picture at all is kept, so its gids and tile properties still work.
            if (element.find_child([](pugi::xml_node n) { return n.child("image"); })) {
                throw LoadError{"tileset \"" + tileset.name +
                                "\" is an image collection, which is not supported"};
            }
            ENGINE_LOG_WARN(kLogTag, "%s: tileset \"%s\" has no picture; its tiles draw the placeholder",
                            logName_.c_str(), tileset.name.c_str());
        } else {
            tileset.imageSource = image.attribute("source").as_string();
            tileset.imageWidth = image.attribute("width").as_int(0);
            tileset.imageHeight = image.attribute("height").as_int(0);
            tileset.imagePath =
                FileUtils::getInstance()->fullPathFromRelativeFile(tileset.imageSource, definedIn);
            if (tileset.imagePath.empty()) {
                ENGINE_LOG_WARN(kLogTag,
                                "%s: tileset picture \"%s\" not found; its tiles draw the placeholder",
                                logName_.c_str(), tileset.imageSource.c_str());
            }
        }
        fillDerivedTilesetSizes(tileset);

        for (pugi::xml_node tile : element.children("tile")) {
            TmxProperties properties = readProperties(tile);
            // Only tiles that have properties get an entry, so the gid index built from this map
            // never points to an empty set.
            if (!properties.empty()) {
                tileset.tileProperties[tile.attribute("id").as_uint(0)] = std::move(properties);
            }
        }
        return tileset;
    }

    // In 64 bits: a picture size near the int limit plus the spacing would overflow an int.
    static void fillDerivedTilesetSizes(TmxTileset& tileset) {
        // The last tile in a row has no spacing after it, so one spacing is added back before
        // dividing. With margin 1, spacing 2 and 32 pixel tiles, a picture 136 wide gives (136 - 2
        // + 2) / 34 = 4 columns; a height of 68 gives 68 / 34 = 2 rows, so 8 tiles.
        long long margins = 2LL * tileset.margin;
        if (tileset.columns <= 0 && tileset.imageWidth > 0) {
            long long step = static_cast<long long>(tileset.tileWidth) + tileset.spacing;
            tileset.columns = clampToInt((tileset.imageWidth - margins + tileset.spacing) / step);
        }
        // Runs after the columns are settled because it multiplies by them. If the picture height
        // is unknown the count stays as it was, and a count of 0 or less makes the gid checks
        // treat the tileset as open-ended.
        if (tileset.tileCount <= 0 && tileset.columns > 0 && tileset.imageHeight > 0) {
            long long rowStep = static_cast<long long>(tileset.tileHeight) + tileset.spacing;
            long long tileRows = std::max(0LL, (tileset.imageHeight - margins + tileset.spacing) / rowStep);
            tileset.tileCount = clampToInt(tileset.columns * tileRows);
        }
    }

    // Negative results, as from margins wider than the picture, become 0, and results above the
    // int maximum stop there.
    static int clampToInt(long long value) {
        return static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
    }

    // Layers and groups, in file order; <group> folders nest both.
    void parseLayersAndGroups(pugi::xml_node parent, bool parentVisible, float offsetX, float offsetY,
                              int depth = 0) {
        // The map itself is depth 0 and each folder adds one. The limit bounds the recursion, so a
        // deeply nested file fails with a message instead of using up the stack.
        if (depth > TmxReader::kMaxGroupDepth) {
            throw LoadError{"groups nested deeper than " + std::to_string(TmxReader::kMaxGroupDepth)};
        }
        for (pugi::xml_node child : parent.children()) {
            std::string_view tag = child.name();
            // Visibility is inherited: a visible child of a hidden folder counts as hidden. A
            // missing attribute means visible.
            bool visible = parentVisible && child.attribute("visible").as_int(1) != 0;
            if (tag == "layer") {
                // An invisible layer is not created: a lookup by its name finds nothing.
                if (visible) {
                    parts_.layers.push_back(parseLayer(child, offsetX, offsetY));
                } else {
                    // Only the name is kept. The data is not decoded, so an error in a hidden
                    // layer's data does not stop the map, and its cells do not count toward the
                    // map's cap.
                    parts_.hiddenLayers.push_back(child.attribute("name").as_string());
                }
            } else if (tag == "objectgroup") {
                // Object groups are created whether visible or not, and their objects are placed
                // by the group's own x / y alone.
                parts_.objectGroups.push_back(parseObjectGroup(child));
            } else if (tag == "group") {
                // Offsets add up on the way down: a folder at 10 holding a folder at 5 holding a
                // layer at 3 puts that layer at 18.
                parseLayersAndGroups(child, visible, offsetX + readOffset(child, "offsetx"),
                                     offsetY + readOffset(child, "offsety"), depth + 1);
            }
        }
    }

    /// A layer or group offset in pixels; one that is not a finite number counts as 0.
    float readOffset(pugi::xml_node element, const char* name) const {
        float offset = element.attribute(name).as_float(0.0f);
        if (!std::isfinite(offset)) {
            ENGINE_LOG_WARN(kLogTag, "%s: \"%s\" has %s \"%s\"; 0 is used", logName_.c_str(),
                            element.attribute("name").as_string(), name, element.attribute(name).as_string());
            return 0.0f;
        }
        return offset;
    }

    // `offsetX` and `offsetY` are the sums of the enclosing folders' offsets; the layer's own are
    // added to them. A decoding error is rethrown with the layer's name in front.
    TmxLayerData parseLayer(pugi::xml_node element, float offsetX, float offsetY) {
        TmxLayerData layer;
        layer.name = element.attribute("name").as_string();
        layer.columns = element.attribute("width").as_int(parts_.columns);
        layer.rows = element.attribute("height").as_int(parts_.rows);
        // The decoder takes its cell count from the map, while TmxLayerData indexes with the
        // layer's own columns and rows. Requiring them to be equal keeps those indexes within
        // `cells`.
        if (layer.columns != parts_.columns || layer.rows != parts_.rows) {
            throw LoadError{"layer \"" + layer.name + "\" is not the size of the map"};
        }
        // The cap on the whole map keeps a small file of many compressed layers from taking gigabytes.
        cellsInLayers_ += static_cast<long long>(layer.columns) * layer.rows;
        // Tested before the data is decoded, so the layer that crosses the limit never gets its
        // cells allocated.
        if (cellsInLayers_ > TmxReader::kMaxCellsPerMap) {
            throw LoadError{"layers hold more than " + std::to_string(TmxReader::kMaxCellsPerMap) +
                            " cells together"};
        }
        layer.opacity = std::clamp(element.attribute("opacity").as_float(1.0f), 0.0f, 1.0f);
        layer.offsetX = offsetX + readOffset(element, "offsetx");
        layer.offsetY = offsetY + readOffset(element, "offsety");
        layer.properties = readProperties(element);
        pugi::xml_node data = element.child("data");
        if (!data) {
            throw LoadError{"layer \"" + layer.name + "\" has no <data>"};
        }
        layer.encoding = data.attribute("encoding").as_string();
        layer.compression = data.attribute("compression").as_string();
        std::string error;
        if (!decodeLayerData(data, layer.cells, error)) {
            throw LoadError{"layer \"" + layer.name + "\": " + error};
        }
        return layer;
    }

    // Picks the decoder from encoding and compression and demands exactly one cell per map tile.
    // On failure it returns false with the reason in `error`, without the layer's name.
    // Unsupported combinations are refused before any decoding starts.
    bool decodeLayerData(pugi::xml_node data, std::vector<uint32_t>& cells, std::string& error) const {
        size_t count = static_cast<size_t>(parts_.columns) * static_cast<size_t>(parts_.rows);
        if (data.child("chunk")) {
            error = "chunked data belongs to infinite maps, which are not supported";
            return false;
        }
        std::string encoding = data.attribute("encoding").as_string();
        std::string compression = data.attribute("compression").as_string();
        // No encoding means one <tile> element per cell; this path does not look at the
        // compression attribute.
        if (encoding.empty()) {
            return decodeXmlTiles(data, count, cells, error);
        }
        if (encoding == "csv") {
            if (!compression.empty()) {
                error = "CSV data cannot be compressed";
                return false;
            }
            return TmxDataDecoder::decodeCsv(data.child_value(), count, cells, error);
        }
        if (encoding != "base64") {
            error = "unknown encoding \"" + encoding + "\"";
            return false;
        }
        if (compression == "zstd") {
            error = "zstd compression is not supported";
            return false;
        }
        if (!compression.empty() && compression != "zlib" && compression != "gzip") {
            error = "unknown compression \"" + compression + "\"";
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!TmxDataDecoder::decodeBase64(data.child_value(), bytes, error)) {
            return false;
        }
        // zlib and gzip take the same call. Each cell is four bytes, so a 10 x 5 map passes 50 * 4
        // = 200 as the inflated size. Uncompressed base64 skips this step and goes straight to the
        // cell conversion.
        if (!compression.empty()) {
            std::vector<uint8_t> inflated;
            if (!TmxDataDecoder::inflate(bytes, count * 4, inflated, error)) {
                return false;
            }
            bytes.swap(inflated);
        }
        return TmxDataDecoder::cellsFromBytes(bytes, count, cells, error);
    }

    static bool decodeXmlTiles(pugi::xml_node data, size_t count, std::vector<uint32_t>& cells,
                               std::string& error) {
        cells.clear();
        cells.reserve(count);
        for (pugi::xml_node tile : data.children("tile")) {
            // Tested before the push, so surplus elements stop the loop at once and the vector
            // never outgrows its reservation. Too few elements are caught after the loop.
            if (cells.size() == count) {
                error = "more <tile> cells than " + std::to_string(count);
                return false;
            }
            // A <tile> without a gid is an empty cell, 0. Flip flags stay in the value.
            cells.push_back(tile.attribute("gid").as_uint(0));
        }
        if (cells.size() != count) {
            error = "data has " + std::to_string(cells.size()) + " cells, expected " + std::to_string(count);
            return false;
        }
        return true;
    }

    // The offsets must be read before the loop, because parseObject uses them for each object.
    // Both pushes happen in the same pass, which keeps `frames` parallel to `objects`. The frames
    // take the attributes unconverted, without offset or scale.
    TmxObjectGroup parseObjectGroup(pugi::xml_node element) {
        TmxObjectGroup group;
        group.name = element.attribute("name").as_string();
        group.offsetTilesX = element.attribute("x").as_float(0.0f);
        group.offsetTilesY = element.attribute("y").as_float(0.0f);
        group.properties = readProperties(element);
        for (pugi::xml_node object : element.children("object")) {
            group.objects.push_back(parseObject(object, group));
            group.frames.push_back(TmxObjectFrame{
                object.attribute("x").as_float(0.0f), object.attribute("y").as_float(0.0f),
                object.attribute("width").as_float(0.0f), object.attribute("height").as_float(0.0f),
                static_cast<bool>(object.attribute("width")), static_cast<bool>(object.attribute("height"))});
        }
        return group;
    }

    // Builds the map in layers where later writes replace earlier ones: name and type, then custom
    // properties, then geometry. A replaced key keeps its position, so "name" and "type" stay
    // first in the order.
    TmxProperties parseObject(pugi::xml_node element, const TmxObjectGroup& group) const {
        TmxProperties object(logName_);
        // Name and type come from the attributes; a custom property of the same name replaces them.
        object.set("name", element.attribute("name").as_string());
        pugi::xml_attribute type = element.attribute("type");
        // Files may write the type under "class" instead; that attribute is read only when "type"
        // is absent.
        object.set("type", type ? type.as_string() : element.attribute("class").as_string());
        TmxProperties custom = readProperties(element);
        for (const auto& [key, value] : custom.entries()) {
            object.set(key, value);
        }
        for (const auto& [key, declared] : custom.declaredTypes()) {
            object.setDeclaredType(key, declared);
        }

        // The geometry always wins: placement relies on it.
        float csf = parts_.contentScaleFactor;
        float tw = static_cast<float>(parts_.tileWidth);
        float th = static_cast<float>(parts_.tileHeight);
        float mapHeight = static_cast<float>(parts_.rows) * th;
        float x = element.attribute("x").as_float(0.0f);
        float y = element.attribute("y").as_float(0.0f);
        // A <point> has no extent, so its width and height become 0 whatever the attributes say.
        bool isPoint = static_cast<bool>(element.child("point"));
        float width = isPoint ? 0.0f : element.attribute("width").as_float(0.0f);
        float height = isPoint ? 0.0f : element.attribute("height").as_float(0.0f);
        setGeometry(object, "x", (x + group.offsetTilesX * tw) / csf);
        // Flips y and moves from the top edge to the bottom edge by subtracting the height too.
        // With 10 rows of 32 pixels, csf 2 and no group offset, an object at y 96 with height 32
        // gets (320 - 96 - 32) / 2 = 96. A group offset of one tile down would lower that by 16.
        setGeometry(object, "y", (mapHeight - y - group.offsetTilesY * th - height) / csf);
        setGeometry(object, "width", width / csf);
        setGeometry(object, "height", height / csf);
        return object;
    }

    void setGeometry(TmxProperties& object, const char* key, float value) const {
        // The key can exist here only through a custom property, since each geometry key is
        // written once per object.
        if (object.has(key)) {
            ENGINE_LOG_WARN(kLogTag, "%s: object \"%s\" has a custom property \"%s\"; the geometry wins",
                            logName_.c_str(), object.getString("name").c_str(), key);
        }
        object.set(key, TmxProperties::formatFloat(value));
    }

    // Problems the map survives
    void reportDuplicates() const {
        std::unordered_set<std::string> names;
        for (const TmxLayerData& layer : parts_.layers) {
            if (!names.insert(layer.name).second) {
                ENGINE_LOG_WARN(kLogTag, "%s: duplicate layer \"%s\"; the first in the file wins",
                                logName_.c_str(), layer.name.c_str());
            }
        }
        names.clear();
        for (const TmxObjectGroup& group : parts_.objectGroups) {
            if (!names.insert(group.name).second) {
                ENGINE_LOG_WARN(kLogTag, "%s: duplicate object group \"%s\"; the first in the file wins",
                                logName_.c_str(), group.name.c_str());
            }
        }
    }

    void reportUncoveredGids() const {
        // Each gid is checked and reported once per map, however many cells use it. Flags are
        // cleared first, so flipped copies of a tile count as the same gid.
        std::unordered_set<uint32_t> checked;
        for (const TmxLayerData& layer : parts_.layers) {
            for (uint32_t cell : layer.cells) {
                uint32_t gid = TmxGidFlags::clear(cell);
                if (gid == 0 || !checked.insert(gid).second) {
                    continue;
                }
                if (!coversGid(gid)) {
                    ENGINE_LOG_WARN(kLogTag, "%s: gid %u lies beyond every tileset; it draws nothing",
                                    logName_.c_str(), gid);
                }
            }
        }
    }

    // Follows the rule of TmxMapData::tilesetForGid, but the tilesets are still unsorted here, so
    // it searches all of them for the largest firstGid not above the gid.
    bool coversGid(uint32_t gid) const {
        const TmxTileset* found = nullptr;
        for (const TmxTileset& tileset : parts_.tilesets) {
            if (tileset.firstGid <= gid && (!found || tileset.firstGid > found->firstGid)) {
                found = &tileset;
            }
        }
        // The unsigned subtraction cannot wrap because firstGid <= gid. With firstGid 1 and
        // tileCount 64, gid 64 is covered (63 < 64) and gid 65 is not.
        return found &&
               (found->tileCount <= 0 || gid - found->firstGid < static_cast<uint32_t>(found->tileCount));
    }

    TmxReader::MapPieces& parts_;
    std::string logName_;
    // Running total over the created layers, kept in 64 bits and compared with the per-map cap as
    // each layer is read.
    long long cellsInLayers_ = 0;
};

} // namespace

// Passes the resolved path on to parse, so tilesets and pictures are looked up relative to the
// file actually found. Every failure returns null, and its reason goes to the log only.
std::shared_ptr<const TmxMapData> TmxReader::load(const std::string& fileName, float contentScaleFactor) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fileName);
    if (path.empty()) {
        ENGINE_LOG_ERROR(kLogTag, "%s: cannot load: file not found", fileName.c_str());
        return nullptr;
    }
    std::optional<std::vector<uint8_t>> bytes = files->readFile(path);
    if (!bytes) {
        ENGINE_LOG_ERROR(kLogTag, "%s: cannot load: file cannot be read", fileName.c_str());
        return nullptr;
    }
    return parse(std::string(bytes->begin(), bytes->end()), path, contentScaleFactor);
}

std::shared_ptr<const TmxMapData> TmxReader::parse(const std::string& xmlText, const std::string& filePath,
                                                   float contentScaleFactor, std::string* failure) {
    // Cleared first so that a string reused from an earlier call is empty after a success.
    if (failure) {
        failure->clear();
    }
    MapPieces parts;
    parts.filePath = filePath;
    // A scale that is zero, negative or not finite falls back to 1, because object geometry and
    // the map's point conversions divide by it.
    parts.contentScaleFactor =
        (std::isfinite(contentScaleFactor) && contentScaleFactor > 0.0f) ? contentScaleFactor : 1.0f;
    MapParser parser(parts);
    try {
        parser.parseDocument(xmlText);
    } catch (const LoadError& error) {
        ENGINE_LOG_ERROR(kLogTag, "%s: cannot load: %s", bareName(filePath).c_str(), error.reason.c_str());
        if (failure) {
            *failure = error.reason;
        }
        return nullptr;
    }
    // Must come before assemble, which moves the layers and tilesets out of the pieces the parser
    // refers to.
    parser.reportDegradations();
    return assemble(std::move(parts));
}

// Consumes the pieces. The order matters: the tilesets are moved and sorted before the index is
// built, since sorting afterwards would leave its pointers on the wrong elements.
std::shared_ptr<const TmxMapData> TmxReader::assemble(MapPieces&& parts) {
    auto map = std::make_shared<TmxMapData>();
    map->filePath_ = std::move(parts.filePath);
    map->columns_ = parts.columns;
    map->rows_ = parts.rows;
    map->tileWidth_ = parts.tileWidth;
    map->tileHeight_ = parts.tileHeight;
    map->contentScaleFactor_ = parts.contentScaleFactor;
    map->properties_ = std::move(parts.properties);
    map->tilesets_ = std::move(parts.tilesets);
    // A stable sort keeps tilesets with equal firstGid in file order, so the result does not
    // depend on the sort's internals.
    std::stable_sort(map->tilesets_.begin(), map->tilesets_.end(),
                     [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
    map->layers_ = std::move(parts.layers);
    map->objectGroups_ = std::move(parts.objectGroups);
    map->hiddenLayers_ = std::move(parts.hiddenLayers);
    // The gid index points into the tilesets where they now stay for the map's life. Walking from the
    // highest firstGid down lets the owning tileset win where a lower one's ids would overlap it.
    for (auto it = map->tilesets_.rbegin(); it != map->tilesets_.rend(); ++it) {
        const TmxTileset& tileset = *it;
        for (const auto& [localId, properties] : tileset.tileProperties) {
            // emplace leaves an existing entry alone, so the first tileset to claim a gid keeps
            // it. If tilesets start at 1 and 65, local id 70 of the first and local id 6 of the
            // second both give gid 71; when both have properties, the second, visited first, wins.
            map->gidProperties_.emplace(tileset.firstGid + localId, &properties);
        }
    }
    return map;
}

} // namespace engine
