#include "game/stage/SystemLayer.h"

#include "engine/core/Director.h"

SystemLayer* SystemLayer::create() {
    auto* layer = new SystemLayer();
    return engine::finishCreate(layer, layer->init());
}

void SystemLayer::pauseGameTutorial(bool on, const std::string& text) {
    (void)text;
    if (on) {
        engine::Director::getInstance()->pause();
    } else {
        engine::Director::getInstance()->resume();
    }
}

void SystemLayer::resumeTutorial() {
    pauseGameTutorial(false, "");
}

void SystemLayer::resumeTalk() {
    engine::Director::getInstance()->resume();
}
