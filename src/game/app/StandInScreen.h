#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

/// Shared body of the stand-ins that hold the place of screens still to be built: a scene with one
/// empty layer of the screen's class, and a log line saying which screen was asked for.
class StandInScreen {
public:
    /// `Layer` needs a default constructor reachable from here (a friend) and an init().
    template <class Layer> static Layer* createLayer() {
        auto* layer = new Layer();
        return engine::finishCreate(layer, layer->init());
    }

    template <class Layer> static engine::Scene* createScene(const char* screen) {
        ENGINE_LOG_INFO("screens", "%s is not built yet: an empty stand-in opens", screen);
        engine::Scene* scene = engine::Scene::create();
        if (Layer* layer = createLayer<Layer>()) {
            scene->addChild(layer);
        }
        return scene;
    }
};
