/*
 * Keeps the skills owned as a set of ids in the save: each call passes the table's names to
 * IdSetTable, which builds the SQL.
 */
#include "game/data/InventorySkillController.h"

#include "game/data/IdSetTable.h"

namespace {
constexpr IdSetColumns kColumns{"inventory_skill", "skill_id"};
} // namespace

bool InventorySkillController::selectInventoryCollection(int skillId) {
    return IdSetTable::lacks(inventorySkillDbType, kColumns, skillId);
}

int InventorySkillController::getUseCont() {
    return IdSetTable::count(inventorySkillDbType, kColumns);
}

// A one-element list takes the same path, so adding an owned skill changes nothing.
void InventorySkillController::insert(int skillId) {
    IdSetTable::insertEach(inventorySkillDbType, kColumns, {skillId});
}

void InventorySkillController::insert(const std::vector<int>& skillIds) {
    IdSetTable::insertEach(inventorySkillDbType, kColumns, skillIds);
}

void InventorySkillController::deleteAll() {
    IdSetTable::deleteAll(inventorySkillDbType, kColumns);
}
