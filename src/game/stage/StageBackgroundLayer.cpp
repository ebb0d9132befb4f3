#include "game/stage/StageBackgroundLayer.h"

#include "engine/core/Director.h"

StageBackgroundLayer* StageBackgroundLayer::create() {
    auto* layer = new StageBackgroundLayer();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::finishCreate(layer, layer->initWithColor({120, 180, 240, 255}, win.width, win.height));
}
