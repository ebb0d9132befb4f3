#pragma once

#include "game/data/DBType.h"

#include <vector>

/// A relic found in a box during a run.
struct InventoryOopartsData {
    int oopartsId = 0;
    bool isNew = false; ///< the box had not been opened in an earlier run of the stage
};

inline constexpr DBType inventoryOopartsDbType = DBType::User;

/// The relics the player owns, one row per relic id.
class InventoryOopartsController {
public:
    /// The relic that grants a gacha ticket at every pick-up, owned or not.
    static constexpr int kTicketRelicId = 900;

    /// True when the relic is NOT owned.
    static bool selectInventoryCollection(int oopartsId);
    static int getUseCont();
    static void insert(int oopartsId);
    /// Records the relics of a run: each relic newly owned grants one gacha ticket, and so does relic
    /// 900 at every pick-up.
    static void insert(const std::vector<InventoryOopartsData>& list);
    static void deleteAll();
};
