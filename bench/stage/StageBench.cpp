// Stage figures in the engine's test driver (null renderer), on the built asset pack and a fresh
// save whose talks and tutorials are all seen, at each dungeon's balance level:
//   - building: the pass that builds each world-1 stage from its map (target: 50 ms or less);
//   - play frame: one pass of play without drawing, median and worst over every played frame
//     (targets: median 0.2 ms, worst 1 ms);
//   - whole stage: play time over wall time for each stage (target: 100 times real time or more).
//
//   bench_stage [max play frames per stage]   (default 3600)

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/testing/TestDriver.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/TalkController.h"
#include "game/data/TalkManageController.h"
#include "game/data/TutorialManageController.h"
#include "game/data/UserDataController.h"
#include "game/stage/StageScene.h"
#include "game/stage/actors/PlayerObject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBalanceLevels[] = {11, 36, 68, 100, 140, 192, 192};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void markEverythingSeen() {
    SqlConnectionScope connections;
    for (const auto& [id, title] : TalkController::getAllTalkId()) {
        (void)title;
        TalkManageController::insertTalkManage(1, id, true);
    }
    for (int id = 1; id <= 100; ++id) {
        TutorialManageController::insertTutorialManage(id, true);
    }
}

} // namespace

int main(int argc, char** argv) {
    int maxFrames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3600;
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "fennaru-bench-stage";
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

    std::vector<double> frames;
    double worstBuild = 0.0;
    std::string worstBuildName;
    double slowest = 1e30;
    std::string slowestName;
    for (int dungeon = 1; dungeon <= 7; ++dungeon) {
        for (int stageId = 1; stageId <= 5; ++stageId) {
            if (dungeon == 7 && stageId != 5) {
                continue;
            }
            int realStage = dungeon == 7 ? 7 : stageId;
            UserDataController::updateLevelWithExp(kBalanceLevels[dungeon - 1], 0);
            RandomSource::seed(7);
            ChallengeStageInfo info;
            info.worldId = 1;
            info.dungeonId = dungeon;
            info.stageId = realStage;
            app.setCurrentChallengeStageInfo(info);
            driver.runScene(StageScene::createScene());
            // The building runs 0.1 s after the screen opens: time the pass after which it has run.
            StageScene* stage = StageScene::getRunning();
            double build = 0.0;
            for (int pass = 0; stage && stage->getPlayState() != StageScene::kStateBeforePlay && pass < 30;
                 ++pass) {
                Clock::time_point start = Clock::now();
                driver.step();
                build = millisecondsSince(start);
            }
            if (!stage || stage->getPlayState() != StageScene::kStateBeforePlay) {
                std::printf("stage %d-%d: not built\n", dungeon, realStage);
                continue;
            }
            std::string name = std::to_string(dungeon) + "-" + std::to_string(realStage);
            if (build > worstBuild) {
                worstBuild = build;
                worstBuildName = name;
            }
            driver.runUntil([stage] { return stage->getPlayState() == StageScene::kStatePlaying; }, 600);
            Clock::time_point playStart = Clock::now();
            int played = 0;
            while (stage->getPlayState() == StageScene::kStatePlaying && played < maxFrames) {
                Clock::time_point frameStart = Clock::now();
                driver.step();
                frames.push_back(millisecondsSince(frameStart));
                ++played;
            }
            double wall = millisecondsSince(playStart);
            double speed = wall > 0.0 ? (played * 1000.0 / 60.0) / wall : 0.0;
            std::printf("stage %s: state %d, built in %.2f ms, %d frames played (%s) at %.0fx real time\n",
                        name.c_str(), stage->getPlayState(), build, played,
                        stage->getPlayState() == StageScene::kStateGoal ? "exit" : "not at the exit", speed);
            if (speed < slowest) {
                slowest = speed;
                slowestName = name;
            }
        }
    }
    std::sort(frames.begin(), frames.end());
    double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
    double worst = frames.empty() ? 0.0 : frames.back();
    std::printf("building: worst %.2f ms (stage %s; target 50 ms)\n", worstBuild, worstBuildName.c_str());
    std::printf(
        "play frame without drawing: median %.3f ms, worst %.3f ms over %zu frames (targets 0.2 / 1 ms)\n",
        median, worst, frames.size());
    std::printf("whole stage: slowest %.0fx real time (stage %s; target 100x)\n", slowest,
                slowestName.c_str());
    std::filesystem::remove_all(scratch);
    return 0;
}
