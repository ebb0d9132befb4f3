#pragma once

#include "engine/core/LayerColor.h"

/// The sky behind the open-air stages of dungeon 6. This form is a plain sky-blue layer.
class StageBackgroundLayer : public engine::LayerColor {
public:
    static StageBackgroundLayer* create();

protected:
    StageBackgroundLayer() = default;
};
