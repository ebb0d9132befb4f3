#include "game/data/InventoryOopartsController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/UserDataController.h"

using engine::formatString;

bool InventoryOopartsController::selectInventoryCollection(int oopartsId) {
    SqlConnection connection(inventoryOopartsDbType);
    bool missing = true;
    connection.forEachRow(
        formatString("select ooparts_id from inventory_ooparts where ooparts_id = %d", oopartsId),
        [&](const SqlRow&) { missing = false; });
    return missing;
}

int InventoryOopartsController::getUseCont() {
    SqlConnection connection(inventoryOopartsDbType);
    return connection.firstInt("select count(ooparts_id) from inventory_ooparts", 0);
}

void InventoryOopartsController::insert(int oopartsId) {
    SqlConnection connection(inventoryOopartsDbType);
    connection.execute(
        formatString("insert or ignore into inventory_ooparts (ooparts_id) values (%d)", oopartsId));
}

void InventoryOopartsController::insert(const std::vector<InventoryOopartsData>& list) {
    SqlConnection connection(inventoryOopartsDbType);
    for (const InventoryOopartsData& item : list) {
        // "Newly owned" is a row really added, not a failed statement.
        const bool written =
            connection.execute(formatString(
                "insert or ignore into inventory_ooparts (ooparts_id) values (%d)", item.oopartsId)) &&
            connection.changes() == 1;
        if (written || item.oopartsId == kTicketRelicId) {
            UserDataController::addGachaTicket(1);
        }
    }
}

void InventoryOopartsController::deleteAll() {
    SqlConnection connection(inventoryOopartsDbType);
    connection.execute("delete from inventory_ooparts");
}
