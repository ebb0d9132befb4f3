#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// The names of an inventory whose rows carry a plus and forge levels (weapons, armour).
struct OwnedGearColumns {
    const char* table;        ///< "inventory_arts"
    const char* idColumn;     ///< "arts_id"
    const char* levelColumns; ///< the levels a new row sets, "power_level, attack_interval_level"
    const char* levelValues;  ///< their starting values, "1, 1"
};

/// One owned item brought by a run or a draw, as the list insert needs it.
struct OwnedGearItem {
    int id = 0;
    int plus = 0;
};

/// The rules shared by the weapon and the armour inventory.
class OwnedGearTable {
public:
    /// The insert of a new row with `plus` and the starting levels.
    static std::string insertStatement(const OwnedGearColumns& columns, int id, int plus);
    /// One operation: adds each item not owned with its plus; raises the plus of an owned one when the
    /// new plus is higher, never lowers it. Items are handled in order, so a repeated id sees the row
    /// its earlier entry wrote.
    static void insertOrRaisePlus(DBType type, const OwnedGearColumns& columns,
                                  const std::vector<OwnedGearItem>& items);

    /// The same for inventory records whose id is the member `id` and whose plus is `plus`.
    template <typename Record>
    static void insertOrRaisePlus(DBType type, const OwnedGearColumns& columns,
                                  const std::vector<Record>& list, int Record::*id) {
        std::vector<OwnedGearItem> items;
        items.reserve(list.size());
        for (const Record& record : list) {
            items.push_back(OwnedGearItem{record.*id, record.plus});
        }
        insertOrRaisePlus(type, columns, items);
    }
};
