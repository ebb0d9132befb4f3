#pragma once

#include <string>

/// One row of the picture book and the collection grids: a weapon, armour, skill, relic or monster with
/// what the player owns of it. Each kind fills its own fields; every other field keeps its zero value.
struct ItemCollectionData {
    int id = 0;
    std::string fileName;
    std::string name;
    int cost = 0;
    std::string flavorText;
    int discoveryPlaceId = 0;
    int power = 0;
    int attackInterval = 0;
    int defense = 0;
    bool isUnacquired = false; ///< not owned (monsters: not met)
    int plus = 0;
    int powerLevel = 0;
    int attackIntervalLevel = 0;
    int defenseLevel = 0;
    int totalPower = 0;
    int totalDefense = 0;
    int attribute = 0;
    float powUp = 0.0f;
    float defUp = 0.0f;
    int rarity = 0;
    int ignoreWaterFlag = 0;
    int ignorePoisonFlag = 0;
    int specific = 0;
    int marginFps = 0; ///< frames
    int seriesId = 0;
    std::string illustFile;
    int maxLevel = 0;
    int addMoney = 0;
    int healing = 0;
    int waterHealing = 0;
    int antiBullet = 0;
    int expUp = 0;
    int orderId = 0;
    std::string flavorTextJpUni;
    int deathHit = 0;
};
