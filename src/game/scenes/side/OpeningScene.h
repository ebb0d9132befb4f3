#pragma once

#include "game/scenes/side/StoryScrollLayer.h"

namespace engine {
class Scene;
} // namespace engine

/// The prologue: six pictures pan up while nine pages of story fade in and out over the opening
/// music; at its end, or at a skip, the title follows. It records nothing, so it shows again at the
/// next launch while no talk is recorded. The back key is ignored. Main thread only.
class OpeningScene : public StoryScrollLayer {
public:
    static constexpr int kPageCount = 9;

    /// A new scene holding the opening layer, the story started.
    static engine::Scene* createScene();
    static OpeningScene* create();
    bool init() override;

    /// Stops the music and replaces the running scene with the title.
    void showStage() override;

protected:
    OpeningScene() = default;
    std::string pageKey(int page) const override;
};
