#include "game/scenes/flow/TitleScene.h"

#include "engine/core/Scene.h"
#include "game/app/GameCenter.h"

engine::Scene* TitleScene::createScene(bool unused) {
    (void)unused;
    engine::Scene* scene = engine::Scene::create();
    if (TitleScene* layer = create()) {
        scene->addChild(layer);
    }
    GameCenter::login();
    return scene;
}

TitleScene* TitleScene::create() {
    auto* layer = new TitleScene();
    return engine::finishCreate(layer, layer->init());
}
