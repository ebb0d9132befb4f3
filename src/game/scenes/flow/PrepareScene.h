#pragma once

#include "engine/core/Layer.h"
#include "game/scenes/collection/SmithType.h"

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

    /// The forge raised the worn item to `level`; the stand-in only keeps the last report.
    virtual void backscreenFeedback(SmithType type, int level) {
        lastForgeType_ = type;
        lastForgeLevel_ = level;
    }
    int getLastForgeLevel() const { return lastForgeLevel_; }
    SmithType getLastForgeType() const { return lastForgeType_; }

protected:
    friend class StandInScreen;
    PrepareScene() = default;

private:
    SmithType lastForgeType_ = SmithType::Arts;
    int lastForgeLevel_ = 0;
};
