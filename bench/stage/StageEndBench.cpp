// The stage's HUD and end in the engine's test driver (null renderer), on the built asset pack and a
// fresh save whose talks and tutorials are all seen:
//   - HUD frame: updateSkillDuration with 8 timed rows plus updateMesWindow with 6 windows queued,
//     median (target: 0.05 ms), and a reload of the running-skill table with its 8 rows (target: 1 ms);
//   - goal: the pass of stage 1-1-1 in which the heroine reaches the exit and every record of the
//     run is written (target: 100 ms);
//   - game over: building the game-over menu, and a continue up to the new countdown (targets: 5 ms).
//
//   bench_stage_end

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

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
        Clock::time_point reload = Clock::now();
        hud.getSkillTable()->reloadData();
        reloads.push_back(millisecondsSince(reload));
        // Six windows on screen (each lives 150 steps), opened in the first round.
        for (int window = 0; round == 0 && window < 6; ++window) {
            hud.showMesWindow({0}, {"icon_money.png"}, {"bench"});
        }
        Clock::time_point start = Clock::now();
        hud.updateSkillDuration();
        hud.updateMesWindow();
        frames.push_back(millisecondsSince(start));
    }
    std::printf("HUD frame (8 rows, 6 windows): median %.4f ms\n", median(frames));
    std::printf("running-skill table reload (8 rows): median %.4f ms\n", median(reloads));
}

} // namespace

int main() {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "fennaru-bench-stage-end";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(FENNARU_BENCH_ASSET_DIR);
    files->setWritablePath(scratch.string());
    engine::KeyValueStore::getInstance()->setFilePath((scratch / engine::KeyValueStore::kFileName).string());

    engine::TestDriver driver;
    GameApplication app;
    app.setLanguageCode("ja");
    if (!app.launch()) {
        std::fprintf(stderr, "the game did not launch\n");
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
        Clock::time_point start = Clock::now();
        driver.step();
        double took = millisecondsSince(start);
        if (stage->getPlayState() == StageScene::kStateGoal) {
            goalPass = took;
        }
    }
    if (goalPass >= 0) {
        std::printf("goal pass of 1-1-1 (every write of the run): %.3f ms\n", goalPass);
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
        Clock::time_point start = Clock::now();
        driver.step();
        menuPass = millisecondsSince(start);
    }
    std::printf("the pass that builds the game-over menu: %.3f ms\n", menuPass);
    Clock::time_point start = Clock::now();
    layer->GameOverContinue();
    std::printf("continue (leaving the game-over layer) up to the new countdown: %.3f ms\n",
                millisecondsSince(start));
    return 0;
}
