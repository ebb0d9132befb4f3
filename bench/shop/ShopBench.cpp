// Figures of the gacha and the continue-ticket shop on the test driver (fixed 1/60 s passes, null
// renderer) with the full seeds:
// - from the draw button's touch to the first pass of the draw screen (payment, rolls, the inventory
//   write and the title), target 30 ms;
// - the result screen's build with both completion-board posts, target 50 ms;
// - the menu's build, target 20 ms;
// - one shop purchase (the buy button's touch: spend, ticket, two reads), target 10 ms.
//
//   shop_bench

#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/app/GameApplication.h"
#include "game/data/StageClearController.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/shop/GachaAnimeScene.h"
#include "game/scenes/shop/GachaResultScene.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/shop/PurchasePopupLayer.h"
#include "support/GameBench.h"

#include <benchmark/benchmark.h>

namespace {

engine::TestDriver* gDriver = nullptr;

engine::TestDriver& driver() {
    return *gDriver;
}

/// A save on which the gacha is open and its intro talks are seen.
void prepareSave() {
    for (int stage = 1; stage <= 4; ++stage) {
        StageClearController::insert(StageClearData{1, 1, stage});
    }
    for (int id : {101, 102, 104}) {
        TalkManageController::insertTalkManage(0, id, true);
    }
}

void BM_DrawTouchToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        UserDataController::updateMoney(50000);
        driver().runScene(GachaScene::createScene());
        engine::Node* draw = driver().findByName("drawButton");
        state.ResumeTiming();
        // The tap and its pass replace the menu; the next pass is the draw screen's first.
        driver().tapNode(draw);
        driver().step();
        benchmark::DoNotOptimize(driver().findByType<GachaAnimeScene>());
    }
}
BENCHMARK(BM_DrawTouchToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ResultBuild(benchmark::State& state) {
    driver().runScene(engine::Scene::create());
    for (auto _ : state) {
        engine::Scene* scene = GachaResultScene::createScene("【x】\n", "", "", 1, 5, 0, false, 1, 0);
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_ResultBuild)->Unit(benchmark::kMillisecond);

void BM_MenuBuild(benchmark::State& state) {
    UserDataController::updateMoney(50000);
    driver().runScene(engine::Scene::create());
    for (auto _ : state) {
        engine::Scene* scene = GachaScene::createScene();
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_MenuBuild)->Unit(benchmark::kMillisecond);

void BM_ShopPurchase(benchmark::State& state) {
    UserDataController::updateMoney(1000000000);
    driver().runScene(engine::Scene::create());
    PurchasePopupLayer* shop = PurchasePopupLayer::create();
    driver().runningScene()->addChild(shop, 100);
    shop->showPopup();
    driver().step();
    engine::Node* buy = driver().findByName("buyButton");
    for (auto _ : state) {
        driver().tapNode(buy);
    }
}
BENCHMARK(BM_ShopPurchase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const gamebench::ScratchSave save("shop_bench");
    if (!save.ready()) {
        return 1;
    }
    int status = 0;
    {
        engine::TestDriver testDriver;
        gDriver = &testDriver;
        GameApplication app;
        if (gamebench::launchInJapanese(app)) {
            testDriver.step();
            prepareSave();
            benchmark::RunSpecifiedBenchmarks();
        } else {
            status = 1;
        }
        gDriver = nullptr;
    }
    benchmark::Shutdown();
    return status;
}
