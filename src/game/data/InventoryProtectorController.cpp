/*
 * Reads and writes the player's armour rows in the save and decides whether an armour series is
 * complete. Completeness comes from the fixed kGroups table, whose id list is pasted into a count
 * query. Adding a list is left to OwnedGearTable, which learns the table's layout from kColumns.
 */
#include "game/data/InventoryProtectorController.h"

#include "engine/core/StringFormat.h"
#include "game/data/OwnedGearTable.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

namespace {

// The members text is a ready SQL list with its parentheses, and size must equal the number of ids
// in it: a change to one needs the other changed too, or the series could not be judged correctly.
struct SeriesGroup {
    int seriesId;
    const char* members;
    int size;
};

// The armour series and their members, fixed in code.
constexpr SeriesGroup kGroups[] = {
    {1, "(10,100,101,102,103,129,130)", 7}, {2, "(40,104,105,106)", 4},
    {3, "(42,107,108,109,110)", 5},         {4, "(118,119,120,121,122,123,124,125,126,127,128,186)", 12},
    {5, "(131,132,133,134,135,136)", 6},    {6, "(179,180,181,182,183,184)", 6},
};

// The last two strings pair up: defense_level and the 1 it is given.
constexpr OwnedGearColumns kColumns{"inventory_protector", "protector_id", "defense_level", "1"};

} // namespace

InventoryProtectorData InventoryProtectorController::getInventoryProtectorData(int protectorId) {
    return select(formatString(
        "select protector_id, plus, defense_level from inventory_protector where protector_id = %d",
        protectorId));
}

// The statement must select protector_id, plus and defense_level in this order, since they are
// read by position.
InventoryProtectorData InventoryProtectorController::select(const std::string& sql) {
    // An armour not owned reads as defence level 1.
    InventoryProtectorData notOwned;
    notOwned.defenseLevel = 1;
    return SqlOperation::lastRow(inventoryProtectorDbType, sql, notOwned,
                                 [](InventoryProtectorData& data, const SqlRow& row) {
                                     data.protectorId = row.getInt(0);
                                     data.plus = row.getInt(1);
                                     data.defenseLevel = row.getInt(2);
                                 });
}

// Finds the group, then compares the owned count with its size: for series 2, owning 40, 104 and
// 105 counts 3 against 4 and gives false.
bool InventoryProtectorController::isSeriesComplite(int seriesId) {
    for (const SeriesGroup& group : kGroups) {
        if (group.seriesId == seriesId) {
            const int owned = SqlOperation::firstInt(
                inventoryProtectorDbType,
                formatString("select count(protector_id) from inventory_protector where protector_id in %s",
                             group.members),
                0);
            return owned == group.size;
        }
    }
    // Reached by an id outside 1 to 6, without a query being run.
    return true;
}

int InventoryProtectorController::getUseCont() {
    return SqlOperation::firstInt(inventoryProtectorDbType,
                                  "select count(protector_id) from inventory_protector", 0);
}

void InventoryProtectorController::insert(int protectorId) {
    SqlOperation::execute(inventoryProtectorDbType,
                          OwnedGearTable::insertStatement(kColumns, protectorId, 0));
}

void InventoryProtectorController::insert(const std::vector<InventoryProtectorData>& list) {
    OwnedGearTable::insertOrRaisePlus(inventoryProtectorDbType, kColumns, list,
                                      &InventoryProtectorData::protectorId);
}

// Sets both values outright, so unlike the list insert it can also lower the plus.
void InventoryProtectorController::update(int protectorId, int plus, int defenseLevel) {
    SqlOperation::execute(
        inventoryProtectorDbType,
        formatString("update inventory_protector set plus = %d, defense_level = %d where protector_id = %d",
                     plus, defenseLevel, protectorId));
}

// Leaves the plus untouched; an armour without a row gets none from this.
void InventoryProtectorController::updateDefenseLevel(int protectorId, int level) {
    SqlOperation::execute(
        inventoryProtectorDbType,
        formatString("update inventory_protector set defense_level = %d where protector_id = %d", level,
                     protectorId));
}

void InventoryProtectorController::deleteAll() {
    SqlOperation::execute(inventoryProtectorDbType, "delete from inventory_protector");
}
