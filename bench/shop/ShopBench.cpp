// Figures of the gacha and the continue-ticket shop on the test driver (fixed 1/60 s passes, null
// renderer) with the full seeds:
// - from the draw button's touch to the first pass of the draw screen (payment, rolls, the inventory
//   write and the title), target 30 ms;
// - the result screen's build with both completion-board posts, target 50 ms;
// - the menu's build, target 20 ms;
// - one shop purchase (the buy button's touch: spend, ticket, two reads), target 10 ms.
//
//   shop_bench

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/app/GameApplication.h"
#include "game/data/StageClearController.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"
#include "game/host/HostServices.h"
#include "game/scenes/shop/GachaAnimeScene.h"
#include "game/scenes/shop/GachaResultScene.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/shop/PurchasePopupLayer.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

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
    const fs::path folder = fs::temp_directory_path() / ("shop_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(FENNARU_BENCH_ASSET_DIR);
    files->setWritablePath(folder.string());
    engine::KeyValueStore::getInstance()->setFilePath((folder / engine::KeyValueStore::kFileName).string());
    HostServices::setInstance(std::make_unique<HostServices>(DeploymentSettings{}, nullptr));
    int status = 0;
    {
        engine::TestDriver testDriver;
        gDriver = &testDriver;
        GameApplication app;
        app.setLanguageCode("ja");
        if (app.launch()) {
            testDriver.step();
            prepareSave();
            benchmark::RunSpecifiedBenchmarks();
        } else {
            status = 1;
        }
        gDriver = nullptr;
    }
    benchmark::Shutdown();
    HostServices::destroyInstance();
    fs::remove_all(folder);
    return status;
}
