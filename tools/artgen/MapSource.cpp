/*
 * Reads the text source of a stage map into a character grid and a list of placed objects, and
 * derives tile layers and a list of broken rules from them. parse() goes through the lines and
 * switches between grid rows and statements; object statements go to parseObject(), which converts
 * tile places to pixel positions. layer() and problems() read what parse() stored, so they are
 * called after it. parse() appends to what is already held, so one MapSource serves one source
 * text.
 */
#include "MapSource.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace artgen {

namespace {

// The whole string must be a number: "12" passes, but "", "+5" and "12x" do not. For "12x" out
// already holds 12 when false is returned.
bool toInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

using Props = std::map<std::string, std::string>;

void addInt(MapObject& o, const std::string& name, const std::string& value) {
    o.properties.push_back({name, {"int", value}});
}

void addBool(MapObject& o, const std::string& name, const std::string& value) {
    o.properties.push_back({name, {"bool", (value == "1" || value == "true") ? "true" : "false"}});
}

} // namespace

// Rows may differ in length; a place past the end of a short row reads as nothing, like one
// outside the map. The row is tested first because the column test indexes grid_.
char MapSource::cell(int column, int row) const {
    if (row < 0 || row >= rows() || column < 0 || column >= static_cast<int>(grid_[row].size())) {
        return '.';
    }
    return grid_[row][column];
}

bool MapSource::parse(const std::string& text, std::vector<std::string>& errors) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inGrid = false;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of files with Windows line ends; without this step
        // "endgrid" would not match.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string where = "line " + std::to_string(number);
        // Inside a grid a line is taken as it stands: '#' means wall there rather than a comment,
        // blank lines are rows, and it takes an exact "endgrid" to close it.
        if (inGrid) {
            if (line == "endgrid") {
                inGrid = false;
            } else {
                grid_.push_back(line);
                columns_ = std::max(columns_, static_cast<int>(line.size()));
            }
            continue;
        }
        std::vector<std::string> w = split(line);
        if (w.empty() || w[0][0] == '#') {
            continue;
        }
        // A dungeon line that does not fit falls through to parseObject(), which reports it. A bad
        // line does not stop the loop, so one run collects the errors of the whole text.
        if (w[0] == "grid") {
            inGrid = true;
        } else if (w[0] == "dungeon" && w.size() == 2 && toInt(w[1], dungeon_)) {
            continue;
        } else if (!parseObject(w, where, errors)) {
            ok = false;
        }
    }
    if (inGrid) {
        errors.push_back("grid without endgrid");
        ok = false;
    }
    if (grid_.empty()) {
        errors.push_back("no grid");
        ok = false;
    }
    return ok;
}

// Appends the finished object as its last step, so a rejected line leaves objects_ untouched.
bool MapSource::parseObject(const std::vector<std::string>& w, const std::string& where,
                            std::vector<std::string>& errors) {
    int c = 0, r = 0;
    if (w.size() < 3 || !toInt(w[1], c) || !toInt(w[2], r)) {
        errors.push_back(where + ": expected '<object> <column> <row> [key=value...]'");
        return false;
    }
    Props p;
    for (std::size_t i = 3; i < w.size(); ++i) {
        // Splits at the first '=', so a value may hold further ones. When a key is repeated, the
        // last value wins.
        std::size_t eq = w[i].find('=');
        if (eq == std::string::npos) {
            errors.push_back(where + ": '" + w[i] + "' is not key=value");
            return false;
        }
        p[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    auto need = [&](const std::string& key) {
        if (p.count(key) == 0) {
            errors.push_back(where + ": " + w[0] + " needs " + key + "=");
            return false;
        }
        return true;
    };
    const int t = kTile;
    // The heroine walks with her feet a few pixels under the top of her row's tiles.
    const int walkY = r * t + 4;
    MapObject o;
    const std::string& kind = w[0];
    if (kind == "player") {
        o = MapObject{"Player", "Player", c * t + 16, walkY, 0, 0, true, {}};
        addBool(o, "flipX", p.count("flipX") ? p["flipX"] : "0");
    } else if (kind == "box") {
        if (!need("id") || !need("kind")) {
            return false;
        }
        o = MapObject{"set_Box", "box", c * t + 8, walkY, 0, 0, true, {}};
        addInt(o, "box_id", p["id"]);
        addInt(o, "kind", p["kind"]);
        if (p.count("item")) {
            addInt(o, "item_id", p["item"]);
        }
        if (p.count("from")) {
            addInt(o, "money_from", p["from"]);
            // Without "to" the range shrinks to one value: from=50 stores 50 for both ends.
            addInt(o, "money_to", p.count("to") ? p["to"] : p["from"]);
        }
        if (p.count("world")) {
            addInt(o, "world_id", p["world"]);
        }
    } else if (kind == "monster") {
        if (!need("id")) {
            return false;
        }
        o = MapObject{"set_Monster", "monster", c * t + 4, walkY, 0, 0, true, {}};
        o.properties.push_back({"type", {"string", p.count("type") ? p["type"] : "Normal"}});
        addInt(o, "id", p["id"]);
        if (p.count("flipX")) {
            addBool(o, "flipX", p["flipX"]);
        }
    } else if (kind == "board" || kind == "tutorial") {
        if (!need("id")) {
            return false;
        }
        o = MapObject{kind == "board" ? "set_Board" : "tutorial", kind, c * t + 16, walkY, 0, 0, true, {}};
        addInt(o, "id", p["id"]);
    } else if (kind == "key") {
        o = MapObject{"set_DoorKey", "key", c * t, r * t, t, t, false, {}};
    } else if (kind == "door") {
        // Two tiles tall with the lower one in row r: r = 6 gives y 160 and height 64, which
        // covers rows 5 and 6.
        o = MapObject{"set_Door", "door", c * t, (r - 1) * t, t, 2 * t, false, {}};
    } else if (kind == "warp" || kind == "trap") {
        if (!need("type")) {
            return false;
        }
        int tiles = 1;
        // The reset matters because toInt() may have stored a partial number: "2x" leaves 2
        // behind.
        if (p.count("w") && !toInt(p["w"], tiles)) {
            tiles = 1;
        }
        // These rectangles are centred on their object's bottom edge, so the object sits half a
        // tile higher than the row it covers.
        o = MapObject{
            kind == "warp" ? "set_Warp" : "set_Trap", kind, c * t, r * t - t / 2, tiles * t, t, false, {}};
        addInt(o, "type", p["type"]);
    } else if (kind == "walkway") {
        if (!need("type")) {
            return false;
        }
        int type = 2, tilesW = 1, tilesH = 1;
        toInt(p["type"], type);
        if (p.count("w")) {
            toInt(p["w"], tilesW);
        }
        if (p.count("h")) {
            toInt(p["h"], tilesH);
        }
        // Types 1 and 3 grow upwards from row r: r = 6 with h = 3 gives top 128 and height 96,
        // rows 4 to 6. Other types start one row above r, here at 160, whatever their height.
        bool vertical = type == 1 || type == 3;
        // Vertical strips stand at their bottom edge, the others one height lower.
        int top = vertical ? (r - tilesH + 1) * t : (r - 1) * t;
        o = MapObject{"set_MovingWalkway", "walkway", c * t, top, tilesW * t, tilesH * t, false, {}};
        addInt(o, "type", p["type"]);
        if (p.count("flipX")) {
            addBool(o, "flipX", p["flipX"]);
        }
        if (p.count("flipY")) {
            addBool(o, "flipY", p["flipY"]);
        }
    } else {
        errors.push_back(where + ": unknown object '" + kind + "'");
        return false;
    }
    objects_.push_back(o);
    return true;
}

std::vector<int> MapSource::layer(const std::string& name) const {
    // Filled row by row, columns_ wide, with short rows padded through cell(). An unknown layer
    // name yields zeros throughout.
    std::vector<int> out(static_cast<std::size_t>(columns_) * rows(), 0);
    // Stored numbers are one higher than the tile id, since 0 stands for an empty place: the wall,
    // id 1, becomes 2.
    auto gid = [](int tile) { return tile + 1; };
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns_; ++c) {
            char ch = cell(c, r);
            int value = 0;
            // One character can feed several layers: '>' puts ground in Road and its own tile in
            // Foreground and Ignore, and '#' puts a marker in Collision and a wall in Foreground.
            if (name == "Road") {
                value = (ch == '=' || ch == '>' || ch == '<') ? gid(kTileGround) : 0;
            } else if (name == "Collision") {
                value = ch == '#' ? gid(kTileMarker) : 0;
            } else if (name == "Steps") {
                value = ch == '/' ? gid(kTileStepRight) : (ch == '\\' ? gid(kTileStepLeft) : 0);
            } else if (name == "Foreground") {
                value = ch == '#'    ? gid(kTileWall)
                        : ch == '/'  ? gid(kTileStepRight)
                        : ch == '\\' ? gid(kTileStepLeft)
                        : ch == '*'  ? gid(kTileDecor)
                        : ch == '>'  ? gid(kTileIgnoreRight)
                        : ch == '<'  ? gid(kTileIgnoreLeft)
                                     : 0;
            } else if (name == "Exit") {
                value = ch == 'E' ? gid(kTileExit) : 0;
            } else if (name == "Ignore") {
                value = ch == '>' ? gid(kTileIgnoreRight) : (ch == '<' ? gid(kTileIgnoreLeft) : 0);
            } else if (name == "OverTrap") {
                value = ch == '~' ? gid(kTileWater) : (ch == '|' ? gid(kTileWaterfall) : 0);
            }
            out[static_cast<std::size_t>(r) * columns_ + c] = value;
        }
    }
    return out;
}

std::vector<std::string> MapSource::problems() const {
    std::vector<std::string> out;
    int players = 0, countable = 0;
    std::set<int> boxIds;
    std::map<int, int> warps;
    bool exit = false;
    for (const std::string& row : grid_) {
        exit = exit || row.find('E') != std::string::npos;
    }
    for (const MapObject& o : objects_) {
        auto prop = [&](const std::string& key) {
            for (const auto& [name, value] : o.properties) {
                if (name == key) {
                    return std::atoi(value.second.c_str());
                }
            }
            return -1;
        };
        if (o.group == "Player") {
            ++players;
            // Undoes the placement in parseObject(): column 3, row 5 was stored as x = 112, y =
            // 164. Integer division drops the 16 pixels of 112 / 32 to give 3, and (164 - 4) / 32
            // gives 5.
            int c = o.x / kTile, r = (o.y - 4) / kTile;
            if (cell(c, r + 0) != '=' && cell(c, r) != '<' && cell(c, r) != '>') {
                out.push_back("the player does not stand on road");
            }
        } else if (o.group == "set_Box") {
            int kind = prop("kind");
            // Kinds 0 to 4 satisfy the countable box rule. A box without the property reads as -1
            // and would not count.
            countable += (kind >= 0 && kind <= 4) ? 1 : 0;
            if (!boxIds.insert(prop("box_id")).second) {
                out.push_back("box id " + std::to_string(prop("box_id")) + " given twice");
            }
        } else if (o.group == "set_Warp") {
            ++warps[prop("type")];
        }
    }
    if (players != 1) {
        out.push_back("needs exactly one player");
    }
    if (countable == 0) {
        out.push_back("needs a countable box");
    }
    if (!exit) {
        out.push_back("needs an exit");
    }
    // Checks the types in use, so a map without warps passes, while a type that does occur needs
    // exactly two ends.
    for (const auto& [type, count] : warps) {
        if (count != 2) {
            out.push_back("warp type " + std::to_string(type) + " has " + std::to_string(count) + " ends");
        }
    }
    return out;
}

} // namespace artgen
