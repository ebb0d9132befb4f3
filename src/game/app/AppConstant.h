#pragma once

#include "game/app/LocalizedString.h"

#include <string>

/// Enumerations several screens share, with the display name of each value in the current language.
class AppConstant {
public:
    enum DungeonType {
        DUNGEON_TYPE_RPG = 1,
        DUNGEON_TYPE_WATER = 2,
        DUNGEON_TYPE_TOWER = 3,
        DUNGEON_TYPE_SPACESHIP = 4,
        DUNGEON_TYPE_MAGICAL = 5,
        DUNGEON_TYPE_CASTLE = 6,
        DUNGEON_TYPE_ETC = 7,
        DUNGEON_TYPE_SHOP = 8,
    };

    enum RarityType {
        RARITY_NORMAL = 1,
        RARITY_HIGHNORMAL = 2,
        RARITY_RARE = 3,
        RARITY_HIGHRARE = 4,
        RARITY_SUPERRARE = 5,
        RARITY_ULTRARARE = 6,
    };

    /// Which screen shows the heroine: the stage, map viewers and credits, or the preparation screen.
    enum DisplaySceneType {
        DISPLAY_SCENE_STAGE = 0,
        DISPLAY_SCENE_PREPARE = 1,
    };

    enum WorldType {
        WORLD_1 = 1,
        WORLD_2 = 2,
        WORLD_3 = 3,
    };

    /// The dungeon's name; "" for a value outside 1..8.
    static std::string getDungeonName(DungeonType type) {
        static const char* const keys[] = {
            "DUNGEON_TYPE_RPG",     "DUNGEON_TYPE_WATER",  "DUNGEON_TYPE_TOWER", "DUNGEON_TYPE_SPACESHIP",
            "DUNGEON_TYPE_MAGICAL", "DUNGEON_TYPE_CASTLE", "DUNGEON_TYPE_ETC",   "DUNGEON_TYPE_SHOP"};
        return nameFromTable(keys, 8, static_cast<int>(type));
    }

    /// The rarity's name; "" for a value outside 1..6.
    static std::string getRarityName(RarityType type) {
        static const char* const keys[] = {"RARITY_NORMAL",   "RARITY_HIGHNORMAL", "RARITY_RARE",
                                           "RARITY_HIGHRARE", "RARITY_SUPERRARE",  "RARITY_ULTRARARE"};
        return nameFromTable(keys, 6, static_cast<int>(type));
    }

    /// The world's name; any value but 1..3 names the next world.
    static std::string getWorldName(WorldType type) {
        switch (static_cast<int>(type)) {
        case 1:
            return LocalizedString("WORLD1_NAME", "");
        case 2:
            return LocalizedString("WORLD2_NAME", "");
        case 3:
            return LocalizedString("WORLD3_NAME", "");
        default:
            return LocalizedString("WORLD_NEXT_NAME", "");
        }
    }

private:
    static std::string nameFromTable(const char* const* keys, int count, int value) {
        if (value < 1 || value > count) {
            return "";
        }
        return LocalizedString(keys[value - 1], "");
    }
};
