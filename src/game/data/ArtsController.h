#pragma once

#include "game/data/DBType.h"
#include "game/data/ItemCollectionData.h"

#include <string>
#include <vector>

/// One weapon of the catalogue with the player's plus and power level merged in.
struct ArtsData {
    int id = 0;
    std::string fileName;
    std::string name;   ///< current language
    std::string nameJp; ///< always Japanese
    std::string flavorText;
    int discoveryPlaceId = 0;
    int power = 0;
    int attackInterval = 0; ///< frames
    int hitRate = 0;
    int damageMinRate = 0;
    int damageMaxRate = 0;
    float anchorPointX = 0.0f;
    float anchorPointY = 0.0f;
    int plus = 0;
    int powerLevel = 0;
    int totalPower = 0;
    int rarity = 0;
    float powUp = 0.0f; ///< read as a whole number
    int attribute = 0;
    int specific = 0;
    float specificUp = 0.0f; ///< read as a whole number
    int seriesId = 0;
    std::string illustFile;
    int artsClass = 0;
    int criticalhitRate = 0;
    int maxLevel = 0;
    int addMoney = 0;
    int healing = 0;
    int expUp = 0;
    int orderId = 0;
    std::string flavorTextJpUni;
    int deathHit = 0;
};

inline constexpr DBType artsDbType = DBType::Master;

/// The weapon catalogue (table arts).
class ArtsController {
public:
    static ArtsData getArts(int id);
    static ArtsData select(const std::string& sql);
    /// Percent of the catalogue owned.
    static int getCompleteRate();
    /// The picture-book row of one weapon; a default row when the id has none.
    static ItemCollectionData getItemCollection(int id);
    static std::vector<ItemCollectionData> selectItemCollection(const std::string& sql);
    /// The weapons of one series, by order_id.
    static std::vector<ItemCollectionData> getSeriesItemCollection(int seriesId);
    /// Every weapon, by order_id.
    static std::vector<ItemCollectionData> getAllItemCollection();
};
