/*
 * Keeps a list of item ids per item type in temporary_item. The typed inserts reduce their lists
 * to ids, skip empty ones and end in insert, which adds one row per id; getTargetTemp reads them
 * back by type in stored order. Rows pile up over several inserts until deleteAll empties the
 * table for all types.
 */
#include "game/data/TemporaryItemController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlOperation.h"

#include <string>

using engine::formatString;

namespace {

/// The ids of the entries marked new, in list order.
template <typename Item> std::vector<int> newIds(const std::vector<Item>& list, int Item::*id) {
    // The member pointer says which field holds the id, so one filter serves three record types.
    // With ids 4, 7 and 9, where 4 and 9 are new, the result is 4, 9.
    std::vector<int> ids;
    for (const Item& item : list) {
        if (item.isNew) {
            ids.push_back(item.*id);
        }
    }
    return ids;
}

// The typed inserts open nothing when there is nothing to store.
void insertUnlessEmpty(TemporaryItemType type, const std::vector<int>& ids) {
    if (!ids.empty()) {
        TemporaryItemController::insert(static_cast<int>(type), ids);
    }
}

} // namespace

std::vector<int> TemporaryItemController::getTargetTemp(TemporaryItemType type) {
    // rowid keeps the stored order whatever index the file carries.
    return SqlOperation::allRows<int>(
        temporaryItemDbType,
        formatString("select item_id from temporary_item where item_type = %d order by rowid",
                     static_cast<int>(type)),
        [](int& id, const SqlRow& row) { id = row.getInt(0); });
}

void TemporaryItemController::insertArts(const std::vector<InventoryArtsData>& list) {
    insertUnlessEmpty(TemporaryItemType::Arts, newIds(list, &InventoryArtsData::artsId));
}

void TemporaryItemController::insertProtector(const std::vector<InventoryProtectorData>& list) {
    insertUnlessEmpty(TemporaryItemType::Protector, newIds(list, &InventoryProtectorData::protectorId));
}

// Plain ids carry no new mark, so there is nothing to filter and the whole list goes in.
void TemporaryItemController::insertSkill(const std::vector<int>& skillIds) {
    insertUnlessEmpty(TemporaryItemType::Skill, skillIds);
}

void TemporaryItemController::insertOoparts(const std::vector<InventoryOopartsData>& list) {
    insertUnlessEmpty(TemporaryItemType::Ooparts, newIds(list, &InventoryOopartsData::oopartsId));
}

// The type is a raw number here and must be a TemporaryItemType value for getTargetTemp to find
// the rows. Repeated ids are stored repeatedly.
void TemporaryItemController::insert(int type, const std::vector<int>& ids) {
    std::vector<std::string> statements;
    statements.reserve(ids.size());
    for (int id : ids) {
        // Statements are built in list order, which is the order the rowid sort later returns:
        // type 1 with ids 4 and 9 gives the rows (1, 4) and (1, 9).
        statements.push_back(
            formatString("insert into temporary_item (item_type, item_id) values (%d, %d)", type, id));
    }
    SqlOperation::executeEach(temporaryItemDbType, statements);
}

void TemporaryItemController::deleteAll() {
    SqlOperation::execute(temporaryItemDbType, "delete from temporary_item");
}
