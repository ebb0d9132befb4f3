#include "game/scenes/flow/DungeonSelectScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"

engine::Scene* DungeonSelectScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (DungeonSelectScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

DungeonSelectScene* DungeonSelectScene::create() {
    auto* layer = new DungeonSelectScene();
    return engine::finishCreate(layer, layer->init());
}

bool DungeonSelectScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Label* label =
            engine::Label::createWithTTF("DungeonSelectScene", "PixelMplus12-Bold.ttf", 36.0f)) {
        label->setPosition({win.width / 2.0f, win.height / 2.0f});
        addChild(label);
    }
    return true;
}
