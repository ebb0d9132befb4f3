#include "game/data/InventoryMonsterController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

std::vector<InventoryMonsterData> InventoryMonsterController::getAlls() {
    return select("select monster_id, max_damage from inventory_monster order by monster_id");
}

std::vector<InventoryMonsterData> InventoryMonsterController::select(const std::string& sql) {
    SqlConnection connection(inventoryMonsterDbType);
    std::vector<InventoryMonsterData> rows;
    connection.forEachRow(sql, [&](const SqlRow& row) {
        InventoryMonsterData data;
        data.monsterId = row.getInt(0);
        data.maxDamage = row.getInt(1);
        rows.push_back(data);
    });
    return rows;
}

bool InventoryMonsterController::selectInventoryCollection(int monsterId) {
    SqlConnection connection(inventoryMonsterDbType);
    bool missing = true;
    connection.forEachRow(
        formatString("select monster_id from inventory_monster where monster_id = %d", monsterId),
        [&](const SqlRow&) { missing = false; });
    return missing;
}

int InventoryMonsterController::getUseCont() {
    SqlConnection connection(inventoryMonsterDbType);
    return connection.firstInt("select count(monster_id) from inventory_monster", 0);
}

void InventoryMonsterController::insert(int monsterId) {
    SqlConnection connection(inventoryMonsterDbType);
    connection.execute(
        formatString("insert or ignore into inventory_monster (monster_id) values (%d)", monsterId));
}

void InventoryMonsterController::insert(const std::vector<int>& monsterIds) {
    SqlConnection connection(inventoryMonsterDbType);
    for (int monsterId : monsterIds) {
        connection.execute(
            formatString("insert or ignore into inventory_monster (monster_id) values (%d)", monsterId));
    }
}

void InventoryMonsterController::deleteAll() {
    SqlConnection connection(inventoryMonsterDbType);
    connection.execute("delete from inventory_monster");
}
