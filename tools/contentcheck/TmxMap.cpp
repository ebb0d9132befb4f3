#include "TmxMap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

namespace contentcheck {

namespace {

constexpr uint32_t kFlipBits = 0xE0000000u; // horizontal, vertical and diagonal flip flags

TmxProperties readProperties(const pugi::xml_node& node) {
    TmxProperties out;
    for (pugi::xml_node p : node.child("properties").children("property")) {
        TmxProperty prop{p.attribute("type").as_string(), p.attribute("value").as_string()};
        if (!p.attribute("value")) {
            prop.value = p.text().get(); // multi-line string values
        }
        out[p.attribute("name").as_string()] = prop;
    }
    return out;
}

} // namespace

bool TmxMap::load(const std::filesystem::path& path) {
    std::string text;
    {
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
    }
    return loadFromText(text, path.parent_path());
}

bool TmxMap::loadFromText(const std::string& text, const std::filesystem::path& folder) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(text.c_str());
    if (!parsed) {
        errors_.push_back(std::string("is no well-formed XML: ") + parsed.description());
        return false;
    }
    pugi::xml_node map = doc.child("map");
    if (!map) {
        errors_.push_back("has no <map> element");
        return false;
    }
    orientation = map.attribute("orientation").as_string();
    infinite = map.attribute("infinite").as_string("0");
    columns = map.attribute("width").as_int();
    rows = map.attribute("height").as_int();
    tileWidth = map.attribute("tilewidth").as_int();
    tileHeight = map.attribute("tileheight").as_int();

    // Tilesets
    for (pugi::xml_node ts : map.children("tileset")) {
        TmxTileset set;
        set.firstGid = ts.attribute("firstgid").as_int(1);
        set.source = ts.attribute("source").as_string();
        pugi::xml_document external;
        pugi::xml_node body = ts;
        if (!set.source.empty()) {
            std::filesystem::path tsx = folder / set.source;
            if (!external.load_file(tsx.c_str()) || !external.child("tileset")) {
                errors_.push_back("tileset " + set.source + " cannot be read");
                tilesets.push_back(set);
                continue;
            }
            body = external.child("tileset");
        }
        set.tileCount = body.attribute("tilecount").as_int();
        set.image = body.child("image").attribute("source").as_string();
        for (pugi::xml_node tile : body.children("tile")) {
            TmxProperties props = readProperties(tile);
            if (!props.empty()) {
                tileProperties[set.firstGid + tile.attribute("id").as_int()] = props;
            }
        }
        tilesets.push_back(set);
    }

    // Tile layers
    for (pugi::xml_node l : map.children("layer")) {
        TmxLayer layer;
        layer.name = l.attribute("name").as_string();
        layer.visible = l.attribute("visible").as_string();
        pugi::xml_node data = l.child("data");
        layer.encoding = data.attribute("encoding").as_string();
        if (layer.encoding == "csv") {
            std::stringstream in(data.text().get());
            std::string cell;
            while (std::getline(in, cell, ',')) {
                std::size_t b = cell.find_first_not_of(" \t\r\n");
                if (b == std::string::npos) {
                    continue;
                }
                char* end = nullptr;
                unsigned long value = std::strtoul(cell.c_str() + b, &end, 10);
                layer.gids.push_back(static_cast<int>(static_cast<uint32_t>(value) & ~kFlipBits));
            }
        }
        layers.push_back(layer);
    }

    // Object groups
    for (pugi::xml_node g : map.children("objectgroup")) {
        TmxGroup group;
        group.name = g.attribute("name").as_string();
        group.offsetX = g.attribute("x").as_double();
        group.offsetY = g.attribute("y").as_double();
        for (pugi::xml_node o : g.children("object")) {
            TmxObject object;
            object.name = o.attribute("name").as_string();
            object.x = o.attribute("x").as_double();
            object.y = o.attribute("y").as_double();
            object.hasWidth = bool(o.attribute("width"));
            object.hasHeight = bool(o.attribute("height"));
            object.width = o.attribute("width").as_double();
            object.height = o.attribute("height").as_double();
            object.properties = readProperties(o);
            group.objects.push_back(object);
        }
        groups.push_back(group);
    }
    return true;
}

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
    std::size_t i = static_cast<std::size_t>(row) * columns + column;
    return i < l->gids.size() ? l->gids[i] : 0;
}

const TmxProperties* TmxMap::propertiesOf(int gid) const {
    auto it = tileProperties.find(gid);
    return it == tileProperties.end() ? nullptr : &it->second;
}

int TmxMap::gidLimit() const {
    int limit = 1;
    for (const TmxTileset& t : tilesets) {
        limit = std::max(limit, t.firstGid + t.tileCount);
    }
    return limit;
}

} // namespace contentcheck
