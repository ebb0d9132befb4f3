#include "game/talk/TalkEventObject.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/data/TalkManageController.h"
#include "game/talk/TalkLayer.h"

#include <array>

namespace {

constexpr const char* kTag = "talk";

/// One row of the trigger table. `otherWorlds` 0: only worlds 1 and 2 have a talk here.
struct TalkTrigger {
    int dungeon;
    int stage;
    StageTalkPendingTask moment;
    int world1;
    int world2;
    int otherWorlds;
};

constexpr StageTalkPendingTask kBefore = StageTalkPendingTaskStart;
constexpr StageTalkPendingTask kAfter = StageTalkPendingTaskGoal;

// Which talk opens at which stage moment. 3-5 after the goal opens 36: talk 35 was dropped from
// the story.
constexpr std::array<TalkTrigger, 21> kTriggers = {{
    {1, 1, kBefore, 2, 211, 0},  {1, 2, kAfter, 4, 212, 0},  {1, 3, kAfter, 5, 5, 5},
    {1, 4, kAfter, 6, 6, 6},     {1, 5, kAfter, 7, 215, 0},  {2, 1, kBefore, 21, 221, 0},
    {2, 2, kAfter, 22, 22, 22},  {2, 5, kAfter, 25, 225, 0}, {3, 1, kBefore, 31, 231, 0},
    {3, 2, kAfter, 32, 32, 32},  {3, 5, kAfter, 36, 235, 0}, {4, 1, kBefore, 41, 241, 0},
    {4, 1, kAfter, 42, 42, 42},  {4, 2, kAfter, 43, 43, 43}, {4, 5, kAfter, 45, 245, 0},
    {5, 1, kBefore, 51, 251, 0}, {5, 2, kAfter, 52, 52, 52}, {5, 5, kAfter, 55, 255, 0},
    {6, 1, kBefore, 61, 261, 0}, {6, 4, kAfter, 64, 64, 64}, {6, 5, kAfter, 65, 265, 0},
}};

/// The last stage of each of dungeons 1 to 5 moves the dungeon selection on to the next dungeon.
constexpr int kLastStage = 5;
constexpr int kLastDungeonWithSuccessor = 5;

int pickByWorld(const TalkTrigger& row, int worldId) {
    switch (worldId) {
    case 1:
        return row.world1;
    case 2:
        return row.world2;
    default:
        return row.otherWorlds;
    }
}

} // namespace

TalkLayer* TalkEventObject::checkTalkEvent(int worldId, int talkId) {
    if (TalkManageController::getTalkManage(talkId)) {
        return nullptr;
    }
    return TalkLayer::create(worldId, talkId);
}

int TalkEventObject::talkIdFor(int worldId, int dungeonId, int stageId, StageTalkPendingTask task) {
    for (const TalkTrigger& row : kTriggers) {
        if (row.dungeon == dungeonId && row.stage == stageId && row.moment == task) {
            return pickByWorld(row, worldId);
        }
    }
    return 0;
}

TalkLayer* TalkEventObject::checkTalkEvent(int worldId, int dungeonId, int stageId,
                                           StageTalkPendingTask task) {
    const int talkId = talkIdFor(worldId, dungeonId, stageId, task);
    // The dungeon selection moves on whether or not a talk opens here.
    if (task == StageTalkPendingTaskGoal && stageId == kLastStage && dungeonId >= 1 &&
        dungeonId <= kLastDungeonWithSuccessor) {
        updateDungeonIndex(AppConstant::DungeonType(dungeonId + 1));
    }
    if (talkId == 0) {
        return nullptr;
    }
    return checkTalkEvent(worldId, talkId);
}

void TalkEventObject::updateDungeonIndex(AppConstant::DungeonType dungeon) {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setIntegerForKey(kDungeonIndexKey, int(dungeon));
    if (!store->flush()) {
        ENGINE_LOG_WARN(kTag, "could not save the dungeon index %d; it stays in memory for this run",
                        int(dungeon));
    }
}
