/*
 * Reads stage rows, adds their display names, and stores the box rate of each stage. Both stage
 * reads build their SQL and pass it to select, which turns rows into records; the three ways to
 * write a rate end in updateCompRate. Rows are updated here but not created, so a write for a
 * stage without a row changes nothing.
 */
#include "game/data/StageController.h"

#include "engine/core/StringFormat.h"
#include "game/app/LocalizedString.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlOperation.h"
#include "game/data/SqlText.h"

using engine::formatString;

std::vector<StageData> StageController::getAllStage(int worldId, int dungeonId,
                                                    const std::string& dungeonName) {
    return select(
        formatString(
            "select world_id, dungeon_id, stage_id, complete_box_rate from stage where world_id = %d "
            "and dungeon_id = %d order by stage_id",
            worldId, dungeonId),
        dungeonName);
}

// The statement must return world_id, dungeon_id, stage_id and complete_box_rate in that order,
// since the columns are read by position. The dungeon name is not in the query: the caller's text
// is copied into each record.
std::vector<StageData> StageController::select(const std::string& sql, const std::string& dungeonName) {
    // Looked up once, ahead of the query, and shared by all rows.
    const std::string subName = LocalizedString("DUNGEON_SUB_NAME");
    return SqlOperation::allRows<StageData>(stageDbType, sql, [&](StageData& data, const SqlRow& row) {
        data.worldId = row.getInt(0);
        data.dungeonId = row.getInt(1);
        data.dungeonName = dungeonName;
        data.stageId = row.getInt(2);
        data.stageName = formatString("%s %d", subName.c_str(), data.stageId);
        data.completeBoxRate = row.getFloat(3);
    });
}

StageData StageController::getStage(int worldId, int dungeonId, int stageId, const std::string& dungeonName) {
    // The filter names a single stage, so the list from select is reduced to its front record, or
    // to a default one when it is empty.
    return SqlOperation::frontOrDefault(
        select(formatString(
                   "select world_id, dungeon_id, stage_id, complete_box_rate from stage where world_id = %d "
                   "and dungeon_id = %d and stage_id = %d",
                   worldId, dungeonId, stageId),
               dungeonName));
}

float StageController::getTotalCompRate() {
    SqlConnection connection(stageDbType);
    int count = 0;
    double sum = 0.0;
    // The database does the counting and summing and returns one row; there is no world filter, so
    // all worlds are averaged together.
    connection.firstRow(
        formatString("select count(dungeon_id), sum(complete_box_rate) from stage where dungeon_id != %d",
                     kRareDungeonId),
        [&](const SqlRow& row) {
            count = row.getInt(0);
            sum = row.getDouble(1);
        });
    // Also catches a query that delivered no row, since count then keeps its initial 0; the
    // division below needs a positive count.
    if (count <= 0) {
        return 0.0f;
    }
    // Rates are shares of 1, so the mean is scaled to percent: 1.0, 0.5 and 0.0 sum to 1.5, and
    // 150 / 3 gives 50.
    return static_cast<float>(sum * 100.0) / static_cast<float>(count);
}

// Only the rate is written; the three ids pick the row and the names are ignored.
void StageController::update(const StageData& data) {
    updateCompRate(data.worldId, data.dungeonId, data.stageId, data.completeBoxRate);
}

void StageController::updateCompRate(int worldId, int dungeonId, int stageId, float rate) {
    // The rate goes in with six decimals in the C locale: a comma from the process locale would break the
    // statement.
    SqlOperation::execute(stageDbType,
                          formatString("update stage set complete_box_rate = %s where world_id = %d and "
                                       "dungeon_id = %d and stage_id = %d",
                                       SqlText::real(rate).c_str(), worldId, dungeonId, stageId));
}

// Uses the record for its ids alone and stores 0 whatever rate it carries.
void StageController::resetCompRate(const StageData& data) {
    updateCompRate(data.worldId, data.dungeonId, data.stageId, 0.0f);
}
