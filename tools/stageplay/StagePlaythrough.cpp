/*
 * Drives a launched game through one stage, pass by pass, and reports how the walk ended. play()
 * prepares the save, seeds the random source, opens the stage scene and then reads its play state
 * before each pass. Each pass goes through runPass(), which either taps an open talk or tutorial
 * window or calls pass_, so one turn of the loop stands for one frame. When the scene opened but
 * the exit was not reached, describe() turns its last state into text for the outcome.
 */
#include "StagePlaythrough.h"

#include "engine/core/Ref.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/Button.h"
#include "game/app/ChallengeStageInfo.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/TalkController.h"
#include "game/data/TalkManageController.h"
#include "game/data/TutorialManageController.h"
#include "game/data/UserDataController.h"
#include "game/stage/StageScene.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/talk/TalkLayer.h"
#include "game/talk/TalkLayerStage.h"
#include "game/talk/TutorialLayer.h"

#if FENNARU_DEBUG_TOOLS
#include "game/scenes/retired/StageUnlockPopupLayer.h"
#endif

#include <algorithm>

namespace {

constexpr int kStagesPerDungeon = 5;
/// The rare dungeon holds one stage, 7-7.
constexpr int kRareDungeon = 7;
constexpr int kRareStage = 7;
/// Tutorial ids the content uses lie below this.
constexpr int kTutorialIdLimit = 100;
/// Without the presets: the level a player brings to each dungeon (1 to 7).
constexpr int kBalanceLevels[] = {11, 36, 68, 100, 140, 192, 192};

void applyBalancePreset(int dungeon) {
    // The dungeon's last stage picks the preset: stage 7 for dungeon 7, stage 5 for the others.
    const int presetStage = dungeon == kRareDungeon ? kRareStage : kStagesPerDungeon;
#if FENNARU_DEBUG_TOOLS
    // When the popup can be created, its preset is the whole job and the level table below is
    // skipped; a null popup falls through to the table.
    engine::RefPtr<StageUnlockPopupLayer> popup(StageUnlockPopupLayer::create(1, dungeon, presetStage, 1, 1));
    if (popup) {
        popup->balanceAdjusting(dungeon, presetStage);
        return;
    }
#endif
    (void)presetStage;
    // Numbers out of range take the nearest entry: dungeon 3 gives index 2 and level 68, 0 gives
    // level 11 and 9 gives level 192.
    const int index = std::clamp(dungeon, 1, kRareDungeon) - 1;
    UserDataController::updateLevelWithExp(kBalanceLevels[index], 0);
}

} // namespace

std::string StagePlaythrough::Stage::name() const {
    // Dungeon 3, stage 2 is "3-2" in world 1 and "2-3-2" in world 2.
    std::string dungeonStage = std::to_string(dungeon) + "-" + std::to_string(stage);
    return world == 1 ? dungeonStage : std::to_string(world) + "-" + dungeonStage;
}

StagePlaythrough::StagePlaythrough(engine::TestDriver& driver)
    : driver_(driver), pass_([&driver] { driver.step(); }) {}

std::vector<StagePlaythrough::Stage> StagePlaythrough::worldOneStages() {
    std::vector<Stage> stages;
    // Six dungeons of five stages plus the rare stage make 31 entries, in play order.
    for (int dungeon = 1; dungeon < kRareDungeon; ++dungeon) {
        for (int stageId = 1; stageId <= kStagesPerDungeon; ++stageId) {
            stages.push_back({1, dungeon, stageId});
        }
    }
    stages.push_back({1, kRareDungeon, kRareStage});
    return stages;
}

bool StagePlaythrough::hasBalancePresets() {
#if FENNARU_DEBUG_TOOLS
    return true;
#else
    return false;
#endif
}

void StagePlaythrough::prepareSave(int dungeon) {
    applyBalancePreset(dungeon);
    // After the preset: it replaces the seen talks by those its stage implies.
    markTalksAndTutorialsSeen();
}

void StagePlaythrough::markTalksAndTutorialsSeen() {
    SqlConnectionScope connections;
    for (const auto& [id, title] : TalkController::getAllTalkId()) {
        (void)title;
        TalkManageController::insertTalkManage(1, id, true);
        TalkManageController::insertTalkManage(0, id, true);
    }
    for (int id = 1; id <= kTutorialIdLimit; ++id) {
        TutorialManageController::insertTutorialManage(id, true);
    }
}

StagePlaythrough::Outcome StagePlaythrough::play(const Stage& stage, uint32_t seed) {
    prepareSave(stage.dungeon);
    // Seeded after the save is prepared and before the scene is created, so random numbers drawn
    // by the preset, if any, cannot shift those the stage gets.
    RandomSource::seed(seed);
    ChallengeStageInfo info;
    info.worldId = stage.world;
    info.dungeonId = stage.dungeon;
    info.stageId = stage.stage;
    GameApplication::getInstance()->setCurrentChallengeStageInfo(info);
    driver_.runScene(StageScene::createScene());

    Outcome outcome;
    // Held across the goal, when the stage screen may already be leaving.
    engine::RefPtr<StageScene> scene(StageScene::getRunning());
    // No pass has run yet, so this outcome keeps 0 frames and only names the problem.
    if (!scene) {
        outcome.lastState = "the stage screen did not open";
        return outcome;
    }
    int underwater = 0;
    bool built = false;
    while (outcome.frames < frameBudget_) {
        const int state = scene->getPlayState();
        if (state == StageScene::kStateBeforePlay) {
            built = true; // before it the layer's state means nothing
        } else if (built && state == StageScene::kStatePlaying) {
            // The state is read before the pass, so a frame that goes on to tap a window during
            // play is counted here too.
            ++outcome.playFrames;
            // A dry frame or a missing player ends the run: 3 wet, 1 dry and 2 wet frames leave
            // longestUnderwater at 3.
            underwater = scene->getPlayer() && scene->getPlayer()->getIsWater() ? underwater + 1 : 0;
            outcome.longestUnderwater = std::max(outcome.longestUnderwater, underwater);
        } else if (built && state == StageScene::kStateGoal) {
            outcome.reachedExit = true;
            return outcome;
        } else if (built) {
            break; // her play ended short of the exit
        }
        runPass(outcome);
        ++outcome.frames;
    }
    outcome.lastState = describe(scene.get());
    return outcome;
}

void StagePlaythrough::runPass(Outcome& outcome) {
    // The tap runs a pass by itself, so calling pass_ as well would advance the game twice in one
    // counted frame. A pass set through setPass() is therefore not called for tapped frames.
    if (tapThroughOpenWindow()) {
        ++outcome.windowTaps;
        return;
    }
    pass_();
}

bool StagePlaythrough::tapThroughOpenWindow() {
    // A story talk takes a tap anywhere on the screen for its next line (the HUD's own in-stage
    // overlay never shows and is left alone).
    for (TalkLayer* talk : driver_.findAllByType<TalkLayer>()) {
        // The cast leaves out the in-stage overlay, which is a TalkLayer too; finished or hidden
        // talks are passed over so that play can go on.
        if (!dynamic_cast<TalkLayerStage*>(talk) && driver_.isShown(talk) && !talk->isFinished()) {
            engine::Size frame = driver_.director().getWinSize();
            driver_.tap({frame.width / 2.0f, frame.height / 2.0f});
            return true;
        }
    }
    // A tutorial window closes on its OK button only.
    for (TutorialLayer* tutorial : driver_.findAllByType<TutorialLayer>()) {
        if (driver_.isShown(tutorial) && tutorial->isLayerTouchEnabled() &&
            driver_.isShown(tutorial->getOkButton())) {
            // If the tap fails, the false result makes runPass() run a plain pass, and the button
            // is looked for again on the next frame.
            return driver_.tapNode(tutorial->getOkButton());
        }
    }
    return false;
}

std::string StagePlaythrough::describe(StageScene* stage) {
    PlayerObject* heroine = stage->getPlayer();
    if (!heroine) {
        return engine::formatString("play state %d, no heroine (the stage was not built)",
                                    stage->getPlayState());
    }
    std::string battle = "no battle";
    int index = stage->getBattleMonsterIndex();
    // A negative index means no battle, so it is tested before it is used to pick a monster.
    if (index >= 0) {
        MonsterObject* monster = stage->getMonsters()[static_cast<size_t>(index)].get();
        battle = engine::formatString("battle with monster %d #%d hp %d attack state %d at (%.1f, %.1f)",
                                      index, monster->getMonsterId(), monster->getCurrentHp(),
                                      monster->getAttackState(), monster->movePos.x, monster->movePos.y);
    }
    return engine::formatString(
        "play state %d, heroine status %d at (%.1f, %.1f), level %d, hp %d/%d, %.0f s, %s, water %d",
        stage->getPlayState(), heroine->getStatus(), heroine->getPositionX(), heroine->getPositionY(),
        heroine->getLevel(), heroine->getHp(), heroine->getMaxHp(), stage->getElapsedPlayTime(),
        battle.c_str(), heroine->getIsWater());
}
