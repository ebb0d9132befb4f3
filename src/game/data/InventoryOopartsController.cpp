#include "game/data/InventoryOopartsController.h"

#include "game/data/IdSetTable.h"
#include "game/data/SqlConnection.h"
#include "game/data/UserDataController.h"

namespace {
constexpr IdSetColumns kColumns{"inventory_ooparts", "ooparts_id"};
} // namespace

bool InventoryOopartsController::selectInventoryCollection(int oopartsId) {
    return IdSetTable::lacks(inventoryOopartsDbType, kColumns, oopartsId);
}

int InventoryOopartsController::getUseCont() {
    return IdSetTable::count(inventoryOopartsDbType, kColumns);
}

void InventoryOopartsController::insert(int oopartsId) {
    IdSetTable::insertEach(inventoryOopartsDbType, kColumns, {oopartsId});
}

void InventoryOopartsController::insert(const std::vector<InventoryOopartsData>& list) {
    SqlConnection connection(inventoryOopartsDbType);
    for (const InventoryOopartsData& item : list) {
        // "Newly owned" is a row really added, not a failed statement. The ticket is added on this
        // thread's open connection to the save, so the count is read right after the insert.
        const bool written = connection.execute(IdSetTable::insertStatement(kColumns, item.oopartsId)) &&
                             connection.changes() == 1;
        if (written || item.oopartsId == kTicketRelicId) {
            UserDataController::addGachaTicket(1);
        }
    }
}

void InventoryOopartsController::deleteAll() {
    IdSetTable::deleteAll(inventoryOopartsDbType, kColumns);
}
