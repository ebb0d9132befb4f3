#pragma once

#include "game/data/DBType.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryOopartsController.h"
#include "game/data/InventoryProtectorController.h"

#include <vector>

/// The kinds of item remembered from the last run.
enum class TemporaryItemType : int {
    Skill = 0,
    Arts = 1,
    Protector = 2,
    Ooparts = 3,
};

inline constexpr DBType temporaryItemDbType = DBType::User;

/// The new items the last finished run brought home, for the preparation screen's marks.
class TemporaryItemController {
public:
    /// The ids of one kind in the order they were stored.
    static std::vector<int> getTargetTemp(TemporaryItemType type);
    /// Stores the weapons marked new; opens nothing when there is none.
    static void insertArts(const std::vector<InventoryArtsData>& list);
    static void insertProtector(const std::vector<InventoryProtectorData>& list);
    /// Stores every skill of the run.
    static void insertSkill(const std::vector<int>& skillIds);
    static void insertOoparts(const std::vector<InventoryOopartsData>& list);
    static void insert(int type, const std::vector<int>& ids);
    static void deleteAll();
};
