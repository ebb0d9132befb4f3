#include "game/data/InventoryProtectorController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

namespace {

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

} // namespace

InventoryProtectorData InventoryProtectorController::getInventoryProtectorData(int protectorId) {
    return select(formatString(
        "select protector_id, plus, defense_level from inventory_protector where protector_id = %d",
        protectorId));
}

InventoryProtectorData InventoryProtectorController::select(const std::string& sql) {
    SqlConnection connection(inventoryProtectorDbType);
    InventoryProtectorData data;
    data.defenseLevel = 1;
    connection.forEachRow(sql, [&](const SqlRow& row) {
        data.protectorId = row.getInt(0);
        data.plus = row.getInt(1);
        data.defenseLevel = row.getInt(2);
    });
    return data;
}

bool InventoryProtectorController::isSeriesComplite(int seriesId) {
    for (const SeriesGroup& group : kGroups) {
        if (group.seriesId == seriesId) {
            SqlConnection connection(inventoryProtectorDbType);
            const int owned = connection.firstInt(
                formatString("select count(protector_id) from inventory_protector where protector_id in %s",
                             group.members),
                0);
            return owned == group.size;
        }
    }
    return true;
}

int InventoryProtectorController::getUseCont() {
    SqlConnection connection(inventoryProtectorDbType);
    return connection.firstInt("select count(protector_id) from inventory_protector", 0);
}

void InventoryProtectorController::insert(int protectorId) {
    SqlConnection connection(inventoryProtectorDbType);
    connection.execute(
        formatString("insert into inventory_protector (protector_id, plus, defense_level) values (%d, 0, 1)",
                     protectorId));
}

void InventoryProtectorController::insert(const std::vector<InventoryProtectorData>& list) {
    SqlConnection connection(inventoryProtectorDbType);
    for (const InventoryProtectorData& item : list) {
        int storedPlus = 0;
        const bool owned = connection.firstRow(
            formatString("select plus from inventory_protector where protector_id = %d", item.protectorId),
            [&](const SqlRow& row) { storedPlus = row.getInt(0); });
        if (!owned) {
            connection.execute(formatString(
                "insert into inventory_protector (protector_id, plus, defense_level) values (%d, %d, 1)",
                item.protectorId, item.plus));
        } else if (storedPlus < item.plus) {
            connection.execute(
                formatString("update inventory_protector set plus = %d where protector_id = %d", item.plus,
                             item.protectorId));
        }
    }
}

void InventoryProtectorController::update(int protectorId, int plus, int defenseLevel) {
    SqlConnection connection(inventoryProtectorDbType);
    connection.execute(
        formatString("update inventory_protector set plus = %d, defense_level = %d where protector_id = %d",
                     plus, defenseLevel, protectorId));
}

void InventoryProtectorController::updateDefenseLevel(int protectorId, int level) {
    SqlConnection connection(inventoryProtectorDbType);
    connection.execute(formatString(
        "update inventory_protector set defense_level = %d where protector_id = %d", level, protectorId));
}

void InventoryProtectorController::deleteAll() {
    SqlConnection connection(inventoryProtectorDbType);
    connection.execute("delete from inventory_protector");
}
