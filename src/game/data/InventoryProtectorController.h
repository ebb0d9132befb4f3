#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// An owned armour: its row of inventory_protector, plus whether a run or a draw just brought it.
struct InventoryProtectorData {
    int protectorId = 0;
    int plus = 0;
    int defenseLevel = 0;
    bool isNew = false; ///< not stored: the armour came from a box not opened before, or from the gacha
};

inline constexpr DBType inventoryProtectorDbType = DBType::User;

/// The armour the player owns, one row per armour id.
class InventoryProtectorController {
public:
    /// The row of the armour, or protectorId 0, plus 0 and defence level 1 when it is not owned.
    static InventoryProtectorData getInventoryProtectorData(int protectorId);
    static InventoryProtectorData select(const std::string& sql);
    /// True when every armour of the series' fixed group is owned (true for a series without group).
    static bool isSeriesComplite(int seriesId);
    static int getUseCont();
    static void insert(int protectorId);
    /// Adds each armour not owned; raises the plus of an owned one, never lowers it.
    static void insert(const std::vector<InventoryProtectorData>& list);
    static void update(int protectorId, int plus, int defenseLevel);
    static void updateDefenseLevel(int protectorId, int level);
    static void deleteAll();
};
