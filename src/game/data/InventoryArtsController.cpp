#include "game/data/InventoryArtsController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

InventoryArtsData InventoryArtsController::getInventoryArtsData(int artsId) {
    return select(
        formatString("select arts_id, plus, power_level, attack_interval_level,hit_level,damage_max_level,"
                     "criticalhit_level from inventory_arts where arts_id = %d",
                     artsId));
}

InventoryArtsData InventoryArtsController::select(const std::string& sql) {
    SqlConnection connection(inventoryArtsDbType);
    InventoryArtsData data;
    data.powerLevel = 1;
    data.attackIntervalLevel = 1;
    data.hitLevel = 1;
    data.damageMaxLevel = 1;
    data.criticalhitLevel = 1;
    connection.forEachRow(sql, [&](const SqlRow& row) {
        data.artsId = row.getInt(0);
        data.plus = row.getInt(1);
        data.powerLevel = row.getInt(2);
        data.attackIntervalLevel = row.getInt(3);
        data.hitLevel = row.getInt(4);
        data.damageMaxLevel = row.getInt(5);
        data.criticalhitLevel = row.getInt(6);
    });
    return data;
}

bool InventoryArtsController::isSeriesComplite(int seriesId) {
    // The groups are fixed here, not read from the catalogue.
    std::string sql;
    int expected = 0;
    if (seriesId == 7) {
        sql = "select count(arts_id) from inventory_arts where arts_id in (42,107,108,109,110)";
        expected = 5;
    }
    if (sql.empty()) {
        return true;
    }
    SqlConnection connection(inventoryArtsDbType);
    return connection.firstInt(sql, 0) == expected;
}

int InventoryArtsController::getUseCont() {
    SqlConnection connection(inventoryArtsDbType);
    return connection.firstInt("select count(arts_id) from inventory_arts", 0);
}

void InventoryArtsController::insert(int artsId) {
    SqlConnection connection(inventoryArtsDbType);
    connection.execute(formatString(
        "insert into inventory_arts (arts_id, plus, power_level, attack_interval_level) values (%d, 0, 1, 1)",
        artsId));
}

void InventoryArtsController::insert(const std::vector<InventoryArtsData>& list) {
    SqlConnection connection(inventoryArtsDbType);
    for (const InventoryArtsData& item : list) {
        int storedPlus = 0;
        const bool owned = connection.firstRow(
            formatString("select plus from inventory_arts where arts_id = %d", item.artsId),
            [&](const SqlRow& row) { storedPlus = row.getInt(0); });
        if (!owned) {
            connection.execute(formatString("insert into inventory_arts (arts_id, plus, power_level, "
                                            "attack_interval_level) values (%d, %d, 1, 1)",
                                            item.artsId, item.plus));
        } else if (storedPlus < item.plus) {
            connection.execute(formatString("update inventory_arts set plus = %d where arts_id = %d",
                                            item.plus, item.artsId));
        }
    }
}

void InventoryArtsController::update(int artsId, int plus, int powerLevel, int attackIntervalLevel) {
    SqlConnection connection(inventoryArtsDbType);
    connection.execute(
        formatString("update inventory_arts set plus = %d, power_level = %d, attack_interval_level = %d "
                     "where arts_id = %d",
                     plus, powerLevel, attackIntervalLevel, artsId));
}

void InventoryArtsController::updateLevel(const char* column, int artsId, int level) {
    SqlConnection connection(inventoryArtsDbType);
    connection.execute(
        formatString("update inventory_arts set %s = %d where arts_id = %d", column, level, artsId));
}

void InventoryArtsController::updatePowerLevel(int artsId, int level) {
    updateLevel("power_level", artsId, level);
}
void InventoryArtsController::updateAttackIntervalLevel(int artsId, int level) {
    updateLevel("attack_interval_level", artsId, level);
}
void InventoryArtsController::updateHitLevel(int artsId, int level) {
    updateLevel("hit_level", artsId, level);
}
void InventoryArtsController::updateDamageMaxLevel(int artsId, int level) {
    updateLevel("damage_max_level", artsId, level);
}
void InventoryArtsController::updateCriticalhitLevel(int artsId, int level) {
    updateLevel("criticalhit_level", artsId, level);
}

void InventoryArtsController::deleteAll() {
    SqlConnection connection(inventoryArtsDbType);
    connection.execute("delete from inventory_arts");
}
