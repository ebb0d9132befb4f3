#pragma once

#include "game/data/DBType.h"

#include <vector>

inline constexpr DBType inventorySkillDbType = DBType::User;

/// The skills the player owns, one row per skill id.
class InventorySkillController {
public:
    /// True when the skill is NOT owned.
    static bool selectInventoryCollection(int skillId);
    static int getUseCont();
    static void insert(int skillId);
    /// Adds every id not yet owned; repeated ids are ignored.
    static void insert(const std::vector<int>& skillIds);
    static void deleteAll();
};
