#pragma once

#include <map>
#include <string>
#include <vector>

namespace artgen {

/// Tile ids of the dungeon tilesets (index into the tileset strip; the gid is id + 1).
enum MapTile : int {
    kTileGround = 0,
    kTileWall = 1,
    kTileStepRight = 2, // climbed while facing right ("type" 1)
    kTileStepLeft = 3,  // climbed while facing left ("type" 0)
    kTileExit = 4,
    kTileWater = 5,
    kTileWaterfall = 6,
    kTileIgnoreRight = 7, // "type" 0: the road below it gives way while she faces right
    kTileIgnoreLeft = 8,  // "type" 1: ... while she faces left
    kTileDecor = 9,
    kTileMarker = 10, // drawn nowhere: the data-only layers
    kTileCount = 11,
};

/// One object of a map group, with its TMX pixel rectangle and custom properties
/// (name -> (type, value), type "int", "bool" or "string").
struct MapObject {
    std::string group;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool point = false;
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> properties;
};

/// A stage map read from its text source, ready to be written as TMX.
///
/// Source grammar (one statement a line, "#" comments):
///   dungeon <D>                 tileset "mapchip_<D>.png"
///   grid ... endgrid            rows of the map, one character a tile:
///       '.' nothing  '=' road  '#' wall  '/' step up to the right  '\' step up to the left
///       'E' exit  '~' water  '|' waterfall  '>' road giving way facing right  '<' ... facing left
///       '*' decoration
///   Objects, at tile column c and row r of the row she walks in:
///   player c r flipX=0|1
///   box c r id=N kind=K [item=I] [from=A to=B] [world=W]
///   monster c r id=N [type=Boss|BigBoss|Normal] [flipX=1]
///   board c r id=N        tutorial c r id=N
///   key c r               door c r          (two tiles tall: rows r-1 and r)
///   warp c r type=T       trap c r w=N type=T
///   walkway c r w=N h=N type=T [flipX=1] [flipY=1]
/// The compiler turns tile places into the pixel rectangles the stage's placement rules expect,
/// so that every object sits on the heroine's walking line of its row.
class MapSource {
public:
    static constexpr int kTile = 32;

    bool parse(const std::string& text, std::vector<std::string>& errors);

    int dungeon() const { return dungeon_; }
    int columns() const { return columns_; }
    int rows() const { return static_cast<int>(grid_.size()); }
    char cell(int column, int row) const;
    const std::vector<MapObject>& objects() const { return objects_; }

    /// Gids (0 = empty) of one tile layer by its layer name.
    std::vector<int> layer(const std::string& name) const;

    /// Playability rules a source can break: one Player, at least one countable box, unique box
    /// ids, paired warps, the player standing on road, an exit somewhere.
    std::vector<std::string> problems() const;

private:
    bool parseObject(const std::vector<std::string>& words, const std::string& where,
                     std::vector<std::string>& errors);

    int dungeon_ = 1;
    int columns_ = 0;
    std::vector<std::string> grid_;
    std::vector<MapObject> objects_;
};

} // namespace artgen
