// Figures of the debug tools' whole-save rewrites on a fresh save of the full content pack, each the
// median of several runs, printed next to their targets:
// - "アイテム全解禁": the 234 single-id inserts of the item lists;
// - "自動調整" to the game-clear target: the stage walk of world 1 and the preset of every step.
//
//   retired_bench

#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "game/app/GameApplication.h"
#include "game/scenes/retired/DebugPopupLayer.h"
#include "game/scenes/retired/StageUnlockPopupLayer.h"
#include "support/GameBench.h"

namespace {

using gamebench::medianMs;
using gamebench::report;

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
    const gamebench::ScratchSave save("retired_bench");
    if (!save.ready()) {
        return 1;
    }
    {
        engine::TestDriver driver;
        GameApplication app;
        if (!gamebench::launchInJapanese(app)) {
            return 1;
        }
        driver.step();
        driver.runScene(engine::Scene::create());
        benchUnlockAllItems(driver);
        benchGameClearPreset(driver);
    }
    return 0;
}
