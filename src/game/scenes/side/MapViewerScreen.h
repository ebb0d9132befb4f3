#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Scene;
} // namespace engine

/// Stand-in until the map viewer is built: an empty screen whose back key opens the preparation
/// screen again.
class MapViewerScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    static MapViewerScreen* create();
    bool init() override;

protected:
    friend class StandInScreen;
    MapViewerScreen() = default;
};
