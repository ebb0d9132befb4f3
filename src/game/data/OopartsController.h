#pragma once

#include "game/data/DBType.h"
#include "game/data/ItemCollectionData.h"

#include <string>
#include <vector>

/// One relic of the catalogue.
struct OopartsData {
    int id = 0;
    std::string fileName;
    std::string name;
    std::string nameJp;
    std::string flavorText;
    int discoveryPlaceId = 0;
    int rarity = 0;
    int orderId = 0;
    std::string flavorTextJpUni;
};

inline constexpr DBType oopartsDbType = DBType::Master;

/// The relic catalogue (table ooparts).
class OopartsController {
public:
    static std::vector<OopartsData> select(const std::string& sql);
    static std::vector<OopartsData> getAllOoparts();
    /// The relic, or a default record when the id has no row.
    static OopartsData getOoparts(int id);
    static int getCompleteRate();
    static std::vector<ItemCollectionData> selectItemCollection(const std::string& sql);
    static ItemCollectionData getItemCollection(int id);
    static std::vector<ItemCollectionData> getAllItemCollection();
};
