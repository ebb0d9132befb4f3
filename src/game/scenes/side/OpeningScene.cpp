#include "game/scenes/side/OpeningScene.h"

#include "engine/core/Scene.h"

engine::Scene* OpeningScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (OpeningScene* layer = create()) {
        scene->addChild(layer);
        layer->startEpilogue();
    }
    return scene;
}

OpeningScene* OpeningScene::create() {
    auto* layer = new OpeningScene();
    return engine::finishCreate(layer, layer->init());
}

void OpeningScene::startEpilogue() {
    storyStarted_ = true;
}
