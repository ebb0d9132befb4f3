#include "engine/core/Log.h"
#include "engine/runner/AppRunner.h"
#include "engine/runner/RunnerOptions.h"
#include "game/app/GameApplication.h"
#include "game/app/GameIdentity.h"
#include "game/app/RandomSource.h"
#include "game/app/StartScenes.h"
#include "game/host/GameHostProvider.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kGameUsage =
    "                       [--start-scene NAME] [--stage W-D-S]   (test tooling)\n";

/// Takes one of the game's own test-tooling flags, `FLAG VALUE` or `FLAG=VALUE`, out of the
/// arguments, so that the runner sees only the engine's flags. Returns false when the flag has no
/// value; `value` stays empty when the flag is absent.
bool takeFlag(std::vector<char*>& args, const std::string& flag, std::string& value) {
    for (size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg.rfind(flag + "=", 0) == 0) {
            value = arg.substr(flag.size() + 1);
            args.erase(args.begin() + static_cast<long>(i));
            return !value.empty();
        }
        if (arg != flag) {
            continue;
        }
        if (i + 1 >= args.size()) {
            return false;
        }
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return true;
}

/// A bad value of the game's own flags: what is wrong, then the usage, as the runner does for its own.
int refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fputs(engine::RunnerOptions::usage().c_str(), stderr);
    std::fputs(kGameUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The runner puts the game's identity in force first: even a refused flag's usage names the game.
    engine::AppRunner runner(GameIdentity::identity());
    // ...and runs with the game's own host services: its deployment settings and Java-side stand-ins.
    runner.setHostProvider(std::make_unique<GameHostProvider>());
    runner.setExtraUsage(kGameUsage);
    std::vector<char*> args(argv, argv + argc);
    std::string startScene;
    if (!takeFlag(args, "--start-scene", startScene)) {
        return refuse("--start-scene needs a scene name; known: " + StartScenes::knownStartSceneList());
    }
    if (!startScene.empty() && !StartScenes::isKnownStartScene(startScene)) {
        return refuse("unknown start scene " + startScene + "; known: " + StartScenes::knownStartSceneList());
    }

    std::string stageText;
    int world = 0;
    int dungeon = 0;
    int stage = 0;
    if (!takeFlag(args, "--stage", stageText) ||
        (!stageText.empty() && !StartScenes::parseStage(stageText, world, dungeon, stage))) {
        return refuse("--stage needs world-dungeon-stage as three whole numbers, e.g. 1-1-1");
    }

    if (!runner.parseArguments(static_cast<int>(args.size()), args.data())) {
        return 2;
    }
    // The asset pack of the build tree when run from there, else the installed one.
    runner.setDefaultAssetRoots({FENNARU_BUILD_ASSET_DIR, FENNARU_INSTALL_ASSET_DIR});
    // --seed makes the game's random source replayable; without it the source seeds itself.
    if (runner.options().seed) {
        RandomSource::seed(static_cast<uint32_t>(*runner.options().seed));
    }

    ENGINE_LOG_DEBUG("main", "creating the application");
    // The application lives as long as the process; it is never deleted.
    auto* app = new GameApplication();
    app->setStartSceneName(startScene);
    if (!stageText.empty()) {
        app->setStartStage(world, dungeon, stage);
    }
    return runner.run(*app);
}
