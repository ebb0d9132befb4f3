// Figures of the hub screens, headless on the full content pack, printed next to their targets:
// - building the title, the dungeon selection (a five-stage map) and the world popup, from the tap's
//   handler to the first drawn frame of the new screen, first visit and warm caches;
// - an arrow press on the selection screen (the map rebuilt) to its drawn frame;
// - idle frames of the selection screen (clouds and blink running), the draw included.
//
//   bench_flow [--software]

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/GameApplication.h"
#include "game/data/StageClearController.h"
#include "game/data/TalkManageController.h"
#include "game/host/HostServices.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/flow/WorldChangePopupLayer.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using engine::Director;

namespace {

constexpr float kStep = Director::kFrameSeconds;

/// Waits until the frame's pixels exist, so the draw is inside the figure.
void finishFrame(engine::SdlRenderer& renderer) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_SetRenderTarget(renderer.sdlRenderer(), renderer.frameTexture());
    SDL_RenderReadPixels(renderer.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

double millisecondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
    double first = 0.0;
    double median = 0.0;
    double worst = 0.0;
};

/// The first run alone, then the median and the worst of `runs` more.
Figures measure(int runs, const std::function<void()>& work) {
    Figures figures;
    figures.first = millisecondsOf(work);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(millisecondsOf(work));
    }
    std::sort(times.begin(), times.end());
    figures.median = times[times.size() / 2];
    figures.worst = times.back();
    return figures;
}

void report(const char* what, double value, double target) {
    std::printf("  %-58s %7.2f ms (target %4.0f ms: %s)\n", what, value, target,
                value <= target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    const bool software = argc > 1 && std::strcmp(argv[1], "--software") == 0;
    const auto backend =
        software ? engine::HeadlessPlatform::Backend::Software : engine::HeadlessPlatform::Backend::Auto;

    std::string pattern = (std::filesystem::temp_directory_path() / "fennaru-flow-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(FENNARU_BENCH_ASSET_DIR);
    files->setWritablePath(pattern + "/");
    HostServices::setInstance(std::make_unique<HostServices>(DeploymentSettings(), nullptr));
    engine::Clock::getInstance()->setStartUnixSeconds(1800000000);

    auto platform = engine::HeadlessPlatform::create(640, 1136, backend);
    if (!platform) {
        std::fprintf(stderr, "no headless renderer\n");
        return 1;
    }
    Director* director = Director::createInstance(*platform);
    director->setDrawEachPass(false); // each figure draws its frame itself, once
    GameApplication app;
    app.setLanguageCode("ja");
    app.launch();
    // A save with the title first and a dungeon with its five stages on the map.
    TalkManageController::insertTalkManage(1, 1, true);
    for (int stage = 1; stage <= 4; ++stage) {
        StageClearController::insert(StageClearData{1, 1, stage});
    }
    StageClearController::insert(StageClearData{1, 6, 5});

    engine::SdlRenderer& renderer = platform->sdlRenderer();
    auto showAndDraw = [&](engine::Scene* scene) {
        director->replaceScene(scene);
        director->mainLoopPass(kStep);
        director->drawScene();
        finishFrame(renderer);
    };
    const int runs = 30;

    std::printf("hub screens, headless (%s), 640 x 1136, full content pack\n", renderer.driverName().c_str());
    const Figures title = measure(runs, [&] { showAndDraw(TitleScene::createScene(false)); });
    const Figures selection = measure(runs, [&] { showAndDraw(DungeonSelectScene::createScene()); });
    showAndDraw(TitleScene::createScene(false));
    engine::Node* titleLayer = director->getRunningScene()->getChildren().front();
    const Figures popup = measure(runs, [&] {
        WorldChangePopupLayer* layer = WorldChangePopupLayer::createLayer(1);
        titleLayer->addChild(layer, 900);
        director->mainLoopPass(kStep);
        director->drawScene();
        finishFrame(renderer);
        layer->removeFromParent();
    });

    engine::KeyValueStore::getInstance()->setIntegerForKey(DungeonSelectScene::kDungeonIndexKey, 1);
    showAndDraw(DungeonSelectScene::createScene());
    auto* screen = dynamic_cast<DungeonSelectScene*>(director->getRunningScene()->getChildren().front());
    screen->changeDungeon(2, true); // the second map's pictures are loaded once before the figures
    int next = 1;
    const Figures arrow = measure(runs, [&] {
        screen->changeDungeon(next, true);
        next = next == 1 ? 2 : 1;
        director->mainLoopPass(kStep);
        director->drawScene();
        finishFrame(renderer);
    });
    const Figures idle = measure(300, [&] {
        director->mainLoopPass(kStep);
        director->drawScene();
        finishFrame(renderer);
    });
    const Figures idleLogic = measure(300, [&] { director->mainLoopPass(kStep); });
    const Figures drawOnly = measure(300, [&] {
        director->drawScene();
        finishFrame(renderer);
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
    std::printf("  where an idle frame goes: the pass alone %.3f ms (worst %.3f), the draw alone %.2f ms\n",
                idleLogic.median, idleLogic.worst, drawOnly.median);

    Director::destroyInstance();
    std::filesystem::remove_all(pattern);
    return 0;
}
