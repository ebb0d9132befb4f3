/*
 * Records cleared stages as rows of stage_clear and works out from them which stage comes next.
 * The progress reads take the highest dungeon, then the highest stage for it, and hand both to
 * stageAfter, which holds the stepping rules. insert looks for the row before it writes, so a
 * stage gets one row however often it is cleared, and getClearWorldCount relies on that because it
 * counts rows.
 */
#include "game/data/StageClearController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

namespace {

/// The stage after the furthest clear (dungeon, stage) of a world; dungeon 0 means nothing cleared. With
/// `stayAtRouteEnd` the end of the route (6-5) answers itself instead of leading on to dungeon 7.
StageClearData stageAfter(int worldId, int dungeon, int stage, bool stayAtRouteEnd) {
    StageClearData next;
    next.worldId = worldId;
    // Tested before the stage, so the stage argument does not matter when nothing is cleared: the
    // answer is 1-1.
    if (dungeon == 0) {
        next.dungeonId = 1;
        next.stageId = 1;
    } else if (stage != StageClearController::kStagesPerDungeon) {
        // After 3-2 comes 3-3.
        next.dungeonId = dungeon;
        next.stageId = stage + 1;
    } else if (stayAtRouteEnd && dungeon == StageClearController::kLastRouteDungeon) {
        // Reached only with stage 5 of dungeon 6: the answer stays 6-5, a stage that is already
        // cleared.
        next.dungeonId = dungeon;
        next.stageId = stage;
    } else {
        // The fifth stage opens the next dungeon: 3-5 leads to 4-1, and 6-5 leads to 7-1 when
        // stayAtRouteEnd is false.
        next.dungeonId = dungeon + 1;
        next.stageId = 1;
    }
    return next;
}

} // namespace

std::vector<StageClearData> StageClearController::getAllStageClear(int worldId, int dungeonId) {
    return SqlOperation::allRows<StageClearData>(
        stageClearDbType,
        formatString("select world_id, dungeon_id, stage_id from stage_clear where world_id = %d and "
                     "dungeon_id = %d order by stage_id",
                     worldId, dungeonId),
        [](StageClearData& data, const SqlRow& row) {
            // Columns are read by position, so the select list has to keep the order world,
            // dungeon, stage.
            data = StageClearData{row.getInt(0), row.getInt(1), row.getInt(2)};
        });
}

StageClearData StageClearController::getCurrentStageData(int worldId) {
    SqlConnection connection(stageClearDbType);
    // A rare clear (dungeon 7) says nothing about the route, so only dungeons 1 to 6 count.
    const int dungeon = connection.firstInt(
        formatString("select max(dungeon_id) from stage_clear where world_id = %d and dungeon_id <= %d",
                     worldId, kLastRouteDungeon),
        0);
    // With nothing cleared this asks for dungeon 0, which is harmless because stageAfter ignores
    // the stage in that case.
    const int stage = connection.firstInt(
        formatString("select max(stage_id) from stage_clear where dungeon_id = %d and world_id = %d", dungeon,
                     worldId),
        0);
    return stageAfter(worldId, dungeon, stage, false);
}

StageClearData StageClearController::getMaxStageData() {
    SqlConnection connection(stageClearDbType);
    const int world = connection.firstInt("select max(world_id) from stage_clear", 0);
    const int dungeon = connection.firstInt(
        formatString("select max(dungeon_id) from stage_clear where world_id = %d", world), 0);
    const int stage = connection.firstInt(
        formatString("select max(stage_id) from stage_clear where dungeon_id = %d", dungeon), 0);
    return stageAfter(world, dungeon, stage, true);
}

int StageClearController::getClearWorldCount() {
    // Counts rows, not distinct worlds; the two agree as long as 6-5 has one row per world.
    return SqlOperation::firstInt(
        stageClearDbType,
        formatString("select count(world_id) from stage_clear where dungeon_id = %d and stage_id = 5",
                     kLastRouteDungeon),
        0);
}

// False covers three cases: the lookup failed, the stage was already recorded, or the insert wrote
// nothing.
bool StageClearController::insert(StageClearData data) {
    SqlConnection connection(stageClearDbType);
    bool prepared = false;
    bool found = false;
    prepared = connection.forEachRow(formatString("select world_id from stage_clear where world_id = %d and "
                                                  "dungeon_id = %d and stage_id = %d",
                                                  data.worldId, data.dungeonId, data.stageId),
                                     [&](const SqlRow&) { found = true; });
    // A failed lookup cannot rule out an existing row, so it refuses as well instead of risking a
    // duplicate.
    if (!prepared || found) {
        return false;
    }
    // Only a row really written is a first clear: the achievement and analytics hang on it.
    return connection.execute(
               formatString("insert into stage_clear (world_id, dungeon_id, stage_id) values (%d, %d, %d)",
                            data.worldId, data.dungeonId, data.stageId)) &&
           connection.changes() == 1;
}

// Once the row is gone, the next insert for the same stage counts as a first clear again.
void StageClearController::deleteData(StageClearData data) {
    SqlOperation::execute(
        stageClearDbType,
        formatString("delete from stage_clear where world_id = %d and dungeon_id = %d and stage_id = %d",
                     data.worldId, data.dungeonId, data.stageId));
}

bool StageClearController::isStarted() {
    // A file that cannot answer counts as a new game, like an empty table.
    return SqlOperation::firstInt(stageClearDbType, "select count(*) from stage_clear", 0) == 0;
}
