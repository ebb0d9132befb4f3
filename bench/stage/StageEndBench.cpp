// The stage's HUD and end in the engine's test driver (null renderer), on the built asset pack and a
// fresh save whose talks and tutorials are all seen:
//   - HUD frame: updateSkillDuration with 8 timed rows plus updateMesWindow with 6 windows queued,
//     median (target: 0.05 ms), and a reload of the running-skill table with its 8 rows (target: 1 ms);
//   - goal: the pass of stage 1-1-1 in which the heroine reaches the exit and every record of the
//     run is written (target: 100 ms);
//   - game over: building the game-over menu, and a continue up to the new countdown (targets: 5 ms).
//
//   bench_stage_end

#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/TableView.h"
#include "game/app/GameApplication.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/TalkController.h"
#include "game/data/TalkManageController.h"
#include "game/data/TutorialManageController.h"
#include "game/data/UserDataController.h"
#include "game/stage/GameOverLayer.h"
#include "game/stage/StageScene.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/PlayerObject.h"
#include "support/GameBench.h"

#include <cstdio>
#include <vector>

namespace {

using gamebench::median;
using gamebench::millisecondsOf;
using gamebench::report;

void markEverythingSeen() {
    SqlConnectionScope connections;
    for (const auto& [id, title] : TalkController::getAllTalkId()) {
        (void)title;
        TalkManageController::insertTalkManage(1, id, true);
        TalkManageController::insertTalkManage(0, id, true);
    }
    for (int id = 1; id <= 100; ++id) {
        TutorialManageController::insertTutorialManage(id, true);
    }
}

StageScene* openStage(engine::TestDriver& driver, GameApplication& app, int dungeon, int stageId) {
    ChallengeStageInfo info;
    info.worldId = 1;
    info.dungeonId = dungeon;
    info.stageId = stageId;
    app.setCurrentChallengeStageInfo(info);
    driver.runScene(StageScene::createScene());
    driver.step(7);
    StageScene* stage = StageScene::getRunning();
    if (stage) {
        driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 300);
    }
    return stage;
}

/// Timed skills on the two buttons of a world-1 stage, long enough to run through every round.
constexpr int kBenchLeftSkill = 50;
constexpr int kBenchRightSkill = 20;

void benchHudFrame(SystemLayer& hud) {
    std::vector<double> frames;
    std::vector<double> reloads;
    for (int round = 0; round < 140; ++round) {
        for (int skillId : {kBenchLeftSkill, kBenchRightSkill}) {
            while (hud.hasSkillDuration(skillId)) {
                hud.removeSkillDuration(skillId);
            }
        }
        for (int row = 0; row < 8; ++row) {
            hud.showSkillDuration(1 + row % 2);
        }
        reloads.push_back(millisecondsOf([&] { hud.getSkillTable()->reloadData(); }));
        // Six windows on screen (each lives 150 steps), opened in the first round.
        for (int window = 0; round == 0 && window < 6; ++window) {
            hud.showMesWindow({0}, {"icon_money.png"}, {"bench"});
        }
        frames.push_back(millisecondsOf([&] {
            hud.updateSkillDuration();
            hud.updateMesWindow();
        }));
    }
    report("HUD frame (8 rows, 6 windows): median", median(frames), 0.05);
    report("running-skill table reload (8 rows): median", median(reloads), 1.0);
}

} // namespace

int main() {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const gamebench::ScratchSave save("fennaru-bench-stage-end");
    if (!save.ready()) {
        return 1;
    }

    engine::TestDriver driver;
    GameApplication app;
    if (!gamebench::launchInJapanese(app)) {
        return 1;
    }
    markEverythingSeen();
    UserData record = UserDataController::getUserData();
    record.level = 11;
    UserDataController::update(record);
    UserDataController::updateOutfitLeftSkillId(kBenchLeftSkill);
    UserDataController::updateOutfitRightSkillId(kBenchRightSkill);

    StageScene* stage = openStage(driver, app, 1, 1);
    if (!stage) {
        std::fprintf(stderr, "stage 1-1-1 did not open\n");
        return 1;
    }
    benchHudFrame(*stage->getSystemLayer());

    double goalPass = -1.0;
    for (int frame = 0; frame < 6000 && stage->getPlayState() == StageScene::kStatePlaying; ++frame) {
        const double took = millisecondsOf([&] { driver.step(); });
        if (stage->getPlayState() == StageScene::kStateGoal) {
            goalPass = took;
        }
    }
    if (goalPass >= 0) {
        report("goal pass of 1-1-1 (every write of the run)", goalPass, 100.0);
    } else {
        std::printf("goal pass of 1-1-1: the heroine did not reach the exit\n");
    }

    stage = openStage(driver, app, 1, 2);
    if (!stage) {
        return 1;
    }
    UserDataController::addContinueTicket(1);
    stage->showGameOver();
    GameOverLayer* layer = driver.findByType<GameOverLayer>();
    double menuPass = -1.0;
    for (int frame = 0; frame < 120 && layer && !layer->getRetryButton(); ++frame) {
        menuPass = millisecondsOf([&] { driver.step(); });
    }
    report("the pass that builds the game-over menu", menuPass, 5.0);
    report("continue (leaving the game-over layer) up to the new countdown",
           millisecondsOf([&] { layer->GameOverContinue(); }), 5.0);
    return 0;
}
