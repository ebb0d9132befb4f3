#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// One stage row with its display names.
struct StageData {
    int worldId = 0;
    int dungeonId = 0;
    std::string dungeonName; ///< given by the caller of the read
    int stageId = 0;
    std::string stageName;        ///< "DUNGEON_SUB_NAME" text, a blank and the stage number
    float completeBoxRate = 0.0f; ///< share of the stage's boxes opened, 0..1
};

inline constexpr DBType stageDbType = DBType::User;

/// The box completion of every stage (table stage; its rows come with the save seed).
class StageController {
public:
    /// The rare dungeon, left out of the overall completion.
    static constexpr int kRareDungeonId = 7;

    static std::vector<StageData> getAllStage(int worldId, int dungeonId, const std::string& dungeonName);
    static std::vector<StageData> select(const std::string& sql, const std::string& dungeonName);
    /// The stage row, or a default record when there is none.
    static StageData getStage(int worldId, int dungeonId, int stageId, const std::string& dungeonName);
    /// Overall box completion in percent over the stages outside dungeon 7; 0 when there are none.
    static float getTotalCompRate();
    static void update(const StageData& data);
    static void updateCompRate(int worldId, int dungeonId, int stageId, float rate);
    static void resetCompRate(const StageData& data);
};
