#pragma once

// Tiny stage maps for the checker's tests, written as ASCII grids (one character a 32-pixel tile):
//   '=' road   '#' wall   '/' step climbed facing right   '\' step climbed facing left   'E' exit
//   '~' water  '|' waterfall   '>' road giving way facing right   '<' road giving way facing left
// Objects are TMX XML placed by tile: the heroine's row is the row of the road she walks on.
#include <sstream>
#include <string>
#include <vector>

namespace contentfixture {

constexpr int kTile = 32;

// Gid of each tile kind (tileset "t", first gid 1).
inline int gidFor(char c, const std::string& layer) {
    if (layer == "Road") {
        return (c == '=' || c == '>' || c == '<') ? 1 : 0;
    }
    if (layer == "Collision") {
        return c == '#' ? 2 : 0;
    }
    if (layer == "Steps") {
        return c == '/' ? 3 : c == '\\' ? 4 : 0;
    }
    if (layer == "Exit") {
        return c == 'E' ? 5 : 0;
    }
    if (layer == "OverTrap") {
        return c == '~' ? 6 : c == '|' ? 7 : 0;
    }
    if (layer == "Ignore") {
        return c == '>' ? 8 : c == '<' ? 9 : 0;
    }
    return 0;
}

struct TmxOptions {
    std::vector<std::string> layers = {"Road",  "Foreground", "Exit",    "Collision",
                                       "Steps", "Ignore",     "OverTrap"};
    std::string stepTypeRight = "<property name=\"type\" type=\"int\" value=\"1\"/>";
    std::string stepTypeLeft = "<property name=\"type\" type=\"int\" value=\"0\"/>";
    std::string waterfall = "<property name=\"waterfall_flag\" type=\"bool\" value=\"true\"/>";
    std::string invisibleLayer; // name of a layer written with visible="0"
};

// Pixel y of a point object standing in tile row r (feet 4 px under the row's top).
inline int walkY(int row) {
    return row * kTile + 4;
}

inline std::string point(const std::string& name, int column, int row, const std::string& props) {
    std::ostringstream o;
    o << "<object name=\"" << name << "\" x=\"" << column * kTile + 16 << "\" y=\"" << walkY(row)
      << "\"><properties>" << props << "</properties><point/></object>";
    return o.str();
}

inline std::string rect(int x, int y, int w, int h, const std::string& props = "") {
    std::ostringstream o;
    o << "<object x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h
      << "\"><properties>" << props << "</properties></object>";
    return o.str();
}

inline std::string intProp(const std::string& name, int value) {
    return "<property name=\"" + name + "\" type=\"int\" value=\"" + std::to_string(value) + "\"/>";
}

inline std::string boolProp(const std::string& name, bool value) {
    return "<property name=\"" + name + "\" type=\"bool\" value=\"" + (value ? "true" : "false") + "\"/>";
}

inline std::string player(int column, int row, bool flipX = false) {
    return "<objectgroup name=\"Player\">" + point("Player", column, row, boolProp("flipX", flipX)) +
           "</objectgroup>";
}

inline std::string group(const std::string& name, const std::string& objects) {
    return "<objectgroup name=\"" + name + "\">" + objects + "</objectgroup>";
}

// The required groups with one countable money box, plus extra groups.
inline std::string standardGroups(int playerColumn, int playerRow, bool flipX = false,
                                  const std::string& extra = "") {
    return player(playerColumn, playerRow, flipX) +
           group("set_Box", point("box", 0, playerRow,
                                  intProp("box_id", 1) + intProp("kind", 3) + intProp("money_from", 1) +
                                      intProp("money_to", 5))) +
           group("set_Monster", "") + group("set_Board", "") + extra;
}

inline std::string tmx(const std::vector<std::string>& grid, const std::string& groups,
                       const TmxOptions& options = {}) {
    int columns = 0;
    for (const std::string& row : grid) {
        columns = std::max<int>(columns, int(row.size()));
    }
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
         "renderorder=\"right-down\" width=\""
      << columns << "\" height=\"" << grid.size() << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
      << "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"9\" "
         "columns=\"9\">"
      << "<image source=\"mapchip_1.png\" width=\"288\" height=\"32\"/>"
      << "<tile id=\"2\"><properties>" << options.stepTypeRight << "</properties></tile>"
      << "<tile id=\"3\"><properties>" << options.stepTypeLeft << "</properties></tile>"
      << "<tile id=\"6\"><properties>" << options.waterfall << "</properties></tile>"
      << "<tile id=\"7\"><properties><property name=\"type\" type=\"int\" value=\"0\"/></properties></tile>"
      << "<tile id=\"8\"><properties><property name=\"type\" type=\"int\" value=\"1\"/></properties></tile>"
      << "</tileset>\n";
    for (const std::string& layer : options.layers) {
        o << "<layer name=\"" << layer << "\" width=\"" << columns << "\" height=\"" << grid.size() << "\""
          << (layer == options.invisibleLayer ? " visible=\"0\"" : "") << "><data encoding=\"csv\">";
        bool first = true;
        for (const std::string& row : grid) {
            for (int c = 0; c < columns; ++c) {
                char ch = c < int(row.size()) ? row[c] : '.';
                o << (first ? "" : ",") << gidFor(ch, layer);
                first = false;
            }
        }
        o << "</data></layer>\n";
    }
    o << groups << "\n</map>\n";
    return o.str();
}

} // namespace contentfixture
