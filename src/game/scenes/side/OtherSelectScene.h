#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Scene;
} // namespace engine

/// Stand-in until its own screen is built: a scene with one empty layer of this class.
class OtherSelectScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static OtherSelectScene* create();

protected:
    friend class StandInScreen;
    OtherSelectScene() = default;
};
