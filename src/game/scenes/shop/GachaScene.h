#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Scene;
} // namespace engine

/// Stand-in until its own screen is built: a scene with one empty layer of this class.
class GachaScene : public engine::Layer {
public:
    /// The gacha menu; kind 0 is the normal gacha, `fromPrepare` leads its way back to the preparation
    /// screen.
    static engine::Scene* createScene(int kind, bool fromPrepare);
    /// The normal gacha opened from the title.
    static engine::Scene* createScene();
    static GachaScene* create();

protected:
    friend class StandInScreen;
    GachaScene() = default;
};
