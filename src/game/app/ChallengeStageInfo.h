#pragma once

#include <string>

/// The stage being chosen or played. Screens never pass a stage to each other; they read and write
/// the one current value kept by GameApplication.
struct ChallengeStageInfo {
    int worldId = 0;         ///< 1..3, also the difficulty tier
    int dungeonId = 0;       ///< 1..7, 7 being the rare dungeon
    std::string dungeonName; ///< localized dungeon name
    int stageId = 0;         ///< stage number within the dungeon
    std::string stageName;   ///< localized stage name ("%s %d" of sub-name and number)
};
