#pragma once

#include "game/data/DBType.h"
#include "game/data/ItemCollectionData.h"

#include <string>
#include <vector>

/// One monster of the catalogue.
struct MonsterData {
    int id = 0;
    std::string fileName; ///< frame stem: "<fileName>_stand.png" and the other poses
    std::string name;
    std::string flavorText;
    float scale = 0.0f;
    int hp = 0;
    int power = 0;
    int defense = 0;
    int hitRate = 0;
    int damageMinRate = 0;
    int damageMaxRate = 0;
    int evadeRate = 0;
    int exp = 0;
    int money = 0;
    int attackType = 0;
    int cooltime = 0; ///< frames
    float anchorPointY = 0.0f;
    int discoveryPlaceId = 0;
    int encounterRate = 0;
    int attribute = 0;
    int rarity = 0;
    int finisherCount = 0;
    int finisherPower = 0;
    int moveType = 0;
    float movePoint = 0.0f;      ///< points, read as a whole number
    float moveSpeed = 0.0f;      ///< points per frame, read as a whole number
    int bulletType = 0;          ///< 0 never shoots
    float bulletInterval = 0.0f; ///< seconds, read as a whole number
    float bulletSpeed = 0.0f;    ///< read as a whole number
    int orderId = 0;
    std::string flavorTextJpUni;
    int animeFrame = 0; ///< stand frames; 0 a still picture
};

// The catalogue's file global keeps the plain name the monster table has always used.
inline constexpr DBType dbType = DBType::Master;

/// The monster catalogue (table monster).
class MonsterController {
public:
    static MonsterData select(const std::string& sql);
    static MonsterData getMonster(int id);
    static std::vector<ItemCollectionData> selectItemCollection(const std::string& sql);
    static std::vector<ItemCollectionData> getAllItemCollection();
    static int getCompleteRate();
};
