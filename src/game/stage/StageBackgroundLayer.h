#pragma once

#include "engine/core/LayerColor.h"

/// A plain sky over the whole window: behind the open-air stages of dungeon 6, and under the map
/// viewer opened from the pause menu.
class StageBackgroundLayer : public engine::LayerColor {
public:
    /// The open-air stages' sky.
    static StageBackgroundLayer* create();
    static StageBackgroundLayer* create(const engine::Color4B& colour);

protected:
    StageBackgroundLayer() = default;
};
