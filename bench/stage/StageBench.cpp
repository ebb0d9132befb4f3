// Stage figures in the engine's test driver (null renderer), on the built asset pack and a fresh
// save set, before each stage, to the balance preset of its dungeon with every talk and tutorial
// seen; every world-1 stage is played to its exit by the shared stage playthrough:
//   - building: the pass that builds each world-1 stage from its map (target: 50 ms or less);
//   - play frame: one pass of play without drawing, median and worst over every played frame
//     (targets: median 0.2 ms, worst 1 ms);
//   - whole stage: play time over wall time for each stage (target: 100 times real time or more).
//
//   bench_stage [max frames per stage [seed]]   (defaults: ten minutes of frames, seed 7)

#include "PlaythroughGame.h"
#include "StagePlaythrough.h"
#include "engine/core/Log.h"
#include "game/stage/StageScene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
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

} // namespace

int main(int argc, char** argv) {
    const int maxFrames = argc > 1 ? std::max(1, std::atoi(argv[1])) : StagePlaythrough::kDefaultFrameBudget;
    const auto seed = static_cast<uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 7);
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    PlaythroughGame game(FENNARU_BENCH_ASSET_DIR, "bench-stage");
    if (!game.isLaunched()) {
        std::fprintf(stderr, "the game did not launch\n");
        return 1;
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
        StagePlaythrough::Outcome outcome = player.play(stage, seed);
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
    const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
    const double worst = frames.empty() ? 0.0 : frames.back();
    std::printf("seed %u: %d stage(s) short of the exit\n", seed, notAtExit);
    std::printf("building: worst %.2f ms (stage %s; target 50 ms)\n", worstBuild, worstBuildName.c_str());
    std::printf(
        "play frame without drawing: median %.3f ms, worst %.3f ms over %zu frames (targets 0.2 / 1 ms)\n",
        median, worst, frames.size());
    std::printf("whole stage: slowest %.0fx real time (stage %s; target 100x)\n", slowest,
                slowestName.c_str());
    return 0;
}
