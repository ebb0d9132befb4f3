#pragma once

#include "game/data/DBType.h"

#include <vector>

/// A stage of a world: a cleared stage, or the answer "next stage to play".
struct StageClearData {
    int worldId = 0;
    int dungeonId = 0;
    int stageId = 0;
};

inline constexpr DBType stageClearDbType = DBType::User;

/// Which stages are cleared (table stage_clear).
class StageClearController {
public:
    /// The last dungeon of a world's route; the rare dungeon after it is never "the next stage".
    static constexpr int kLastRouteDungeon = 6;
    static constexpr int kStagesPerDungeon = 5;

    static std::vector<StageClearData> getAllStageClear(int worldId, int dungeonId);
    /// The next stage to play in the world, over dungeons 1 to 6 (after 6-5: dungeon 7, stage 1).
    static StageClearData getCurrentStageData(int worldId);
    /// The furthest progress over all worlds.
    static StageClearData getMaxStageData();
    /// Number of worlds whose dungeon 6, stage 5 is cleared.
    static int getClearWorldCount();
    /// Records a clear; true only when this call wrote the row (the first clear).
    static bool insert(StageClearData data);
    static void deleteData(StageClearData data);
    /// True while no stage has been cleared.
    static bool isStarted();
};
