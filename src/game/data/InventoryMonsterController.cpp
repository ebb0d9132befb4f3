/*
 * Keeps the monsters met in the save, with the membership test, counting, adding and clearing
 * delegated to IdSetTable. Reading whole rows goes through SqlOperation instead, because a row
 * also carries max_damage, which the id set does not handle.
 */
#include "game/data/InventoryMonsterController.h"

#include "game/data/IdSetTable.h"
#include "game/data/SqlOperation.h"

namespace {
constexpr IdSetColumns kColumns{"inventory_monster", "monster_id"};
} // namespace

std::vector<InventoryMonsterData> InventoryMonsterController::getAlls() {
    return select("select monster_id, max_damage from inventory_monster order by monster_id");
}

// Columns are read by position: the statement must select monster_id first and max_damage second.
std::vector<InventoryMonsterData> InventoryMonsterController::select(const std::string& sql) {
    return SqlOperation::allRows<InventoryMonsterData>(inventoryMonsterDbType, sql,
                                                       [](InventoryMonsterData& data, const SqlRow& row) {
                                                           data.monsterId = row.getInt(0);
                                                           data.maxDamage = row.getInt(1);
                                                       });
}

bool InventoryMonsterController::selectInventoryCollection(int monsterId) {
    return IdSetTable::lacks(inventoryMonsterDbType, kColumns, monsterId);
}

int InventoryMonsterController::getUseCont() {
    return IdSetTable::count(inventoryMonsterDbType, kColumns);
}

// The id is wrapped in a one-element list to share the "insert or ignore" path, so a monster
// already met keeps its row and its max_damage.
void InventoryMonsterController::insert(int monsterId) {
    IdSetTable::insertEach(inventoryMonsterDbType, kColumns, {monsterId});
}

void InventoryMonsterController::insert(const std::vector<int>& monsterIds) {
    IdSetTable::insertEach(inventoryMonsterDbType, kColumns, monsterIds);
}

void InventoryMonsterController::deleteAll() {
    IdSetTable::deleteAll(inventoryMonsterDbType, kColumns);
}
