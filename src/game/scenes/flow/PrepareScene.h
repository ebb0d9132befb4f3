#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Scene;
} // namespace engine

/// Stand-in until its own screen is built: a scene with one empty layer of this class.
class PrepareScene : public engine::Layer {
public:
    /// The preparation screen for the current challenge stage.
    static engine::Scene* createScene();
    /// `fromPictureBook`: the read-only form opened by the picture book.
    static engine::Scene* createScene(bool fromPictureBook);
    static PrepareScene* create();

protected:
    friend class StandInScreen;
    PrepareScene() = default;
};
