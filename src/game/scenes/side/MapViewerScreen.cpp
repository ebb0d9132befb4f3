#include "game/scenes/side/MapViewerScreen.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "game/app/StandInScreen.h"
#include "game/scenes/flow/PrepareScene.h"

engine::Scene* MapViewerScreen::createScene() {
    return StandInScreen::createScene<MapViewerScreen>("MapViewerScreen");
}

MapViewerScreen* MapViewerScreen::create() {
    return StandInScreen::createLayer<MapViewerScreen>();
}

bool MapViewerScreen::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) {
            engine::Director::getInstance()->replaceScene(PrepareScene::createScene());
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}
