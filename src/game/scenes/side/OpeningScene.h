#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Scene;
} // namespace engine

/// The opening prologue shown before any talk was recorded. For now the layer alone; the story
/// pages come with the story scenes.
class OpeningScene : public engine::Layer {
public:
    /// A new scene holding the opening layer, its story pages started.
    static engine::Scene* createScene();
    static OpeningScene* create();

    /// Starts the prologue's story pages.
    void startEpilogue();
    bool isStoryStarted() const { return storyStarted_; }

protected:
    OpeningScene() = default;

private:
    bool storyStarted_ = false;
};
