// Figures of the debug tools' whole-save rewrites on a fresh save of the full content pack, each the
// median of several runs, printed next to their targets:
// - "アイテム全解禁": the 234 single-id inserts of the item lists;
// - "自動調整" to the game-clear target: the stage walk of world 1 and the preset of every step.
//
//   retired_bench

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "game/app/GameApplication.h"
#include "game/host/HostServices.h"
#include "game/scenes/retired/DebugPopupLayer.h"
#include "game/scenes/retired/StageUnlockPopupLayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char* what, double value, double target) {
    std::printf("%-58s %9.2f ms  (target <= %g ms) %s\n", what, value, target,
                value <= target ? "ok" : "OVER");
}

void benchUnlockAllItems(engine::TestDriver& driver) {
    DebugPopupLayer* menu = DebugPopupLayer::create();
    driver.runningScene()->addChild(menu);
    driver.step();
    driver.tapNode(menu->getMenuButtons()[DebugPopupLayer::kUnlockAllItems]); // asks; the answer is timed
    // Only a first run inserts: later ones meet the ids already there.
    const double unlock = medianMs(1, [&] { menu->comPopupFeedback(true); });
    report("unlock all items (234 inserts)", unlock, 300.0);
    menu->removeFromParent();
}

void benchGameClearPreset(engine::TestDriver& driver) {
    StageUnlockPopupLayer* popup =
        StageUnlockPopupLayer::create(1, StageUnlockPopupLayer::kGameClearDungeon, 1, 1, 1);
    driver.runningScene()->addChild(popup);
    const double preset = medianMs(5, [&] {
        popup->unlockStage(StageUnlockPopupLayer::kGameClearDungeon, 1, 1, 1);
        popup->balanceAdjusting(StageUnlockPopupLayer::kGameClearDungeon, 1);
    });
    report("automatic adjustment to the game-clear target", preset, 500.0);
    popup->removeFromParent();
}

} // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("retired_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(FENNARU_BENCH_ASSET_DIR);
    files->setWritablePath(folder.string());
    engine::KeyValueStore::getInstance()->setFilePath((folder / engine::KeyValueStore::kFileName).string());
    HostServices::setInstance(std::make_unique<HostServices>(DeploymentSettings{}, nullptr));
    {
        engine::TestDriver driver;
        GameApplication app;
        app.setLanguageCode("ja");
        if (!app.launch()) {
            std::fprintf(stderr, "the game did not launch\n");
            return 1;
        }
        driver.step();
        driver.runScene(engine::Scene::create());
        benchUnlockAllItems(driver);
        benchGameClearPreset(driver);
    }
    HostServices::destroyInstance();
    fs::remove_all(folder);
    return 0;
}
