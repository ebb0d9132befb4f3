// Stage figures in the engine's test driver (null renderer), on the built asset pack and a fresh
// save set, before each stage, to the balance preset of its dungeon with every talk and tutorial
// seen; every world-1 stage is played to its exit by the shared stage playthrough:
//   - building: the pass that builds each world-1 stage from its map (target: 50 ms or less);
//   - play frame: one pass of play without drawing, median and worst over every played frame
//     (targets: median 0.2 ms, worst 1 ms);
//   - whole stage: play time over wall time for each stage (target: 100 times real time or more);
//   - full frame: a pass plus the headless draw (offscreen OpenGL where there is one) at 640 x 1136,
//     read back each frame, on the stage whose play frames were the slowest (target: median 4 ms).
//
//   bench_stage [max frames per stage [seed]]   (defaults: ten minutes of frames, seed 7)

#include "PlaythroughGame.h"
#include "StagePlaythrough.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/ChallengeStageInfo.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/stage/StageScene.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Times every pass of one stage by what it did: the pass that built the stage, the passes of play.
class StageTimes {
public:
    void reset() {
        build = 0.0;
        playWall = 0.0;
    }
    void timePass(engine::TestDriver& driver) {
        StageScene* stage = StageScene::getRunning();
        const bool built = stage && stage->getPlayState() == StageScene::kStateBeforePlay;
        // Before its building the layer's state reads "playing": only a built stage counts.
        const bool playing =
            stage && stage->getPlayer() && stage->getPlayState() == StageScene::kStatePlaying;
        Clock::time_point start = Clock::now();
        driver.step();
        double spent = millisecondsSince(start);
        StageScene* after = StageScene::getRunning();
        if (!built && after && after->getPlayState() == StageScene::kStateBeforePlay && after->getPlayer()) {
            build = spent;
        }
        if (playing) {
            playFrames.push_back(spent);
            playWall += spent;
        }
    }

    double build = 0.0;
    double playWall = 0.0;
    std::vector<double> playFrames;
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Waits until the frame's pixels exist, so that the draw is inside the figure.
void readOnePixel(engine::SdlRenderer& renderer) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_SetRenderTarget(renderer.sdlRenderer(), renderer.frameTexture());
    SDL_RenderReadPixels(renderer.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

constexpr int kFullFrames = 1200;
constexpr int kFullFramePassLimit = 20000;

/// Passes of play with their draw, on a game of its own on the headless renderer.
std::vector<double> timeFullFrames(engine::Director& director, engine::SdlRenderer& renderer) {
    std::vector<double> frames;
    for (int pass = 0; pass < kFullFramePassLimit && frames.size() < kFullFrames; ++pass) {
        StageScene* stage = StageScene::getRunning();
        if (stage && stage->getPlayState() == StageScene::kStateGoal) {
            break;
        }
        const bool playing =
            stage && stage->getPlayer() && stage->getPlayState() == StageScene::kStatePlaying;
        Clock::time_point start = Clock::now();
        director.mainLoopPass(engine::Director::kFrameSeconds);
        director.drawScene();
        readOnePixel(renderer);
        if (playing) {
            frames.push_back(millisecondsSince(start));
        }
    }
    return frames;
}

void reportFullFrame(const StagePlaythrough::Stage& stage, uint32_t seed) {
    std::filesystem::path scratch =
        PlaythroughGame::useScratchSave(FENNARU_BENCH_ASSET_DIR, "bench-stage-draw");
    std::unique_ptr<engine::HeadlessPlatform> platform = engine::HeadlessPlatform::create(640, 1136);
    if (!platform) {
        std::printf("full frame: no headless renderer\n");
        return;
    }
    engine::Director* director = engine::Director::createInstance(*platform);
    director->setDrawEachPass(false);
    {
        GameApplication app;
        app.setLanguageCode("ja");
        if (app.launch()) {
            StagePlaythrough::prepareSave(stage.dungeon);
            RandomSource::seed(seed);
            ChallengeStageInfo info;
            info.worldId = stage.world;
            info.dungeonId = stage.dungeon;
            info.stageId = stage.stage;
            app.setCurrentChallengeStageInfo(info);
            director->replaceScene(StageScene::createScene());
            std::vector<double> frames = timeFullFrames(*director, platform->sdlRenderer());
            std::printf(
                "full frame, headless (%s) 640 x 1136, stage %s: median %.2f ms over %zu frames of play "
                "(target 4 ms)\n",
                platform->sdlRenderer().driverName().c_str(), stage.name().c_str(), median(frames),
                frames.size());
        }
    }
    engine::Director::destroyInstance();
    PlaythroughGame::closeSave();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

/// Every world-1 stage played to its exit in the test driver: prints the building, play-frame and
/// whole-stage figures and names the stage whose play frames were the slowest. False when the game
/// did not launch.
bool reportNullRendererFigures(int maxFrames, uint32_t seed, StagePlaythrough::Stage& busiest) {
    double busiestMedian = -1.0;
    PlaythroughGame game(FENNARU_BENCH_ASSET_DIR, "bench-stage");
    if (!game.isLaunched()) {
        std::fprintf(stderr, "the game did not launch\n");
        return false;
    }
    if (!StagePlaythrough::hasBalancePresets()) {
        std::printf("built without FENNARU_DEBUG_TOOLS: the stages play at their dungeon's level only, and "
                    "later ones may not reach the exit\n");
    }
    StageTimes times;
    StagePlaythrough player(game.driver());
    player.setFrameBudget(maxFrames);
    player.setPass([&] { times.timePass(game.driver()); });

    double worstBuild = 0.0;
    std::string worstBuildName;
    double slowest = 1e30;
    std::string slowestName;
    int notAtExit = 0;
    for (const StagePlaythrough::Stage& stage : StagePlaythrough::worldOneStages()) {
        times.reset();
        const size_t firstFrame = times.playFrames.size();
        StagePlaythrough::Outcome outcome = player.play(stage, seed);
        const double stageMedian = median(std::vector<double>(
            times.playFrames.begin() + static_cast<std::ptrdiff_t>(firstFrame), times.playFrames.end()));
        if (stageMedian > busiestMedian) {
            busiestMedian = stageMedian;
            busiest = stage;
        }
        const std::string name = stage.name();
        if (times.build > worstBuild) {
            worstBuild = times.build;
            worstBuildName = name;
        }
        const double speed =
            times.playWall > 0.0 ? (outcome.playFrames * 1000.0 / 60.0) / times.playWall : 0.0;
        std::printf("stage %s: built in %.2f ms, %d frames played at %.0fx real time, %d taps on talks, %s\n",
                    name.c_str(), times.build, outcome.playFrames, speed, outcome.windowTaps,
                    outcome.reachedExit ? "exit reached" : ("NOT at the exit: " + outcome.lastState).c_str());
        notAtExit += outcome.reachedExit ? 0 : 1;
        if (speed < slowest) {
            slowest = speed;
            slowestName = name;
        }
    }
    std::vector<double>& frames = times.playFrames;
    std::sort(frames.begin(), frames.end());
    const double frameMedian = median(frames);
    const double worst = frames.empty() ? 0.0 : frames.back();
    const auto overOneMillisecond =
        std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1.0; });
    std::printf("seed %u: %d stage(s) short of the exit\n", seed, notAtExit);
    std::printf("building: worst %.2f ms (stage %s; target 50 ms)\n", worstBuild, worstBuildName.c_str());
    std::printf("play frame without drawing: median %.3f ms, worst %.3f ms over %zu frames (targets 0.2 "
                "/ 1 ms)\n",
                frameMedian, worst, frames.size());
    std::printf("  %td frames over 1 ms\n", overOneMillisecond);
    std::printf("whole stage: slowest %.0fx real time (stage %s; target 100x)\n", slowest,
                slowestName.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int maxFrames = argc > 1 ? std::max(1, std::atoi(argv[1])) : StagePlaythrough::kDefaultFrameBudget;
    const auto seed = static_cast<uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 7);
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    StagePlaythrough::Stage busiest;
    if (!reportNullRendererFigures(maxFrames, seed, busiest)) {
        return 1;
    }
    reportFullFrame(busiest, seed);
    return 0;
}
