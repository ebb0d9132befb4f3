#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// An owned weapon: its row of inventory_arts, plus whether a run or a draw just brought it.
struct InventoryArtsData {
    int artsId = 0;
    int plus = 0;
    int powerLevel = 0;
    int attackIntervalLevel = 0;
    int hitLevel = 0;
    int damageMaxLevel = 0;
    int criticalhitLevel = 0;
    bool isNew = false; ///< not stored: the weapon came from a box not opened before, or from the gacha
};

inline constexpr DBType inventoryArtsDbType = DBType::User;

/// The weapons the player owns, one row per weapon id.
class InventoryArtsController {
public:
    /// The row of the weapon, or artsId 0, plus 0 and levels 1 when it is not owned.
    static InventoryArtsData getInventoryArtsData(int artsId);
    static InventoryArtsData select(const std::string& sql);
    /// True when every weapon of the series' fixed group is owned (true for a series without group).
    static bool isSeriesComplite(int seriesId);
    static int getUseCont();
    /// Adds a row without looking for an existing one (debug tools).
    static void insert(int artsId);
    /// Adds each weapon not owned; raises the plus of an owned one, never lowers it.
    static void insert(const std::vector<InventoryArtsData>& list);
    static void update(int artsId, int plus, int powerLevel, int attackIntervalLevel);
    static void updatePowerLevel(int artsId, int level);
    static void updateAttackIntervalLevel(int artsId, int level);
    static void updateHitLevel(int artsId, int level);
    static void updateDamageMaxLevel(int artsId, int level);
    static void updateCriticalhitLevel(int artsId, int level);
    static void deleteAll();

private:
    static void updateLevel(const char* column, int artsId, int level);
};
