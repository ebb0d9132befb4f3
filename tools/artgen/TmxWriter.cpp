/*
 * Turns a compiled map into TMX text in one pass from top to bottom. It first looks through cells
 * and objects to settle which optional layers and object groups are present, because the map
 * header already states the next free ids. Then come the embedded tileset, the tile layers as CSV
 * and the object groups. Layers and groups draw their ids from one counter and objects from
 * another, both in the order of writing.
 */
#include "TmxWriter.h"

#include <map>
#include <sstream>

namespace artgen {

namespace {

// Each character is looked at once, so the ampersand of an inserted entity is not escaped again:
// a<b becomes a&lt;b. An apostrophe may stay as it is because the attributes are in double quotes.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string TmxWriter::tilesetImage(int dungeon) {
    return "mapchip_" + std::to_string(dungeon) + ".png";
}

std::string TmxWriter::write(const MapSource& map) {
    const int t = MapSource::kTile;
    // Two kinds of cells bring in an extra layer: '~' or '|' the OverTrap layer, '<' or '>' the
    // Ignore layer.
    bool water = false, ignore = false;
    for (int r = 0; r < map.rows(); ++r) {
        for (int c = 0; c < map.columns(); ++c) {
            char ch = map.cell(c, r);
            water = water || ch == '~' || ch == '|';
            ignore = ignore || ch == '<' || ch == '>';
        }
    }
    // These five are written for every map, even when empty; the names are also what map.layer is
    // asked for below.
    std::vector<std::string> layers = {"Road", "Foreground", "Exit", "Collision", "Steps"};
    if (ignore) {
        layers.push_back("Ignore");
    }
    if (water) {
        layers.push_back("OverTrap");
    }
    // Required groups first (possibly empty), then the optional ones that hold objects.
    std::vector<std::string> groups = {"Player", "set_Box", "set_Monster", "set_Board"};
    // The break lists a group once however many objects it has. Only groups named in one of these
    // two lists are written, so a new group name has to be added here.
    for (const char* optional :
         {"tutorial", "set_DoorKey", "set_Door", "set_Warp", "set_Trap", "set_MovingWalkway"}) {
        for (const MapObject& o : map.objects()) {
            if (o.group == optional) {
                groups.push_back(optional);
                break;
            }
        }
    }
    // Counts on across the groups, since object ids must be unique in the whole map and not just
    // within a group.
    int nextObject = 1;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The next layer id covers layers and groups together: 5 layers and 4 groups use 1 to 9, so it
    // is 10.
    out << "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\""
        << map.columns() << "\" height=\"" << map.rows() << "\" tilewidth=\"" << t << "\" tileheight=\"" << t
        << "\" infinite=\"0\" nextlayerid=\"" << layers.size() + groups.size() + 1 << "\" nextobjectid=\""
        << map.objects().size() + 1 << "\">\n";
    // With firstgid 1 a cell value of 0 means no tile and a value n means tile n - 1 of the strip.
    // The strip is a single row, so its column count equals its tile count.
    out << " <tileset firstgid=\"1\" name=\"mapchip_" << map.dungeon() << "\" tilewidth=\"" << t
        << "\" tileheight=\"" << t << "\" tilecount=\"" << kTileCount << "\" columns=\"" << kTileCount
        << "\">\n";
    out << "  <image source=\"" << tilesetImage(map.dungeon()) << "\" width=\"" << kTileCount * t
        << "\" height=\"" << t << "\"/>\n";
    // The ids here are local to the tileset and count from 0, unlike the cell values in the
    // layers.
    auto tileProperty = [&](int id, const char* name, const char* type, const char* value) {
        out << "  <tile id=\"" << id << "\">\n   <properties>\n    <property name=\"" << name << "\" type=\""
            << type << "\" value=\"" << value << "\"/>\n   </properties>\n  </tile>\n";
    };
    tileProperty(kTileStepRight, "type", "int", "1");
    tileProperty(kTileStepLeft, "type", "int", "0");
    tileProperty(kTileWaterfall, "waterfall_flag", "bool", "true");
    // The ignore tiles number their directions the other way round from the steps: right is 0 and
    // left is 1 here.
    tileProperty(kTileIgnoreRight, "type", "int", "0");
    tileProperty(kTileIgnoreLeft, "type", "int", "1");
    out << " </tileset>\n";
    int id = 1;
    for (const std::string& name : layers) {
        std::vector<int> data = map.layer(name);
        out << " <layer id=\"" << id++ << "\" name=\"" << name << "\" width=\"" << map.columns()
            << "\" height=\"" << map.rows() << "\">\n  <data encoding=\"csv\">\n";
        for (int r = 0; r < map.rows(); ++r) {
            for (int c = 0; c < map.columns(); ++c) {
                // Cells come row by row, so layer has to return rows * columns values. The cast
                // makes the index arithmetic unsigned and wide before the multiplication.
                out << data[static_cast<std::size_t>(r) * map.columns() + c];
                // A comma follows each value, at the end of a row too, except the very last one of
                // the layer.
                bool last = r == map.rows() - 1 && c == map.columns() - 1;
                out << (last ? "" : ",");
            }
            out << "\n";
        }
        out << "</data>\n </layer>\n";
    }
    for (const std::string& group : groups) {
        out << " <objectgroup id=\"" << id++ << "\" name=\"" << group << "\">\n";
        // Filtering the full list for each group keeps the objects of a group in map order.
        for (const MapObject& o : map.objects()) {
            if (o.group != group) {
                continue;
            }
            out << "  <object id=\"" << nextObject++ << "\" name=\"" << escape(o.name) << "\" x=\"" << o.x
                << "\" y=\"" << o.y << "\"";
            // A point object has no size; it is marked by the point element further down instead.
            if (!o.point) {
                out << " width=\"" << o.width << "\" height=\"" << o.height << "\"";
            }
            out << ">\n";
            if (!o.properties.empty()) {
                out << "   <properties>\n";
                for (const auto& [name, typed] : o.properties) {
                    out << "    <property name=\"" << escape(name) << "\"";
                    // A property without a type is a string in TMX, so the attribute is written
                    // only for other types.
                    if (typed.first != "string") {
                        out << " type=\"" << typed.first << "\"";
                    }
                    out << " value=\"" << escape(typed.second) << "\"/>\n";
                }
                out << "   </properties>\n";
            }
            if (o.point) {
                out << "   <point/>\n";
            }
            out << "  </object>\n";
        }
        out << " </objectgroup>\n";
    }
    out << "</map>\n";
    return out.str();
}

} // namespace artgen
