#pragma once

#include "game/data/DBType.h"

#include <vector>

inline constexpr DBType completeBoxDbType = DBType::User;

/// The treasure boxes already opened in each stage (table complete_box).
class CompleteBoxController {
public:
    static std::vector<int> getAllBox(int worldId, int dungeonId, int stageId);
    /// Records the boxes; returns the ids really added, in the given order (a box already recorded is
    /// not added again).
    static std::vector<int> insertCompleteBox(int worldId, int dungeonId, int stageId,
                                              const std::vector<int>& boxIds);
    static void deleteAll();
};
