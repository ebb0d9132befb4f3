// Figures of the hub screens, headless on the full content pack, printed next to their targets:
// - building the title, the dungeon selection (a five-stage map) and the world popup, from the tap's
//   handler to the first drawn frame of the new screen, first visit and warm caches;
// - an arrow press on the selection screen (the map rebuilt) to its drawn frame;
// - idle frames of the selection screen (clouds and blink running), the draw included;
// - the preparation screen to its first drawn frame, the forge feedback after a paid step, and the
//   result screen with 40 reward rows to its first drawn frame.
//
//   bench_flow [--software]

#include "engine/core/Clock.h"
#include "engine/core/KeyValueStore.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/StageClearController.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/collection/SmithType.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/flow/WorldChangePopupLayer.h"
#include "game/stage/actors/PlayerObject.h"
#include "support/GameBench.h"

using gamebench::Figures;
using gamebench::measure;
using gamebench::note;
using gamebench::report;

int main(int argc, char** argv) {
    gamebench::ScratchSave save("fennaru-bench-flow");
    engine::Clock::getInstance()->setStartUnixSeconds(1800000000);
    gamebench::HeadlessGame bench;
    if (!save.ready() || !bench.start(gamebench::HeadlessGame::softwareAsked(argc, argv))) {
        return 1;
    }
    engine::Director* director = &bench.director();
    GameApplication& app = bench.app();
    // A save with the title first and a dungeon with its five stages on the map.
    TalkManageController::insertTalkManage(1, 1, true);
    for (int stage = 1; stage <= 4; ++stage) {
        StageClearController::insert(StageClearData{1, 1, stage});
    }
    StageClearController::insert(StageClearData{1, 6, 5});

    auto showAndDraw = [&](engine::Scene* scene) { bench.showAndDraw(scene); };
    const int runs = 30;

    std::printf("hub screens, headless (%s), 640 x 1136, full content pack\n",
                bench.renderer().driverName().c_str());
    const Figures title = measure(runs, [&] { showAndDraw(TitleScene::createScene(false)); });
    const Figures selection = measure(runs, [&] { showAndDraw(DungeonSelectScene::createScene()); });
    showAndDraw(TitleScene::createScene(false));
    engine::Node* titleLayer = bench.screen();
    const Figures popup = measure(runs, [&] {
        WorldChangePopupLayer* layer = WorldChangePopupLayer::createLayer(1);
        titleLayer->addChild(layer, 900);
        bench.passAndDraw();
        layer->removeFromParent();
    });

    engine::KeyValueStore::getInstance()->setIntegerForKey(DungeonSelectScene::kDungeonIndexKey, 1);
    showAndDraw(DungeonSelectScene::createScene());
    auto* screen = dynamic_cast<DungeonSelectScene*>(bench.screen());
    screen->changeDungeon(2, true); // the second map's pictures are loaded once before the figures
    int next = 1;
    const Figures arrow = measure(runs, [&] {
        screen->changeDungeon(next, true);
        next = next == 1 ? 2 : 1;
        bench.passAndDraw();
    });
    const Figures idle = measure(300, [&] { bench.passAndDraw(); });
    const Figures idleLogic = measure(300, [&] { director->mainLoopPass(engine::Director::kFrameSeconds); });
    const Figures drawOnly = measure(300, [&] {
        director->drawScene();
        bench.finishFrame();
    });

    // Preparation: a seen first talk, so the screen opens without a talk over it.
    TalkManageController::insertTalkManage(0, 1, true);
    app.setCurrentChallengeStageInfo(ChallengeStageInfo{1, 1, "cave", 1, "stage 1"});
    const Figures prepare = measure(runs, [&] { showAndDraw(PrepareScene::createScene()); });
    auto* prepareScreen = dynamic_cast<PrepareScene*>(bench.screen());
    // The report after a paid step: the popup has stored the reduced gold before it (not counted).
    // Its own work is two reads, the gold read and three labels; the one write stores the level and
    // is committed to the disk, so it is measured apart too.
    int level = 1;
    std::vector<double> feedbackMs;
    const Figures feedback = measure(runs, [&] {
        UserDataController::updateMoney(10000 - level);
        const int nextLevel = 1 + level++ % 9;
        feedbackMs.push_back(gamebench::millisecondsOf(
            [&] { prepareScreen->backscreenFeedback(SmithType::Arts, nextLevel); }));
    });
    const int worn = prepareScreen->getPlayerObject()->getArtsId();
    const Figures levelWrite =
        measure(runs, [&] { InventoryArtsController::updatePowerLevel(worn, 1 + level++ % 9); });
    // The result screen with 40 rows, one master read each: skills, weapons, armour and gold.
    std::vector<int> skills(10, 1);
    std::vector<InventoryArtsData> arts(10, InventoryArtsData{1, 2, 1, 1, 1, 1, 1, true});
    std::vector<InventoryProtectorData> protectors(10, InventoryProtectorData{1, 0, 1, false});
    std::vector<MoneyData> money(10, MoneyData{300, true});
    const Figures result = measure(runs, [&] {
        showAndDraw(ResultScene::createScene(0.0f, 0.5f, skills, arts, protectors, money, {}, false));
    });

    report("title, first visit", title.first, 80.0);
    report("title, warm (median)", title.median, 30.0);
    report("dungeon selection (five-stage map), first visit", selection.first, 80.0);
    report("dungeon selection, warm (median)", selection.median, 30.0);
    report("world popup, first visit", popup.first, 80.0);
    report("world popup, warm (median)", popup.median, 30.0);
    report("arrow press, map rebuilt (median)", arrow.median, 16.0);
    report("arrow press, map rebuilt (worst)", arrow.worst, 16.0);
    report("selection idle frame with draw (median)", idle.median, 2.0);
    report("selection idle frame with draw (worst)", idle.worst, 2.0);
    report("preparation screen, first visit", prepare.first, 40.0);
    report("preparation screen, warm (median)", prepare.median, 40.0);
    report("forge feedback (median)", gamebench::median(feedbackMs), 5.0);
    report("forge feedback (worst)", gamebench::worst(feedbackMs), 5.0);
    note("  of which the level's committed write alone (median)", levelWrite.median);
    note("forge feedback, the gold write before it included (median)", feedback.median);
    report("result screen, 40 rows, first visit", result.first, 50.0);
    report("result screen, 40 rows, warm (median)", result.median, 50.0);
    std::printf("  where an idle frame goes: the pass alone %.3f ms (worst %.3f), the draw alone %.2f ms\n",
                idleLogic.median, idleLogic.worst, drawOnly.median);
    return 0;
}
