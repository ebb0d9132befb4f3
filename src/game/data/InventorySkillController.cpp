#include "game/data/InventorySkillController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

bool InventorySkillController::selectInventoryCollection(int skillId) {
    SqlConnection connection(inventorySkillDbType);
    bool missing = true;
    connection.forEachRow(formatString("select skill_id from inventory_skill where skill_id = %d", skillId),
                          [&](const SqlRow&) { missing = false; });
    return missing;
}

int InventorySkillController::getUseCont() {
    SqlConnection connection(inventorySkillDbType);
    return connection.firstInt("select count(skill_id) from inventory_skill", 0);
}

void InventorySkillController::insert(int skillId) {
    SqlConnection connection(inventorySkillDbType);
    connection.execute(formatString("insert or ignore into inventory_skill (skill_id) values (%d)", skillId));
}

void InventorySkillController::insert(const std::vector<int>& skillIds) {
    SqlConnection connection(inventorySkillDbType);
    for (int skillId : skillIds) {
        connection.execute(
            formatString("insert or ignore into inventory_skill (skill_id) values (%d)", skillId));
    }
}

void InventorySkillController::deleteAll() {
    SqlConnection connection(inventorySkillDbType);
    connection.execute("delete from inventory_skill");
}
