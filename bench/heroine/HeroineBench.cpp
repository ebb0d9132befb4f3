// Prints timing figures for the heroine on the shipped catalogue and save: a walking frame, a
// fighting frame, a blow taken with its floating number, the level-up letters and her setup with
// her sheet already cached. Run it from the build tree: build/<dir>/bench/heroine/heroine_bench
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AppTestSupport.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/data/SqlHelper.h"
#include "game/stage/actors/PlayerObject.h"
#include "support/BenchFigures.h"

#include <cstdio>
#include <functional>

namespace {

using gamebench::report;

double microsecondsPerCall(int calls, const std::function<void(int)>& body) {
    return 1000.0 * gamebench::millisecondsPerCall(calls, body);
}

PlayerObject* makeHeroine(engine::Node* map) {
    PlayerObject* heroine =
        PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, false, {100.0f, 100.0f});
    map->addChild(heroine, 45);
    return heroine;
}

} // namespace

int main() {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    AppServices services;
    GameApplication app;
    engine::TestDriver driver;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& folder : GameApplication::assetFolders()) {
        files->addSearchPath(folder);
    }
    SqlHelper::getInstance();
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    engine::Node* map = engine::Node::create();
    layer->addChild(map);

    PlayerObject* heroine = makeHeroine(map);
    driver.step();

    // A walking frame as the stage runs it on open road.
    heroine->startMoveAction();
    double walk = microsecondsPerCall(200000, [&](int frame) {
        heroine->setPositionX(heroine->getPositionX() + heroine->getAddMoveX(false));
        heroine->startMoveAction();
        if (frame % 6 == 0) {
            heroine->dustOn();
        }
    });
    report("walking frame (step, run, dust every 6th)", walk, 5.0, "us");

    // A fighting frame: her attack frame with the weapon's swing.
    heroine->startAttackAction(heroine->getPositionX() + 50.0f);
    double fight = microsecondsPerCall(200000, [&](int) { heroine->attackAnimation(); });
    report("fighting frame (attackAnimation with the swing)", fight, 5.0, "us");

    // A blow with its floating number, once the font size has been used.
    RandomSource::setSource([]() { return 0u; });
    heroine->startHitAction(10, 100, 100, 100, 0, false);
    double blow = microsecondsPerCall(300, [&](int i) {
        heroine->setHp(1000);
        heroine->startHitAction(10 + i % 50, 100, 100, 100, 0, false);
        if (i % 60 == 59) {
            driver.step(61); // the numbers fly off
        }
    });
    report("blow taken with its floating number", blow / 1000.0, 0.3, "ms");

    double letters = microsecondsPerCall(100, [&](int i) {
        heroine->startLevelUp();
        if (i % 20 == 19) {
            driver.step(130); // the letters leave
        }
    });
    report("the four level-up letters", letters / 1000.0, 1.0, "ms");

    double setup = microsecondsPerCall(100, [&](int) {
        PlayerObject* another = makeHeroine(map);
        another->removeFromParent();
    });
    report("setup with her sheet cached (rows and pictures)", setup / 1000.0, 3.0, "ms");

    double pets = microsecondsPerCall(20000, [&](int) { heroine->setSheepAction(0.0f, 0.0f, 0.0f); });
    report("setSheepAction (its dust sheet already loaded)", pets, 5.0, "us");
    RandomSource::setSource({});
    return 0;
}
