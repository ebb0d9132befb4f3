#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <vector>

/// Where the heroine starts: the "Player" object's left and bottom edge, in map points.
struct StagePlayerSpot {
    engine::Vec2 position;
    bool flipX = false;
};

/// One object of "set_Box". Which of them become boxes (relic world, rainbow roll, opened before) is
/// the stage's choice, not the reader's.
struct StageBoxSpot {
    int boxId = 0;
    int kind = 0;    ///< 0 skill, 1 weapon, 2 armour, 3 money, 4 relic, 5 random
    int worldId = 0; ///< relics only: the world the box belongs to
    engine::Vec2 position;
    int itemId = 0;
    int moneyFrom = 0;
    int moneyTo = 0;
};

/// One object of "set_Monster", placed 10 layout points below its map point.
struct StageMonsterSpot {
    std::string rank;  ///< "Boss", "BigBoss" or anything else for an ordinary monster
    int monsterId = 0; ///< as in the map: 9000 still means one of 9001..9006
    engine::Vec2 position;
    bool flipX = false;
};

/// One object of a sized group (keys, warps, damage floors, walkways, doors) with its placement.
struct StageAreaSpot {
    int type = 0; ///< warps, floors and walkways; 0 for keys and doors
    engine::Size size;
    engine::Vec2 position;
    bool flipX = false; ///< walkways only
    bool flipY = false; ///< walkways only
};

/// One signboard or tutorial mark.
struct StageMarkSpot {
    int id = 0;
    engine::Vec2 position;
};

/// Every actor a stage map places, in each group's object order, with the positions the actors are
/// created at. Objects that lack a required property are already left out (and logged).
struct StageMapObjects {
    StagePlayerSpot player;
    std::vector<StageAreaSpot> keys;
    std::vector<StageBoxSpot> boxes;
    std::vector<StageAreaSpot> warps;
    std::vector<StageMonsterSpot> monsters;
    std::vector<StageMarkSpot> boards;
    std::vector<StageMarkSpot> tutorials;
    std::vector<StageAreaSpot> traps;
    std::vector<StageAreaSpot> walkways;
    std::vector<StageAreaSpot> doors;
};
