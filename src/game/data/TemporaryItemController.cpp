#include "game/data/TemporaryItemController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

std::vector<int> TemporaryItemController::getTargetTemp(TemporaryItemType type) {
    std::vector<int> ids;
    SqlConnection connection(temporaryItemDbType);
    // rowid keeps the stored order whatever index the file carries.
    connection.forEachRow(
        formatString("select item_id from temporary_item where item_type = %d order by rowid",
                     static_cast<int>(type)),
        [&](const SqlRow& row) { ids.push_back(row.getInt(0)); });
    return ids;
}

void TemporaryItemController::insertArts(const std::vector<InventoryArtsData>& list) {
    std::vector<int> ids;
    for (const InventoryArtsData& item : list) {
        if (item.isNew) {
            ids.push_back(item.artsId);
        }
    }
    if (!ids.empty()) {
        insert(static_cast<int>(TemporaryItemType::Arts), ids);
    }
}

void TemporaryItemController::insertProtector(const std::vector<InventoryProtectorData>& list) {
    std::vector<int> ids;
    for (const InventoryProtectorData& item : list) {
        if (item.isNew) {
            ids.push_back(item.protectorId);
        }
    }
    if (!ids.empty()) {
        insert(static_cast<int>(TemporaryItemType::Protector), ids);
    }
}

void TemporaryItemController::insertSkill(const std::vector<int>& skillIds) {
    if (!skillIds.empty()) {
        insert(static_cast<int>(TemporaryItemType::Skill), skillIds);
    }
}

void TemporaryItemController::insertOoparts(const std::vector<InventoryOopartsData>& list) {
    std::vector<int> ids;
    for (const InventoryOopartsData& item : list) {
        if (item.isNew) {
            ids.push_back(item.oopartsId);
        }
    }
    if (!ids.empty()) {
        insert(static_cast<int>(TemporaryItemType::Ooparts), ids);
    }
}

void TemporaryItemController::insert(int type, const std::vector<int>& ids) {
    SqlConnection connection(temporaryItemDbType);
    for (int id : ids) {
        connection.execute(
            formatString("insert into temporary_item (item_type, item_id) values (%d, %d)", type, id));
    }
}

void TemporaryItemController::deleteAll() {
    SqlConnection connection(temporaryItemDbType);
    connection.execute("delete from temporary_item");
}
