#include "game/data/StageClearController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

std::vector<StageClearData> StageClearController::getAllStageClear(int worldId, int dungeonId) {
    std::vector<StageClearData> rows;
    SqlConnection connection(stageClearDbType);
    connection.forEachRow(
        formatString("select world_id, dungeon_id, stage_id from stage_clear where world_id = %d and "
                     "dungeon_id = %d order by stage_id",
                     worldId, dungeonId),
        [&](const SqlRow& row) {
            rows.push_back(StageClearData{row.getInt(0), row.getInt(1), row.getInt(2)});
        });
    return rows;
}

StageClearData StageClearController::getCurrentStageData(int worldId) {
    SqlConnection connection(stageClearDbType);
    // A rare clear (dungeon 7) says nothing about the route, so only dungeons 1 to 6 count.
    const int dungeon = connection.firstInt(
        formatString("select max(dungeon_id) from stage_clear where world_id = %d and dungeon_id <= %d",
                     worldId, kLastRouteDungeon),
        0);
    const int stage = connection.firstInt(
        formatString("select max(stage_id) from stage_clear where dungeon_id = %d and world_id = %d", dungeon,
                     worldId),
        0);
    StageClearData next;
    next.worldId = worldId;
    if (dungeon == 0) {
        next.dungeonId = 1;
        next.stageId = 1;
    } else if (stage != kStagesPerDungeon) {
        next.dungeonId = dungeon;
        next.stageId = stage + 1;
    } else {
        next.dungeonId = dungeon + 1;
        next.stageId = 1;
    }
    return next;
}

StageClearData StageClearController::getMaxStageData() {
    SqlConnection connection(stageClearDbType);
    const int world = connection.firstInt("select max(world_id) from stage_clear", 0);
    const int dungeon = connection.firstInt(
        formatString("select max(dungeon_id) from stage_clear where world_id = %d", world), 0);
    const int stage = connection.firstInt(
        formatString("select max(stage_id) from stage_clear where dungeon_id = %d", dungeon), 0);
    StageClearData answer;
    answer.worldId = world;
    if (dungeon == 0) {
        answer.dungeonId = 1;
        answer.stageId = 1;
    } else if (stage != kStagesPerDungeon) {
        answer.dungeonId = dungeon;
        answer.stageId = stage + 1;
    } else if (dungeon != kLastRouteDungeon) {
        answer.dungeonId = dungeon + 1;
        answer.stageId = 1;
    } else {
        answer.dungeonId = dungeon;
        answer.stageId = stage;
    }
    return answer;
}

int StageClearController::getClearWorldCount() {
    SqlConnection connection(stageClearDbType);
    return connection.firstInt(
        formatString("select count(world_id) from stage_clear where dungeon_id = %d and stage_id = 5",
                     kLastRouteDungeon),
        0);
}

bool StageClearController::insert(StageClearData data) {
    SqlConnection connection(stageClearDbType);
    bool prepared = false;
    bool found = false;
    prepared = connection.forEachRow(formatString("select world_id from stage_clear where world_id = %d and "
                                                  "dungeon_id = %d and stage_id = %d",
                                                  data.worldId, data.dungeonId, data.stageId),
                                     [&](const SqlRow&) { found = true; });
    if (!prepared || found) {
        return false;
    }
    // Only a row really written is a first clear: the achievement and analytics hang on it.
    return connection.execute(
               formatString("insert into stage_clear (world_id, dungeon_id, stage_id) values (%d, %d, %d)",
                            data.worldId, data.dungeonId, data.stageId)) &&
           connection.changes() == 1;
}

void StageClearController::deleteData(StageClearData data) {
    SqlConnection connection(stageClearDbType);
    connection.execute(
        formatString("delete from stage_clear where world_id = %d and dungeon_id = %d and stage_id = %d",
                     data.worldId, data.dungeonId, data.stageId));
}

bool StageClearController::isStarted() {
    SqlConnection connection(stageClearDbType);
    // A file that cannot answer counts as a new game, like an empty table.
    return connection.firstInt("select count(*) from stage_clear", 0) == 0;
}
