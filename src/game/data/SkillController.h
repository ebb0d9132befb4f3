#pragma once

#include "game/data/DBType.h"
#include "game/data/ItemCollectionData.h"

#include <string>
#include <vector>

/// One skill of the catalogue.
struct SkillData {
    int id = 0;
    std::string fileName;
    std::string name;
    std::string nameJp;
    int cost = 0;
    bool stackFlag = false;
    int maxDurationFps = 0; ///< frames
    std::string flavorText;
    int discoveryPlaceId = 0;
    int marginFps = 0; ///< frames
};

inline constexpr DBType skillDbType = DBType::Master;

/// The skill catalogue (table skill).
class SkillController {
public:
    static std::vector<SkillData> select(const std::string& sql);
    static std::vector<SkillData> getAllSkill();
    /// The skill, or a default record when the id has no row.
    static SkillData getSkill(int id);
    static int getCompleteRate();
    static std::vector<ItemCollectionData> selectItemCollection(const std::string& sql);
    static ItemCollectionData getItemCollection(int id);
    static std::vector<ItemCollectionData> getAllItemCollection();
};
