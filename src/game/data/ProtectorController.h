#pragma once

#include "game/data/DBType.h"
#include "game/data/ItemCollectionData.h"

#include <string>
#include <vector>

/// One armour of the catalogue with the player's defence level and plus merged in.
struct ProtectorData {
    int id = 0;
    std::string fileName;
    std::string playerFileName; ///< sheet name of the heroine's poses in this armour
    std::string name;
    std::string nameJp;
    std::string flavorText;
    int discoveryPlaceId = 0;
    int defense = 0;
    int evadeRate = 0;
    bool ignoreWaterFlag = false;
    bool ignorePoisonFlag = false;
    int defenseLevel = 0;
    int plus = 0;
    int totalDefense = 0;
    int rarity = 0;
    float powUp = 0.0f;
    float defUp = 0.0f;
    int attribute = 0;
    int seriesId = 0;
    int specific = 0;
    float specificUp = 0.0f;
    std::string illustFile;
    int petMabi = 0;
    int petUni = 0;
    int maxLevel = 0;
    int addMoney = 0;
    int healing = 0;
    int waterHealing = 0;
    int antiBullet = 0;
    int orderId = 0;
    std::string flavorTextJpUni;
};

inline constexpr DBType protectorDbType = DBType::Master;

/// The armour catalogue (table protector).
class ProtectorController {
public:
    static ProtectorData getProtector(int id);
    static ProtectorData select(const std::string& sql);
    static int getCompleteRate();
    /// The picture-book row of one armour; a default row when the id has none.
    static ItemCollectionData getItemCollection(int id);
    static std::vector<ItemCollectionData> selectItemCollection(const std::string& sql);
    static std::vector<ItemCollectionData> getSeriesItemCollection(int seriesId);
    static std::vector<ItemCollectionData> getAllItemCollection();
};
