/*
 * Builds a one-colour layer as large as the window is at creation; without an argument the colour
 * is an opaque light blue.
 */
#include "game/stage/StageBackgroundLayer.h"

#include "engine/core/Director.h"

StageBackgroundLayer* StageBackgroundLayer::create() {
    return create({120, 180, 240, 255});
}

StageBackgroundLayer* StageBackgroundLayer::create(const engine::Color4B& colour) {
    auto* layer = new StageBackgroundLayer();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::finishCreate(layer, layer->initWithColor(colour, win.width, win.height));
}
