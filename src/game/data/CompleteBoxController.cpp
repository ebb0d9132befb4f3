/*
 * Records which boxes were opened, keyed by world, dungeon and stage together, and reads them back
 * per stage. Inserting goes through one connection so that the change count of each statement can
 * be read right after it.
 */
#include "game/data/CompleteBoxController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

std::vector<int> CompleteBoxController::getAllBox(int worldId, int dungeonId, int stageId) {
    return SqlOperation::allRows<int>(
        completeBoxDbType,
        formatString("select box_id from complete_box where world_id = %d and dungeon_id = %d and "
                     "stage_id = %d",
                     worldId, dungeonId, stageId),
        [](int& boxId, const SqlRow& row) { boxId = row.getInt(0); });
}

std::vector<int> CompleteBoxController::insertCompleteBox(int worldId, int dungeonId, int stageId,
                                                          const std::vector<int>& boxIds) {
    std::vector<int> written;
    // An empty list returns before the save is opened.
    if (boxIds.empty()) {
        return written;
    }
    SqlConnection connection(completeBoxDbType);
    for (int boxId : boxIds) {
        // A box recorded before stays one row, so the stage's rate never counts it twice.
        if (connection.execute(
                formatString("insert or ignore into complete_box (world_id, dungeon_id, stage_id, box_id) "
                             "values (%d, %d, %d, %d)",
                             worldId, dungeonId, stageId, boxId)) &&
            connection.changes() == 1) {
            // The change count is 1 for a new row and 0 for an ignored one: with box 3 already
            // stored, the list 3, 5 returns just 5.
            written.push_back(boxId);
        }
    }
    return written;
}

void CompleteBoxController::deleteAll() {
    SqlOperation::execute(completeBoxDbType, "delete from complete_box");
}
