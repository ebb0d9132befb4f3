#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Scene;
} // namespace engine

/// The title screen. For now the layer alone; the screen's contents come with the title flow.
class TitleScene : public engine::Layer {
public:
    /// A new scene holding the title layer; asks the game service to sign in. `unused` is ignored.
    static engine::Scene* createScene(bool unused);
    static TitleScene* create();

protected:
    TitleScene() = default;
};
