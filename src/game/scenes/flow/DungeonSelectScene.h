#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Scene;
} // namespace engine

/// The dungeon selection. For now a screen that names itself; the map and its stage route come with
/// the selection flow.
class DungeonSelectScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static DungeonSelectScene* create();

protected:
    DungeonSelectScene() = default;
    bool init() override;
};
