#include "engine/runner/AppRunner.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"

#include <cstdint>

int main(int argc, char** argv) {
    engine::AppRunner runner;
    if (!runner.parseArguments(argc, argv)) {
        return 2;
    }
    // The asset pack of the build tree when run from there, else the installed one.
    runner.setDefaultAssetRoots({FENNARU_BUILD_ASSET_DIR, FENNARU_INSTALL_ASSET_DIR});
    // --seed makes the game's random source replayable; without it the source seeds itself.
    if (runner.options().seed) {
        RandomSource::seed(static_cast<uint32_t>(*runner.options().seed));
    }
    // The application lives as long as the process; it is never deleted.
    auto* app = new GameApplication();
    return runner.run(*app);
}
