#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// A monster the heroine has met.
struct InventoryMonsterData {
    int monsterId = 0;
    int maxDamage = 0;
};

inline constexpr DBType inventoryMonsterDbType = DBType::User;

/// The monsters met, one row per monster id.
class InventoryMonsterController {
public:
    /// Every row, by monster id.
    static std::vector<InventoryMonsterData> getAlls();
    static std::vector<InventoryMonsterData> select(const std::string& sql);
    /// True when the monster has NOT been met.
    static bool selectInventoryCollection(int monsterId);
    static int getUseCont();
    static void insert(int monsterId);
    /// Adds every id not yet met; the list holds one entry per encounter, so repeats are the rule.
    static void insert(const std::vector<int>& monsterIds);
    static void deleteAll();
};
