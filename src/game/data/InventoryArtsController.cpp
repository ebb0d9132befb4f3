/*
 * Reads and writes the player's weapon rows in the save. Reads go through select, which fills a
 * record by column position, and the single-level setters share updateLevel, differing just in the
 * column name they pass. Adding a list is left to OwnedGearTable, which learns the table's layout
 * from kColumns.
 */
#include "game/data/InventoryArtsController.h"

#include "engine/core/StringFormat.h"
#include "game/data/OwnedGearTable.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

namespace {

// The last two strings pair up by position: two level columns and the 1 that each is given.
constexpr OwnedGearColumns kColumns{"inventory_arts", "arts_id", "power_level, attack_interval_level",
                                    "1, 1"};

} // namespace

InventoryArtsData InventoryArtsController::getInventoryArtsData(int artsId) {
    return select(
        formatString("select arts_id, plus, power_level, attack_interval_level,hit_level,damage_max_level,"
                     "criticalhit_level from inventory_arts where arts_id = %d",
                     artsId));
}

// The statement must select seven columns in the order getInventoryArtsData uses, since they are
// read by position.
InventoryArtsData InventoryArtsController::select(const std::string& sql) {
    // A weapon not owned reads as level 1 everywhere.
    InventoryArtsData notOwned;
    notOwned.powerLevel = 1;
    notOwned.attackIntervalLevel = 1;
    notOwned.hitLevel = 1;
    notOwned.damageMaxLevel = 1;
    notOwned.criticalhitLevel = 1;
    // The defaults are the starting record: without a matching row they come back unchanged, and
    // artsId 0 tells the caller that the weapon is missing.
    return SqlOperation::lastRow(inventoryArtsDbType, sql, notOwned,
                                 [](InventoryArtsData& data, const SqlRow& row) {
                                     data.artsId = row.getInt(0);
                                     data.plus = row.getInt(1);
                                     data.powerLevel = row.getInt(2);
                                     data.attackIntervalLevel = row.getInt(3);
                                     data.hitLevel = row.getInt(4);
                                     data.damageMaxLevel = row.getInt(5);
                                     data.criticalhitLevel = row.getInt(6);
                                 });
}

bool InventoryArtsController::isSeriesComplite(int seriesId) {
    // The groups are fixed here, not read from the catalogue; only series 7 has one.
    if (seriesId != 7) {
        return true;
    }
    // The 5 must match the length of the id list: owning 42, 107, 108 and 109 counts 4 and gives
    // false.
    return SqlOperation::firstInt(
               inventoryArtsDbType,
               "select count(arts_id) from inventory_arts where arts_id in (42,107,108,109,110)", 0) == 5;
}

int InventoryArtsController::getUseCont() {
    return SqlOperation::firstInt(inventoryArtsDbType, "select count(arts_id) from inventory_arts", 0);
}

void InventoryArtsController::insert(int artsId) {
    SqlOperation::execute(inventoryArtsDbType, OwnedGearTable::insertStatement(kColumns, artsId, 0));
}

void InventoryArtsController::insert(const std::vector<InventoryArtsData>& list) {
    // The member pointer tells the shared code which field of the record holds the id.
    OwnedGearTable::insertOrRaisePlus(inventoryArtsDbType, kColumns, list, &InventoryArtsData::artsId);
}

// The hit, damage and critical levels keep their values. An update adds no row, so a weapon that
// is not owned stays that way.
void InventoryArtsController::update(int artsId, int plus, int powerLevel, int attackIntervalLevel) {
    SqlOperation::execute(
        inventoryArtsDbType,
        formatString("update inventory_arts set plus = %d, power_level = %d, attack_interval_level = %d "
                     "where arts_id = %d",
                     plus, powerLevel, attackIntervalLevel, artsId));
}

// The column name goes into the SQL text as it is, so it must be a real column of inventory_arts;
// the setters below pass literals.
void InventoryArtsController::updateLevel(const char* column, int artsId, int level) {
    SqlOperation::execute(
        inventoryArtsDbType,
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
    SqlOperation::execute(inventoryArtsDbType, "delete from inventory_arts");
}
