/*
 * Reads progress from the data controllers, turns it into scores and percentages, and hands them
 * to GameCenter. updateAll defers uploadAll to the director's task queue; uploadAll then checks
 * the sign-in, posts the level and box scores, and passes the box rate on to the achievements. No
 * state is kept here, so a run sends the progress as it stands when the task executes, not when it
 * was requested.
 */
#include "game/app/GameCenterUploader.h"

#include "engine/core/Director.h"
#include "game/app/GameCenter.h"
#include "game/data/ArtsController.h"
#include "game/data/MonsterController.h"
#include "game/data/OopartsController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SkillController.h"
#include "game/data/StageClearController.h"
#include "game/data/StageController.h"
#include "game/data/UserDataController.h"

namespace {

constexpr int kFirstWorld = 1;
constexpr int kDungeonCount = 6;
constexpr float kStagesPerDungeon = 5.0f;

} // namespace

void GameCenterUploader::updateAll() {
    engine::Director::getInstance()->postTask([] { uploadAll(); });
}

void GameCenterUploader::uploadAll() {
    // The update methods below do not test this themselves, so calling one of them directly skips
    // the check.
    if (!GameCenter::isSignIn()) {
        return;
    }
    updateLeaderboardLevel();
    // The rate is worked out once and handed on, so the leaderboard and the box achievement of one
    // run rest on the same value.
    float boxRate = updateLeaderboardCompleteBox();
    updateAchievement(boxRate);
}

float GameCenterUploader::updateLeaderboardCompleteBox() {
    float rate = StageController::getTotalCompRate();
    GameCenter::postScore(LEADERBOARD_COMPLETE_BOX, rate);
    return rate;
}

void GameCenterUploader::updateLeaderboardLevel() {
    GameCenter::postScore(LEADERBOARD_LEVEL, static_cast<float>(UserDataController::getLevel()));
}

void GameCenterUploader::updateLeaderboardArtsCompRate() {
    GameCenter::postScore(LEADERBOARD_ARTS_COMP_RATE, static_cast<float>(ArtsController::getCompleteRate()));
}

void GameCenterUploader::updateLeaderboardProtectorsCompRate() {
    GameCenter::postScore(LEADERBOARD_PROTECTOR_COMP_RATE,
                          static_cast<float>(ProtectorController::getCompleteRate()));
}

void GameCenterUploader::updateAchievement(float boxRate) {
    // Dungeons 1..6 of the first world: only all five stages cleared unlocks (100).
    size_t cleared = 0;
    for (int dungeon = 1; dungeon <= kDungeonCount; ++dungeon) {
        cleared = StageClearController::getAllStageClear(kFirstWorld, dungeon).size();
        // Four cleared stages give 4 / 5 * 100 = 80 and none give 0, so partial progress is posted
        // too.
        float percent = static_cast<float>(cleared) / kStagesPerDungeon * 100.0f;
        // Dungeon 1 posts type 0 and dungeon 6 type 5, so AchievementType values 0 to 5 must stay
        // in dungeon order.
        GameCenter::postAchievement(static_cast<AchievementType>(dungeon - 1),
                                    GameCenter::toIntTruncated(percent));
    }
    if (cleared == static_cast<size_t>(kStagesPerDungeon)) {
        GameCenter::postAchievement(ACHIEVEMENT_WORLD_CLEAR, 100);
    }
    GameCenter::postAchievement(ACHIEVEMENT_ARTS_COMPLETE, ArtsController::getCompleteRate());
    GameCenter::postAchievement(ACHIEVEMENT_PROTECTOR_COMPLETE, ProtectorController::getCompleteRate());
    GameCenter::postAchievement(ACHIEVEMENT_SKILL_COMPLETE, SkillController::getCompleteRate());
    GameCenter::postAchievement(ACHIEVEMENT_BOX_COMPLETE, GameCenter::toIntTruncated(boxRate));
    GameCenter::postAchievement(ACHIEVEMENT_OOPARTS_COMPLETE, OopartsController::getCompleteRate());
    GameCenter::postAchievement(ACHIEVEMENT_MONSTER_COMPLETE, MonsterController::getCompleteRate());
}
